// The grid search spread over threads: the inversion writes the result
// files and progress lines of the serial search, byte for byte.
#include "RoundTrip.h"

#include "ProcessorMask.h"
#include "TestSupport.h"
#include "gridsearch.h"
#include <ravlin/numerics/inversion.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

using namespace roundtrip;

namespace {

struct KelvoRun {
    int err = -1;
    std::map<std::string, std::string> files;
    std::string out;   // standard output: the progress lines
};

// kelvo_ with RAVLIN_THREADS = threads in the current directory.
KelvoRun kelvoWith(int threads, int axes, float azimuth, float deviation, float minimum)
{
    ravtest::ScopedEnv env("RAVLIN_THREADS", std::to_string(threads));
    KelvoRun r;
    int station = 0, wave = 0, polvar = 0;
    float period = 0, polmin = 0.1f;
    char msg[80];
    std::fflush(stdout);
    const int saved = dup(1);
    const int file = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
    close(file);
    kelvo_(&r.err, &station, &wave, &period, msg, &axes, &azimuth, &deviation, &minimum, &polvar, &polmin, 80);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    r.out = ravtest::readFile("stdout.txt");
    for (const char *name : {"epsamang", "epsamdpt", "epsphang", "epsphdpt", "epspang", "epspdpt", "map_gmt.inp"})
        r.files[name] = ravtest::readFile(name);
    return r;
}

struct Case {
    const char *name;
    bool polarities;
    torvix::Grid angle;
    int depths;
    int axes;   // P/T-axis constraint: 0 none, -1 P axis
};

const Case kCases[] = {
    {"amplitudes and phases, five depths", false, {0, 10, 1}, 5, 0},
    {"polarities, angles 0, 45 and 90 degrees (isotropic)", true, {0, 45, 3}, 3, 0},
    {"P-axis constraint", true, {0, 10, 1}, 4, -1},
    {"one depth: the dips in threads", false, {0, 20, 2}, 1, 0},
};

} // namespace

TEST(ThreadedSearch, ManyThreadsWriteTheFilesAndLinesOfOneThread)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        ravtest::TempDir dir;
        torvix::Input in = sixStations();
        in.angle = c.angle;
        in.depthCount = c.depths;
        write(in, Source(), c.polarities);

        const KelvoRun serial = kelvoWith(1, c.axes, 100.0f, 60.0f, 0.5f);
        ASSERT_EQ(serial.err, 0);
        // The search kept a residual at every depth and reported its progress.
        EXPECT_EQ(serial.files.at("epsamdpt").find("99."), std::string::npos) << serial.files.at("epsamdpt");
        EXPECT_NE(serial.out.find("variant of"), std::string::npos);
        for (int threads : {4, 3}) {
            SCOPED_TRACE(threads);
            const KelvoRun parallel = kelvoWith(threads, c.axes, 100.0f, 60.0f, 0.5f);
            ASSERT_EQ(parallel.err, 0);
            for (const auto &f : serial.files)
                EXPECT_TRUE(parallel.files.at(f.first) == f.second) << f.first << " differs";
            EXPECT_EQ(parallel.out, serial.out);
        }
    }
}

// Without RAVLIN_THREADS the search takes one thread a processor the
// process may use, not one a processor of the machine; a whole number of
// at least 1 in RAVLIN_THREADS still decides.
TEST(ThreadedSearch, DefaultThreadsAreTheProcessorsThatMayBeUsed)
{
    const std::vector<int> allowed = ravtest::allowedProcessors();
    ASSERT_FALSE(allowed.empty());
    struct Case {
        size_t processors;   // the first ones of the test's own
        const char *threads;   // RAVLIN_THREADS, nullptr: unset
        int expected;
    };
    const Case cases[] = {
        {1, nullptr, 1},
        {2, nullptr, 2},
        {1, "", 1},
        {1, "0", 1},
        {1, "2x", 1},
        {1, "3", 3},
        {2, "1", 1},
    };
    for (const Case &c : cases) {
        if (c.processors > allowed.size())
            continue;
        SCOPED_TRACE(std::to_string(c.processors) + " processors, RAVLIN_THREADS " +
                     (c.threads ? "'" + std::string(c.threads) + "'" : "unset"));
        const std::vector<int> mask(allowed.begin(), allowed.begin() + static_cast<long>(c.processors));
        const ravtest::ChildRun child = ravtest::runOnProcessors(
            mask,
            [&](std::string &report) {
                if (c.threads)
                    setenv("RAVLIN_THREADS", c.threads, 1);
                else
                    unsetenv("RAVLIN_THREADS");
                report = std::to_string(inversion::searchThreads());
                return 0;
            },
            10);
        ASSERT_EQ(child.status, 0) << child.report;
        EXPECT_EQ(child.report, std::to_string(c.expected));
    }
}
