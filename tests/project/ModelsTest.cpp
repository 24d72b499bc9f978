#include <ravlin/ModelChecks.h>
#include <ravlin/Models.h>

#include "ListEntries.h"
#include "ModelFileReading.h"
#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

using namespace ravtest;

namespace {

using ravtest::entries;

const char *const MISNAMED =
    "Warning: MODELS directory contains file %s\n It does not correspond to the Model File "
    "Name agreement \n This model will be ignored ";

std::string misnamed(const std::string &file)
{
    std::string text = MISNAMED;
    text.replace(text.find("%s"), 2, file);
    return text;
}

// What the scan of MODELS adds to the refusal of any of its files.
const char *const EVERY_RUN_READS =
    "   It is a file of MODELS, which every run reads, whether its model is used or not: mend it or move it out "
    "of MODELS\n";

// The notice of a user model file whose name without ".mod" does not fit the
// 7 bytes of the project's model names.
std::string tooLong(const std::string &file)
{
    const std::string name = file.substr(0, file.rfind('.'));
    return misnamed(file) + "\n Its name without the extension, '" + name + "', has " + std::to_string(name.size()) +
           " bytes; a model name has at most 7 (the project's model-name field)";
}

// The refusal of a file that holds no model.
std::string badModel(const std::string &path, const std::string &content)
{
    return "Error: Read_Model: Bad model file \n '" + path + "'\n   " + ravtest::expectedModelStop(content) + "\n";
}

// A project state whose working directory is the current directory.
struct Scan {
    RecordingState state;
    char message[PROJECT_MESSAGE_SIZE] = "";
    int rc = 0;
    explicit Scan(const std::string &workdir)
    {
        std::strcpy(state.Working_directory, workdir.c_str());
        rc = state.Read_RecMod_list(message);
    }
    std::vector<std::string> notices() const
    {
        std::vector<std::string> out;
        for (const std::string &e : state.events)
            if (e.rfind("notice:", 0) == 0)
                out.push_back(e.substr(7));
        return out;
    }
};

const Model *findModel(const _MLTM &set, const std::string &name)
{
    for (const Model &m : set.Models)
        if (m.Name == name)
            return &m;
    return nullptr;
}

// Depths of a model from its layer thicknesses: running sums, then the
// half-space at the next full hundred kilometres below the last layer.
std::vector<float> expectedDepths(const std::vector<float> &thickness)
{
    std::vector<float> d;
    double sum = 0;
    for (float t : thickness) {
        sum += t;
        d.push_back(static_cast<float>(sum));
    }
    d.push_back(static_cast<float>(std::floor(sum / 100.0) * 100.0 + 100.0));
    return d;
}

} // namespace

TEST(Models, ScanOfTheModelsDirectory)
{
    TempDir dir;
    copyTree(dataPath("models/MODELS"), dir.file("MODELS"));
    StderrCapture err;
    Scan s(dir.path());
    err.stop();

    ASSERT_EQ(s.rc, 0) << s.message;
    EXPECT_EQ(std::string(s.message), "User's Models: 1  Dir:  'MODELS':\n'ARU' \n");
    EXPECT_EQ(s.state.events, (std::vector<std::string>{"beep", "notice:" + misnamed("notes.txt")}));
    EXPECT_EQ(entries(s.state.Model_List), std::vector<std::string>{"ARU"});

    ASSERT_TRUE(s.state.Model_Set);
    const _MLTM &set = *s.state.Model_Set;
    EXPECT_EQ(set.Count, 3);
    EXPECT_EQ(set.Directory, dir.file("MODELS"));
    const Model *aru = findModel(set, "ARU.mod");
    const Model *kiev = findModel(set, "KIEV@.mod");
    const Model *source = findModel(set, "000@.mod");
    ASSERT_TRUE(aru && kiev && source);

    EXPECT_EQ(aru->Count, 3);
    EXPECT_EQ(aru->Depth, expectedDepths({10, 25}));
    EXPECT_EQ(aru->Depth, (std::vector<float>{10, 35, 100}));
    EXPECT_EQ(aru->Thickness, (std::vector<float>{10, 25, -1}));
    EXPECT_EQ(aru->P_Velocity, (std::vector<float>{5.8f, 6.5f, 8.04f}));
    EXPECT_EQ(aru->S_Velocity, (std::vector<float>{3.36f, 3.75f, 4.47f}));
    EXPECT_EQ(aru->Density, (std::vector<float>{2.72f, 2.92f, 3.32f}));
    EXPECT_EQ(kiev->Depth, (std::vector<float>{150, 250, 300}));
    EXPECT_EQ(source->Count, 2);
    EXPECT_EQ(source->Depth, expectedDepths({35}));
}

