// The project state of the main program: parameter values, string lists,
// the database handle with its record table, the structural model set, the
// project object, paths and flags, and the operations that derive the
// project lists from them.
//
// The main window derives from the toolkit's window and from this class and
// implements the user-interface hooks; the defaults here write notices to
// the standard error stream and do nothing else.  Hooks called while this
// class is being constructed reach the defaults.
#pragma once

#include <ravlin/BuildSwitches.h>
#include <ravlin/ListWidths.h>
#include <ravlin/Models.h>
#include <ravlin/ProjectParameters.h>
#include <ravlin/RvlSave.h>
#include <ravlin/StringList.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDbeSeis;

// Widths of the window's lists that every build shares (characters
// including the terminator); the record and period widths are the build's
// own (ListWidths.h).
enum ProjectListWidth {
    PROJECT_MODEL_STATION_WIDTH = 24,
    PROJECT_STATION_WIDTH = 8,
    PROJECT_FFT_WIDTH = 9,
};

// Control ids of the window that the project state writes to.
enum ProjectControlId {
    STATUS_TEXT_ID = 115,   // status bar text field
    COMMENT_LABEL_ID = 116, // comment label of the third command bar
};

// ---- pieces of the list builders, shared with other forms of them -------

// The list time text "  %2d/%2d/%4d %2d:%2d:%2d" (month, day, year, hour,
// minute, second rounded half up) of an epoch time.
std::string ListTimeText(double epoch);
// The text padded with blanks to width characters.
std::string PadRight(const std::string &text, size_t width);
// The part of a list entry before its first blank.
std::string EntryName(const char *entry);
// Rewrites every model-station entry as its model part (before the first
// blank) padded to the longest model part of the list, four blanks and its
// station part (after the last blank).
void AlignModelStationList(StringList &list);

// What the two builds' forms of the record-list operations (Fill_RecPeriodList,
// Change_Lists, IndexSeisFromRecList, GetProjectWfdisc) do differently.
struct RecordListPolicy {
    bool Key_With_Orbit;      // record keys "sta:orbit:chan" (true) or "sta:chan"
    int Period_Width;         // entries of the period and discretization lists
    const char *Doubles_Word; // "Rayleigh" / "Reley" in the notice of a dropped R entry
};

class RavlinProjectState {
public:
    RavlinProjectState();
    virtual ~RavlinProjectState();
    RavlinProjectState(const RavlinProjectState &) = delete;
    RavlinProjectState &operator=(const RavlinProjectState &) = delete;

    // ---- user-interface hooks -------------------------------------------
    // A modal message with one button.
    virtual void Show_Notice(const char *text);
    // A yes/no question; true for yes.
    virtual bool Ask_Yes_No(const char *question);
    virtual void Beep();
    // Text of a status field or label (115 status text, 116 comment).
    virtual void Set_Text(int id, const char *text);
    // State of a control: kind 0 check mark, 1 sensitive, 2 value, 3 hidden.
    virtual void Set_Control(int id, int kind, int value);
    // Message pane.  Report clears the visible pane, appends the text to
    // the pane's kept text and shows it; Append_Report shows the text after
    // what is on screen (also appending it to the kept text); Reset_Report
    // empties the kept text and the visible pane.
    virtual void Report(const char *text);
    virtual void Append_Report(const char *text);
    virtual void Reset_Report();

    // ---- project reset and lists -----------------------------------------
    // Sets the new-project values (grid, P/T, polarity and spectral values,
    // empty comment, source model "000") and drops the per-record arrays.
    void EmptyProject();

    // Builds the period and description lists from the record table.  0, or
    // 11 / 12 with the message when a horizontal record has no partner.
    int Fill_RecPeriodList(char *message);
    // Rebuilds station, model-station, period and description lists from
    // the project record list after the record selection changed, keeping
    // what is known, and hands them to the project object.
    void Change_Lists();
    // Pairs every station of the station list with the user model of the
    // same name, or "????".
    void Fill_ModStaList();
    // Builds the FFT length list and sets N2N_FFT to its first value.
    void Fill_CombN2NList();
    // Index of the first record not yet marked used that the list entry
    // names, marking it; -1 when there is none.
    int IndexSeisFromRecList(const char *entry);
    // Writes "@ZelTemporary.wfdisc" with the wfdisc lines of the chosen
    // record entries; returns message holding that file name, or null with
    // the error text in message.
    char *GetProjectWfdisc(int count, const char *const *chosen, char *message);
    // Does nothing.
    int Fill_RecDescrList(char *text);

    // The four operations above as both builds share them, with the
    // settings of the build (each build's form is one call of these).
    int Period_Lists_From_Records(const RecordListPolicy &policy, char *message);
    void Lists_After_Selection(const RecordListPolicy &policy);
    int Record_Of_Entry(const RecordListPolicy &policy, const char *entry);
    char *Wfdisc_Subset(const RecordListPolicy &policy, int count, const char *const *chosen,
                        char *message);

