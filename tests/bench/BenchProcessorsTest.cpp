// ravlin-bench confined to some processors (as by taskset) counts those,
// not the machine's, and runs its parallel pass on as many threads.
#include "ProcessorMask.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

TEST(BenchProcessors, HeaderNamesTheProcessorsThatMayBeUsed)
{
    const std::vector<int> allowed = ravtest::allowedProcessors();
    ASSERT_FALSE(allowed.empty());
    struct Case {
        size_t processors;   // the first ones of the test's own
        const char *options;
        const char *header;
    };
    const Case cases[] = {
        {1, "", "parallel runs on 1 thread; the process may use 1 processor"},
        {2, "", "parallel runs on 2 threads; the process may use 2 processors"},
        {1, "--threads 3", "parallel runs on 3 threads; the process may use 1 processor"},
    };
    for (const Case &c : cases) {
        if (c.processors > allowed.size())
            continue;
        SCOPED_TRACE(std::to_string(c.processors) + " processors " + c.options);
        ravtest::TempDir tmp;
        const std::string out = tmp.file("out.txt");
        // The loader case on the smallest database: the header is what counts.
        const std::string command = std::string("'") + RAVLIN_BENCH_EXE + "' --case loader --rows 6 --repeat 1 " +
                                    c.options + " --dir '" + tmp.file("scratch") + "' >'" + out + "' 2>&1";
        const std::vector<int> mask(allowed.begin(), allowed.begin() + static_cast<long>(c.processors));
        const ravtest::ChildRun child = ravtest::runOnProcessors(
            mask,
            [&](std::string &) {
                const int status = std::system(command.c_str());
                return WIFEXITED(status) ? WEXITSTATUS(status) : 124;
            },
            120);
        const std::vector<std::string> lines = ravtest::readLines(out);
        ASSERT_EQ(child.status, 0) << ravtest::readFile(out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], std::string("ravlin-bench: 1 run per case and thread count; ") + c.header);
    }
}

// With one thread for the parallel runs (one processor, or --threads 1)
// the parallel column still holds the times of runs made, so that each
// stage's speed-up is about 1, not 0.
TEST(BenchProcessors, OneThreadParallelRunsAreTimed)
{
    ravtest::TempDir tmp;
    const std::string out = tmp.file("out.txt");
    const std::string command = std::string("'") + RAVLIN_BENCH_EXE +
                                "' --case readme --repeat 1 --threads 1 --dir '" + tmp.file("scratch") + "' >'" +
                                out + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ravtest::readFile(out);
    int rows = 0;
    for (const std::string &line : ravtest::readLines(out)) {
        char stage[32];
        double serial = 0, parallel = 0;
        // "           total            0.224     0.231    0.97x"
        if (std::sscanf(line.c_str(), " %31s %lf %lf", stage, &serial, &parallel) != 3 &&
            std::sscanf(line.c_str(), " readme %31s %lf %lf", stage, &serial, &parallel) != 3)
            continue;
        if (std::string(stage) != "total")
            continue;
        ++rows;
        EXPECT_GT(serial, 0.0) << line;
        EXPECT_GT(parallel, 0.0) << line;
    }
    EXPECT_EQ(rows, 1) << ravtest::readFile(out);
}