TEST(Models, FileNamingRule)
{
    struct Case {
        const char *file;
        bool warned;
        const char *userModel; // "" for a 3SMAC model or a misnamed file
    };
    const Case cases[] = {
        {"ARU.mod", false, "ARU"},
        {"aru.mod", false, "ARU"},
        {"ARU.mod.bak", true, ""},
        {"KIEV@.mod", false, ""},
        {"my model.mod", true, ""},
        {"notes.txt", true, ""},
        {"ARU.MOD", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        makeDirs("MODELS");
        writeFile(std::string("MODELS/") + c.file, "2\n10 6 3.5 2.7\n8 4.5 3.3\n");
        StderrCapture err;
        Scan s(dir.path());
        err.stop();
        ASSERT_EQ(s.rc, 0) << s.message;
        EXPECT_EQ(s.notices().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(s.notices()[0], misnamed(c.file));
        }
        EXPECT_EQ(entries(s.state.Model_List),
                  *c.userModel ? std::vector<std::string>{c.userModel} : std::vector<std::string>{});
        EXPECT_EQ(s.state.Model_Set->Count, c.warned ? 0 : 1);
    }
}

// Model names carry no case (the lists upper-case them, the computation
// finds a model without regard to case), so two files of MODELS whose names
// differ only in case are refused, naming both in the directory's order,
// before the model list and the model set change.  Names that differ
// otherwise, or a misnamed file, do not clash.
TEST(Models, NamesDifferingOnlyInCaseAreRefused)
{
    struct Case {
        const char *first, *second;
        bool clash;
    };
    const Case cases[] = {
        {"qq.mod", "QQ.mod", true},      {"Qq.mod", "qQ.mod", true},       {"aru@.mod", "ARU@.mod", true},
        {"qq.mod", "qq@.mod", false},    {"qq.mod", "QQ.mod.bak", false},  {"qq.mod", "qqq.mod", false},
    };
    const std::string layers3 = "3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n8 4.5 3.3\n";
    const std::string layers2 = "2\n10 6 3.5 2.7\n8 4.5 3.3\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        TempDir dir;
        makeDirs("MODELS");
        writeFile(std::string("MODELS/") + c.first, layers3);
        writeFile(std::string("MODELS/") + c.second, layers2);
        // The two names in the directory's own order.
        std::vector<std::string> order;
        if (DIR *d = opendir(dir.file("MODELS").c_str())) {
            while (const struct dirent *e = readdir(d))
                if (e->d_name[0] != '.')
                    order.push_back(e->d_name);
            closedir(d);
        }

        RecordingState state;
        std::strcpy(state.Working_directory, dir.path().c_str());
        state.Model_List.append("OLD");
        state.Model_Set.reset(new _MLTM(0, (dir.file("MODELS") + " ").c_str()));
        const _MLTM *before = state.Model_Set.get();
        char message[PROJECT_MESSAGE_SIZE] = "";
        StderrCapture err;
        const int rc = state.Read_RecMod_list(message);
        const std::string stderrText = err.stop();
        if (!c.clash) {
            EXPECT_EQ(rc, 0) << message;
            continue;
        }
        ASSERT_EQ(order.size(), 2u);
        const std::string models = dir.file("MODELS");
        const std::string expected = "Error: Model files '" + models + "/" + order[0] + "' and '" + models + "/" +
                                     order[1] +
                                     "' differ only in the case of their names; a model is named without regard "
                                     "to case, so rename or remove one of them\n";
        EXPECT_EQ(rc, -12);
        EXPECT_EQ(std::string(message), expected);
        EXPECT_NE(stderrText.find(expected), std::string::npos);
        EXPECT_EQ(entries(state.Model_List), std::vector<std::string>{"OLD"});
        EXPECT_EQ(state.Model_Set.get(), before);
    }
}

