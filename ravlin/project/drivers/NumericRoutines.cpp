// The table of the numerical routines called by the drivers.
#include <ravlin/NumericRoutines.h>

#include <cstdio>

NumericRoutines &Numeric_Routines()
{
    static NumericRoutines table;
    return table;
}

const char *Missing_Routine_Text(const char *routine, char *buffer, int size)
{
    std::snprintf(buffer, static_cast<size_t>(size), "Fatal Error: Numerical routine '%s' is not available",
                  routine);
    return buffer;
}
