// The tau-p tables: a few bytes of the generated tables (uniform sphere)
// replaced by the input, then the tables read and three take-off angles
// computed.  Input: byte 0 chooses the file, bytes 1-4 the offset, the rest
// the bytes written there.
#include "FuzzSupport.h"

#include <ravlin/polarity/takeoff.h>

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const names[3] = {"ak135.hed", "ak135.tbl", "ak135.loc"};
    static std::string original[3];
    static const bool ready = [] {
        fuzz::workDir();
        for (int k = 0; k < 3; ++k)
            original[k] = fuzz::readFile(std::string(UNIFORM_TABLES) + "/" + names[k]);
        return true;
    }();
    (void)ready;
    if (size < 5)
        return 0;
    const int which = data[0] % 3;
    for (int k = 0; k < 3; ++k) {
        std::string bytes = original[k];
        if (k == which && !bytes.empty()) {
            uint32_t at;
            std::memcpy(&at, data + 1, 4);
            at %= static_cast<uint32_t>(bytes.size());
            for (size_t i = 5; i < size && at < bytes.size(); ++i, ++at)
                bytes[at] = static_cast<char>(data[i]);
        }
        fuzz::writeFile(names[k], bytes);
    }
    const float cases[3][2] = {{10.0f, 30.0f}, {100.0f, 60.0f}, {33.0f, 89.0f}};
    for (const auto &c : cases) {
        float depth = c[0], distance = c[1], velocity = 0.0f, angle = 0.0f;
        int error = 0;
        char message[80];
        takeoff_(depth, distance, velocity, angle, error, message);
        if (error == 0 && !(angle >= 0.0f && angle <= 180.0f))
            __builtin_trap(); // an angle without an error must be one
    }
    return 0;
}
