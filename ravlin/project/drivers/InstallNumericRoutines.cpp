// The main program's numerical routines in the drivers' table.
#include <ravlin/NumericRoutines.h>

void Install_Numeric_Routines()
{
    NumericRoutines &table = Numeric_Routines();
    table.ravlin = &ravlin_;
    table.qmain = &qmain_;
    table.kelvo = &kelvo_;
    table.gmtgraph = &gmtgraph_;
    table.obscal = &obscal_;
}
