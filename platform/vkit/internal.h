// Private parts of the toolkit shared by its source files and its test
// driver.  Not for programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include "vkit/v_defs.h"
#include "vkit/vdialog.h"
#include "vkit/vwindow.h"

class QAbstractButton;
class QLabel;
class vModalDialog;

namespace vkit {

// Texts from and to the programs' char buffers: UTF-8 where the bytes are
// valid UTF-8, otherwise Latin-1, so that any byte string shows.
// The programs' look: "plastique", Fusion when that style is missing.
void applyStyle();

QString toQ(const char *s);
std::string fromQ(const QString &s);

namespace detail {

// Widgets and Qt objects are never deleted while a command or a Qt signal
// that may have come from them is still running: retire() takes them off
// the screen, cuts their signals and deletes them once no command runs.
void retire(QObject *obj);
void flushRetired();
// The same for a window the application closed while a command (possibly
// the window's own) still runs: deleted by the next flushRetired.  A window
// deleted before that forgets its place in the queue.
void retireWindow(vWindow *win);
void forgetWindow(vWindow *win);
// Deletes the retired windows at once when no command runs; their widgets
// wait for the next flushRetired.
void flushRetiredWindows();

// Marks a running command (or test-driver action); retired objects are
// deleted when the outermost scope ends with no modal dialog running.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope &) = delete;
    DispatchScope &operator=(const DispatchScope &) = delete;
};
int dispatchDepth();

// Seam of the headless test driver (vkit_test.h).  Null in programs.
struct Hooks {
    virtual ~Hooks() = default;
    virtual bool timersFrozen() = 0;
    // Fills the frozen local time; false when the real clock runs.
    virtual bool frozenClock(int &y, int &mo, int &d, int &h, int &mi, int &s) = 0;
    // The steady clock held by the test (milliseconds).
    virtual long long steadyClock() = 0;
    virtual ItemVal runModal(vModalDialog &dialog) = 0;
    virtual void notice(const std::string &title, const std::string &text) = 0;
    virtual int askYN(const std::string &title, const std::string &text) = 0;
    // Returns 32152 with the answer text, or 32150.
    virtual int reply(const std::string &prompt, std::string &answer) = 0;
    virtual void beep() = 0;
};
extern Hooks *g_hooks;

// Test-driver access to the private parts of windows, panes and dialogs.
struct Access;

} // namespace detail

// One control built from a command-table entry.
// The control types shown as a QLabel of text.
inline bool isLabelType(CmdType t)
{
    return t == C_Label || t == C_BoxedLabel || t == C_Blank;
}

struct Control {
    int entry = -1;            // index in the table
    CmdType type = C_EndOfList;
    ItemVal id = 0;
    ItemVal retVal = 0;
    CmdAttribute attrs = 0;
    ItemVal cFrame = 0;
    int container = -1;        // index of the frame control, -1 the root
    int rightOf = -1;          // resolved control indices, -1 none
    int below = -1;
    int size = 0;
    bool hiddenSelf = false;
    bool fixedFont = false;
    QPointer<QWidget> widget;
    QString text;              // a label's text as given; it may show broken into lines
    QRect rect;                // in root coordinates
    QSize natural;
};

// The controls of one command table (a command pane or a dialog) and the
// layout engine that places them.
class ControlTable {
public:
    enum class Mode { Bar, Dialog };
    using Sink = std::function<void(ItemVal, ItemVal, CmdType)>;

    ControlTable(Mode mode, Sink sink);
    ~ControlTable();
    ControlTable(const ControlTable &) = delete;
    ControlTable &operator=(const ControlTable &) = delete;

    // Builds the controls from the table as it is now into a new root
    // widget (child of parent).
    QWidget *build(CommandObject *table, QWidget *parent);
    QWidget *root() const { return root_; }
    // Lays the controls out again; calls onResized with the new size.
    void layout();
    std::function<void(QSize)> onResized;

    bool setValue(ItemVal id, ItemVal val, ItemSetType type);
    bool setString(ItemVal id, const char *str);
    bool getValue(ItemVal id, int &val) const;
    bool getText(ItemVal id, std::string &text) const;
    void setMainMessage(const char *message);
    // From now on the main message is broken into lines that keep the
    // dialog within its screen (notices, questions and replies).
    void wrapMainMessage() { wrapMainMessage_ = true; }

    // For the test driver.
    std::vector<Control> &controls() { return controls_; }
    const std::vector<Control> &controls() const { return controls_; }
    Control *first(ItemVal id);
    bool effectivelyHidden(const Control &c) const;
    // What a user action does: the same code the widgets' signals run.
    void userClick(Control &c);
    void userSelectRow(Control &c, int row);
    void userChooseIndex(Control &c, int index);

private:
    void buildOne(int entry, const CommandObject &e, QWidget *parent);
    QSize naturalSize(Control &c) const;
    // A label's size when its text shows as lines.
    QSize labelSize(const Control &c, const QString &lines) const;
    // A label's text broken into lines that fit width pixels (the label's
    // whole width, its frame included).
    QString labelLines(const Control &c, int width) const;
    // Places the controls at their natural sizes, lists no wider than
    // listWidth (nor narrower than ten characters), and in a dialog labels
    // broken into lines where they would reach further right than room
    // pixels less the margins; the rectangles in root coordinates and the
    // size of the whole.
    QSize place(std::vector<QRect> &r, int listWidth, int room) const;
    void readItems(Control &c, const void *items);
    void applyVisibility();
    void send(ItemVal id, ItemVal val, CmdType type);
    void onRadioClicked(int index);
    std::vector<int> radioGroup(const Control &c) const;

    Mode mode_;
    Sink sink_;
    CommandObject *table_ = nullptr;
    QPointer<QWidget> root_;
    std::vector<Control> controls_;
    bool inLayout_ = false;
    bool wrapMainMessage_ = false;
};

// The QMainWindow of a vWindow.
class MainWindowWidget : public QMainWindow {
public:
    explicit MainWindowWidget(vWindow *owner);
    vWindow *owner = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// The QDialog of a vDialog.
class DialogWidget : public QDialog {
public:
    DialogWidget(vDialog *owner, QWidget *parent);
    vDialog *owner = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
};

namespace detail {
struct Access {
    static ControlTable *table(vDialog &d) { return d.controls_; }
    static DialogWidget *widget(vDialog &d) { return d.dlg_; }
    static bool running(vDialog &d) { return d.running_; }
    static void setRunning(vDialog &d, bool r) { d.running_ = r; }
    static ItemVal closeId(vDialog &d) { return d.closeId_; }
    static void closeFromWindowManager(vDialog &d) { d.windowClosed(); }
    static void setMessage(vDialog &d, const char *m) { d.setMessage(m); }
    static const std::vector<vPane *> &panes(vWindow &w) { return w.panes_; }
    static MainWindowWidget *widget(vWindow &w) { return w.mw_; }
    static ControlTable *table(vCommandPane &p) { return p.controls_; }
    static QAction *action(vMenuPane &p, ItemVal id);
    static QLabel *field(vStatusPane &p, ItemVal id);
};
} // namespace detail

} // namespace vkit
