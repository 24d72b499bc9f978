// Placeholder for the take-off routine while the travel-time routines are
// not part of this library: every call fails with "tables not available".
// The definition is weak, so the real routine replaces it as soon as both
// are linked; remove this file together with the arrival of the real one.
#include <ravlin/polarity/takeoff.h>

#include <f2cio/f2cio.h>

__attribute__((weak)) void takeoff_(float &, float &, float &, float &takeoff, int &error, char *message)
{
    takeoff = 999.0f;
    error = 1;
    f2cio::setMessage(message, " Travel-time tables not available");
}
