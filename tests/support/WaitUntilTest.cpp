// waitUntil, the one wait of the tests for another process: it passes at the
// first check that holds, and a check that never holds ends the wait once the
// time has passed by the steady clock, however long each check takes.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(WaitUntil, PassesAtOnceAndEndsByTheClock)
{
    struct Case {
        const char *name;
        int holdsFrom;   // the first check that holds (0: none)
        int checkMs;     // how long each check takes
        int seconds;
        bool passed;
        int maxChecks;
    };
    const Case cases[] = {
        {"holds at once", 1, 0, ravtest::kOtherProcessSeconds, true, 1},
        {"holds at the fourth check", 4, 0, ravtest::kOtherProcessSeconds, true, 4},
        // Checks of 300 ms with 50 ms between them: the third ends past the
        // second (a count of checks would go on for a minute's worth).
        {"never holds, slow checks", 0, 300, 1, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int checks = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool passed = ravtest::waitUntil(
            [&] {
                ++checks;
                std::this_thread::sleep_for(std::chrono::milliseconds(c.checkMs));
                return c.holdsFrom > 0 && checks >= c.holdsFrom;
            },
            c.seconds);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(passed, c.passed);
        EXPECT_LE(checks, c.maxChecks);
        if (c.passed) {
            EXPECT_EQ(checks, c.holdsFrom);
        } else {
            EXPECT_GE(elapsed, std::chrono::seconds(c.seconds));
        }
    }
}
