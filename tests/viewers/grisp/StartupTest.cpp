// grisp's start-up: the command-line and data-directory checks, the
// start-up function with the scripted user interface, the window skeleton
// and the real program started as the main program starts it.
#include "DataInfo.h"
#include "GrispStartup.h"
#include "GrispTestApp.h"
#include "GrispTexts.h"
#include "InstalledDocumentation.h"
#include "MainWindow.h"
#include "RunGrisp.h"
#include "ScriptedViewerUi.h"
#include "SpectraDirectory.h"
#include "ViewerTestApp.h"
#include "ViewerTexts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <QToolBar>

#include <csignal>
#include <unistd.h>

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

// Gives every named file the same single line, because the start-up table depends on names rather
// than contents. An empty list just creates the directory.
void files(const std::string &dir, std::initializer_list<const char *> names)
{
    ravtest::makeDirs(dir);
    for (const char *n : names)
        ravtest::writeFile(dir + "/" + n, "20 1\n");
}

// Each directory below isolates one reason for accepting or refusing a data directory, and the
// table then pairs it with the exact message expected. The misspelling in the expected texts is
// part of the comparison, so it has to match the program's own string.
TEST(GrispStartup, Table)
{
    grispTestApp();
    ravtest::TempDir dir;
    files(dir.file("kelvo"), {"l01_obs", "l01_cal", "r01_obs", "r01_cal"});
    ravtest::makeDirs(dir.file("empty"));
    files(dir.file("calonly"), {"l01_cal"});
    // The upper-case name still counts as observed data: the table expects the complaint to be
    // about missing synthetic data, not about a directory without drawing material.
    files(dir.file("obsonly"), {"R01_OBS"});
    files(dir.file("other"), {"notes.txt"});
    // Spectrum names behind a leading dot must not count, whereas a dot in a parent directory's
    // name must do no harm, as the .hidden/kelvo case shows.
    files(dir.file("hidden"), {".l01_obs", ".l01_cal"});
    files(dir.file("sub/l01_obs_and_cal"), {});
    files(dir.file("dironly"), {});
    // Directories that carry spectrum names. They must not pass for data files, so the expected
    // answer is the same as for an empty directory.
    ravtest::makeDirs(dir.file("dironly/l01_obs"));
    ravtest::makeDirs(dir.file("dironly/l01_cal"));
    files(dir.file("links"), {});
    // The names fit, but the links lead to a device instead of a regular file, so this directory
    // is also expected to count as having no material.
    symlink("/dev/null", dir.file("links/l01_obs").c_str());
    symlink("/dev/null", dir.file("links/l01_cal").c_str());
    // The second mode needs three kinds of file. This directory has all of them, and the next
    // three each leave out one, so that every missing kind is seen to produce its own message.
    files(dir.file("second"), {"l01_m1oa_t.10", "l01_inca_t.10", "l01_fica_t.10"});
    files(dir.file("second_noM"), {"l01_inca_t.10"});
    files(dir.file("second_noI"), {"l01_m1oa_t.10", "l01_fica_t.10"});
    files(dir.file("second_noF"), {"l01_m1oa_t.10", "l01_inca_t.10"});
    files(dir.file("both"), {"l01_obs", "l01_cal", "l01_m1oa_t.10", "l01_inca_t.10", "l01_fica_t.10"});
    // A valid directory reached through a hidden parent and through "..".
    files(dir.file(".hidden/kelvo"), {"l01_obs", "l01_cal"});
    // A directory whose own path holds both locators, without spectra.
    files(dir.file("x_obs_cal"), {"notes.txt"});

    const QString usage = "usage: grisp \"data directory\" first/second \"PostScript file name\"";
    const auto close = QMessageBox::Close;
    // The rows also fix the order and strictness of the checks. 'missing' with the mode 'wrong'
    // reports the directory, so that check comes before the mode. 'firstpass' is accepted but
    // 'First' is not, so extra letters are tolerated and case matters. A mode holding both words
    // needs both sets of files: kelvo and second each fail with 'firstsecond', and only 'both'
    // passes.
    struct Case {
        QStringList args;
        QString text; // empty: passes
        QMessageBox::StandardButton button;
    } cases[] = {
        {{"grisp"}, usage, QMessageBox::Ok},
        {{"grisp", "./kelvo", "first"}, usage, QMessageBox::Ok},
        {{"grisp", "missing", "first", "x.ps"}, "Directory 'missing' does not exist", close},
        {{"grisp", "missing", "wrong", "x.ps"}, "Directory 'missing' does not exist", close},
        {{"grisp", "kelvo/l01_obs", "first", "x.ps"}, "Directory 'kelvo/l01_obs' does not exist", close},
        {{"grisp", "./kelvo", "wrong", "x.ps"}, "Second argument must be first or second.", close},
        {{"grisp", "./kelvo", "First", "x.ps"}, "Second argument must be first or second.", close},
        {{"grisp", "./kelvo", "first", "x.ps"}, "", QMessageBox::NoButton},
        {{"grisp", "./kelvo/", "firstpass", "x.ps"}, "", QMessageBox::NoButton},
        {{"grisp", "./empty", "first", "x.ps"}, "Directory './empty' does not contain drawing marerials", close},
        {{"grisp", "other", "first", "x.ps"}, "Directory 'other' does not contain drawing marerials", close},
        {{"grisp", "calonly", "first", "x.ps"}, "Directory 'calonly' does not contain observed data for drawing",
         close},
        {{"grisp", "obsonly", "first", "x.ps"}, "Directory 'obsonly' does not contain synthetic data for drawing",
         close},
        {{"grisp", "hidden", "first", "x.ps"}, "Directory 'hidden' does not contain drawing marerials", close},
        {{"grisp", "dironly", "first", "x.ps"}, "Directory 'dironly' does not contain drawing marerials", close},
        {{"grisp", "links", "first", "x.ps"}, "Directory 'links' does not contain drawing marerials", close},
        {{"grisp", ".hidden/kelvo", "first", "x.ps"}, "", QMessageBox::NoButton},
        {{"grisp", "empty/../kelvo", "first", "x.ps"}, "", QMessageBox::NoButton},
        {{"grisp", "x_obs_cal", "first", "x.ps"}, "Directory 'x_obs_cal' does not contain drawing marerials", close},
        {{"grisp", "second", "second", "x.ps"}, "", QMessageBox::NoButton},
        {{"grisp", "./empty", "second", "x.ps"}, "Directory './empty' does not contain drawing marerials", close},
        {{"grisp", "kelvo", "second", "x.ps"}, "Directory 'kelvo' does not contain drawing marerials", close},
        {{"grisp", "second_noM", "second", "x.ps"}, "Directory 'second_noM' does not contain m1oa_t data for drawing",
         close},
        {{"grisp", "second_noI", "second", "x.ps"}, "Directory 'second_noI' does not contain inca_t data for drawing",
         close},
        {{"grisp", "second_noF", "second", "x.ps"}, "Directory 'second_noF' does not contain fica_t data for drawing",
         close},
        {{"grisp", "kelvo", "firstsecond", "x.ps"}, "Directory 'kelvo' does not contain drawing marerials", close},
        {{"grisp", "second", "firstsecond", "x.ps"}, "Directory 'second' does not contain drawing marerials", close},
        {{"grisp", "both", "firstsecond", "x.ps"}, "", QMessageBox::NoButton},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const StartupCheck r = checkGrispStartup(c.args);
        // An empty expected text stands for success, so ok has to agree with it. Passing rows also
        // expect NoButton, usage errors Ok, and the remaining failures Close.
        EXPECT_EQ(r.ok, c.text.isEmpty());
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.button, c.button);
    }
}

