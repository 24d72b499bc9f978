// The notice, yes/no and reply boxes with long texts, shown for real (a
// nested event loop, no harness): the text is broken into lines at blanks,
// and inside a word longer than a line, so that the box lies within its
// screen and shows the whole text.  Other dialogs' messages stay as they
// are.  Offscreen here; on an X server of 1280 x 1024 under the label x11.
// Screenshots: screenshots/vkit_box_*.png (screenshots/xcb/ on X).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "TestDialogs.h"
#include "vkit/vkit_test.h"

namespace {

// Exactly n characters of words and blanks, as a long message reads.
std::string sentence(std::size_t n)
{
    const std::string words = "Fatal Error: Ravlin Fortran: the waveform file of ST01:1:LHT is cut short, "
                              "nsamp or foff too large for the record; ";
    std::string s;
    while (s.size() < n)
        s += words;
    s.resize(n);
    return s;
}

// A path of exactly n characters without a blank.
std::string longWord(std::size_t n)
{
    std::string s = "/data/quake/";
    for (int i = 0; s.size() < n; ++i)
        s += "KEL_VO_" + std::to_string(i) + "/";
    s.resize(n);
    return s;
}

QString withoutBlanks(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// What a box showed.
struct Shown {
    bool found = false;
    QRect screen;      // the box's screen
    QRect box;         // the box with its frame, on the screen
    QRect label;       // the message label, in the box
    int textWidth = 0; // room for text inside the label
    int textHeight = 0;
    QString text;      // the label's text
    QFont font;
};

std::string shotPath(const std::string &name)
{
    std::string dir = VKIT_SCREENSHOT_DIR;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        dir += "/xcb";
    QDir().mkpath(QString::fromStdString(dir));
    return dir + "/vkit_box_" + name + ".png";
}

// Runs show, which opens a modal box; once the box is on the screen, notes
// what it shows (the message is the label with the longest text), saves a
// screenshot and presses the button labelled press.
Shown inspect(const std::function<void()> &show, const QString &press, const std::string &name)
{
    Shown s;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll.stop();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box, 20000)) << name;
        QLabel *message = nullptr;
        for (QLabel *l : box->findChildren<QLabel *>())
            if (!message || l->text().size() > message->text().size())
                message = l;
        if (message) {
            s.found = true;
            s.screen = box->screen()->geometry();
            s.box = box->frameGeometry();
            s.label = QRect(message->mapTo(box, QPoint(0, 0)), message->size());
            s.textWidth = message->contentsRect().width();
            s.textHeight = message->contentsRect().height();
            s.text = message->text();
            s.font = message->font();
        }
        EXPECT_TRUE(box->grab().save(QString::fromStdString(shotPath(name)))) << name;
        for (QPushButton *b : box->findChildren<QPushButton *>())
            if (b->text().trimmed() == press) {
                b->click();
                return;
            }
        ADD_FAILURE() << name << ": no button " << press.toStdString();
        box->close();
    });
    poll.start();
    // A safety net: a box that never shows or never closes ends the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        ADD_FAILURE() << name << ": the box did not close";
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    guard.start(60000);
    show();
    return s;
}

// The box lies within its screen and its label within the box; the label
// has room for every line of its text.
void expectWhole(const Shown &s, const std::string &name)
{
    ASSERT_TRUE(s.found) << name;
    EXPECT_TRUE(s.screen.contains(s.box)) << name << ": box " << s.box.x() << "," << s.box.y() << " "
                                          << s.box.width() << "x" << s.box.height() << " on a screen of "
                                          << s.screen.width() << "x" << s.screen.height();
    EXPECT_TRUE(QRect(QPoint(0, 0), s.box.size()).contains(s.label)) << name;
    const QFontMetrics fm(s.font);
    const QStringList lines = s.text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        EXPECT_LE(fm.horizontalAdvance(line), s.textWidth) << name << ": " << line.toStdString();
    EXPECT_LE(lines.size() * fm.lineSpacing(), s.textHeight + fm.leading()) << name;
}

} // namespace