TEST(Models, SummaryBreaksAfterEveryEighthName)
{
    TempDir dir;
    makeDirs("MODELS");
    for (int i = 1; i <= 9; ++i)
        writeFile("MODELS/S" + std::to_string(i) + ".mod", "2\n10 6 3.5 2.7\n8 4.5 3.3\n");
    StderrCapture err;
    Scan s(dir.path());
    err.stop();
    ASSERT_EQ(s.rc, 0);
    std::string message = s.message;
    // Nine names in quotes, the separators between them, one line break.
    EXPECT_EQ(message.rfind("User's Models: 9  Dir:  'MODELS':\n'", 0), 0u);
    EXPECT_EQ(message.substr(message.size() - 3), "' \n");
    size_t breaks = 0, separators = 0;
    for (size_t i = 0; i + 1 < message.size(); ++i) {
        if (message[i] == '\n')
            ++breaks;
        if (message.compare(i, 4, "' , ") == 0)
            ++separators;
    }
    EXPECT_EQ(separators, 8u);
    EXPECT_EQ(breaks, 2u); // after "Dir:  'MODELS':" and after the eighth name
    // The apostrophe of "User's", the quotes around MODELS and around each name.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\''), 1 + 2 + 9 * 2);
}

TEST(Models, EmptyAndMissingDirectories)
{
    {
        TempDir dir;
        makeDirs("MODELS");
        StderrCapture err;
        Scan s(dir.path());
        std::string log = err.stop();
        EXPECT_EQ(s.rc, 0);
        EXPECT_EQ(std::string(s.message), "User's Models: 0  Dir:  'MODELS':\n\n");
        EXPECT_EQ(s.state.Model_List.count(), 0);
        ASSERT_TRUE(s.state.Model_Set);
        EXPECT_EQ(s.state.Model_Set->Count, 0);
        EXPECT_NE(log.find("Info '" + dir.file("MODELS") +
                           "'  \n   Directory does not contain user's models\n"),
                  std::string::npos);
    }
    {
        TempDir dir;
        StderrCapture err;
        Scan s(dir.path());
        err.stop();
        EXPECT_EQ(s.rc, -1);
        EXPECT_EQ(std::string(s.message),
                  "System error. '" + dir.file("MODELS") + "' Directory. \n    Try again or Quit\n");
        EXPECT_FALSE(s.state.Model_Set);
    }
}

// A model file that cannot be opened or holds no model stops the scan; the
// refusal of a bad one names the line where the reading stopped, and both
// say that every file of MODELS is read.
TEST(Models, UnreadableOrBadModelFiles)
{
    const char *const cases[] = {
        nullptr, // a link to nowhere
        "1\n8 4.5 3.3\n",
        "101\n",
        // A count beyond the range of an int, which would wrap to 2.
        "4294967298\n10 6 3.5 2.7\n8 4.5 3.3\n",
        "3\n10 6 3.5 2.7\n25 6.5 x 2.9\n8 4.5 3.3\n",
        "3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n",
        "",
    };
    for (const char *content : cases) {
        SCOPED_TRACE(content ? content : "(dangling link)");
        TempDir dir;
        makeDirs("MODELS");
        if (content)
            writeFile("MODELS/ARU.mod", content);
        else
            ASSERT_EQ(symlink("nowhere", "MODELS/ARU.mod"), 0);
        StderrCapture err;
        Scan s(dir.path());
        err.stop();
        EXPECT_EQ(s.rc, -11);
        const std::string path = dir.file("MODELS/ARU.mod");
        const std::string expected =
            content ? badModel(path, content) : "Error: Read_Model: Cannot open file \n '" + path + "'\n";
        EXPECT_EQ(std::string(s.message), expected + EVERY_RUN_READS);
        Model m;
        EXPECT_NE(m.Read_Model(path.c_str()), 0);
        EXPECT_EQ(m.Count, 0);
        EXPECT_TRUE(m.Depth.empty());
    }
}

