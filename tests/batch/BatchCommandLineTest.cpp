// ravlin-batch refuses a spectral range it cannot discretize with a clear
// message and a non-zero exit, before anything is computed.
#include "SyntheticEvent.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

TEST(BatchCommandLine, UnusableSpectralRangesAreRefused)
{
    ravtest::TempDir tmp;
    synthetic::Event e;
    e.lat = 12.0;
    e.lon = 140.0;
    e.depth = 30.0;
    e.strike = 30;
    e.dip = 45;
    e.slip = 90;
    e.moment = 1e20;
    synthetic::Options o;
    o.samples = 1024;
    std::string error;
    ASSERT_TRUE(synthetic::generate(tmp.file("q"), e, {{"ST01", 46.3, 148.3}}, synthetic::premStructure(), o, error))
        << error;

    struct Case {
        const char *periods;
        const char *message;
    };
    const Case cases[] = {
        {"40,150,1", "ravlin-batch: project: Number of points Nw (1) should be at least 2! (code 12)"},
        {"150,40,13", "ravlin-batch: project: T_max (40.000000) should be bigger than T_min (150.000000)! (code 12)"},
        {"40,40,13", "ravlin-batch: project: T_max (40.000000) should be bigger than T_min (40.000000)! (code 12)"},
        {"0,150,13", "ravlin-batch: project: T_min (0.000000) is too small! (code 13)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.periods);
        const std::string err = tmp.file("err.txt");
        const std::string command = std::string("ZEL_ARCHITECTURE_=x86_64-pc-linux-gnu '") + RAVLIN_BATCH_EXE +
                                    "' --project '" + tmp.file("q/quake.rvl") + "' --database '" +
                                    tmp.file("q/synth") + "' --periods " + c.periods + " >/dev/null 2>'" + err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::vector<std::string> lines = ravtest::readLines(err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.message);
        EXPECT_FALSE(ravtest::fileExists(tmp.file("q/quake.rvl")));
    }
}

} // namespace