TEST(VkitMessageBox, LongTextsAreBrokenToFitTheScreen)
{
    vkit::test::ensureApplication();
    struct Case {
        const char *name;
        std::string text;
        // 0 notice, 1 yes/no, 2 reply
        int kind;
        bool wordsWhole; // every word of the text stays on one line
    };
    const std::string path = longWord(300);
    const Case cases[] = {
        {"notice_blanks", sentence(400), 0, true},
        {"notice_word", "Error: cannot open '" + path + "': Permission denied", 0, false},
        {"question_word", "Save your Project File " + path + " ?", 1, false},
        {"reply_blanks", sentence(400), 2, true},
    };
    for (const Case &c : cases) {
        const QString press = c.kind == 0 ? "OK" : c.kind == 1 ? "Yes" : "Cancel";
        const Shown s = inspect(
            [&] {
                if (c.kind == 0) {
                    vNoticeDialog(nullptr).Notice(c.text.c_str());
                } else if (c.kind == 1) {
                    EXPECT_EQ(vYNReplyDialog(nullptr).AskYN(c.text.c_str()), 1);
                } else {
                    char buf[16] = "keep";
                    EXPECT_EQ(vReplyDialog(nullptr).Reply(c.text.c_str(), buf, sizeof buf, "x"), M_Cancel);
                }
            },
            press, c.name);
        expectWhole(s, c.name);
        // The whole text, broken only where a blank was or inside the long
        // word, over several lines.
        EXPECT_EQ(withoutBlanks(s.text), withoutBlanks(QString::fromStdString(c.text))) << c.name;
        EXPECT_GE(s.text.count(QLatin1Char('\n')), 2) << c.name;
        if (c.wordsWhole) {
            EXPECT_EQ(s.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts),
                      QString::fromStdString(c.text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                << c.name;
        }
    }
}

// Texts that fit keep their lines, blanks included.
TEST(VkitMessageBox, ShortTextsStayAsTheyAre)
{
    vkit::test::ensureApplication();
    const char *text = "  Can't draw.\n  It's not selection row in \n  the Event List or the Selected Station List! ";
    const Shown s = inspect([&] { vNoticeDialog(nullptr).Notice(text); }, "OK", "notice_short");
    expectWhole(s, "notice_short");
    EXPECT_EQ(s.text.toStdString(), text);
}

// The main message of another dialog is not broken at a notice's width: a
// text that fits the screen stays as it is (on an X server of 1280 pixels
// that is longer than a notice's lines).  A text wider than the screen,
// like any label of a dialog, shows in lines that keep every character, and
// the dialog lies within the screen.
TEST(VkitMessageBox, OtherDialogsKeepTheirMessageWhereItFits)
{
    vkit::test::ensureApplication();
    // The longest sentence of at most 150 characters within two thirds of
    // the screen in the labels' font.
    const QFontMetrics fm(QApplication::font("QLabel"));
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    std::size_t fitting = 150;
    while (fitting > 10 && fm.horizontalAdvance(QString::fromStdString(sentence(fitting))) > screenWidth * 2 / 3)
        --fitting;
    struct Case {
        const char *name;
        std::string text;
        bool fits;
    } cases[] = {
        {"other_fits", sentence(fitting), true},
        {"other_wider", sentence(400), false},
    };
    for (const Case &c : cases) {
        CommandObject table[] = {
            {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
            {C_Button, M_OK, M_OK, "OK", nullptr, CA_DefaultButton, isSens, 0, 0, 1000, 0, nullptr},
            endOfList(),
        };
        RecordingDialog d(nullptr, "Other");
        d.AddDialogCmds(table);
        const Shown s = inspect(
            [&] {
                ItemVal id;
                d.ShowModalDialog(c.text.c_str(), id);
            },
            "OK", c.name);
        expectWhole(s, c.name);
        if (c.fits) {
            EXPECT_EQ(s.text.toStdString(), c.text) << c.name;
        } else {
            EXPECT_GE(s.text.count(QLatin1Char('\n')), 2) << c.name;
            EXPECT_EQ(QString(s.text).remove(QLatin1Char('\n')).toStdString(), c.text) << c.name;
        }
    }
}
