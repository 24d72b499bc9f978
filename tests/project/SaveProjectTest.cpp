// Save without its dialog writes no project file that Open would refuse.
#include <ravlin/ProjectState.h>
#include "ProjectReader.h"
#include <ravlin/RvlSave.h>
#include <ravlin/SaveProject.h>

#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// A value Open would refuse stops Save before anything is written: the
// file saved before keeps its bytes (and still opens), a new path gets no
// file, and the message names the value.  The same state saves again once
// the value is back.
TEST(SaveProject, ValueThatOpenRefusesIsNotWritten)
{
    ravtest::TempDir dir;
    const std::string path = dir.file("quake.rvl");
    RecordingState s;
    std::string message;
    ASSERT_EQ(Save_Project(s, path.c_str(), message), 0) << message;
    ASSERT_EQ(ravtest::projectReaderMessage(path), "");
    const std::string saved = ravtest::readFile(path);

    const struct {
        const char *key;
        std::function<void(RavlinProjectState &)> set;
    } cases[] = {
        {"Initial_Depth", [](RavlinProjectState &p) { p.Initial_Depth = -10.0f; }},
        {"Depth_Step", [](RavlinProjectState &p) { p.Depth_Step = -5.0f; }},
        {"Amount_of_Depth_Step", [](RavlinProjectState &p) { p.Amount_of_Depth_Step = 0; }},
        {"Phase_Velocity_Minimum_Period", [](RavlinProjectState &p) { p.Phase_Velocity_Minimum_Period = NAN; }},
        {"Phase_Velocity_Minimum_Period",
         [](RavlinProjectState &p) { p.Phase_Velocity_Minimum_Period = INFINITY; }},
        {"N2N_FFT", [](RavlinProjectState &p) { p.N2N_FFT = 10000; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        RecordingState bad;
        c.set(bad);
        EXPECT_EQ(Save_Project(bad, path.c_str(), message), 1);
        const std::string head = "Error: Project file '" + path + "' not saved: " + c.key + " ";
        EXPECT_EQ(message.compare(0, head.size(), head), 0) << message;
        EXPECT_EQ(ravtest::readFile(path), saved);
        EXPECT_EQ(Save_Project(bad, dir.file("other.rvl").c_str(), message), 1);
        EXPECT_FALSE(ravtest::fileExists(dir.file("other.rvl")));
        EXPECT_TRUE(bad.events.empty());
    }
    EXPECT_EQ(Save_Project(s, path.c_str(), message), 0) << message;
    EXPECT_EQ(ravtest::readFile(path), saved);
}

} // namespace
