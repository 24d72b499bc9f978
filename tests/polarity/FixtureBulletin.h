// What the fixture bulletin (tests/data/polarity/bulletin) gives.
#pragma once

#include <string>

// Its statistics block of primary phases and first motions: two records
// outside the distance limits removed, five used.
inline const std::string kFixtureStatistics = "Station Records ( 1 ) with Distance greater  89.00 were removed\n"
                                              "Station Records ( 1 ) with Distance less  20.00 were removed\n"
                                              "Primary Phase Records:> 8 \n"
                                              "Removed (Distance limits):>  2 Used:> 5\n"
                                              "\n"
                                              " Statistic of Primary Phase Records & First Motions:\n"
                                              " NN   Phase Code           Num    Motion\n"
                                              "   1 iPc  ..........     2 ........ +\n"
                                              "   2 Pd   ..........     1 ........ -\n"
                                              "   3 eP   ..........     1 ........  \n"
                                              "   4 ePC  ..........     1 ........  \n"
                                              "     total .............     5 .....  3 ... '+' - 2  '-' - 1\n";
