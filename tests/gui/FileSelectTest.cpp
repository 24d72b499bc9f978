// The file selection dialog: the name filter, the directory listing and the
// dialog's commands on a temporary tree, driven by the toolkit's test driver.
#include <gtest/gtest.h>

#include <ravlin/gui/vFileSelect.h>

#include <vkit/vkit_test.h>

#include "DialogTestSupport.h"
#include "TestSupport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// The dialog on a fresh directory tree.
class FileSelectTest : public TempTreeTest {
protected:
    void mkd(const std::string &name) { ASSERT_EQ(mkdir((root_ + "/" + name).c_str(), 0755), 0); }
    static std::string cwd()
    {
        char b[PATH_MAX];
        return getcwd(b, sizeof b) ? b : "";
    }
    static int row(const std::vector<std::string> &items, const std::string &name)
    {
        auto it = std::find(items.begin(), items.end(), name);
        return it == items.end() ? -1 : int(it - items.begin());
    }
};

} // namespace

TEST(FileSelectFilter, PatternTable)
{
    const char *roots = "*.instrument; *.site; *.sensor; *.chan; *.sitechan";
    struct Case {
        const char *filter, *name;
        bool passes;
    } cases[] = {
        {roots, "a.site", true},   {roots, "b.sitechan", true}, {roots, "c.wfdisc", false},
        {roots, "site", false},    {"abc*", "abcdef", true},    {"abc*", "xabc", false},
        {"abc*.x", "abc.y", true}, {"*", "anything", true},     {"", "anything", true},
        {nullptr, "x", true},      {"*.rvl\t*", "a.dat", true}, {"rvl", "a.rvl", true},
        {"*.wfdisc", ".wfdisc", true}, {"*.wfdisc", "wfdisc", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileSelectFilterPasses(c.filter, c.name), c.passes)
            << (c.filter ? c.filter : "(null)") << " / " << c.name;
}

TEST_F(FileSelectTest, ListingHiddenNamesParentFirstAndFilter)
{
    Harness h;
    for (const char *f : {"b.site", "a.site", "c.wfdisc", ".profile", "Z.chan"})
        touch(f);
    for (const char *d : {"zdir", ".cache", "Adir"})
        mkd(d);
    vFileSelect fs(nullptr);
    ASSERT_TRUE(fs.GetDirList(root_.c_str(), "*.site; *.chan"));
    EXPECT_EQ(fs.Files(), (std::vector<std::string>{"Z.chan", "a.site", "b.site"}));
    EXPECT_EQ(fs.Directories(), (std::vector<std::string>{"../", "Adir/", "zdir/"}));
    fs.SetShowHidden(true);
    ASSERT_TRUE(fs.GetDirList(root_.c_str(), "*"));
    EXPECT_EQ(fs.Files(), (std::vector<std::string>{".profile", "Z.chan", "a.site", "b.site", "c.wfdisc"}));
    EXPECT_EQ(fs.Directories(), (std::vector<std::string>{"../", ".cache/", "Adir/", "zdir/"}));

    // A directory that cannot be entered changes nothing.
    EXPECT_FALSE(fs.GetDirList((root_ + "/missing").c_str(), "*"));
    EXPECT_EQ(fs.Files().size(), 5u);
    EXPECT_EQ(cwd(), root_);
}

TEST_F(FileSelectTest, AThousandFilesListOnlyEightHundred)
{
    Harness h;
    mkd("many");
    for (int i = 0; i < 1000; ++i)
        touch("many/f" + std::to_string(i));
    vFileSelect fs(nullptr);
    ASSERT_TRUE(fs.GetDirList((root_ + "/many").c_str(), "*"));
    EXPECT_EQ(fs.Files().size(), std::size_t(vFileSelect::MaxFiles));
    EXPECT_TRUE(std::is_sorted(fs.Files().begin(), fs.Files().end()));
    EXPECT_EQ(cwd(), root_ + "/many");
}

// Two clicks enter a subdirectory, a typed name comes back with the full
// path, the working directory stays in the subdirectory; the filter chosen
// is written back.
TEST_F(FileSelectTest, EnterSubdirectoryTypeNameAndOk)
{
    Harness h;
    mkd("sub");
    mkd("other");
    touch("a.rvl");
    touch("b.dat");
    touch("sub/old.rvl");
    std::string f0 = "*.rvl", f1 = "*.dat", f2 = "*";
    char *filters[] = {&f0[0], &f1[0], &f2[0], nullptr};
    int filterIndex = 1;
    char name[256] = "start";
    vFileSelect fs(nullptr);
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.message(), "Open Project");
        EXPECT_EQ(dd.text(105), root_);
        EXPECT_EQ(dd.value(107), 1);
        EXPECT_EQ(dd.items(108), (std::vector<std::string>{"b.dat"}));
        EXPECT_EQ(dd.items(117), (std::vector<std::string>{"../", "other/", "sub/"}));
        dd.choose(107, 0);
        EXPECT_EQ(dd.items(108), (std::vector<std::string>{"a.rvl"}));
        EXPECT_TRUE(dd.screenshot(RAVLIN_SCREENSHOT_DIR "/FileSelect.png"));
        const int sub = row(dd.items(117), "sub/");
        dd.select(117, sub);
        EXPECT_EQ(dd.text(105), root_);
        dd.select(117, sub);
        EXPECT_EQ(dd.text(105), root_ + "/sub");
        EXPECT_EQ(dd.items(108), (std::vector<std::string>{"old.rvl"}));
        EXPECT_EQ(dd.text(103), "start");
        dd.type(103, "new.rvl");
        dd.press(M_OK);
        EXPECT_FALSE(dd.isOpen());
    });
    EXPECT_EQ(fs.FileSelect("Open Project", name, sizeof name, filters, filterIndex, true), 1);
    for (const auto &o : h.overlaps(fs))
        ADD_FAILURE() << "controls " << o.first << " and " << o.second << " overlap";
    EXPECT_EQ(std::string(name), root_ + "/sub/new.rvl");
    EXPECT_EQ(filterIndex, 0);
    EXPECT_EQ(cwd(), root_ + "/sub");
    EXPECT_TRUE(vFileSelect::needFileName);
}

