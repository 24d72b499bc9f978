// Instrument response files.
#include "FuzzSupport.h"

#include <ravlin/response.h>

#include <cstdio>

// Parses the input as a response file; if the pointer is no longer null, the result is searched
// for a stage and freed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile("in.resp", data, size);
    std::FILE *f = std::fopen("in.resp", "r");
    Response *response = nullptr;
    read_response(f, &response);
    std::fclose(f);
    if (response) {
        FirstPazStage(response);
        free_response(response);
    }
    return 0;
}
