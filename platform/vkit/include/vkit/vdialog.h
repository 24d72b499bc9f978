// Dialogs built from command tables.
#pragma once

#include <string>

#include <QPointer>

#include "v_defs.h"
#include "vwindow.h"

class QDialog;

namespace vkit {
class DialogWidget;
}

// Index of the first entry of the table with that id; -1 when none.
int vGetcmdIdIndex(ItemVal id, const CommandObject *table);

class vDialog : public vBaseWindow {
public:
    vDialog(vBaseWindow *parent, const char *title = "");
    ~vDialog() override;

    // Builds the controls from the table as it is now; the table pointer is
    // kept for the list re-reads of SetValue(ChangeList / ChangeListPtr).
    virtual void AddDialogCmds(CommandObject *table);
    // Shows the dialog without blocking.
    virtual void ShowDialog(const char *message);
    // Default: closes the dialog for OK (32152) and Cancel (32150) coming
    // from a button or an icon button; nothing else.
    virtual void DialogCommand(ItemVal id, ItemVal val, CmdType cType);

    virtual int GetTextIn(ItemVal id, char *buf, int size);
    virtual int GetValue(ItemVal id);
    virtual void SetValue(ItemVal id, ItemVal val, ItemSetType setType);
    virtual void SetString(ItemVal id, const char *str);
    virtual void SetDialogTitle(const char *title);

    QWidget *qwidget() const override;
    bool IsDisplayed() const;

protected:
    virtual void CloseDialog(ItemVal id);
    bool HasDialogCmds() const { return controls_ != nullptr; }
    // After AddDialogCmds: the main message is broken into lines (at blanks,
    // inside a word longer than a line) so that the dialog fits its screen
    // and shows the whole text.  Notices, questions and replies do this.
    void WrapMainMessage();

private:
    friend class vModalDialog;
    friend class vkit::DialogWidget;
    friend struct vkit::detail::Access;
    void setMessage(const char *message);
    void windowClosed();

    QPointer<vkit::DialogWidget> dlg_;
    vkit::ControlTable *controls_ = nullptr;
    CommandObject *table_ = nullptr;
    ItemVal closeId_ = M_Cancel;
    bool running_ = false;
    bool modal_ = false;
};

class vModalDialog : public vDialog {
public:
    vModalDialog(vBaseWindow *parent, const char *title = "");
    ~vModalDialog() override;

    // Puts the message into the main-message label(s), runs the dialog
    // application-modal and returns the id that closed it (window close:
    // 32150); retId receives the same id.
    virtual ItemVal ShowModalDialog(const char *message, ItemVal &retId);
};

// "Notice": a message with one OK button.
class vNoticeDialog : public vModalDialog {
public:
    vNoticeDialog(vBaseWindow *parent, const char *title = "Notice");
    ~vNoticeDialog() override;
    void Notice(const char *text);
};

// "Yes or No": 1 yes, 0 no, -1 cancel (also window close).
class vYNReplyDialog : public vModalDialog {
public:
    vYNReplyDialog(vBaseWindow *parent, const char *title = "Yes or No");
    ~vYNReplyDialog() override;
    int AskYN(const char *text);
    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;
};

// "Reply": one line of text.  Returns 32152 (OK, buf filled with at most
// size-1 characters) or 32150 (buf unchanged).
class vReplyDialog : public vModalDialog {
public:
    vReplyDialog(vBaseWindow *parent, const char *title = "Reply");
    ~vReplyDialog() override;
    int Reply(const char *prompt, char *buf, int size, const char *defaultText);

private:
    CommandObject cmds_[5];
    std::string default_;
};