// The reader takes the numbers in turn, whatever the lines; a file that
// holds no model is refused with the line of the first number missing or
// unreadable and what that number is (the count, a layer's value, the
// half-space's), found here word by word.
TEST(Models, BadModelFileNamesTheLineWhereTheReadingStopped)
{
    const char *const cases[] = {
        "3\n20 5.8\n15 6.5 3.85 2.92\n",             // layer 1 over lines 2-3, the file ends in layer 2
        "3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n8 4.5\n\n\n", // blank lines after the last number
        "2\n10 6 3.5 2.7\n8 abc 3.3\n",
        "2\n10 6 3.5\n2.7\n\n8 4.5 3.3 x\n",            // accepted: what follows the model is not read
        "2\n10 6 3.5 2.7 8 4.5 3.3\n",                   // accepted
        "\n\n",
        "model\n2\n10 6 3.5 2.7\n8 4.5 3.3\n",
        "-3\n10 6 3.5 2.7\n8 4.5 3.3\n",
        "\n\n100\n10 6 3.5 2.7\n",
        "65.5\n10 6 3.5 2.7\n8 4.5 3.3\n",            // a count that is no whole number
        "\n2x\n10 6 3.5 2.7\n8 4.5 3.3\n",
    };
    for (const char *content : cases) {
        SCOPED_TRACE(content);
        TempDir dir;
        writeFile("m.mod", content);
        const std::string path = dir.file("m.mod");
        Model m;
        std::string message;
        const int rc = Read_Checked_Model(m, path.c_str(), message);
        if (ravtest::expectedModelStop(content).empty()) {
            EXPECT_EQ(rc, 0) << message;
            EXPECT_EQ(m.Count, 2);
            continue;
        }
        EXPECT_EQ(rc, 2);
        EXPECT_EQ(message, badModel(path, content));
        EXPECT_EQ(m.Count, 0);
    }
}

// A user model's name (its file name without ".mod") fits the 7 bytes of
// the project's model names.  Cut to them, pacific1.mod and pacific2.mod
// would both be listed as PACIFIC and neither could be chosen; beside
// pacific.mod neither would ever be used.  Such a file is
// passed over with the notice of a misnamed file, saying why, and is not
// read; a 3SMAC model keeps its whole name.
TEST(Models, UserModelNamesLongerThanSevenBytesArePassedOver)
{
    const std::string model = "2\n10 6 3.5 2.7\n8 4.5 3.3\n";
    struct Case {
        std::vector<std::string> files;
        std::string content; // of the files passed over
        std::vector<std::string> passedOver, listed, read;
    };
    const Case cases[] = {
        {{"abcdefg.mod"}, model, {}, {"ABCDEFG"}, {"abcdefg.mod"}},
        {{"abcdefg1.mod"}, model, {"abcdefg1.mod"}, {}, {}},
        {{"OBNINSKAYA.mod"}, model, {"OBNINSKAYA.mod"}, {}, {}},
        {{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.mod"}, model, {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.mod"}, {}, {}},
        {{"abcdefg.mod", "abcdefg1.mod"}, model, {"abcdefg1.mod"}, {"ABCDEFG"}, {"abcdefg.mod"}},
        {{"abcdefg1.mod", "abcdefg2.mod"}, model, {"abcdefg1.mod", "abcdefg2.mod"}, {}, {}},
        // Passed over before they are read, or compared for case.
        {{"abcdefg.mod", "abcdefghi.mod"}, "not a model\n", {"abcdefghi.mod"}, {"ABCDEFG"}, {"abcdefg.mod"}},
        {{"abcdefg1.mod", "ABCDEFG1.mod"}, model, {"ABCDEFG1.mod", "abcdefg1.mod"}, {}, {}},
        {{"abcdefghij@.mod", "abc.mod"}, model, {}, {"ABC"}, {"abc.mod", "abcdefghij@.mod"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files.back());
        TempDir dir;
        makeDirs("MODELS");
        for (const std::string &f : c.files) {
            const bool passed = std::find(c.passedOver.begin(), c.passedOver.end(), f) != c.passedOver.end();
            writeFile("MODELS/" + f, passed ? c.content : model);
        }
        StderrCapture err;
        Scan s(dir.path());
        const std::string log = err.stop();
        ASSERT_EQ(s.rc, 0) << s.message;

        std::vector<std::string> notices = s.notices(), expected;
        for (const std::string &f : c.passedOver)
            expected.push_back(tooLong(f));
        std::sort(notices.begin(), notices.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(notices, expected);

        std::vector<std::string> listed = entries(s.state.Model_List);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed);
        std::vector<std::string> read;
        for (const Model &m : s.state.Model_Set->Models) {
            read.push_back(m.Name);
            EXPECT_EQ(m.Count, 2) << m.Name;
        }
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, c.read);
        // The summary names each listed model once.
        std::string names;
        for (const std::string &l : listed)
            names += "'" + l + "' ";
        EXPECT_EQ(std::string(s.message), "User's Models: " + std::to_string(listed.size()) +
                                              "  Dir:  'MODELS':\n" + names + "\n");
    }
}