    // Scans Working_directory/MODELS, replaces Model_List and Model_Set and
    // reads every model.  0 with a summary in message; -1, -2, -11, or -12
    // (two model files whose names differ only in case; nothing changed).
    int Read_RecMod_list(char *message);

    // Open's mask: in each model-station pair whose model neither begins
    // with "3Smac" nor is a name of Model_List (compared in upper case),
    // every character of the model name becomes '?'; the name is kept in
    // Masked_Model_Names for Save.
    void Mask_Unknown_Models();
    // The model-station list as the project file keeps it: a pair that
    // still shows the mask of its station gets the model name the file
    // gave back.
    StringList Model_Station_List_To_Save() const;
    // After the models dialog's OK: forgets the model name of every station
    // whose pair no longer shows its whole mask (the analyst paired it
    // anew); a pair confirmed as shown keeps the file's name.
    void Forget_Changed_Masks();

    // Exchanges the projects of two states: every parameter, the comment,
    // source model, paths, database, models, project object, lists,
    // per-record arrays and record marks.  The result and spectrum scratch
    // values stay.
    void Swap_Project(RavlinProjectState &other);

    // ---- the state ----------------------------------------------------------
    // The numerical parameters of the project (ProjectParameters.h): grid,
    // P/T axes, polarity settings, spectral values and progress marks.
    RAVLIN_PROJECT_PARAMETERS(RAVLIN_STATE_MEMBER)

    // Scratch buffer for directory paths, and the result paths kept by the
    // spectra preparation (NAME.RVL/KEL_VO, NAME.RVL/RESULTS,
    // NAME.RVL/OBS_CALC and the RESULTS subdirectories).
    char Path_Buffer[200];
    char Kel_Vo_Directory[200];
    char Results_Directory[200];
    char Obs_Calc_Directory[200];
    char Ang_Dc_Directory[200];
    char Maps_Directory[200];
    char Mecha_Directory[200];
    char Depth_Directory[200];
    char Obs_Calc_Ps_Directory[200];
    char Polarity_Directory[200];

    char Source_Models[RVL_SOURCE_MODELS_SIZE];
    // By station, the model names of the project file that Open masked
    // because MODELS lacks them; the pairs show '?' and Build refuses them,
    // but Save writes these names until the analyst pairs the station anew
    // in the models dialog.
    std::map<std::string, std::string> Masked_Model_Names;
    int Result_Variant;
    std::unique_ptr<CDbeSeis> Database;
    std::unique_ptr<_MLTM> Model_Set;
    std::unique_ptr<CRvlSave> Project;
    char Project_File_Path[256];
    char Comment[128];
    char Working_directory[200];
    char Result_Directory[200];

    StringList Model_Equivalence_Station_List{PROJECT_MODEL_STATION_WIDTH};
    StringList Station_List{PROJECT_STATION_WIDTH};
    StringList Model_List{PROJECT_STATION_WIDTH};
    StringList Record_List{PROJECT_RECORD_WIDTH};
    StringList RecordInList{PROJECT_RECORD_WIDTH};
    StringList Min_Max_Period_List{PROJECT_PERIOD_WIDTH};
    StringList Min_Max_Discretization_List{PROJECT_PERIOD_WIDTH};
    StringList N2N_FFT_List{PROJECT_FFT_WIDTH};

    // The six per-record arrays, Number_Records_for_Spectra_Preparation
    // entries each.
    std::vector<float> Record_Lower_Frequency;
    std::vector<float> Record_Upper_Frequency;
    std::vector<float> Record_Minimum_Period;
    std::vector<float> Record_Maximum_Period;
    std::vector<float> Record_Frequency_Step;
    std::vector<int> Record_Number_Points;

    // Arguments of the spectrum routine for the record at hand.
    int Spectrum_Sample_Count;
    float Spectrum_Relative_Start;
    float Spectrum_Interval;
    int Spectrum_Component_Code;
    char Spectrum_Wave_Letter;
    int Spectrum_Error;
    float Spectrum_Minimum_Period;
    int Spectrum_Point_Count;
    float Spectrum_Maximum_Period;

    // One mark per record of the record table.
    std::vector<int> Record_Used;
    int Double_Records;

protected:
    // The short file name of the wfdisc table (after its last '/').
    const char *Wfdisc_File_Name() const;
};

// Sets a state's project aside while Open reads another one into it.  The
// state is left with a new project (the values of EmptyProject, empty lists,
// no database, models or project object, no paths).  Unless Keep_New is
// called, the destructor gives the state its previous project back whole,
// shows its comment again and enters its working directory (or the
// directory current when the project was set aside), so that a failed Open
// leaves the project as it was.
class CProjectAside {
public:
    explicit CProjectAside(RavlinProjectState &state);
    ~CProjectAside();
    CProjectAside(const CProjectAside &) = delete;
    CProjectAside &operator=(const CProjectAside &) = delete;

    // The new project stays; the previous one is dropped.
    void Keep_New();

private:
    RavlinProjectState &state_;
    std::unique_ptr<RavlinProjectState> previous_;
    std::string directory_;
};
