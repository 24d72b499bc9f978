// How the time of New grows with the record table: a project created on
// databases of 6000 and of 24000 wfdisc rows, written by the synthetic-event
// library with records too short to analyse (New reads no samples), with the
// steps and the spectral range of ravlin-batch.  The loading of the record
// table and the rest (the lists, the project object, the models, the
// stations and the spectral range) are timed apart, so that neither hides
// the growth of the other.
//
// The test runs on a busy machine too, so it measures the processor time of
// the thread that creates the project (time spent waiting for a core does
// not count), creates it alternately on the small and the large database
// several times and compares the shortest time of each.  Each creation runs
// in a child process of its own, as each ravlin-batch does, so that each
// starts from the same memory: one after another in the same process, the
// small database would find the memory the large one left behind and the
// large one would fault its pages in anew.  The databases are written by
// child processes too.
//
// Four times the rows took 3.6 to 4.8 times as long in either part (the
// rest sorts its lists, and the tables of the larger database outgrow the
// caches); when every list entry searched the whole table and every pair
// of records was compared, the rest took 14 to 15 times as long.  The limit
// of 8 lies between with room on both sides.
#include "AnalysisRoad.h"
#include "ChildRun.h"
#include "SyntheticEvent.h"
#include "TestSupport.h"

#include <ravlin/NewProject.h>
#include <ravlin/record.h>
#include <seiskit/seiskit.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

namespace {

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

using synthetic::inAChild;
using synthetic::Quiet;

struct Made {
    bool made;
    char error[256];
};

// A database of rows / 3 stations around the reference earthquake, three
// channels each, 64 samples a channel.
Made makeDatabase(const std::string &dir, int rows)
{
    synthetic::Options o;
    o.samples = 64;
    std::string error;
    Made m{};
    {
        Quiet quiet;
        m.made = synthetic::generate(dir, synthetic::referenceThrust(),
                                     synthetic::stationsAround(synthetic::referenceThrust(), rows / 3),
                                     synthetic::premStructure(), o, error);
    }
    std::snprintf(m.error, sizeof m.error, "%s", error.c_str());
    return m;
}

// What one New gave.
struct Measure {
    double load = -1.0;      // processor time of loading the record table, s
    double rest = -1.0;      // of the steps after it and the spectral range, s
    int records = 0;         // records loaded
    char answer[128] = "";   // the refusal of the spectral range, or "accepted"
};

// One New on the database in dir, as ravlin-batch makes it.
Measure timeOfNew(const std::string &dir, int run)
{
    Quiet quiet;
    Measure m;
    road::HeadlessState state;
    NewProjectNames names;
    names.projectFile = dir + "/new" + std::to_string(run) + ".rvl";
    names.wfdisc = dir + "/synth.wfdisc";
    names.root = dir + "/synth.sensor";
    names.origin = dir + "/synth.origin";
    std::string message;
    if (New_Project_Paths(state, names, message) != 0)
        return m;
    const double t0 = threadSeconds();
    if (New_Project_Database(state, names, message) != 0)
        return m;
    const double t1 = threadSeconds();
    if (New_Project_Records(state, message) != 0 || New_Project_Object(state, message) != 0 ||
        New_Project_Models(state, message) != 0)
        return m;
    Build_Station_List(state);
    Pair_Stations_With_Model(state, "000");
    const int rc = road::Discretize(state, 40.0f, 150.0f, 13, 2048, message);
    const double t2 = threadSeconds();
    m.load = t1 - t0;
    m.rest = t2 - t1;
    m.records = state.Database->Sei()->nsei;
    std::snprintf(m.answer, sizeof m.answer, "%s", rc == 0 ? "accepted" : message.c_str());
    return m;
}

} // namespace

TEST(NewScaling, FourTimesTheRowsTakeAtMostAboutFourTimesTheTime)
{
    seiskit_pin_numeric_locale();
    ravtest::TempDir tmp;
    const int small = 6000, large = 24000;
    for (int rows : {small, large}) {
        const std::string dir = tmp.file(rows == small ? "small" : "large");
        const Made made = inAChild([&] { return makeDatabase(dir, rows); }, Made{false, "no answer from the child"});
        ASSERT_TRUE(made.made) << made.error;
    }

    const double none = std::numeric_limits<double>::max();
    double load[2] = {none, none}, rest[2] = {none, none};
    for (int run = 0; run < 5; ++run)
        for (int k = 0; k < 2; ++k) {
            const std::string dir = tmp.file(k == 0 ? "small" : "large");
            const Measure m = inAChild([&] { return timeOfNew(dir, run); }, Measure{});
            // The whole table is loaded; the spectral range then refuses so
            // many records, as ravlin-batch does.
            ASSERT_GE(m.rest, 0.0) << "New failed in the child";
            ASSERT_EQ(m.records, k == 0 ? small : large);
            ASSERT_STREQ(m.answer, "Total > 900");
            load[k] = std::min(load[k], m.load);
            rest[k] = std::min(rest[k], m.rest);
        }
    std::printf("processor time of New, %d and %d rows: loading %.3f s and %.3f s (%.2f x), the rest %.3f s "
                "and %.3f s (%.2f x)\n",
                small, large, load[0], load[1], load[1] / load[0], rest[0], rest[1], rest[1] / rest[0]);
    const double limit = 8.0;
    EXPECT_LE(load[1] / load[0], limit) << "loading the record table";
    EXPECT_LE(rest[1] / rest[0], limit) << "the lists, the project, the models, the stations and the spectral range";
}
