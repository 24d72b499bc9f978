// The processors a process may use: those of its affinity mask, not the
// machine's.
#include <seiskit/seiskit.h>

#include "ProcessorMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Masks drawn from the processors the test may use: the first alone, the
// last alone, every other one (a mask with holes), all of them.
std::vector<std::vector<int>> masks(const std::vector<int> &allowed)
{
    std::vector<int> everyOther;
    for (size_t i = 0; i < allowed.size(); i += 2)
        everyOther.push_back(allowed[i]);
    return {{allowed.front()}, {allowed.back()}, everyOther, allowed};
}

} // namespace

TEST(Processors, CountIsThatOfTheAffinityMask)
{
    const std::vector<int> allowed = ravtest::allowedProcessors();
    ASSERT_FALSE(allowed.empty());
    for (const std::vector<int> &mask : masks(allowed)) {
        SCOPED_TRACE(std::to_string(mask.size()) + " processors from " + std::to_string(mask.front()));
        const ravtest::ChildRun child = ravtest::runOnProcessors(
            mask,
            [](std::string &report) {
                report = std::to_string(seiskit_usable_processors());
                return 0;
            },
            10);
        ASSERT_EQ(child.status, 0) << child.report;
        EXPECT_EQ(child.report, std::to_string(mask.size()));
    }
}