// Two clicks on a file select it into the selection text.
TEST_F(FileSelectTest, SecondClickOnFileSelectsIt)
{
    Harness h;
    touch("x.rvl");
    touch("y.rvl");
    char name[256] = "";
    int fi = 0;
    vFileSelect fs(nullptr);
    h.onDialog([&](DialogDriver &dd) {
        dd.select(108, 1);
        EXPECT_EQ(dd.text(103), "");
        dd.select(108, 1);
        EXPECT_EQ(dd.text(103), "y.rvl");
        dd.press(M_OK);
    });
    EXPECT_EQ(fs.FileSelect("t", name, sizeof name, nullptr, fi, true), 1);
    EXPECT_EQ(std::string(name), root_ + "/y.rvl");
}

namespace {

// A project file name of 194 characters, as a long station-group name
// makes it.
std::string longRvlName()
{
    std::string name = "quake_2026-12-18_KEL_VO_";
    for (int i = 0; name.size() < 190; ++i)
        name += "station_group_" + std::to_string(i) + "_";
    name.resize(190);
    return name + ".rvl";
}

// Runs onShown once on the modal dialog as soon as it is shown and exposed,
// from the nested event loop of the dialog itself (no harness); a dialog
// still open after a minute is closed as a failure.
class DialogWatch {
public:
    explicit DialogWatch(std::function<void(QWidget *)> onShown) : onShown_(std::move(onShown))
    {
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible())
                return;
            poll_.stop();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 20000));
            onShown_(dialog);
        });
        poll_.start();
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, [] {
            ADD_FAILURE() << "the dialog did not close";
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        guard_.start(60000);
    }

private:
    std::function<void(QWidget *)> onShown_;
    QTimer poll_, guard_;
};

} // namespace

