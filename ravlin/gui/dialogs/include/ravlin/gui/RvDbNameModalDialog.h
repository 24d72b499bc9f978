// The new-project dialog: the project file and the three databases a new
// project reads (wfdisc, the instrument/site/sensor root, origin), each
// chosen with the file selection dialog.
#pragma once

#include <vkit/vkit.h>

#include <vector>

class RvDbNameModalDialog : public vModalDialog {
public:
    // Room for any path the file selector gives back, so that a name too
    // long for the project reaches New whole and New names it in its
    // refusal.
    enum { NameSize = 4096 };

    RvDbNameModalDialog(vBaseWindow *parent, const char *name);
    ~RvDbNameModalDialog() override;

    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;
    // Runs the dialog; true when closed with OK.
    virtual bool RvAction(const char *title);

    char ProjectFile[NameSize] = "";
    char WfDiscDb[NameSize] = "";
    char RootDb[NameSize] = "";
    char OriginDb[NameSize] = "";

private:
    void chooseProject();
    void chooseDatabase(ItemVal button);

    std::vector<CommandObject> cmds_;
};
