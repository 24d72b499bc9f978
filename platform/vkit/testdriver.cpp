// Headless test driver.
#include <clocale>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include "internal.h"
#include "vkit/vkit_test.h"

namespace vkit {
namespace test {

using detail::Access;

namespace {

// Deletes retired objects only at depth zero. A driver call made inside a dialog script runs
// within the scope opened by runModal, so the flush is left to a later call made with nothing on
// the stack.
void flushIfIdle()
{
    if (detail::dispatchDepth() == 0)
        detail::flushRetired();
}

// Runs one user action as the event loop would, then deletes what the
// action retired once nothing runs any more.
template <class F>
void act(F f)
{
    {
        // The inner block ends the scope before flushIfIdle reads the depth; with the scope still
        // alive the depth would not be back at zero and nothing would be deleted.
        detail::DispatchScope scope;
        f();
    }
    flushIfIdle();
}

// Reads what the live widget shows, trying one widget class after another. A control without a
// widget, or with one of no known class, gives an empty string.
std::string widgetText(const Control &c)
{
    QWidget *w = c.widget;
    if (!w)
        return {};
    // A label's text as given, also where it shows broken into lines.
    if (isLabelType(c.type))
        return fromQ(c.text);
    if (auto *l = qobject_cast<QLabel *>(w))
        return fromQ(l->text());
    if (auto *t = qobject_cast<QLineEdit *>(w))
        return fromQ(t->text());
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return fromQ(b->text());
    if (auto *cb = qobject_cast<QComboBox *>(w))
        return fromQ(cb->currentText());
    return {};
}

// Lists the rows in widget order. qobject_cast gives null for a null pointer too, so a control
// without a widget simply yields an empty list.
std::vector<std::string> widgetItems(const Control &c)
{
    std::vector<std::string> out;
    if (auto *l = qobject_cast<QListWidget *>(c.widget.data()))
        for (int i = 0; i < l->count(); ++i)
            out.push_back(fromQ(l->item(i)->text()));
    if (auto *cb = qobject_cast<QComboBox *>(c.widget.data()))
        for (int i = 0; i < cb->count(); ++i)
            out.push_back(fromQ(cb->itemText(i)));
    return out;
}

// Passes over controls that share the id but are not buttons. The result points into the table's
// own vector, so it holds only as long as that vector is not changed.
Control *firstButton(ControlTable *t, ItemVal id)
{
    if (!t)
        return nullptr;
    for (Control &c : t->controls())
        if (c.id == id && qobject_cast<QAbstractButton *>(c.widget.data()))
            return &c;
    return nullptr;
}

// Accepts only a control that already has its widget, so callers may use c->widget without a
// check. A null table is allowed and finds nothing.
Control *firstOfType(ControlTable *t, ItemVal id, CmdType type)
{
    if (!t)
        return nullptr;
    for (Control &c : t->controls())
        if (c.id == id && c.type == type && c.widget)
            return &c;
    return nullptr;
}

// The driver's actions ask this first and quietly do nothing on a hidden or disabled control, just
// as a user could not reach it. A control that is missing altogether is recorded as an error
// instead. The table must not be null.
bool usable(ControlTable *t, const Control &c)
{
    return !t->effectivelyHidden(c) && c.widget && c.widget->isEnabled();
}

// Follows the container indexes upwards until a negative one ends the chain. With control 5 in
// frame 3 and frame 3 in frame 0, asking for frame 0 visits 3, then 0, and returns true. A control
// is not its own ancestor.
bool isAncestorFrame(const ControlTable &t, int frame, int child)
{
    for (int f = t.controls()[child].container; f >= 0; f = t.controls()[f].container)
        if (f == frame)
            return true;
    return false;
}

// Compares each pair of visible controls once, with j always above i. A frame naturally covers
// what it holds, at any nesting depth, so such pairs are skipped. Rectangles that merely touch do
// not count: one covering x 0 to 9 is clear of one starting at 10.
std::vector<std::pair<ItemVal, ItemVal>> overlapsIn(ControlTable *t)
{
    std::vector<std::pair<ItemVal, ItemVal>> out;
    if (!t)
        return out;
    const std::vector<Control> &cs = t->controls();
    const int n = static_cast<int>(cs.size());
    for (int i = 0; i < n; ++i) {
        if (t->effectivelyHidden(cs[i]))
            continue;
        for (int j = i + 1; j < n; ++j) {
            if (t->effectivelyHidden(cs[j]))
                continue;
            if (isAncestorFrame(*t, i, j) || isAncestorFrame(*t, j, i))
                continue;
            if (cs[i].rect.intersects(cs[j].rect))
                out.emplace_back(cs[i].id, cs[j].id);
        }
    }
    return out;
}

// Positions are relative to the top-level window, so controls nested in different parents can be
// compared directly. No widget gives a null rectangle.
QRect topLevelRect(QWidget *w)
{
    if (!w)
        return QRect();
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

bool saveGrab(QWidget *w, const std::string &path)
{
    if (!w)
        return false;
    // With an error code passed in, a directory that cannot be created does not throw; the failure
    // shows up as a false result from save.
    std::error_code ec;
    const std::filesystem::path p(path);
    // A bare file name such as shot.png has no parent path, so there is nothing to create.
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    // Let pending layout changes (a longer status text) take effect first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return w->grab().save(QString::fromStdString(path), "PNG");
}

// Keeps the order of the window's panes and leaves out command panes without a table, so callers
// can use each entry unchecked.
std::vector<ControlTable *> tablesOf(vWindow &win)
{
    std::vector<ControlTable *> out;
    for (vPane *p : Access::panes(win))
        if (p->paneType() == P_Commands)
            if (ControlTable *t = Access::table(*static_cast<vCommandPane *>(p)))
                out.push_back(t);
    return out;
}

// The first pane that knows the id wins. The owner is written only on a hit, so a caller must test
// the result before using it.
Control *findIn(vWindow &win, ItemVal id, ControlTable **owner = nullptr)
{
    for (ControlTable *t : tablesOf(win))
        if (Control *c = t->first(id)) {
            if (owner)
                *owner = t;
            return c;
        }
    return nullptr;
}

} // namespace

// The library's side of the harness: code under test calls these hooks through detail::g_hooks,
// while the Harness methods fill the queues beforehand and read the records afterwards. Each queue
// is used up from the front, in the order the test filled it.
struct Harness::Impl : detail::Hooks {
    Harness *self = nullptr;
    std::deque<std::function<void(DialogDriver &)>> scripts;
    std::deque<int> ynAnswers;
    // Each entry holds the text to hand back, then the id that reply returns.
    std::deque<std::pair<std::string, int>> replies;
    std::vector<std::pair<std::string, std::string>> notices;
    std::vector<std::string> questions;
    std::vector<std::string> errors;
    int beeps = 0;
    // Year, month, day, hour, minute, second. The time stands still until setClock replaces all
    // six.
    int clock[6] = {2026, 12, 17, 9, 30, 0};
    // Milliseconds, moved only by advanceSteadyClock and independent of the clock above, so
    // setting the date does not make time pass here.
    long long steady = 0;

