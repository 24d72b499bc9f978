// The project file.
#include "FuzzSupport.h"

#include <ravlin/RvlSave.h>
#include <ravlin/ProjectState.h>

#include <cstdio>

// Writes the input as a project file and hands it to the CRvlSave constructor; the object is not
// used afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile("in.rvl", data, size);
    char message[PROJECT_MESSAGE_SIZE] = "";
    static char sourceModels[RVL_SOURCE_MODELS_SIZE];
    CRvlSave p("in.rvl", message, sourceModels, 1, 6.0f);
    return 0;
}
