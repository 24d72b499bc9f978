// The attenuation input "qjwq.inp" (the spectra files absent).
#include "FuzzSupport.h"

#include <ravlin/numerics/spectrum.h>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile("qjwq.inp", data, size);
    int status = 0, orbit = 1;
    qmain_(&status, &orbit);
    return 0;
}
