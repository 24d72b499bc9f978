// The main window's project dialogs as the analyst meets them again: the
// spectral discretization reopened on a discretized project, the 3SMAC
// generation of the models dialog with tools that fail, and the project
// information of a project deep in the file system.
#include "WindowTestSupport.h"

#include "ListEntries.h"
#include "SpectralScript.h"
#include "SyntheticEvent.h"

#include <vkit/vkit_test.h>

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using vkit::test::DialogDriver;
using windowtest::MainWindow;
using windowtest::Workspace;

namespace {

using ravtest::entries;


// Every station paired with the database's model 000.
void pairWithModel000(MainWindow &m)
{
    const int stations = m.win->Station_List.count();
    m.h->onDialog([stations](DialogDriver &d) {
        for (int i = 0; i < stations; ++i) {
            d.select(200, 0);
            d.select(220, i);
        }
        d.press(M_OK);
    });
    m.h->press(*m.win, RAVLIN_MODELS_ID);
}

std::string fftText(long length)
{
    char text[16];
    std::snprintf(text, sizeof text, "%8ld", length);
    return text;
}

void writeExecutable(const std::string &path, const std::string &text)
{
    ravtest::writeFile(path, text);
    ASSERT_EQ(chmod(path.c_str(), 0755), 0) << path;
}

// The files of a directory, sorted.
std::vector<std::string> filesIn(const std::string &path)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(path.c_str())) {
        while (const dirent *e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The README's project: 8 stations, records of 8192 samples, so the list
// offers 8192, 16384 and 32768.  Discretized at each length, the dialog
// reopens with that length chosen, and Get then OK keep the project as it
// was: length, corrected periods, number of points and total.
TEST(ProjectDialogs, ReopenedSpectralDialogKeepsTheProjectsFftLength)
{
    Workspace ws;
    {
        const synthetic::Event e = synthetic::referenceThrust();
        const std::vector<synthetic::Station> readme = synthetic::readmeStations();
        std::string error;
        ravtest::StderrCapture quiet;
        ASSERT_TRUE(synthetic::generate(ws.dir.path(), e, readme, synthetic::premStructure(), synthetic::Options(),
                                        error))
            << error;
    }
    MainWindow m;
    windowtest::newQuietProject(m);
    RavlinCmdWindow &w = *m.win;
    ASSERT_EQ(w.Station_List.count(), 8);
    pairWithModel000(m);
    ASSERT_TRUE(m.h->isSensitive(w, RAVLIN_RANGE_ID));
    const std::vector<std::string> lengths = entries(w.N2N_FFT_List);
    ASSERT_EQ(lengths.size(), 3u);
    const size_t noticesOfNew = m.h->notices().size();

    for (int i = 0; i < static_cast<int>(lengths.size()); ++i) {
        const long length = std::atol(lengths[static_cast<size_t>(i)].c_str());
        SCOPED_TRACE(length);
        m.h->onDialog([i](DialogDriver &d) {
            ravtest::fillSpectralRange(d, i);
            d.press(M_OK);
        });
        m.h->press(w, RAVLIN_RANGE_ID);
        ASSERT_EQ(w.N2N_FFT, length);
        const float tmin = w.Correction_Common_Minimum_Period, tmax = w.Correction_Common_Maximum_Period;
        const int points = w.Number_Points_for_every_Record, total = w.Total_Number_Points_for_all_of_Records;
        const std::vector<std::string> descriptions = entries(w.Min_Max_Discretization_List);

        int preselected = -1;
        std::string shown;
        m.h->onDialog([&](DialogDriver &d) {
            preselected = d.value(5001);
            shown = d.text(4026);
            d.press(3001);
            d.press(M_OK);
        });
        m.h->press(w, RAVLIN_RANGE_ID);
        EXPECT_EQ(preselected, i);
        EXPECT_EQ(shown, fftText(length));
        EXPECT_EQ(w.N2N_FFT, length);
        EXPECT_EQ(w.Project->N2N_FFT, length);
        // Get repeats the grid when it gets the same numbers: here where
        // the fit kept the 13 points typed (8192 and 32768; at 16384 it
        // keeps 12, which the reopened dialog hands to Get).
        if (points == 13) {
            EXPECT_EQ(w.Correction_Common_Minimum_Period, tmin);
            EXPECT_EQ(w.Correction_Common_Maximum_Period, tmax);
            EXPECT_EQ(w.Number_Points_for_every_Record, points);
            EXPECT_EQ(w.Total_Number_Points_for_all_of_Records, total);
            EXPECT_EQ(entries(w.Min_Max_Discretization_List), descriptions);
        }
        if (length == 8192) {
            // The README's numbers.
            EXPECT_NEAR(w.Correction_Common_Minimum_Period, 41.166, 5e-4);
            EXPECT_NEAR(w.Correction_Common_Maximum_Period, 148.945, 5e-4);
            EXPECT_EQ(w.Total_Number_Points_for_all_of_Records, 208);
        }
    }
    EXPECT_EQ(m.h->notices().size(), noticesOfNew);
}

// 3SMAC generation from the models dialog of a new project whose stations
// have no model yet.  Each failure of the tools gives one notice naming the
// tool or the file, leaves the pairs, the MODELS directory and the window's
// model list as they were, and opens no further step; OK still refuses the
// unpaired stations.  With tools that work, every station becomes "3Smac"
// and the spectral discretization opens.
TEST(ProjectDialogs, ThreeSmacGenerationThatFailsChangesNothing)
{
    const std::string formEos = "#!/bin/sh\nexit 0\n";
    // A readable model for each name line of list_sta, except as the case
    // says.
    const auto writer = [](const std::string &skip, const std::string &bad, int status) {
        return "#!/bin/sh\n"
               "awk 'NR % 2 == 1 { f = $1 \".mod\"; if ($1 == \"" + skip + "\") next;"
               " if ($1 == \"" + bad + "\") { print \"2\\n35 6.5 7.0 2.9\\n8.1 4.5 3.4\" > f; next }"
               " print \"2\\n35 6.5 3.7 2.9\\n8.1 4.5 3.4\" > f }' list_sta\n"
               "exit " + std::to_string(status) + "\n";
    };
    struct Case {
        const char *what;
        std::string formEos, smac;   // empty: the tool is missing
        bool parameters;             // $ZEL/3smac/prm4smac present
        std::string named;           // in the notice; empty: success
    } cases[] = {
        {"form_eos missing", "", writer("", "", 0), true, "'form_eos' not found"},
        {"3sma2mod missing", formEos, "", true, "'3sma2mod' not found"},
        {"form_eos fails", "#!/bin/sh\nexit 3\n", writer("", "", 0), true, "'form_eos' failed with exit status 3"},
        {"3sma2mod fails", formEos, writer("", "", 1), true, "'3sma2mod' failed with exit status 1"},
        {"prm4smac missing", formEos, writer("", "", 0), false, "/3smac/prm4smac'"},
        {"a model not written", formEos, writer("ABC@", "", 0), true, "/MODELS/ABC@.mod'"},
        {"an unreadable model", formEos, writer("", "KIEV@", 0), true, "/MODELS/KIEV@.mod' line 2"},
        {"the tools work", formEos, writer("", "", 0), true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Workspace ws;
        const std::string bin = ws.file("bin"), zel = ws.file("zel");
        ravtest::makeDirs(bin);
        ravtest::makeDirs(zel + "/3smac");
        if (c.parameters)
            ravtest::writeFile(zel + "/3smac/prm4smac", "parameters\n");
        if (!c.formEos.empty())
            writeExecutable(bin + "/form_eos", c.formEos);
        if (!c.smac.empty())
            writeExecutable(bin + "/3sma2mod", c.smac);
        ravtest::ScopedEnv path("PATH", bin + ":/usr/bin:/bin");
        ravtest::ScopedEnv zelRoot("ZEL", zel);

        MainWindow m;
        windowtest::newQuietProject(m);
        RavlinCmdWindow &w = *m.win;
        const std::vector<std::string> pairs = entries(w.Model_Equivalence_Station_List);
        const std::vector<std::string> models = entries(w.Model_List);
        const std::vector<std::string> before = filesIn(ws.file("MODELS"));
        std::vector<std::string> shown;
        bool closed = false;
        const size_t noticesOfNew = m.h->notices().size();
        m.h->onDialog([&](DialogDriver &d) {
            d.press(300);
            shown = d.items(210);
            d.press(M_OK);
            closed = !d.isOpen();
            if (!closed)
                d.press(M_Cancel);
        });
        {
            ravtest::StderrCapture quiet;
            m.h->press(w, RAVLIN_MODELS_ID);
        }
        EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
        const std::vector<std::string> all = windowtest::noticeTexts(*m.h);
        const std::vector<std::string> notices(all.begin() + static_cast<long>(noticesOfNew), all.end());
        if (c.named.empty()) {
            EXPECT_TRUE(notices.empty());
            EXPECT_TRUE(closed);
            for (const std::string &pair : entries(w.Model_Equivalence_Station_List))
                EXPECT_EQ(pair.compare(0, 5, "3Smac"), 0) << pair;
            EXPECT_TRUE(m.h->isSensitive(w, RAVLIN_RANGE_ID));
            EXPECT_EQ(filesIn(ws.file("MODELS")),
                      (std::vector<std::string>{"000.mod", "000@.mod", "ABC@.mod", "ABCD@.mod", "KIEV@.mod"}));
            ASSERT_TRUE(w.Model_Set);
            EXPECT_EQ(w.Model_Set->Count, 5);
            continue;
        }
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(c.named), std::string::npos) << notices[0];
        EXPECT_EQ(notices[0].compare(0, 7, "Error: "), 0) << notices[0];
        EXPECT_FALSE(closed);
        EXPECT_EQ(shown, pairs);
        EXPECT_EQ(entries(w.Model_Equivalence_Station_List), pairs);
        EXPECT_EQ(entries(w.Model_List), models);
        EXPECT_EQ(filesIn(ws.file("MODELS")), before);
        EXPECT_FALSE(m.h->isSensitive(w, RAVLIN_RANGE_ID));
        EXPECT_FALSE(m.h->isSensitive(w, RAVLIN_PARAMETER_SPACE_ID));
    }
}

// The project information of a project deep in the file system: field 500
// names the project file without its directory, the working directory in
// the main message stays whole (folded into lines), and the dialog is as
// wide as for a short path.  On an X server (the x11 run of this test) it
// fits a screen of 1280 x 1024.
TEST(ProjectDialogs, ProjectInformationFitsTheScreenWhateverThePath)
{
    Workspace ws;
    // A working directory of some 190 characters, as a project file read by
    // Open may name (New refuses to make one there: its result tree would
    // not fit); New itself runs in the workspace.
    std::string deep = ws.dir.path();
    for (int length : {60, 60, 40})
        deep += "/" + std::string(static_cast<size_t>(length), static_cast<char>('a' + deep.size() % 3));
    ravtest::makeDirs(deep);
    MainWindow m;
    windowtest::newQuietProject(m);
    RavlinCmdWindow &w = *m.win;

    struct View {
        std::string file, message;
        QSize size;
    };
    const auto show = [&](const char *screenshot) {
        View v;
        m.h->onDialog([&](DialogDriver &d) {
            v.file = d.text(500);
            v.message = d.message();
            v.size = vkit::test::widget(d.dialog(), 500)->window()->size();
            for (const auto &o : m.h->overlaps(d.dialog()))
                ADD_FAILURE() << "overlap " << o.first << " " << o.second;
            EXPECT_TRUE(d.screenshot(std::string(RAVLIN_SCREENSHOT_DIR) + "/" + screenshot + "." +
                                     QGuiApplication::platformName().toStdString() + ".png"));
            d.press(M_OK);
        });
        m.h->press(w, RAVLIN_PROJECT_INFO_ID);
        return v;
    };
    const View near = show("info_short_path");
    EXPECT_EQ(near.file, "quake.rvl");

    // As a project opened from another directory has them.
    std::snprintf(w.Project_File_Path, sizeof w.Project_File_Path, "%s/quake.rvl", deep.c_str());
    std::snprintf(w.Working_directory, sizeof w.Working_directory, "%s", deep.c_str());
    const View far = show("info_long_path");
    EXPECT_EQ(far.file, "quake.rvl");
    std::string joined;
    for (char ch : far.message)
        if (ch != '\n')
            joined += ch;
    EXPECT_EQ(joined, "Working Directory:  " + deep);
    EXPECT_GT(std::count(far.message.begin(), far.message.end(), '\n'), 0);
    EXPECT_EQ(far.size.width(), near.size.width());
    if (QGuiApplication::platformName() == "xcb") {
        EXPECT_LE(far.size.width(), 1280);
        EXPECT_LE(far.size.height(), 1024);
    }
}
