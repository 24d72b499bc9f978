// The texts a user reads when a path, a name or a spectral range does not
// fit: the file selector's refusal of a path its caller cannot keep, the
// lengths counted in bytes, the value a grid line reaches printed with its
// sign and size, and the count of a fitted grid of too many points.  Each
// row takes its text from where the user meets it (the file selector,
// ravlin-batch, New, the check of the grid lines); the expected text is
// built here from the row's own values.
#include <ravlin/GridLines.h>
#include <ravlin/NewProject.h>
#include <ravlin/gui/vFileSelect.h>

#include <vkit/vkit_test.h>

#include "LatticeFit.h"
#include "RoadFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// Open and Save as hand the selector a buffer of 200 bytes.
constexpr int kOpenBufferSize = 200;

std::string repeated(const std::string &part, size_t times)
{
    std::string s;
    for (size_t i = 0; i < times; ++i)
        s += part;
    return s;
}

std::string printed(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The notice the file selector shows when name is typed in dir and OK
// pressed with a caller's buffer of size bytes (the selector then closed).
std::string selectorNotice(const std::string &dir, const std::string &name, int size)
{
    Harness h;
    if (chdir(dir.c_str()) != 0)
        return "cannot enter " + dir;
    std::vector<char> chosen(static_cast<size_t>(size), '\0');
    int filterIndex = 0;
    vFileSelect select(nullptr);
    h.onDialog([&](DialogDriver &dd) {
        dd.type(103, name);
        dd.press(M_OK);
        if (dd.isOpen())
            dd.press(M_Cancel);
    });
    select.FileSelect("Open file", chosen.data(), size, nullptr, filterIndex, true);
    return h.notices().empty() ? std::string("no notice") : h.notices().back().second;
}

// ravlin-batch on the database dir/synth with the project dir/quake.rvl
// and the options: the last line of its error stream, after a refusal with
// exit status 2.
std::string batchRefusal(const std::string &dir, const std::vector<std::string> &options)
{
    const std::string errFile = dir + "/batch.err";
    std::vector<std::string> args = {"--project", dir + "/quake.rvl", "--database", dir + "/synth"};
    args.insert(args.end(), options.begin(), options.end());
    const ravtest::ChildRun run = ravtest::runProgramToFiles(RAVLIN_BATCH_EXE, args, "", errFile, 120);
    const std::vector<std::string> lines = ravtest::readLines(errFile);
    std::remove(errFile.c_str());
    if (run.status != 2)
        return "exit status " + std::to_string(run.status) + ": " + (lines.empty() ? "" : lines.back());
    return lines.empty() ? std::string() : lines.back();
}

// The number of points of the grid that Get fits to the lattice of an FFT
// of n samples of 1 s.
int fittedPoints(double n, double tmin, double tmax, int nw)
{
    return ravtest::rangeLattice(n, tmin, tmax, nw).points;
}

struct Row {
    const char *item;
    std::string what;
    std::function<std::string()> text;
    std::string expected;
    // A number of the text that only rounding makes (the expected text
    // holds "{value}" there): it must read as printed "%.3g", and pass.
    std::function<bool(double)> value = nullptr;
};

// Whether text is expected with its "{value}" part a number that passes.
bool matches(const Row &row, const std::string &text)
{
    const size_t at = row.expected.find("{value}");
    if (!row.value || at == std::string::npos)
        return text == row.expected;
    const std::string head = row.expected.substr(0, at), tail = row.expected.substr(at + 7);
    if (text.size() < head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
    char *end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    return !number.empty() && *end == '\0' && printed("%.3g", v) == number && row.value(v);
}

} // namespace

TEST(MessageTexts, WhatDoesNotFitIsNamedWithItsSizeAndLimit)
{
    ravtest::TempDir tmp;
    const std::string base = std::filesystem::canonical(tmp.path()).string();
    const std::string deep = ravtest::makeDirectoryOfLength(base + "/deep", 245);
    const std::string shallow = base + "/s";
    ravtest::makeDirs(shallow);
    const std::string db = base + "/q";
    inputs::generateEvent(db);
    const std::string longName = repeated("n", 190) + ".rvl";
    const std::string model = "éééé";
    const std::string advice = ".\nChoose a shorter name, or a directory nearer the root.";

    // New: a result directory of 180 bytes in 95 characters.
    const std::string working = "/" + repeated("é", 84) + "d";
    const std::string result = working + "/quake.RVL";
    NewProjectNames names{working + "/quake.rvl", "/db/synth.wfdisc", "/db/synth.site", "/db/synth.origin"};
    NewProjectNames longTable{"/w/quake.rvl", "/" + repeated("é", 99) + "t", "/db/synth.site", "/db/synth.origin"};
    auto newRefusal = [](const NewProjectNames &n) {
        std::string message;
        return Check_New_Project_Path_Lengths(n, message) == 1 ? message : std::string("accepted");
    };

    // A grid of 13 points: its bottom line lies half a step below 2 pi /
    // tmax, its top line half a step above 2 pi / tmin; a record's band
    // likewise with the grid's step.
    auto gridLine = [](long k, float tmin, float tmax, const std::vector<DescriptionEntry> &records) {
        char message[512] = "";
        const int rc = Check_Grid_Lines(k, tmin, tmax, records, 0.0f, message, sizeof message);
        return std::string(rc == 5 ? message : "accepted");
    };
    const double twoPi = TWO_PI_F;
    const double step40to2000 = (twoPi / 40 - twoPi / 2000) / 12, step5to150 = (twoPi / 5 - twoPi / 150) / 12,
                 step40to150 = (twoPi / 40 - twoPi / 150) / 12;
    // A record of 40 to 1310 s on the grid of 40 to 150 s: its band's bottom
    // lies 3.3e-6 rad/s below 0.
    const DescriptionEntry wide{"ST01:1:LHZ", 40.0f, 13, 1310.0f};

    // --periods 40,1039,13 on the lattice of 8192: the grid runs from 8 to
    // 200 lattice steps in steps of 16, so its bottom line lies at 0 but for
    // rounding: 8192 / 200 = 40.96 s, 8192 / 8 = 1024 s, and the longest
    // usable period (2 Nw - 1) T_min = 25 * 40.96 s.
    const std::string batch = "ravlin-batch: ";

    // The largest Nw whose grid stays within 18 points at FFT length 8192.
    const int within = ravtest::largestNwWithinLimit(8192, 40, 150);
    const std::vector<Row> rows = {
        {"2", "Open of quake.rvl in a directory of 245 bytes",
         [&] { return selectorNotice(deep, "quake.rvl", kOpenBufferSize); },
         "Error: Path '" + deep + "/quake.rvl' is " + std::to_string(245 + 1 + 9) + " bytes long, more than 199" +
             advice},
        {"2", "a name of 194 bytes in a short directory",
         [&] { return selectorNotice(shallow, longName, kOpenBufferSize); },
         "Error: Path '" + shallow + "/" + longName + "' is " + std::to_string(shallow.size() + 1 + 194) +
             " bytes long, more than 199" + advice},
        {"3", "--model of four letters in 8 bytes",
         [&] { return batchRefusal(db, {"--model", model}); },
         batch + "--model '" + model + "' has 8 bytes; a model name has at most 7 (the project's model-name field)"},
        {"3", "New: a result directory of 180 bytes", [&] { return newRefusal(names); },
         "Error: Result directory '" + result + "' is 180 bytes long, more than 179.\n"
                                                "The computation keeps its deepest directory '" +
             result + "/RESULTS/OBS_CALC.PS' in at most 199 bytes."},
        {"3", "New: a wfdisc table of 200 bytes", [&] { return newRefusal(longTable); },
         "Error: Wfdisc table '" + longTable.wfdisc +
             "' is 200 bytes long, more than 199.\nThe project file keeps it in at most 199 bytes."},
        {"4", "--periods 40,1039,13: the bottom line at 0 but for rounding",
         [&] { return batchRefusal(db, {"--fft", "8192", "--periods", "40,1039,13"}); },
         batch + "project: Error: The grid from 40.960 to 1024.000 s in 13 points reaches {value} rad/s at its "
                 "bottom; the computation inputs take no angular frequency below 0: the longest usable period "
                 "is below " + printed("%.3f", 25 * 40.96) + " s (code 15)",
         [](double v) { return v < 0 && v > -1e-6; }},
        {"4", "a grid of 40 to 2000 s: its bottom line", [&] { return gridLine(13, 40.0f, 2000.0f, {}); },
         "Error: The grid from 40.000 to 2000.000 s in 13 points reaches " +
             printed("%.3g", twoPi / 2000 - step40to2000 / 2) +
             " rad/s at its bottom; the computation inputs take no angular frequency below 0: the longest usable "
             "period is below 1000.000 s"},
        {"4", "a grid of 5 to 150 s: its top line", [&] { return gridLine(13, 5.0f, 150.0f, {}); },
         "Error: The grid from 5.000 to 150.000 s in 13 points reaches " +
             printed("%.3g", twoPi / 5 + step5to150 / 2) +
             " rad/s at its top; the computation inputs take angular frequencies below 0.99995: the shortest "
             "usable period is above " +
             printed("%.3f", twoPi * 25 / (24 * static_cast<double>(0.99995f) + twoPi / 150)) + " s"},
        {"4", "a record of 40 to 1310 s on a grid of 40 to 150 s: its band's bottom",
         [&] { return gridLine(13, 40.0f, 150.0f, {wide}); },
         "Error: Record 'ST01:1:LHZ' (40.000 to 1310.000 s): its band reaches " +
             printed("%.3g", twoPi / 1310 - step40to150 / 2) +
             " rad/s; the computation inputs take angular frequencies from 0 to below 0.99995: its longest "
             "usable period is below " +
             printed("%.3f", twoPi / (step40to150 / 2)) + " s"},
        {"5", "--periods 40,150,18 fitted to 19 points",
         [&] { return batchRefusal(db, {"--fft", "8192", "--periods", "40,150,18"}); },
         batch + "project: Nw > 18: the grid fitted to the FFT lattice has " +
             std::to_string(fittedPoints(8192, 40, 150, 18)) + " points, grown from the 18 asked; NW " +
             std::to_string(within) + " gives " + std::to_string(fittedPoints(8192, 40, 150, within)) +
             " points (code 15)"},
    };
    EXPECT_EQ(fittedPoints(8192, 40, 150, 18), 19);
    EXPECT_EQ(within, 17);
    EXPECT_EQ(fittedPoints(8192, 40, 50, 12), 14);
    EXPECT_EQ(fittedPoints(8192, 11, 150, 11), 10);
    EXPECT_EQ(fittedPoints(8192, 40, 150, 11), 10);
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("item ") + row.item + ": " + row.what);
        const std::string text = row.text();
        EXPECT_TRUE(matches(row, text)) << "text:     " << text << "\nexpected: " << row.expected;
    }
    EXPECT_FALSE(ravtest::fileExists(db + "/quake.rvl"));
}