// Every file of MODELS is read, used or not.  A FIFO, a link to /dev/zero
// or a link to a FIFO named as a model is refused at once as a file that
// cannot be opened, with what it is, by the scan of MODELS, the checked
// model reader and the look-up of a refused value's line.  The children
// run as the ordinary user and are ended after a few seconds, so that a
// reader that blocks fails the test.
TEST(Models, ReadersRefuseWhatIsNoRegularFile)
{
    const std::string good = "3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n8 4.5 3.3\n";
    const std::string dense = "3\n10 6 3.5 2.7\n25 6.5 3.7 1e30\n8 4.5 3.3\n";
    const auto cannotOpen = [](const std::string &path) {
        return "Error: Read_Model: Cannot open file \n '" + path + "'\n   (not a regular file)\n";
    };
    struct Reader {
        const char *name;
        std::function<std::string(const std::string &path)> read;
        std::function<std::string(const std::string &path)> expected;
    };
    const Reader readers[] = {
        {"scan of MODELS",
         [](const std::string &) {
             StderrCapture quiet;
             Scan s(currentDir());
             return std::to_string(s.rc) + " " + s.message;
         },
         [&](const std::string &path) { return "-11 " + cannotOpen(path) + EVERY_RUN_READS; }},
        {"checked model reader",
         [](const std::string &path) {
             Model m;
             std::string message;
             const int rc = Read_Checked_Model(m, path.c_str(), message);
             return std::to_string(rc) + " " + std::to_string(m.Count) + " " + message;
         },
         [&](const std::string &path) { return "1 0 " + cannotOpen(path); }},
        {"line of a refused value",
         [&](const std::string &path) {
             writeFile("dense.mod", dense);
             Model m;
             if (m.Read_Model("dense.mod") != 0)
                 return std::string("dense.mod not read");
             std::string reason;
             return std::string(Check_Model_Values(m, path.c_str(), reason) ? "accepted " : "refused ") + reason;
         },
         [](const std::string &path) {
             return "refused Error: model file '" + path +
                    "' line 0: density 1e+30 is outside 0 < density <= 20 g/cm3\n   (not a regular file)";
         }},
    };
    for (const Reader &r : readers)
        for (NotRegular kind : kNotRegularFiles) {
            SCOPED_TRACE(std::string(r.name) + ", " + notRegularName(kind));
            TempDir dir;
            makeDirs("MODELS");
            writeFile("MODELS/ARU.mod", good);
            handToOrdinaryUser(dir.path());
            handToOrdinaryUser(dir.file("MODELS"));
            const std::string path = dir.file("MODELS/zzz.mod");
            makeNotRegular(kind, path);
            const ChildRun run = runInChild(
                [&](std::string &report) {
                    report = r.read(path);
                    return 0;
                },
                5, true);
            EXPECT_EQ(run.status, 0) << "the reader did not return";
            EXPECT_LT(run.seconds, 1.0);
            EXPECT_EQ(run.report, r.expected(path));
        }
}

