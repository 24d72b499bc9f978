// Dialogs built from command tables; notices and questions.
#include <algorithm>
#include <cstring>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "internal.h"
#include "vkit/vdialog.h"

// Turns command tables into dialogs and runs them, modal or not. AddDialogCmds() has a
// ControlTable build the widgets and route their commands to the virtual DialogCommand(), which
// closes the dialog through CloseDialog() for the ids that end it. CloseDialog() records the id in
// closeId_ and ends the event loop that ShowModalDialog() waits in, or just hides the window. The
// notice, yes/no and reply dialogs add their tables on first use and keep the controls for later
// calls. When g_hooks is set, it answers modal runs and questions in place of the user.
int vGetcmdIdIndex(ItemVal id, const CommandObject *table)
{
    if (!table)
        return -1;
    for (int i = 0; table[i].cmdType != C_EndOfList; ++i)
        if (table[i].cmdId == id)
            return i;
    return -1;
}

namespace vkit {

namespace {

// A shown window that changed size moves back within its screen's available
// area, its frame included (the top left corner wins where it is larger).
void keepOnScreen(QWidget *w)
{
    if (!w || !w->isVisible())
        return;
    const QScreen *screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    // The inner min pulls the far edge in, the outer max then protects the near one. On a screen
    // from 0 to 1920, a 300 wide frame at 1800 moves to 1620; a 2000 wide one would get -80 and is
    // put at 0.
    const int x = std::max(room.x(), std::min(frame.x(), room.x() + room.width() - frame.width()));
    const int y = std::max(room.y(), std::min(frame.y(), room.y() + room.height() - frame.height()));
    if (x != frame.x() || y != frame.y())
        w->move(x, y);
}

} // namespace

DialogWidget::DialogWidget(vDialog *o, QWidget *parent) : QDialog(parent), owner(o) {}

void DialogWidget::closeEvent(QCloseEvent *e)
{
    // The event is refused so that Qt does not close the widget itself; the owner hides it or ends
    // the modal loop through CloseDialog().
    e->ignore();
    if (owner) {
        detail::DispatchScope scope;
        owner->windowClosed();
    }
}

void DialogWidget::reject()
{
    // Escape and the window manager's close button both cancel.
    if (owner) {
        detail::DispatchScope scope;
        owner->windowClosed();
    } else {
        QDialog::reject();
    }
}

} // namespace vkit

vDialog::vDialog(vBaseWindow *parent, const char *title) : vBaseWindow(title)
{
    dlg_ = new vkit::DialogWidget(this, parent ? parent->qwidget() : nullptr);
    dlg_->setWindowTitle(vkit::toQ(title));
}

vDialog::~vDialog()
{
    delete controls_;
    controls_ = nullptr;
    if (dlg_) {
        // The widget may outlive this object, so the back pointer is cleared first; later close
        // events then find no owner to call.
        dlg_->owner = nullptr;
        vkit::detail::retire(dlg_);
    }
}

void vDialog::AddDialogCmds(CommandObject *table)
{
    if (!dlg_)
        return;
    delete controls_;
    // Only the pointer is stored, so the table should live as long as the dialog; vReplyDialog
    // keeps its own as a member for this.
    table_ = table;
    // The callback goes through the virtual DialogCommand(), so overrides in derived dialogs see
    // each command. It captures this, which holds because the destructor deletes controls_.
    controls_ = new vkit::ControlTable(vkit::ControlTable::Mode::Dialog,
                                       [this](ItemVal id, ItemVal val, CmdType t) { DialogCommand(id, val, t); });
    // The QPointer turns null when the widget is destroyed, which makes a late resize callback
    // harmless.
    QPointer<vkit::DialogWidget> dlg = dlg_;
    controls_->onResized = [dlg](QSize size) {
        if (!dlg)
            return;
        dlg->setFixedSize(size);
        vkit::keepOnScreen(dlg);
    };
    QWidget *root = controls_->build(table, dlg_);
    root->move(0, 0);
    root->show();
    // The dialog takes exactly the size of the built controls and cannot be resized by the user;
    // onResized repeats this when the layout changes.
    dlg_->setFixedSize(root->size());
}