// A file name of 194 characters, shown for real (a nested event loop, no
// harness): the dialog stays within its screen, the Items list scrolls
// sideways over the whole name, and a click on the name and "Select" put
// the whole name under "Selection" and OK returns it.  Offscreen here; on
// an X server of 1280 x 1024 under the label x11.  Screenshot:
// screenshots/file_select_long_name.<platform>.png.
TEST_F(FileSelectTest, LongNameStaysWithinTheScreenAndIsPickedWhole)
{
    vkit::test::ensureApplication();
    const std::string longName = longRvlName();
    ASSERT_EQ(longName.size(), 194u);
    for (const std::string &f : {std::string("a.rvl"), longName, std::string("z.rvl")})
        touch(f);

    vFileSelect fs(nullptr);
    QRect screen, box, list;
    int nameWidth = 0, listReach = 0;
    std::string selection;
    const DialogWatch watch([&](QWidget *dialog) {
        auto *files = qobject_cast<QListWidget *>(vkit::test::widget(fs, 108));
        auto *selected = qobject_cast<QLineEdit *>(vkit::test::widget(fs, 103));
        QWidget *select = vkit::test::widget(fs, 111), *ok = vkit::test::widget(fs, M_OK);
        if (!files || !selected || !select || !ok) {
            ADD_FAILURE() << "controls not found";
            dialog->close();
            return;
        }
        screen = dialog->screen()->availableGeometry();
        box = dialog->frameGeometry();
        list = QRect(files->mapToGlobal(QPoint(0, 0)), files->size());
        const QList<QListWidgetItem *> found = files->findItems(QString::fromStdString(longName), Qt::MatchExactly);
        if (found.size() != 1) {
            ADD_FAILURE() << "the long name is not listed";
            dialog->close();
            return;
        }
        nameWidth = QFontMetrics(files->font()).horizontalAdvance(found[0]->text());
        listReach = files->horizontalScrollBar()->maximum() + files->viewport()->width();
        files->scrollToItem(found[0]);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found[0]).center());
        QTest::mouseClick(select, Qt::LeftButton);
        selection = selected->text().toStdString();
        files->horizontalScrollBar()->setValue(files->horizontalScrollBar()->maximum() / 2);
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(screenshotPath(
            "file_select_long_name." + QGuiApplication::platformName().toStdString() + ".png"))));
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    char name[512] = "";
    int fi = 0;
    EXPECT_EQ(fs.FileSelect("Open file", name, sizeof name, nullptr, fi, true), 1);
    EXPECT_TRUE(screen.contains(box)) << "dialog " << box.x() << "," << box.y() << " " << box.width() << "x"
                                      << box.height() << " on a screen of " << screen.width() << "x"
                                      << screen.height();
    EXPECT_TRUE(screen.contains(list)) << "Items list " << list.x() << "," << list.y() << " " << list.width()
                                       << "x" << list.height();
    // The list is narrower than the name and scrolls over all of it.
    EXPECT_LT(list.width(), nameWidth);
    EXPECT_GE(listReach, nameWidth);
    EXPECT_EQ(selection, longName);
    EXPECT_EQ(std::string(name), root_ + "/" + longName);
}

