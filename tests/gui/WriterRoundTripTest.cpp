// Whatever the project dialogs let through, Save writes and Open reads
// back: every text field of this build's project dialogs (spectral
// discretization, parameter grid, polarities) typed with the ends of its
// range and the texts nan, inf, 1e40, -1, 2.5 and 99999999999999999999,
// confirmed, then Save and Open through the main window's commands.
#include "WindowTestSupport.h"

#include "SpectralScript.h"

#include "ProjectReader.h"
#include <ravlin/RvlSave.h>
#include <shell/shell.h>

#include <vkit/vkit_test.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using vkit::test::DialogDriver;
using windowtest::MainWindow;
using windowtest::Workspace;

namespace {

const char *const kAnyText[] = {"nan", "inf", "1e40", "-1", "2.5", "99999999999999999999"};

// A text field of a dialog and the texts typed into it: the ends of its
// range and every text of kAnyText, as the dialog takes them (OK closes
// it), refuses them (it stays open) or leaves them to its grid computation
// ("Get", with its own notices).  A count takes "2.5" as 2, as the grid
// dialog reads counts; the grid dialog reads 12 characters, so it reads
// 99999999999999999999 as 999999999999.
struct Field {
    ItemVal command;   // the main window's command that opens the dialog
    ItemVal id;
    const char *what;
    std::vector<const char *> takes, refuses, either;
};

const Field kFields[] = {
    {RAVLIN_RANGE_ID, 4002, "T min of every record", {}, {}, {"0", "0.01", "nan", "inf", "1e40", "-1", "2.5", "99999999999999999999"}},
    {RAVLIN_RANGE_ID, 4004, "T max of every record", {}, {}, {"0", "0.01", "nan", "inf", "1e40", "-1", "2.5", "99999999999999999999"}},
    {RAVLIN_RANGE_ID, 4008, "PhVel minimum period",
     {"", "0", "-1", "2.5", "-3.40282e+38", "3.40282e+38", "99999999999999999999"},
     {"nan", "inf", "1e40", "3.5e38", "-3.5e38"},
     {}},
    {RAVLIN_RANGE_ID, 4012, "common T min", {}, {}, {"0", "0.01", "149", "nan", "inf", "1e40", "-1", "2.5", "99999999999999999999"}},
    {RAVLIN_RANGE_ID, 4014, "common T max", {}, {}, {"0", "41", "3.40282e+38", "nan", "inf", "1e40", "-1", "2.5", "99999999999999999999"}},
    {RAVLIN_RANGE_ID, 4020, "Nw", {}, {}, {"0", "1", "2", "18", "19", "nan", "inf", "1e40", "-1", "2.5", "99999999999999999999"}},
    {RAVLIN_PARAMETER_SPACE_ID, 4001, "depth start", {"", "0", "2.5", "99999999999999999999"}, {"nan", "inf", "1e40", "-1"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 4002, "depth step", {"0", "2.5", "99999999999999999999"}, {"nan", "inf", "1e40", "-1"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 4003, "depth count", {"1", "100", "2.5"},
     {"0", "101", "nan", "inf", "1e40", "-1", "99999999999999999999"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 5001, "dip start", {"0", "15", "2.5"},
     {"15.5", "nan", "inf", "1e40", "-1", "99999999999999999999"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 5002, "dip step", {"0", "15", "2.5"},
     {"15.1", "nan", "inf", "1e40", "-1", "99999999999999999999"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 5003, "dip count", {"1", "6", "2.5"},
     {"0", "7", "nan", "inf", "1e40", "-1", "99999999999999999999"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 6001, "strike start", {"-360", "360", "-1", "2.5", "99999999999999999999"},
     {"nan", "inf", "1e40"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 6002, "strike step", {"-30", "30", "-1", "2.5", "99999999999999999999"},
     {"nan", "inf", "1e40"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 6003, "strike count", {"1", "12", "2.5"},
     {"0", "13", "nan", "inf", "1e40", "-1", "99999999999999999999"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 7001, "slip start", {"-180", "180", "-1", "2.5", "99999999999999999999"},
     {"nan", "inf", "1e40"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 7002, "slip step", {"-30", "30", "-1", "2.5", "99999999999999999999"},
     {"nan", "inf", "1e40"}, {}},
    {RAVLIN_PARAMETER_SPACE_ID, 7003, "slip count", {"1", "12", "2.5"},
     {"0", "13", "nan", "inf", "1e40", "-1", "99999999999999999999"}, {}},
    {RAVLIN_POLARITY_ID, 360, "P velocity", {"0", "20", "2.5"},
     {"20.5", "nan", "inf", "1e40", "-1", "99999999999999999999"}, {}},
};

// The spectral dialog filled as the analyses fill it (40 to 150 s for every
// record, 13 common points from 40 to 150 s), with text in place of the
// field's usual value.
void fillSpectral(DialogDriver &d, ItemVal field, const std::string &text)
{
    auto typed = [&](ItemVal id, const char *usual) { d.type(id, id == field ? text : usual); };
    typed(4002, "40");
    typed(4004, "150");
    d.press(3002);
    typed(4012, "40");
    typed(4014, "150");
    typed(4020, "13");
    d.press(3001);
    if (field == 4008)
        d.type(4008, text);
}

// The dialog of the field's command with the text typed, confirmed with
// OK; Cancel when it stays open.  Whether OK closed it.
bool confirm(MainWindow &m, const Field &f, const std::string &text)
{
    bool closed = false;
    if (f.command == RAVLIN_POLARITY_ID)
        m.h->answerYN(1);   // "Save your Project File ...?"
    m.h->onDialog([&](DialogDriver &d) {
        if (f.command == RAVLIN_RANGE_ID) {
            fillSpectral(d, f.id, text);
        } else {
            if (f.command == RAVLIN_POLARITY_ID)
                d.press(260);   // the P velocity typed by hand
            d.type(f.id, text);
        }
        d.press(M_OK);
        closed = !d.isOpen();
        if (!closed)
            d.press(M_Cancel);
    });
    ravtest::StderrCapture quiet;
    m.h->press(*m.win, f.command);
    return closed;
}

// Open of the project file through the window's command; the notices it
// shows.
std::vector<std::string> openProject(MainWindow &m, const std::string &name)
{
    const size_t before = m.h->notices().size();
    windowtest::scriptFileSelect(*m.h, name);
    {
        ravtest::StderrCapture quiet;
        m.h->press(*m.win, M_Open);
    }
    const std::vector<std::string> all = windowtest::noticeTexts(*m.h);
    return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
}

} // namespace

// Each row starts from the same saved project (Open of it), types one text
// into one field and confirms the dialog; Save must then write a file that
// Open takes without a notice.  A dialog that refuses the text stays open
// (and is cancelled); one that takes it closes.  Save itself must not
// refuse what a dialog took.
TEST(WriterRoundTrip, WhatTheDialogsTakeSaveWritesAndOpenReads)
{
    Workspace ws;
    ravtest::makeDirs(ws.file("POLAR"));
    ravtest::writeFile(ws.file("POLAR/polarity.sup"), " 45.300  10.000  1.0\n120.700  25.000 -1.0\n");
    shell::setShellHook([](const std::string &) { return 0; });
    MainWindow m;
    windowtest::newQuietProject(m);
    RavlinCmdWindow &w = *m.win;
    const int stations = w.Station_List.count();
    m.h->onDialog([stations](DialogDriver &d) {
        for (int i = 0; i < stations; ++i) {
            d.select(200, 0);
            d.select(220, i);
        }
        d.press(M_OK);
    });
    m.h->press(w, RAVLIN_MODELS_ID);
    m.h->onDialog([](DialogDriver &d) {
        ravtest::fillSpectralRange(d);
        d.press(M_OK);
    });
    m.h->press(w, RAVLIN_RANGE_ID);
    m.h->onDialog([](DialogDriver &d) { d.press(M_OK); });
    m.h->press(w, RAVLIN_PARAMETER_SPACE_ID);
    {
        ravtest::StderrCapture quiet;
        w.WindowCommand(M_Save, M_Save, C_Button);
    }
    const std::string project = ws.file("quake.rvl");
    const std::string start = ravtest::readFile(project);
    ASSERT_EQ(ravtest::projectReaderMessage(project), "");

    enum Verdict { Takes, Refuses, Either };
    for (const Field &f : kFields) {
        std::vector<std::pair<std::string, Verdict>> texts;
        for (const char *t : f.takes)
            texts.emplace_back(t, Takes);
        for (const char *t : f.refuses)
            texts.emplace_back(t, Refuses);
        for (const char *t : f.either)
            texts.emplace_back(t, Either);
        for (const char *any : kAnyText) {
            const bool typed =
                std::any_of(texts.begin(), texts.end(), [any](const auto &t) { return t.first == any; });
            EXPECT_TRUE(typed) << f.what << ": " << any;
        }
        for (const auto &[text, verdict] : texts) {
            SCOPED_TRACE(std::string(f.what) + " '" + text + "'");
            ravtest::writeFile(project, start);
            ASSERT_EQ(openProject(m, "quake.rvl"), std::vector<std::string>{});
            const bool closed = confirm(m, f, text);
            if (verdict != Either) {
                EXPECT_EQ(closed, verdict == Takes);
            }
            const size_t before = m.h->notices().size();
            {
                ravtest::StderrCapture quiet;
                w.WindowCommand(M_Save, M_Save, C_Button);
            }
            const std::vector<std::string> all = windowtest::noticeTexts(*m.h);
            EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                      std::vector<std::string>{});
            EXPECT_EQ(ravtest::projectReaderMessage(project), "");
            EXPECT_EQ(openProject(m, "quake.rvl"), std::vector<std::string>{});
        }
    }
    shell::setShellHook(nullptr);
}
