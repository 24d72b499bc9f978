// Polarity settings dialog: the smoothing angle of the original polarities,
// the polarity file used and the P velocity at the source; on OK it makes
// the project's result directory tree.
#pragma once

#include <string>
#include <vector>

#include <ravlin/BuildSwitches.h>
#include <vkit/vdialog.h>

class PolaryModalDialog : public vModalDialog {
public:
    PolaryModalDialog(vBaseWindow *parent, const char *name);
    ~PolaryModalDialog() override;

    // Prepares the controls from the values below and adds them.
    void InitDialog();
    // Runs the dialog; true when closed with OK.
    virtual bool PolaryDialogAction(const char *title);
    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;
    // Enters or creates the result directory tree (a failure goes to the
    // error stream and stops the walk).  0, or 1 after a failure.
    int CreateDirectoriesStructure();

    // Set by the caller before InitDialog, read back after OK.
    const char *Result_Directory = nullptr; // absolute path, not owned
    int Enable_Polary = 0;                  // smoothing angle, degrees
    int Polarity_Data_Sources = 0;          // 0 bulletin, 1 supplementary, 2 both
    float P_Wave_Velocity_Value = 0.0f;     // 0: from the ak135 model
    int Definition_Polary_Variant = 0;      // Kelvo build only
    float Value_Polary_Minimum = 0.0f;      // Kelvo build only
    char Supplementary_Present = 0;         // POLAR/polarity.sup exists
    char Bulletin_Present = 0;              // POLAR/bulletin exists

    // The build switch; tests set it to 1 before InitDialog.
    int VersionKelvo = VERSIONKELVO;

private:
    bool acceptOk();

    std::vector<CommandObject> cmds_;
    std::string velocityText_, minimumText_;
};
