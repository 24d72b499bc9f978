// ZelOrigin's new-project dialog: the project file, the three databases
// (wfdisc, the instrument/site/sensor root, origin) and the main shock,
// chosen from the origin table's catalog in OriginMdlg.
#pragma once

#include <vkit/vkit.h>

#include <memory>
#include <string>
#include <vector>

// The main-shock choice: a combo box of catalog rows.
class OriginMdlg : public vModalDialog {
public:
    OriginMdlg(vBaseWindow *parent, const char *title);
    ~OriginMdlg() override;

    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;
    // True only when closed with OK; the chosen row is then Chosen().
    virtual bool OriginMdlgAction(const char *message);
    // Copies the rows into the combo box's list and builds the controls.
    void InitDialog(int count, const std::vector<std::string> &rows);
    int Chosen() const { return chosen_; }

private:
    int chosen_ = 0;
    std::vector<std::string> rows_;
    std::vector<const char *> list_;
    std::vector<CommandObject> cmds_;
};

class RvDbNameModalDialog : public vModalDialog {
public:
    enum { NameSize = 200 };

    RvDbNameModalDialog(vBaseWindow *parent, const char *title);
    ~RvDbNameModalDialog() override;

    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;
    // Runs the dialog with message in place of "Project Name:"; true when
    // closed with OK.
    virtual bool RvAction(const char *message);
    // Rebuilds the event rows from the origin table file (notice when it
    // cannot be read; the rows then stay).
    void SetEventList(const char *originPath);

    char ProjectFile[NameSize] = "";
    char WfDiscDb[NameSize] = "";
    char RootDb[NameSize] = "";
    char OriginDb[NameSize] = "";
    int MainShock = -1;
    const std::vector<std::string> &EventRows() const { return rows_; }

private:
    void chooseProject();
    void chooseDatabase(ItemVal button);
    void chooseMainShock();

    std::vector<std::string> rows_;
    std::unique_ptr<OriginMdlg> catalog_;
    std::vector<CommandObject> cmds_;
};
