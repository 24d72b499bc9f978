// The main program's green1_: the orbit number as its last argument.
#include <ravlin/numerics/green.h>

// Hands the argument list on to modeGreen by reference; only korb changes form, being read here
// and passed by value. gr1 and ierr stay the caller's own storage, which modeGreen writes in
// place.
void green1_(const float &cs1, const float &ugrs1, const float &sum0s, const float &vzs1, const float &vrfs1,
             const float &dvzs1, const float &dvrfs1, const float &cr1, const float &ugrr1, const float &sum0r,
             const float &vrr1, const int &lr, const float &w, const float &dist1, const float &fi1,
             const float &caver, std::complex<float> *gr1, int &ierr, const int &korb)
{
    green::modeGreen(cs1, ugrs1, sum0s, vzs1, vrfs1, dvzs1, dvrfs1, cr1, ugrr1, sum0r, vrr1, lr, w, dist1, fi1, caver,
                     gr1, ierr, korb);
}
