// The inversion input "torvix.inp".
#include "FuzzSupport.h"

#include "equation_system.h"
#include "inversion_input.h"

#include <f2cio/f2cio.h>

// Loads the input as an inversion file into an equation system allocated on the first call and
// reused for later inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile("torvix.inp", data, size);
    static inversion::EquationSystem *eqs = new inversion::EquationSystem();
    char msg[80];
    // Unit 2 is closed only after a load that returned 0.
    if (inversion::loadInversionInput(inversion::inversionInput(), *eqs, inversion::ReadOptions{}, msg) == 0)
        f2cio::close(2);
    return 0;
}
