// Parameter-space grid dialog: start, step and number of values of the
// source depth, dip, strike and slip (and, with the Kelvo switch at 1, of the
// angle between moment tensor and double couple, with the a-priori P or T
// axis orientation).
#pragma once

#include <string>
#include <vector>

#include <ravlin/BuildSwitches.h>
#include <vkit/vdialog.h>

class RvlDepthModalDialog : public vModalDialog {
public:
    RvlDepthModalDialog(vBaseWindow *parent, const char *name);
    ~RvlDepthModalDialog() override;

    // Fills the texts of the controls from the values and adds the controls.
    void InitDialog();
    // Runs the dialog; true when closed with OK.
    virtual bool RvlDepthAction(const char *title);
    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;

    // The values, set by the caller before InitDialog and read back after OK.
    float Initial_Depth = 0.0f, Depth_Step = 0.0f;
    int Amount_of_Depth_Step = 0;
    float Initial_Dip = 0.0f, Dip_Step = 0.0f;
    float Initial_Strik = 0.0f, Strik_Step = 0.0f;
    float Initial_Slip = 0.0f, Slip_Step = 0.0f;
    float Initial_Angle = 0.0f, Angle_Step = 0.0f;
    int Amount_of_Dip_Step = 0, Amount_of_Strik_Step = 0, Amount_of_Slip_Step = 0, Amount_of_Angle_Step = 0;
    int PT_axes = 0;                         // 0 none, -1 P axis, 1 T axis
    float PT_azimuth = -1.0f;                // -1.0: not given
    float PT_deviation = 20.0f;
    float PT_minimum_Tension_Compression = 1.0f;

    // The build switch; tests set it to 1 before InitDialog.
    int VersionKelvo = VERSIONKELVO;

private:
    bool acceptOk();
    void toggleAxis(ItemVal id);
    void fillAxisTexts();

    std::vector<CommandObject> cmds_;
    std::vector<std::string> texts_;
};
