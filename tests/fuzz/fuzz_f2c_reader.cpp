// The f2c reader: formatted, column and list-directed reads of a file.
#include "FuzzSupport.h"

#include <f2cio/f2cio.h>

using namespace f2cio;

// Reads the same bytes three times through unit 1: list-directed, as e16.6 columns, and as mixed
// i5, f10.3 and a8 fields. Each pass ends at the first nonzero return or after 200 reads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile("in.txt", data, size);
    for (int form = 0; form < 3; ++form) {
        if (f2cio::open(1, "in.txt", Status::Old) != 0)
            return 0;
        for (int n = 0; n < 200; ++n) {
            integer i = 0;
            real r[5] = {};
            char text[24];
            integer rc;
            if (form == 0)
                rc = (ReadList(1) >> i >> r[0] >> r[1] >> chars(text)).finish();
            else if (form == 1)
                rc = (ReadFmt(1, "(5e16.6)") >> array(r, 5)).finish();
            else
                rc = (ReadFmt(1, "(i5,f10.3,a8)") >> i >> r[0] >> chars(text, 8)).finish();
            if (rc != 0)
                break;
        }
        // The next pass and the next input open unit 1 again, so it is given back here.
        f2cio::close(1);
    }
    return 0;
}
