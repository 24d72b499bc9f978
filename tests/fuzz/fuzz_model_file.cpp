// Structural model files and their range checks.
#include "FuzzSupport.h"

#include <ravlin/ModelChecks.h>
#include <ravlin/Models.h>

// Reads the input as a model file and runs the value checks only on a model the reader accepted
// with 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile("in.mod", data, size);
    Model m;
    if (m.Read_Model("in.mod") == 0) {
        std::string reason;
        Check_Model_Values(m, "in.mod", reason);
    }
    return 0;
}