    // Makes vTimer::TimerSet record its interval without starting a QTimer, so no tick arrives on
    // its own.
    bool timersFrozen() override { return true; }

    bool frozenClock(int &y, int &mo, int &d, int &h, int &mi, int &s) override
    {
        y = clock[0];
        mo = clock[1];
        d = clock[2];
        h = clock[3];
        mi = clock[4];
        s = clock[5];
        return true;
    }

    long long steadyClock() override { return steady; }

    // Stands in for a modal loop: shows the dialog, runs the next script to its end on this same
    // stack, and returns the id the dialog was closed with.
    ItemVal runModal(vModalDialog &dialog) override
    {
        const std::string title = dialog.name();
        if (DialogWidget *w = Access::widget(dialog)) {
            w->show();
            checkWhole(title, dialog);
        }
        // Without a script nobody would ever close the dialog, so it is recorded as an error and
        // closed at once, and the calling code goes on.
        if (scripts.empty()) {
            errors.push_back("unexpected dialog '" + title + "'");
            Access::closeFromWindowManager(dialog);
            return Access::closeId(dialog);
        }
        // Taken off the queue before it runs, because a button pressed by the script may open
        // another dialog and re-enter this method. That inner dialog must find the next script at
        // the front, not this one again.
        std::function<void(DialogDriver &)> script = std::move(scripts.front());
        scripts.pop_front();
        DialogDriver driver(*self, dialog);
        {
            // Keeps the depth above zero for the whole script, so no press or select inside it
            // deletes objects that the code around the dialog still uses.
            detail::DispatchScope scope;
            script(driver);
        }
        // A script has to close its dialog itself. One that does not is reported, and the dialog
        // is closed so that the caller still gets an id.
        if (Access::running(dialog)) {
            errors.push_back("dialog '" + title + "' left open");
            Access::closeFromWindowManager(dialog);
        }
        return Access::closeId(dialog);
    }