// The selector grows after it was placed: started in a short directory, or
// in one of 245 characters, two clicks enter a directory that holds a file
// name of 194 characters (or a directory name of 154).  Shown for real (a nested event loop, no
// harness): after the growth the dialog with its frame lies within the
// screen, and so does the "Directory:" label, which shows the whole new
// directory with each of its lines within the label.  Offscreen here; on an
// X server of 1280 x 1024 under the label x11.  Screenshots (the whole
// screen): screenshots/file_select_grown_<case>.<platform>.png.
TEST_F(FileSelectTest, GrownDialogStaysWithinTheScreen)
{
    vkit::test::ensureApplication();
    const std::string longName = longRvlName();
    ASSERT_EQ(longName.size(), 194u);
    // Each case starts in a directory of its own, made when it runs, so that
    // no listing shows another case's names.
    const std::string longDir = longName.substr(0, 154);
    struct Case {
        const char *name;
        size_t length; // of the working directory, 0 for the tree's root
        bool subdirectory; // "event" holds a directory of 154 characters, not the file
    } cases[] = {{"short", 0, false}, {"subdirectory", 0, true}, {"deep", 245, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string start = c.length ? ravtest::makeDirectoryOfLength(root_, c.length)
                                           : root_ + "/" + c.name;
        if (!c.length)
            mkd(c.name);
        ASSERT_EQ(start.size(), c.length ? c.length : root_.size() + 1 + std::strlen(c.name));
        const std::string event = start + "/event";
        ASSERT_EQ(mkdir(event.c_str(), 0755), 0);
        if (c.subdirectory)
            ASSERT_EQ(mkdir((event + "/" + longDir).c_str(), 0755), 0);
        else
            std::ofstream(event + "/" + longName) << "x\n";
        ASSERT_EQ(chdir(start.c_str()), 0);

        vFileSelect fs(nullptr);
        QRect screen, before, after, label;
        QString shown;
        bool linesFit = true;
        const DialogWatch watch([&](QWidget *dialog) {
            auto *dirs = qobject_cast<QListWidget *>(vkit::test::widget(fs, 117));
            auto *where = qobject_cast<QLabel *>(vkit::test::widget(fs, 105));
            QWidget *cancel = vkit::test::widget(fs, M_Cancel);
            const QList<QListWidgetItem *> found =
                dirs ? dirs->findItems(QStringLiteral("event/"), Qt::MatchExactly) : QList<QListWidgetItem *>();
            if (!where || !cancel || found.size() != 1) {
                ADD_FAILURE() << "controls or the directory entry not found";
                dialog->close();
                return;
            }
            before = dialog->frameGeometry();
            const QPoint at = dirs->visualItemRect(found[0]).center();
            QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
            // The window system places and sizes the window in its own time.
            QTest::qWait(500);
            screen = dialog->screen()->availableGeometry();
            after = dialog->frameGeometry();
            label = QRect(where->mapToGlobal(QPoint(0, 0)), where->size());
            shown = where->text();
            const QFontMetrics fm(where->font());
            for (const QString &line : shown.split(QLatin1Char('\n')))
                linesFit = linesFit && fm.horizontalAdvance(line) <= where->contentsRect().width();
            const QString shot = QString::fromStdString(screenshotPath(
                "file_select_grown_" + std::string(c.name) + "." + QGuiApplication::platformName().toStdString() +
                ".png"));
            const QPixmap whole = dialog->screen()->grabWindow(0);
            EXPECT_TRUE((whole.isNull() ? dialog->grab() : whole).save(shot));
            QTest::mouseClick(cancel, Qt::LeftButton);
        });

        char name[512] = "";
        int fi = 0;
        EXPECT_EQ(fs.FileSelect("Open file", name, sizeof name, nullptr, fi, true), 0);
        EXPECT_EQ(cwd(), event);
        // Within the screen; a dialog taller than the screen (the offscreen
        // platform's is 800 x 600) at least begins at its top.
        const QRect room(screen.topLeft(), QSize(screen.width(), std::max(screen.height(), after.height())));
        EXPECT_TRUE(room.contains(after)) << "dialog " << after.x() << "," << after.y() << " " << after.width()
                                            << "x" << after.height() << " (before " << before.x() << ","
                                            << before.y() << " " << before.width() << "x" << before.height()
                                            << ") on a screen of " << screen.width() << "x" << screen.height();
        EXPECT_TRUE(screen.contains(label)) << "Directory label " << label.x() << "," << label.y() << " "
                                            << label.width() << "x" << label.height();
        // The whole directory, perhaps over several lines, each within the label.
        EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')).toStdString(), event);
        EXPECT_TRUE(linesFit) << shown.toStdString();
    }
}

TEST_F(FileSelectTest, DirectoryNameRefusedAndCancelChangesNothing)
{
    Harness h;
    char name[256] = "keep";
    int fi = 2;
    vFileSelect fs(nullptr);
    h.onDialog([&](DialogDriver &dd) {
        dd.type(103, "data/");
        dd.press(M_OK);
        EXPECT_TRUE(dd.isOpen());
        dd.type(103, std::string(180, 'x') + "/");
        dd.press(110);
        EXPECT_TRUE(dd.isOpen());
        dd.press(M_Cancel);
    });
    EXPECT_EQ(fs.FileSelect("t", name, sizeof name, nullptr, fi, true), 0);
    ASSERT_EQ(h.notices().size(), 2u);
    EXPECT_EQ(h.notices()[0].second, "data/\nis not a file name.");
    EXPECT_EQ(h.notices()[1].second, "You must select or specify a valid file name.");
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(fi, 2);
}

// Without needFileName an empty selection closes the dialog with the
// directory itself.
TEST_F(FileSelectTest, NoFileNameNeededReturnsDirectory)
{
    Harness h;
    char name[256] = "";
    int fi = 0;
    vFileSelect fs(nullptr);
    h.onDialog([&](DialogDriver &dd) { dd.press(M_OK); });
    EXPECT_EQ(fs.FileSelect("t", name, sizeof name, nullptr, fi, false), 1);
    EXPECT_EQ(std::string(name), root_ + "/");
    EXPECT_FALSE(vFileSelect::needFileName);
}

TEST_F(FileSelectTest, PathLongerThanTheBufferIsRefused)
{
    Harness h;
    const int size = int(root_.size()) + 8;  // room for "/abcdef"
    std::vector<char> name(size, '\0');
    int fi = 0;
    vFileSelect fs(nullptr);
    h.onDialog([&](DialogDriver &dd) {
        dd.type(103, "abcdefgh");
        dd.press(M_OK);
        EXPECT_TRUE(dd.isOpen());
        dd.type(103, "abcdef");
        dd.press(M_OK);
        EXPECT_FALSE(dd.isOpen());
    });
    EXPECT_EQ(fs.FileSelect("t", name.data(), size, nullptr, fi, true), 1);
    ASSERT_EQ(h.notices().size(), 1u);
    const std::string refused = root_ + "/abcdefgh";
    EXPECT_EQ(h.notices()[0].second, "Error: Path '" + refused + "' is " + std::to_string(refused.size()) +
                                         " bytes long, more than " + std::to_string(size - 1) +
                                         ".\nChoose a shorter name, or a directory nearer the root.");
    EXPECT_EQ(std::string(name.data()), root_ + "/abcdef");
}

TEST_F(FileSelectTest, RemoveMakeDirectoryAndHome)
{
    Harness h;
    touch("gone.dat");
    mkd("home");
    const char *oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", (root_ + "/home").c_str(), 1);
    char name[256] = "";
    int fi = 0;
    vFileSelect fs(nullptr);
    h.answerYN(1);
    h.answerReply("made");
    h.onDialog([&](DialogDriver &dd) {
        dd.type(103, "gone.dat");
        dd.press(110);
        EXPECT_EQ(dd.text(103), "");
        EXPECT_EQ(row(dd.items(108), "gone.dat"), -1);
        dd.press(109);
        EXPECT_GE(row(dd.items(117), "made/"), 0);
        dd.press(112);
        EXPECT_EQ(dd.text(105), root_ + "/home");
        dd.press(M_Cancel);
    });
    EXPECT_EQ(fs.FileSelect("t", name, sizeof name, nullptr, fi, true), 0);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(h.questions(), (std::vector<std::string>{"Delete selected file - are you sure?"}));
    struct stat st;
    EXPECT_NE(stat((root_ + "/gone.dat").c_str(), &st), 0);
    ASSERT_EQ(stat((root_ + "/made").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07000, 0u);  // no setuid, setgid or sticky bit
    EXPECT_EQ(cwd(), root_ + "/home");
}

// The dialog started in a directory of 245 characters shows it whole under
// "Directory:" and gives back the whole path; started in a directory that
// was removed (so that the system cannot name it) it says so instead of
// showing ".", and OK gives no path back.
TEST_F(FileSelectTest, DirectoryIsShownAsTheSystemNamesIt)
{
    Harness h;
    const std::string deep = ravtest::makeDirectoryOfLength(root_, 245);
    const std::string gone = root_ + "/gone";
    mkd("gone");
    struct Case {
        std::string start, shown;
        bool closes;
    } cases[] = {
        {deep, deep, true},
        {gone, "The current directory cannot be read (No such file or directory)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.size());
        ASSERT_EQ(chdir(c.start.c_str()), 0);
        if (c.start == gone) {
            ASSERT_EQ(rmdir(gone.c_str()), 0);
        }
        std::vector<char> name(4096, '\0');
        int fi = 0;
        vFileSelect fs(nullptr);
        const size_t noticesBefore = h.notices().size();
        h.onDialog([&](DialogDriver &dd) {
            EXPECT_EQ(dd.text(105), c.shown);
            EXPECT_TRUE(dd.screenshot(screenshotPath(c.closes ? "FileSelect_deep.png" : "FileSelect_gone.png")));
            dd.type(103, "quake.rvl");
            dd.press(M_OK);
            EXPECT_EQ(dd.isOpen(), !c.closes);
            if (dd.isOpen())
                dd.press(M_Cancel);
        });
        EXPECT_EQ(fs.FileSelect("t", name.data(), int(name.size()), nullptr, fi, true), c.closes ? 1 : 0);
        if (c.closes) {
            EXPECT_EQ(std::string(name.data()), deep + "/quake.rvl");
            EXPECT_EQ(h.notices().size(), noticesBefore);
        } else {
            EXPECT_STREQ(name.data(), "");
            ASSERT_EQ(h.notices().size(), noticesBefore + 1);
            EXPECT_EQ(h.notices().back().second, c.shown);
        }
    }
}

TEST(FileSelectNull, NullNameReturnsZero)
{
    Harness h;
    int fi = 0;
    vFileSelect fs(nullptr);
    EXPECT_EQ(fs.FileSelect("t", nullptr, 10, nullptr, fi, true), 0);
}
