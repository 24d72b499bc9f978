// Record loading: the wfdisc table of the fixture database replaced by the
// input, the other tables and response files as in tests/data/css.
#include "FuzzSupport.h"

#include <ravlin/record.h>

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        fuzz::workDir();
        mkdir("resp", 0777);
        for (const char *f : {"quake", "root.site", "root.sitechan", "root.sensor", "root.instrument", "cat.origin",
                              "resp/obn.resp", "resp/aru.resp", "resp/sts1.resp"})
            fuzz::copyIn(std::string(RAVLIN_TEST_DATA) + "/css/" + f, f);
        return true;
    }();
    (void)ready;
    fuzz::writeFile("quake.wfdisc", data, size);
    char message[SEI_MESSAGE_SIZE] = "";
    set_sei ps{};
    Get_Seiemograms_From_db(&ps, "quake.wfdisc", "root.site", "cat.origin", message);
    FreeSeiTable(&ps);
    return 0;
}