// Gives each test its own copy of the two-station data, its own settings directory and a scripted
// user interface. The tests pass relative paths, which work because SetUp makes the data copy the
// working directory: "./" is KEL_VO, and "../" is the root of the temporary directory.
class GrispRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        grispTestApp();
        useSettingsDirectory(q(dir.file("settings")));
        ravtest::copyTree(ravtest::dataPath("viewers/kelvo_2st"), dir.file("KEL_VO"));
        // OBS_CALC.PS is a directory in spite of its suffix; the PostScript file is created inside
        // it.
        ravtest::makeDirs(dir.file("RESULTS/OBS_CALC.PS"));
        ASSERT_EQ(chdir(dir.file("KEL_VO").c_str()), 0);
    }
    ravtest::TempDir dir;
    ScriptedViewerUi ui;
};

// Covers a wrong mode and a missing argument. Both must end with status 1 before any window
// exists, which is why the callback must stay unused and the message box must have no parent.
TEST_F(GrispRun, FailuresShowOneCriticalBoxAndWriteNothing)
{
    for (const QStringList &args : {QStringList{"grisp", "./", "First", "../x.ps"},
                                    QStringList{"grisp", "./", "first"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // The same ui serves both rounds, so the record is emptied first; otherwise the second
        // round would find two calls instead of one.
        ui.calls.clear();
        bool built = false;
        EXPECT_EQ(runGrisp(args, ui, RunMode::BuildOnly, [&](MainWindow &) { built = true; }), 1);
        EXPECT_FALSE(built);
        ASSERT_EQ(ui.calls.size(), 1u);
        EXPECT_EQ(ui.calls[0].kind, UiCall::Message);
        EXPECT_EQ(ui.calls[0].icon, QMessageBox::Critical);
        EXPECT_EQ(ui.calls[0].title, "Comparison of synthetic & observed SW Spectra");
        // Compares with the check's own answer, so this test shows that the text is passed on
        // unchanged, while the Table test fixes the wording.
        EXPECT_EQ(ui.calls[0].text, checkGrispStartup(args).text);
        EXPECT_FALSE(ui.calls[0].hasParent);
        EXPECT_FALSE(ravtest::fileExists(dir.file("x.ps")));
    }
}

TEST_F(GrispRun, EmptyWorkingDirectory)
{
    ravtest::makeDirs(dir.file("EMPTY"));
    // Leaves the KEL_VO directory chosen in SetUp, so that "./" now means a directory without
    // spectra and a stray out.ps would turn up in EMPTY.
    ASSERT_EQ(chdir(dir.file("EMPTY").c_str()), 0);
    EXPECT_EQ(runGrisp({"grisp", "./", "first", "out.ps"}, ui, RunMode::BuildOnly), 1);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, "Directory './' does not contain drawing marerials");
    EXPECT_EQ(ui.calls[0].button, QMessageBox::Close);
    EXPECT_FALSE(ravtest::fileExists(dir.file("EMPTY/out.ps")));
}

TEST_F(GrispRun, TheMainProgramsCallBuildsTheWindowAndWritesTheFile)
{
    // Starts at -1 so that a callback that never ran can be told from a window with no data sets.
    int dataSets = -1;
    QString profile;
    MainWindow *seen = nullptr;
    // The callback copies what the test needs while the window is certain to exist. Afterwards the
    // pointer is only compared with null and must not be followed.
    const int status = runGrisp({"grisp", "./", "first", "../RESULTS/OBS_CALC.PS/am_obs_calc.ps"}, ui,
                                RunMode::BuildOnly, [&](MainWindow &w) {
                                    seen = &w;
                                    profile = w.profileName;
                                    dataSets = int(w.dataInfo->dataSets.size());
                                });
    EXPECT_EQ(status, 0);
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(profile, momentTensorProfileName());
    EXPECT_EQ(dataSets, 2);
    const std::string ps = ravtest::readFile(dir.file("RESULTS/OBS_CALC.PS/am_obs_calc.ps"));
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // file begins with the PostScript header.
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    // The line ends on both sides make the searches match whole lines; without the last one,
    // "%%Pages: 2" would also be found in "%%Pages: 20".
    EXPECT_NE(ps.find("\n%%Creator: Bode example\n"), std::string::npos);
    EXPECT_NE(ps.find("\n%%Pages: 2\n"), std::string::npos) << "a Love and a Rayleigh page";
    EXPECT_NE(ps.find("\n%%BoundingBox: 0 0 842 595\n"), std::string::npos) << "a landscape A4 page";
}

// Constructs MainWindow directly instead of going through runGrisp, so the modes can be tried on
// the same data directory. A mode that contains both words is expected to get the second-moment
// profile.
TEST_F(GrispRun, WindowSkeleton)
{
    struct Case {
        const char *mode;
        QString profile;
    } cases[] = {{"first", momentTensorProfileName()},
                 {"second", secondMomentProfileName()},
                 {"firstsecond", secondMomentProfileName()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        QString d = "./", mode = c.mode;
        MainWindow w(d, mode, "../w.ps", ui);
        EXPECT_EQ(w.profileName, c.profile);
        ASSERT_NE(w.dataInfo, nullptr);
        EXPECT_EQ(w.dataInfo->profileName, c.profile);
        EXPECT_EQ(w.windowTitle(), "Comparison of synthetic & observed SW Spectra");
    }
    QString d = "./", mode = "first";
    MainWindow w(d, mode, "../w.ps", ui);
    // No text export in grisp's menu and tool bar.
    const QList<QMenu *> menus = w.menuBar()->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    // An assertion that ends the test, because the lines below index menus[0].
    ASSERT_EQ(menus.size(), 1);
    QStringList entries;
    // Separators have no useful text, so they become "|" and their positions are compared along
    // with the entries.
    for (QAction *a : menus[0]->actions())
        entries << (a->isSeparator() ? QString("|") : a->text());
    EXPECT_EQ(entries.join(','), "&Print,Sav&e as ps file,Save as p&df file,|,Zoom &In,Zoom &Out,&About,"
                                 "&About Q&wt,About &Qt,|,E&xit");
    EXPECT_EQ(menus[0]->actions()[2]->statusTip(), "Save plots as p&df file");
    w.about();
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_TRUE(ui.calls.back().text.startsWith(
        "<h2>depth version 1.40.1</h2><p><b>Lumaxis</b> is a program for drawing <b>observed and synthetic</b> "
        "surface wave amplitude spectra calculated for the best values of variable parameters. "));
    w.zoomin();
    w.close();
    // Read only after one zoomin and the close, so 11 is the font size that a single zoom step
    // leaves in the settings.
    QSettings s(ViewerWindowBase::settingsOrganization(), "Kelvo Draw ObsCal");
    EXPECT_EQ(s.value("FontPointSize").toInt(), 11);
    // Asks for the key itself, since reading its value would not tell a key that was never stored
    // from one stored empty.
    EXPECT_FALSE(s.contains("saveUserTableDirectory"));
}

// Installed into a fresh prefix, the program's About box names the folder
// that holds the README and its pictures.
TEST_F(GrispRun, AboutNamesTheInstalledDocumentation)
{
    const std::string prefix = dir.file("prefix");
    // The function returns its error text, so comparing with "" makes a failed installation print
    // its reason.
    ASSERT_EQ(installDocumentation(prefix), "");
    // As main sets it for the program installed in prefix/bin.
    setRootPaths(q(prefix + "/bin"));
    QString d = "./", mode = "first";
    MainWindow w(d, mode, "../w.ps", ui);
    w.about();
    ASSERT_FALSE(ui.calls.empty());
    ASSERT_EQ(ui.calls.back().kind, UiCall::About);
    const QString folder = namedFolder(ui.calls.back().text);
    EXPECT_EQ(folder.toStdString(), prefix + "/share/doc/ravlin") << ui.calls.back().text.toStdString();
    // Comparing with an empty list, instead of testing for emptiness, prints every problem found
    // when the check fails.
    EXPECT_EQ(documentationProblems(folder.toStdString()), std::vector<std::string>{});
}

// Runs the real executable with its event loop, which the BuildOnly tests leave out. The program
// is not expected to end by itself, so the test watches the output file, notes whether the process
// is still alive, and then stops it.
TEST(GrispProcess, WritesItsPostScriptFileAndStaysOpen)
{
    grispTestApp();
    ravtest::TempDir dir;
    ravtest::makeDirs(dir.file("home"));
    ravtest::copyTree(ravtest::dataPath("viewers/kelvo_2st"), dir.file("KEL_VO"));
    ravtest::makeDirs(dir.file("RESULTS/OBS_CALC.PS"));
    const std::string ps = dir.file("RESULTS/OBS_CALC.PS/am_obs_calc.ps");

    QProcess grisp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window open on a machine without a display. The two
    // directories set next keep the child process away from the settings of the user who runs the
    // tests.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", q(dir.file("home")));
    env.insert("XDG_CONFIG_HOME", q(dir.file("home/.config")));
    grisp.setProcessEnvironment(env);
    grisp.setWorkingDirectory(q(dir.file("KEL_VO")));
    grisp.start(GRISP_PROGRAM, {"./", "first", "../RESULTS/OBS_CALC.PS/am_obs_calc.ps"});
    ASSERT_TRUE(grisp.waitForStarted(ravtest::kOtherProcessSeconds * 1000));
    QElapsedTimer clock;
    clock.start();
    std::string text;
    // Polls every 100 ms for up to 60 seconds, and gives up early if the program ends. "%%EOF" is
    // the closing comment of a PostScript document, so finding it means that text holds the file
    // to its end and not a half-written state.
    while (clock.elapsed() < 60000 && grisp.state() == QProcess::Running) {
        text = ravtest::readFile(ps);
        if (text.find("%%EOF") != std::string::npos)
            break;
        QThread::msleep(100);
    }
    // Has to be noted before the signal is sent, because afterwards the process is expected to be
    // gone and the check below would prove nothing.
    const bool running = grisp.state() == QProcess::Running;
    if (running) {
        ::kill(static_cast<pid_t>(grisp.processId()), SIGTERM);
        // SIGTERM gets ten seconds to work, then the process is killed outright. Either way it is
        // waited for, so that no QProcess is destroyed with its program still running.
        if (!grisp.waitForFinished(10000)) {
            grisp.kill();
            grisp.waitForFinished();
        }
    }
    EXPECT_TRUE(running) << "the window stays open after writing the file";
    EXPECT_EQ(text.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(text.find("\n%%Pages: 2\n"), std::string::npos) << "a Love and a Rayleigh page";
    // Ghostscript interprets every page but draws nothing on the nullpage device, so exit code 0
    // shows that the PostScript runs without an error. -dNOPAUSE and -dBATCH keep it from waiting
    // for input.
    EXPECT_EQ(runProgram("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", q(ps)}).code, 0);
}

} // namespace
