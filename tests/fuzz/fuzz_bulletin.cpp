// The bulletin reader, with a take-off routine that needs no tables.
#include "FuzzSupport.h"

#include <ravlin/polarity/Bulletin.h>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile("bulletin", data, size);
    polarity::Mchedr reader;
    reader.SetTakeoffRoutine([](float &, float &distance, float &, float &takeoff, int &error, char *) {
        takeoff = distance / 2;
        error = 0;
    });
    std::FILE *f = std::fopen("bulletin", "r");
    reader.ReadEpicentre(f);
    reader.ReadStation(f);
    std::fclose(f);
    return 0;
}