void vDialog::WrapMainMessage()
{
    if (controls_)
        controls_->wrapMainMessage();
}

void vDialog::setMessage(const char *message)
{
    if (controls_ && message)
        controls_->setMainMessage(message);
}

void vDialog::ShowDialog(const char *message)
{
    setMessage(message);
    closeId_ = M_Cancel;
    running_ = true;
    // CloseDialog() reads this flag and hides the window instead of ending an exec() that was
    // never started.
    modal_ = false;
    if (dlg_) {
        dlg_->setModal(false);
        dlg_->show();
    }
}

void vDialog::DialogCommand(ItemVal id, ItemVal, CmdType cType)
{
    // Both the id and the type must match: a check box with id M_OK does not close the dialog.
    // Other buttons have no effect unless a derived class handles them.
    if ((id == M_OK || id == M_Cancel) && (cType == C_Button || cType == C_IconButton))
        CloseDialog(id);
}

void vDialog::CloseDialog(ItemVal id)
{
    closeId_ = id;
    // The old state is read before it is cleared, so only the first close of a modal run calls
    // done(). A repeated close just hides the window, though it still replaces closeId_.
    const bool wasRunning = running_;
    running_ = false;
    if (!dlg_)
        return;
    if (wasRunning && modal_ && !vkit::detail::g_hooks)
        dlg_->done(QDialog::Accepted);
    else
        dlg_->hide();
}

// Goes straight to CloseDialog(), so an override of DialogCommand() is not told that the window
// was closed.
void vDialog::windowClosed()
{
    CloseDialog(M_Cancel);
}