    // Every dialog is whole as it shows: no control overlaps or cuts another.
    void checkWhole(const std::string &title, vModalDialog &dialog)
    {
        for (const auto &o : overlapsIn(Access::table(dialog)))
            errors.push_back("dialog '" + title + "': controls " + std::to_string(o.first) + " and " +
                             std::to_string(o.second) + " overlap");
    }

    void notice(const std::string &title, const std::string &text) override { notices.emplace_back(title, text); }

    // Records the question even when no answer is queued; in that case the result is 0 and an
    // error is noted.
    int askYN(const std::string &, const std::string &text) override
    {
        questions.push_back(text);
        if (ynAnswers.empty()) {
            errors.push_back("unanswered question '" + text + "'");
            return 0;
        }
        const int a = ynAnswers.front();
        ynAnswers.pop_front();
        return a;
    }

    int reply(const std::string &prompt, std::string &answer) override
    {
        // With no reply queued the caller's answer string stays untouched and the prompt counts as
        // cancelled.
        if (replies.empty()) {
            errors.push_back("unanswered reply '" + prompt + "'");
            return M_Cancel;
        }
        answer = replies.front().first;
        const int id = replies.front().second;
        replies.pop_front();
        return id;
    }

    void beep() override { ++beeps; }
};

// Runs for every harness, but creates the QApplication only once per process. An existing theApp
// is initialized again each time.
void ensureApplication()
{
    // The last argument 0 keeps a platform already set in the environment. This must come before
    // the QApplication is built, since Qt chooses its platform plugin there.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!QApplication::instance()) {
        // QApplication keeps referring to argc and argv for as long as it lives, so they must not
        // be locals of this call.
        static int argc = 1;
        static char name[] = "vkit-test";
        static char *argv[] = {name, nullptr};
        auto *app = new QApplication(argc, argv);   // lives as long as the process
        // Tests open and close windows repeatedly; without this Qt would ask the application to
        // quit after the last one closes.
        app->setQuitOnLastWindowClosed(false);
        applyStyle();
    }
    // On Unix the QApplication constructor takes the locale from the environment, so the decimal
    // point has to be restored after it, not before.
    setlocale(LC_NUMERIC, "C");
    if (theApp) {
        QScreen *s = QGuiApplication::primaryScreen();
        theApp->initialize(s ? s->size().width() : 1024, s ? s->size().height() : 768);
    }
}

Harness::Harness() : impl_(new Impl)
{
    impl_->self = this;
    ensureApplication();
    if (detail::g_hooks)
        ADD_FAILURE() << "vkit test harness: another harness is active";
    detail::g_hooks = impl_.get();
}

// Flushes first, while the hooks are still installed. Anything left in a queue then becomes an
// error, so a dialog or question that never came fails the test as surely as an unexpected one.
// The errors are reported last, to include these.
Harness::~Harness()
{
    detail::flushRetired();
    if (!impl_->scripts.empty())
        impl_->errors.push_back(std::to_string(impl_->scripts.size()) + " dialog script(s) never used");
    if (!impl_->ynAnswers.empty())
        impl_->errors.push_back(std::to_string(impl_->ynAnswers.size()) + " yes/no answer(s) never used");
    if (!impl_->replies.empty())
        impl_->errors.push_back(std::to_string(impl_->replies.size()) + " reply answer(s) never used");
    for (const std::string &e : impl_->errors)
        ADD_FAILURE() << "vkit: " << e;
    // Clears the pointer only if it is still this harness's own.
    if (detail::g_hooks == impl_.get())
        detail::g_hooks = nullptr;
}

// One script serves one dialog. It must be queued before the action that opens the dialog, because
// runModal does not wait for it.
void Harness::onDialog(std::function<void(DialogDriver &)> script) { impl_->scripts.push_back(std::move(script)); }
void Harness::answerYN(int answer) { impl_->ynAnswers.push_back(answer); }
void Harness::answerReply(const std::string &text, int id) { impl_->replies.emplace_back(text, id); }

void Harness::setClock(int year, int month, int day, int hour, int minute, int second)
{
    const int v[6] = {year, month, day, hour, minute, second};
    std::copy(v, v + 6, impl_->clock);
}

void Harness::advanceSteadyClock(long long milliseconds) { impl_->steady += milliseconds; }

const std::vector<std::pair<std::string, std::string>> &Harness::notices() const { return impl_->notices; }
const std::vector<std::string> &Harness::questions() const { return impl_->questions; }
int Harness::beeps() const { return impl_->beeps; }
// Returned by mutable reference: a test that provokes an error on purpose can check and clear it
// here before the destructor turns it into a failure.
std::vector<std::string> &Harness::errors() { return impl_->errors; }

void Harness::press(vWindow &win, ItemVal id)
{
    Control *c = nullptr;
    ControlTable *owner = nullptr;
    // The condition assigns c on every round, so the search must stop at the first hit; the next
    // table's miss would set it back to null.
    for (ControlTable *t : tablesOf(win))
        if ((c = firstButton(t, id))) {
            owner = t;
            break;
        }
    if (!c) {
        impl_->errors.push_back("no button " + std::to_string(id) + " in window '" + win.name() + "'");
        return;
    }
    if (!usable(owner, *c))
        return;
    act([&] { owner->userClick(*c); });
}

void Harness::menu(vWindow &win, ItemVal id)
{
    for (vPane *p : Access::panes(win)) {
        if (p->paneType() != P_Menu)
            continue;
        if (QAction *a = Access::action(*static_cast<vMenuPane *>(p), id)) {
            act([&] { a->trigger(); });
            return;
        }
    }
    impl_->errors.push_back("no menu item " + std::to_string(id) + " in window '" + win.name() + "'");
}

// For menus the answer comes from the first menu pane that has the item, otherwise from the first
// control with the id. An unknown id reads as not sensitive and records no error.
bool Harness::isSensitive(vWindow &win, ItemVal id, Where where)
{
    if (where == Where::Menu) {
        for (vPane *p : Access::panes(win))
            if (p->paneType() == P_Menu)
                if (QAction *a = Access::action(*static_cast<vMenuPane *>(p), id))
                    return a->isEnabled();
        return false;
    }
    Control *c = findIn(win, id);
    return c && c->widget->isEnabled();
}

bool Harness::isHidden(vWindow &win, ItemVal id)
{
    ControlTable *t = nullptr;
    Control *c = findIn(win, id, &t);
    // The owner is set only when the control was found, so the test on c must come first. A
    // missing control counts as hidden.
    return !c || t->effectivelyHidden(*c);
}

int Harness::value(vWindow &win, ItemVal id) { return win.GetValue(id); }

// An unknown field gives an empty string and no error, so it looks the same as an empty field.
std::string Harness::statusText(vWindow &win, ItemVal id)
{
    for (vPane *p : Access::panes(win))
        if (p->paneType() == P_Status)
            if (QLabel *l = Access::field(*static_cast<vStatusPane *>(p), id))
                return fromQ(l->text());
    return {};
}

std::string Harness::text(vWindow &win, ItemVal id)
{
    Control *c = findIn(win, id);
    return c ? widgetText(*c) : std::string();
}

// Within one pane a list is preferred to a combo box of the same id; an earlier pane comes before
// a later one.
std::vector<std::string> Harness::items(vWindow &win, ItemVal id)
{
    for (ControlTable *t : tablesOf(win)) {
        if (Control *c = firstOfType(t, id, C_List))
            return widgetItems(*c);
        if (Control *c = firstOfType(t, id, C_ComboBox))
            return widgetItems(*c);
    }
    return {};
}

// The first list with the id settles the matter: if it is hidden or disabled, nothing happens and
// no other pane is tried.
void Harness::select(vWindow &win, ItemVal id, int row)
{
    for (ControlTable *t : tablesOf(win))
        if (Control *c = firstOfType(t, id, C_List)) {
            if (usable(t, *c))
                act([&] { t->userSelectRow(*c, row); });
            return;
        }
    impl_->errors.push_back("no list " + std::to_string(id) + " in window '" + win.name() + "'");
}

void Harness::choose(vWindow &win, ItemVal id, int index)
{
    for (ControlTable *t : tablesOf(win))
        if (Control *c = firstOfType(t, id, C_ComboBox)) {
            if (usable(t, *c))
                act([&] { t->userChooseIndex(*c, index); });
            return;
        }
    impl_->errors.push_back("no combo box " + std::to_string(id) + " in window '" + win.name() + "'");
}

QRect Harness::geometry(vDialog &dialog, ItemVal id)
{
    ControlTable *t = Access::table(dialog);
    Control *c = t ? t->first(id) : nullptr;
    return c ? topLevelRect(c->widget) : QRect();
}

QRect Harness::geometry(vWindow &win, ItemVal id)
{
    Control *c = findIn(win, id);
    return c ? topLevelRect(c->widget) : QRect();
}

std::vector<std::pair<ItemVal, ItemVal>> Harness::overlaps(vDialog &dialog)
{
    return overlapsIn(Access::table(dialog));
}

// Compares controls only within their own pane, never across two panes.
std::vector<std::pair<ItemVal, ItemVal>> Harness::overlaps(vWindow &win)
{
    std::vector<std::pair<ItemVal, ItemVal>> out;
    for (ControlTable *t : tablesOf(win)) {
        auto o = overlapsIn(t);
        out.insert(out.end(), o.begin(), o.end());
    }
    return out;
}

bool Harness::screenshot(vWindow &win, const std::string &path) { return saveGrab(win.qwidget(), path); }
bool Harness::screenshot(vDialog &dialog, const std::string &path) { return saveGrab(dialog.qwidget(), path); }

QWidget *widget(vDialog &dialog, ItemVal id)
{
    ControlTable *t = Access::table(dialog);
    Control *c = t ? t->first(id) : nullptr;
    return c ? c->widget.data() : nullptr;
}

QWidget *widget(vWindow &win, ItemVal id)
{
    Control *c = findIn(win, id);
    return c ? c->widget.data() : nullptr;
}

// ---------------------------------------------------------------- dialogs

std::string DialogDriver::title() const { return dialog_->name(); }

// The first control flagged CA_MainMsg supplies the text; a dialog without one gives an empty
// string.
std::string DialogDriver::message() const
{
    ControlTable *t = Access::table(*dialog_);
    if (t)
        for (const Control &c : t->controls())
            if (c.attrs & CA_MainMsg)
                return widgetText(c);
    return {};
}

std::string DialogDriver::text(ItemVal id) const
{
    ControlTable *t = Access::table(*dialog_);
    Control *c = t ? t->first(id) : nullptr;
    return c ? widgetText(*c) : std::string();
}

bool DialogDriver::isHidden(ItemVal id) const
{
    ControlTable *t = Access::table(*dialog_);
    Control *c = t ? t->first(id) : nullptr;
    return !c || t->effectivelyHidden(*c);
}

bool DialogDriver::isSensitive(ItemVal id) const
{
    ControlTable *t = Access::table(*dialog_);
    Control *c = t ? t->first(id) : nullptr;
    return c && c->widget->isEnabled();
}

int DialogDriver::value(ItemVal id) const { return dialog_->GetValue(id); }

// No null check on the table is needed here, since firstOfType accepts a null one.
std::vector<std::string> DialogDriver::items(ItemVal id) const
{
    ControlTable *t = Access::table(*dialog_);
    if (Control *c = firstOfType(t, id, C_List))
        return widgetItems(*c);
    if (Control *c = firstOfType(t, id, C_ComboBox))
        return widgetItems(*c);
    return {};
}

// Turns false as soon as a press or closeWindow has ended the dialog; runModal makes the same test
// after the script.
bool DialogDriver::isOpen() const { return Access::running(*dialog_); }

// Replaces the whole content rather than adding to it. The cast relies on a C_TextIn control
// having a QLineEdit as its widget.
void DialogDriver::type(ItemVal id, const std::string &text)
{
    ControlTable *t = Access::table(*dialog_);
    Control *c = firstOfType(t, id, C_TextIn);
    if (!c) {
        harness_->impl_->errors.push_back("no text input " + std::to_string(id) + " in dialog '" + title() + "'");
        return;
    }
    if (usable(t, *c))
        static_cast<QLineEdit *>(c->widget.data())->setText(toQ(text.c_str()));
}

// A wrong id does not stop the script: the error goes to the harness's list and comes out when the
// harness is destroyed.
void DialogDriver::select(ItemVal id, int row)
{
    ControlTable *t = Access::table(*dialog_);
    Control *c = firstOfType(t, id, C_List);
    if (!c) {
        harness_->impl_->errors.push_back("no list " + std::to_string(id) + " in dialog '" + title() + "'");
        return;
    }
    if (usable(t, *c))
        act([&] { t->userSelectRow(*c, row); });
}

void DialogDriver::choose(ItemVal id, int index)
{
    ControlTable *t = Access::table(*dialog_);
    Control *c = firstOfType(t, id, C_ComboBox);
    if (!c) {
        harness_->impl_->errors.push_back("no combo box " + std::to_string(id) + " in dialog '" + title() + "'");
        return;
    }
    if (usable(t, *c))
        act([&] { t->userChooseIndex(*c, index); });
}

// May run a nested dialog to its end before it returns, and may close this one.
void DialogDriver::press(ItemVal id)
{
    ControlTable *t = Access::table(*dialog_);
    Control *c = firstButton(t, id);
    if (!c) {
        harness_->impl_->errors.push_back("no button " + std::to_string(id) + " in dialog '" + title() + "'");
        return;
    }
    if (usable(t, *c))
        act([&] { t->userClick(*c); });
}

// Goes through the widget's own close event, as the title bar's close button does, rather than
// through a control.
void DialogDriver::closeWindow()
{
    if (DialogWidget *w = Access::widget(*dialog_))
        act([&] { w->close(); });
}

bool DialogDriver::screenshot(const std::string &path) const { return saveGrab(dialog_->qwidget(), path); }

} // namespace test
} // namespace vkit
