// What a user reads when ravlin-batch refuses a run: every refusal names
// its cause (the record, file, line or table where the fault is) and what
// to change.  Each row changes a fresh copy of the synthetic database, runs
// ravlin-batch, and compares the last line of its error stream with a text
// built here from the row's own values (counts, line numbers, the largest
// number of points that fit), not copied from a run.
#include "DatabaseEdits.h"
#include "RoadFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

const std::string kBatch = "ravlin-batch: ";

// ravlin-batch on the database dir/synth with the project dir/quake.rvl
// and the options: the last line of its error stream after a refusal with
// exit status 2, or what else happened.
std::string batchRefusal(const std::string &dir, const std::vector<std::string> &options)
{
    const std::string errFile = dir + ".err";
    std::vector<std::string> args = {"--project", dir + "/quake.rvl", "--database", dir + "/synth"};
    args.insert(args.end(), options.begin(), options.end());
    const ChildRun run = runProgramToFiles(RAVLIN_BATCH_EXE, args, "", errFile, 120);
    const std::vector<std::string> lines = readLines(errFile);
    if (run.status != 2)
        return "exit status " + std::to_string(run.status) + ": " + (lines.empty() ? "" : lines.back());
    return lines.empty() ? std::string() : lines.back();
}

struct Row {
    const char *item;
    std::string what;
    // Changes the fresh database in the directory it is given (may be
    // empty), then the options of ravlin-batch.
    std::function<void(const std::string &dir)> change;
    std::vector<std::string> options;
    // The expected last line, built from dir.
    std::function<std::string(const std::string &dir)> expected;
};

} // namespace

TEST(RefusalCauses, EveryRefusalNamesItsCauseAndWhatToChange)
{
    TempDir tmp;
    const std::vector<Row> rows = {
        // Rows, one per refusal.
        {"3", "a vertical channel named LH1",
         [](const std::string &dir) { renameChannel(dir, "ST01", "LHZ", "LH1"); },
         {"--periods", "40,150,13", "--depths", "10,5,8"},
         [](const std::string &) {
             const std::string station = "ST01", channel = "LH1";
             return kBatch + "computation: Error: 11 Not found Sei Record  for  All of Stations! Record '" +
                    station + ":1:" + channel +
                    "' has no component: the component is taken from the last letter of the channel, Z, N or E, "
                    "and '" + channel.back() +
                    "' is none of them; rename the channel, or leave the record out in the record selection "
                    "(code 4)";
         }},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("item ") + row.item + ": " + row.what);
        const std::string dir = tmp.file("q" + std::to_string(++n));
        inputs::generateEvent(dir);
        if (row.change)
            row.change(dir);
        EXPECT_EQ(batchRefusal(dir, row.options), row.expected(dir));
    }
}
