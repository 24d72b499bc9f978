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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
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

// A row of a CSS 3.0 table of dir whose sta and chan (columns 1 and 8) are
// the given ones: the text of its columns [column, column + width), blanks
// removed; with a value, that field is set first (right-aligned).
std::string calcTableField(const std::string &dir, const std::string &table, const std::string &sta,
                           const std::string &chan, int column, int width, const std::string *value = nullptr)
{
    const std::string path = dir + "/synth." + table;
    std::string text, field;
    for (std::string line : readLines(path)) {
        if (field.empty() && line.compare(0, sta.size() + 1, sta + " ") == 0 &&
            line.compare(7, chan.size() + 1, chan + " ") == 0) {
            if (value)
                line.replace(static_cast<size_t>(column - 1), static_cast<size_t>(width),
                             std::string(static_cast<size_t>(width) - value->size(), ' ') + *value);
            field = line.substr(static_cast<size_t>(column - 1), static_cast<size_t>(width));
            field.erase(0, field.find_first_not_of(' '));
        }
        text += line + "\n";
    }
    if (value)
        writeFile(path, text);
    return field;
}

// The name "sta:chan" of the first wfdisc row of dir, whose record the
// loader completes first.
std::string calcFirstRecord(const std::string &dir)
{
    const std::string row = readLines(dir + "/synth.wfdisc").at(0);
    auto word = [&row](size_t from, size_t width) {
        std::string w = row.substr(from, width);
        return w.substr(0, w.find(' '));
    };
    return word(0, 6) + ":" + word(7, 8);
}

// The response file of every instrument of the synthetic database.
const std::string kCalcResponse = "response/lp20.paz";

// A model file that ends too early, as the model reader takes it: the
// numbers in turn across the lines, the count n, then 4 for each of the
// n - 1 layers and 3 for the half-space.  What the refusal says of it:
// "line N: the file ends before the <value> of layer <k>" (or of the
// half-space), N being the line of the last number present.
std::string shortModelStop(const std::string &content)
{
    std::vector<int> lineOfNumber;
    std::istringstream lines(content);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        std::istringstream words(line);
        for (std::string w; words >> w;)
            lineOfNumber.push_back(n);
    }
    const int count = std::atoi(content.c_str());
    const size_t present = lineOfNumber.size();
    const size_t needed = 1 + 4 * static_cast<size_t>(count - 1) + 3;
    if (present == 0 || present >= needed)
        return "(not a short model)";
    const char *const values[] = {"thickness", "P velocity", "S velocity", "density"};
    const size_t layer = (present - 1) / 4 + 1;
    const std::string what = layer < static_cast<size_t>(count)
                                 ? std::string(values[(present - 1) % 4]) + " of layer " + std::to_string(layer)
                                 : std::string(values[present + 4 - needed]) + " of the half-space";
    return "line " + std::to_string(lineOfNumber.back()) + ": the file ends before the " + what +
           " (the numbers are read in turn across the lines: the number of lines n, then 4 for each of the n - 1 "
           "layers and 3 for the half-space)";
}

// The model file of the bad-model rows: layer 1 takes "20 5.8 15 6.5"
// over lines 2 and 3, and the file ends inside layer 2.
const std::string kShortModel = "3\n20 5.8\n15 6.5 3.85 2.92\n";

} // namespace

TEST(RefusalCauses, EveryRefusalNamesItsCauseAndWhatToChange)
{
    TempDir tmp;
    const std::vector<Row> rows = {
        // Rows, one per refusal.
        {"5", "a sensor row whose inid has no instrument row",
         [](const std::string &dir) {
             const std::string inid = "2";
             calcTableField(dir, "sensor", "ST02", "LHZ", 53, 8, &inid);
         },
         {},
         [](const std::string &dir) {
             const std::string inid = calcTableField(dir, "sensor", "ST02", "LHZ", 53, 8);
             char time[32];
             std::snprintf(time, sizeof time, "%g", std::stod(calcTableField(dir, "wfdisc", "ST02", "LHZ", 17, 17)));
             return kBatch + "project: Error: sta(ST02),chan(LHZ),time(" + time + "): the sensor row's inid " + inid +
                    " has no row in the instrument table (code 2)";
         }},
        {"6", "a response file that does not read",
         [](const std::string &dir) { writeFile(dir + "/" + kCalcResponse, "garbage here\n"); },
         {},
         [](const std::string &dir) {
             return kBatch + "project: Error: Cannot read response file '" + dir + "/" + kCalcResponse + "' for '" +
                    calcFirstRecord(dir) +
                    "' (Bad source = 'garbage' in file line 1; expected theoretical, measured or unknown) (code 2)";
         }},
        {"6", "a response file that is not there",
         [](const std::string &dir) { std::remove((dir + "/" + kCalcResponse).c_str()); },
         {},
         [](const std::string &dir) {
             return kBatch + "project: Error: Cannot read response file '" + dir + "/" + kCalcResponse + "' for '" +
                    calcFirstRecord(dir) + "' (" + std::strerror(ENOENT) + ") (code 2)";
         }},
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
        {"4", "the model named holds no model",
         [](const std::string &dir) { writeFile(dir + "/MODELS/bad.mod", kShortModel); },
         {"--model", "bad"},
         [](const std::string &dir) {
             const std::string path = dir + "/MODELS/bad.mod";
             return kBatch + "--model 'bad' names " + path + ", which the model reader refuses: Error: Read_Model: "
                             "Bad model file '" + path + "' " + shortModelStop(kShortModel);
         }},
        {"4", "an unused file of MODELS holds no model",
         [](const std::string &dir) { writeFile(dir + "/MODELS/bad.mod", kShortModel); },
         {},
         [](const std::string &dir) {
             return kBatch + "project: Error: Read_Model: Bad model file '" + dir + "/MODELS/bad.mod' " +
                    shortModelStop(kShortModel) +
                    " It is a file of MODELS, which every run reads, whether its model is used or not: mend it or "
                    "move it out of MODELS (code 5)";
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
