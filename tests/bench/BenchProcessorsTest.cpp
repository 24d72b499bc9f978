// ravlin-bench confined to some processors (as by taskset) counts those,
// not the machine's, and runs its parallel pass on as many threads.
#include "ProcessorMask.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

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