int vDialog::GetTextIn(ItemVal id, char *buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    std::string text;
    if (controls_)
        controls_->getText(id, text);
    // One byte is reserved for the terminator: with size 5, "abcdefg" is stored as "abcd" and 4 is
    // returned. An unknown id gives an empty text.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buf, n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

// An id without a readable value gives 0, which callers cannot tell from a real value of 0.
int vDialog::GetValue(ItemVal id)
{
    int v = 0;
    if (controls_ && controls_->getValue(id, v))
        return v;
    return 0;
}

void vDialog::SetValue(ItemVal id, ItemVal val, ItemSetType setType)
{
    if (controls_)
        controls_->setValue(id, val, setType);
}

void vDialog::SetString(ItemVal id, const char *str)
{
    if (controls_)
        controls_->setString(id, str);
}

void vDialog::SetDialogTitle(const char *title)
{
    // Kept besides the window title because the hooks receive name_ as the title of notices and
    // questions.
    name_ = title ? title : "";
    if (dlg_)
        dlg_->setWindowTitle(vkit::toQ(title));
}

QWidget *vDialog::qwidget() const
{
    return dlg_;
}

bool vDialog::IsDisplayed() const
{
    return dlg_ && dlg_->isVisible();
}

vModalDialog::vModalDialog(vBaseWindow *parent, const char *title) : vDialog(parent, title) {}

vModalDialog::~vModalDialog() = default;

ItemVal vModalDialog::ShowModalDialog(const char *message, ItemVal &retId)
{
    setMessage(message);
    // Cancel is the answer unless CloseDialog() stores another id during the run.
    closeId_ = M_Cancel;
    modal_ = true;
    ItemVal id = M_Cancel;
    if (dlg_) {
        running_ = true;
        if (vkit::detail::g_hooks) {
            id = vkit::detail::g_hooks->runModal(*this);
        } else {
            dlg_->setWindowModality(Qt::ApplicationModal);
            // Blocks in a nested event loop until done() is called. The result comes from
            // closeId_, since CloseDialog() passes Accepted for every id.
            dlg_->exec();
            id = closeId_;
        }
        running_ = false;
    }
    retId = id;
    return id;
}

// ---------------------------------------------------------------- notices

namespace {

// The numbers near the end of a record place the control: the button's 1 puts it below the label
// with id 1.
CommandObject noticeCmds[] = {
    {C_Label, 1, 0, "", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Button, M_OK, M_OK, " OK ", nullptr, CA_DefaultButton, isSens, 0, 0, 1, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

enum { kYes = 1001, kNo = 1002 };

// The buttons form one row below label 1: No stands right of kYes and Cancel right of kNo.
CommandObject ynCmds[] = {
    {C_Label, 1, 0, "", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Button, kYes, kYes, " Yes ", nullptr, CA_DefaultButton, isSens, 0, 0, 1, 0, nullptr},
    {C_Button, kNo, kNo, " No ", nullptr, 0, isSens, 0, kYes, 1, 0, nullptr},
    {C_Button, M_Cancel, M_Cancel, "Cancel", nullptr, 0, isSens, 0, kNo, 1, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

void copyBounded(const std::string &text, char *buf, int size)
{
    if (!buf || size <= 0)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buf, n);
    buf[n] = '\0';
}

} // namespace

vNoticeDialog::vNoticeDialog(vBaseWindow *parent, const char *title) : vModalDialog(parent, title) {}

vNoticeDialog::~vNoticeDialog() = default;

void vNoticeDialog::Notice(const char *text)
{
    if (vkit::detail::g_hooks) {
        vkit::detail::g_hooks->notice(name_, text ? text : "");
        return;
    }
    // The table is added once; later calls only replace the message. Wrapping has to follow
    // AddDialogCmds(), as it does nothing without controls.
    if (!HasDialogCmds()) {
        AddDialogCmds(noticeCmds);
        WrapMainMessage();
    }
    ItemVal id;
    ShowModalDialog(text ? text : "", id);
}

vYNReplyDialog::vYNReplyDialog(vBaseWindow *parent, const char *title) : vModalDialog(parent, title) {}

vYNReplyDialog::~vYNReplyDialog() = default;

void vYNReplyDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    // The base class closes only for M_OK and M_Cancel, so the two answer ids need handling here.
    if (id == kYes || id == kNo || id == M_Cancel)
        CloseDialog(id);
    else
        vModalDialog::DialogCommand(id, val, cType);
}

int vYNReplyDialog::AskYN(const char *text)
{
    if (vkit::detail::g_hooks)
        return vkit::detail::g_hooks->askYN(name_, text ? text : "");
    if (!HasDialogCmds()) {
        AddDialogCmds(ynCmds);
        WrapMainMessage();
    }
    ItemVal id;
    ShowModalDialog(text ? text : "", id);
    // Yes gives 1, No gives 0, and Cancel, Escape or closing the window gives -1.
    return id == kYes ? 1 : id == kNo ? 0 : -1;
}

vReplyDialog::vReplyDialog(vBaseWindow *parent, const char *title) : vModalDialog(parent, title) {}

vReplyDialog::~vReplyDialog() = default;

int vReplyDialog::Reply(const char *prompt, char *buf, int size, const char *defaultText)
{
    if (vkit::detail::g_hooks) {
        std::string answer;
        const int id = vkit::detail::g_hooks->reply(prompt ? prompt : "", answer);
        // The buffer is written only on OK, here and in the dialog path below; after a cancel it
        // keeps its old content.
        if (id == M_OK)
            copyBounded(answer, buf, size);
        return id;
    }
    if (!HasDialogCmds()) {
        // The table entry below holds a bare pointer to this text, so it is kept in a member and
        // not in a local string.
        default_ = defaultText ? defaultText : "";
        cmds_[0] = {C_Label, 1, 0, "", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr};
        cmds_[1] = {C_TextIn, 2, 0, default_.c_str(), nullptr, 0, isSens, 0, 0, 1, 40, nullptr};
        cmds_[2] = {C_Button, M_OK, M_OK, " OK ", nullptr, CA_DefaultButton, isSens, 0, 0, 2, 0, nullptr};
        cmds_[3] = {C_Button, M_Cancel, M_Cancel, "Cancel", nullptr, 0, isSens, 0, M_OK, 2, 0, nullptr};
        cmds_[4] = {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr};
        AddDialogCmds(cmds_);
        WrapMainMessage();
    }
    ItemVal id;
    ShowModalDialog(prompt ? prompt : "", id);
    if (id == M_OK)
        GetTextIn(2, buf, size);
    return id;
}
