// The table of the numerical routines called by the drivers.
#include <ravlin/NumericRoutines.h>

#include <cstdio>

NumericRoutines &Numeric_Routines()
{
    static NumericRoutines table;
    return table;
}

void Install_Numeric_Routines()
{
    NumericRoutines &table = Numeric_Routines();
    table.ravlin = &ravlin_;
    table.qmain = &qmain_;
    table.kelvo = &kelvo_;
    table.gmtgraph = &gmtgraph_;
    table.obscal = &obscal_;
}

const char *Missing_Routine_Text(const char *routine, char *buffer, int size)
{
    std::snprintf(buffer, static_cast<size_t>(size), "Fatal Error: Numerical routine '%s' is not available",
                  routine);
    return buffer;
}
