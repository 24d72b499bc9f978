// Project information dialog: the project file, the event, the databases,
// every list of the project, the spectral discretization, the parameter
// grid and the polarity settings, read-only.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <ravlin/BuildSwitches.h>
#include <vkit/vdialog.h>

class InfoViewMDlg : public vModalDialog {
public:
    InfoViewMDlg(vBaseWindow *parent, const char *title);
    ~InfoViewMDlg() override;

    // Sets the texts of the values below into the controls, loads the seven
    // lists and adds the controls.
    void InitDialog();
    // Gives the list control at table index `index` (id `id`) a copy of the
    // count entries of list and tells it that its list changed.  `spare` is
    // not used.
    void Set_List(int index, ItemVal id, int count, char **list, int spare);
    // Shows the dialog with text as its main message; true when closed with OK.
    virtual bool RvAction(const char *text);
    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;

    // ---- text builders ------------------------------------------------------
    // Blanks in front up to 7 characters; a longer text is left as it is.
    static std::string Right_Align(const std::string &text);
    // The path without the part from its last '.', then the part after its
    // last '/', padded with blanks to 40 characters.
    static std::string Db_Short_Name(const std::string &path);
    static std::string Polarity_Source_Text(int sources);
    static std::string P_Velocity_Text(float velocity);
    // Label of the P/T section: "P axis", "T axis" or "Disable ".
    static std::string PT_Axis_Text(int ptAxes);
    // One P/T value "%5.1f" right-aligned, or seven blanks when disabled.
    static std::string PT_Value_Text(int ptAxes, float value);
    static std::string Min_Amplitude_Text(int variant, float value);
    // "Disable" for 0, else "Enable", right-aligned.
    static std::string Enable_Text(int enabled);
    // "Disable" for 0, else "%2d deg." of the angle, right-aligned.
    static std::string Polary_Text(int angle);
    // The text with every line longer than width characters broken into
    // lines of at most width characters, each break after the last '/'
    // within reach when there is one: paths of any length keep the dialog
    // within the screen and stay whole.
    static std::string Fold(const std::string &text, std::size_t width);

    // ---- the values, set by the main window before InitDialog ---------------
    std::string Project_File_Name, Working_Directory;
    std::string Wfdisc_Name, Root_Name, Origin_Name;
    // The event of the first record of the record table; empty without one.
    std::string Event_Text;
    struct List {
        int count = 0;
        char **entries = nullptr; // not owned
    };
    List Db_Record_List, Project_Record_List, User_Model_List, Model_Station_List, Station_List, Period_List,
        Description_List;
    float Phase_Velocity_Minimum_Period = 0.0f, Correction_Common_Minimum_Period = 0.0f,
          Correction_Common_Maximum_Period = 0.0f;
    int Number_Points_for_every_Record = 0, Total_Number_Points_for_all_of_Records = 0;
    long N2N_FFT = 0;
    int Enable_Phase_Velocity_Model_correction = 0;
    float Initial_Depth = 0.0f, Depth_Step = 0.0f, Initial_Dip = 0.0f, Dip_Step = 0.0f, Initial_Strik = 0.0f,
          Strik_Step = 0.0f, Initial_Slip = 0.0f, Slip_Step = 0.0f, Initial_Angle = 0.0f, Angle_Step = 0.0f;
    int Amount_of_Depth_Step = 0, Amount_of_Dip_Step = 0, Amount_of_Strik_Step = 0, Amount_of_Slip_Step = 0,
        Amount_of_Angle_Step = 0;
    int PT_axes = 0;
    float PT_azimuth = -1.0f, PT_deviation = 20.0f, PT_minimum_Tension_Compression = 1.0f;
    int Definition_Polary_Variant = 0;
    float Value_Polary_Minimum = 0.0f;
    float P_Wave_Velocity_Value = 0.0f;
    const char *Source_Model_Name = nullptr; // not owned
    int Polarity_Data_Sources = 0;
    int Enable_Polary = 0, Enable_Kelvo = 0;

    // The build switch; tests set it to 1 before InitDialog.
    int VersionKelvo = VERSIONKELVO;

private:
    void setText(ItemVal id, const std::string &text);

    struct ListCopy {
        std::vector<std::string> entries;
        std::vector<const char *> ptrs;
    };
    std::vector<CommandObject> cmds_;
    std::map<ItemVal, std::string> texts_;
    std::map<ItemVal, ListCopy> lists_;
};