// Values outside the physical ranges are refused with the file and the line
// that holds the value; a water layer (S velocity 0) passes.
TEST(Models, ValuesOutOfRangeNameFileAndLine)
{
    struct Case {
        const char *content;
        const char *reason; // null: accepted
    };
    const Case cases[] = {
        {"3\n3 1.5 0 1.03\n25 6.5 3.7 2.9\n8 4.5 3.3\n", nullptr},
        {"3\n10 6 3.5 2.7\n25 6.5 3.7 1e30\n8 4.5 3.3\n",
         "line 3: density 1e+30 is outside 0 < density <= 20 g/cm3"},
        {"3\n10 6 3.5 2.7\n-25 6.5 3.7 2.9\n8 4.5 3.3\n",
         "line 3: thickness -25 is outside 0 <= thickness <= 6371 km"},
        {"3\n10 6 3.5 2.7\n25 6.5 nan 2.9\n8 4.5 3.3\n",
         "line 3: S velocity nan is outside 0 <= S velocity <= 15 km/s"},
        {"3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n0 4.5 3.3\n",
         "line 4: P velocity 0 is outside 0 < P velocity <= 20 km/s"},
        {"3\n10 6 3.5 2.7\n25 6.5 3.7 "
         "29000000000000000000000000000000000000000000000000000000000000000000000000000000000\n8 4.5 3.3\n",
         "line 3: density 29000000000000000000000000000000000000000000000000000000000000000000000000000000000 is "
         "outside 0 < density <= 20 g/cm3"},
        {"3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n-8e38 4.5 3.3\n",
         "line 4: P velocity -8e38 is outside 0 < P velocity <= 20 km/s"},
        {"3\n10 6 3.5 2.7 25\n 6.5 3.7 2.9\n8 4.5 3.3\n", nullptr},
        {"3\n10 6 3.5 2.7 25\n 6.5 9 2.9\n8 4.5 3.3\n", "line 3: S velocity 9 is not below the P velocity 6.5"},
        // The layers end at the Earth's centre, or just above it; the line
        // is that of the thickness that reaches it.
        {"3\n6000 6 3.5 2.7\n371 6.5 3.7 2.9\n8 4.5 3.3\n",
         "line 3: the bottom of layer 2 lies 6371 km deep, not above the Earth's centre (radius 6371 km): the "
         "thicknesses of the layers must add up to less than 6371 km"},
        {"3\n6000 6 3.5 2.7 4000\n6.5 3.7 2.9\n8 4.5 3.3\n",
         "line 2: the bottom of layer 2 lies 10000 km deep, not above the Earth's centre (radius 6371 km): the "
         "thicknesses of the layers must add up to less than 6371 km"},
        {"3\n6000 6 3.5 2.7\n370.5 6.5 3.7 2.9\n8 4.5 3.3\n", nullptr},
        // A liquid half-space; a water layer above passes.
        {"3\n3 1.5 0 1.03\n25 6.5 3.7 2.9\n8 0 3.3\n",
         "line 4: the half-space has S velocity 0: a liquid half-space carries no surface-wave mode that the modal "
         "routines compute; give it an S velocity above 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        TempDir dir;
        makeDirs("MODELS");
        writeFile("MODELS/ARU.mod", c.content);
        StderrCapture err;
        Scan s(dir.path());
        err.stop();
        if (!c.reason) {
            EXPECT_EQ(s.rc, 0) << s.message;
            continue;
        }
        EXPECT_EQ(s.rc, -11);
        EXPECT_EQ(std::string(s.message),
                  "Error: model file '" + dir.file("MODELS/ARU.mod") + "' " + c.reason + "\n" + EVERY_RUN_READS);
    }
}

TEST(Models, ListTextNamesDirectoryAndModels)
{
    struct Case {
        int n;
        const char *text;
        const char *directory;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {0, "/w/MODELS ", "/w/MODELS", {}},
        {2, "/w/MODELS ARU.mod 000@.mod ", "/w/MODELS", {"ARU.mod", "000@.mod"}},
        {1, "/my work/MODELS ARU.mod ", "/my work/MODELS", {"ARU.mod"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        _MLTM set(c.n, c.text);
        EXPECT_EQ(set.Size, c.n);
        EXPECT_EQ(set.Count, c.n);
        EXPECT_EQ(set.Directory, c.directory);
        std::vector<std::string> names;
        for (const Model &m : set.Models) {
            names.push_back(m.Name);
            EXPECT_EQ(m.Count, 0);
        }
        EXPECT_EQ(names, c.names);
    }
}
