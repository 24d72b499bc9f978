// The project editing commands of the main window: records, structural
// models, spectral discretization, parameter grid, polarities, comment,
// project information and the PostScript viewing dialog.  Each dialog is
// made anew, loaded from the window, and on OK its values come back into
// the window and the project object.
#include <ravlin/gui/CRecordDialog.h>
#include <ravlin/gui/InfoViewMDlg.h>
#include <ravlin/gui/PolaryModalDialog.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RavlinMDRange.h>
#include <ravlin/gui/RavlinModalDialog.h>
#include <ravlin/gui/RvlDepthModalDialog.h>
#include <ravlin/gui/ViewPsDialog.h>

#include <ravlin/NewProject.h>
#include <ravlin/PolaritySteps.h>
#include <ravlin/ProjectCopies.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/record.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Size in bytes of the buffer the typed comment is read into. It is larger than kCommentLength, so
// that On_Comment and not the buffer decides where a long text is cut.
constexpr int kCommentInputSize = 255;
// Longest comment that is kept, counted in bytes without the terminating null.
constexpr size_t kCommentLength = 49;

// The project-information text of the event of a record.
std::string infoEventText(const SeiRecord &r)
{
    char text[160];
    // The casts make each argument match its conversion whatever the width of the field. A
    // precision such as %2.2ld is a minimum, so a four-digit year is not cut: 7 March 1998, day
    // 66, 04:05 and 6.5 seconds gives "1998/03/07  (066)  04:05: 6.500". The blank flag keeps a
    // place for the sign, so 42.5 and -71.25 line up as " 42.500" and " -71.250".
    std::snprintf(text, sizeof text,
                  "%2.2ld/%2.2ld/%2.2ld  (%3.3d)  %2.2ld:%2.2ld:%6.3f % 7.3f % 8.3f %4.0f   %4.2f %4.2f",
                  static_cast<long>(r.ev_year), static_cast<long>(r.ev_month), static_cast<long>(r.ev_day), r.ev_doy,
                  static_cast<long>(r.ev_hour), static_cast<long>(r.ev_minute), static_cast<double>(r.ev_second),
                  static_cast<double>(r.ev_lat), static_cast<double>(r.ev_lon), static_cast<double>(r.ev_depth),
                  static_cast<double>(r.mb), static_cast<double>(r.ms));
    return text;
}

// The result is never empty, so it can go straight to chdir. A null path or a bare "ev.wfdisc"
// gives ".", "/ev.wfdisc" gives "/", and "/data/ev.wfdisc" gives "/data". The slash at position 0
// needs its own case, because substr(0, 0) would be empty.
std::string directoryOf(const char *path)
{
    const std::string p = path ? path : "";
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
}

// Takes count and entries from the list at the same moment. The count does not follow later
// changes, so call this anew once the list has changed.
InfoViewMDlg::List infoList(StringList &list)
{
    InfoViewMDlg::List l;
    l.count = list.count();
    l.entries = list.entries();
    return l;
}

} // namespace

// ---------------------------------------------------------------- records

void RavlinCmdWindow::On_Records()
{
    // Press and Release of the same id bracket each command in this part of the window. A new
    // early return needs its own Release.
    Press(RAVLIN_RECORDS_ID);
    Status("Selection of records to be used for inversion");
    // The dialog object outlives the command and is freed only here, when the command runs again.
    // delete does nothing on a null pointer.
    delete Record_Dialog;
    Record_Dialog = new CRecordDialog(this, "Kelvo V App   Edit Record List");
    Record_Dialog->Set_ERecList(Record_List.entries(), Record_List.count());
    // RecordInList goes in twice, as the project's present list and as the stored one; both are
    // its state before the dialog runs.
    Record_Dialog->Set_ERecInList(RecordInList.entries(), RecordInList.count());
    Record_Dialog->Set_StoredList(RecordInList.entries(), RecordInList.count());
    Record_Dialog->SetString(1003, "Records in Project :");
    // Without an OK nothing below runs: the record list, the project and the enabled buttons stay
    // as they were.
    if (Record_Dialog->RecordDialogAction(Records_Message().c_str())) {
        // The later steps rest on the record selection, so they are closed and opened again one by
        // one: an OK in On_Models opens the range, one in On_Spectral_Range the parameter grid,
        // and one in On_Grid the moment tensor.
        for (int id : std::initializer_list<int>{RAVLIN_RANGE_ID, RAVLIN_PARAMETER_SPACE_ID, RAVLIN_MOMENT_TENSOR_ID, RAVLIN_RESULTS_ID})
            Disable(id);
        // Filled to one side, with the column width of the old list, and moved in whole, so
        // RecordInList never stands half filled.
        StringList chosen(RecordInList.width());
        for (const std::string &entry : Record_Dialog->ProjectList())
            chosen.append(entry.c_str());
        RecordInList = std::move(chosen);
        // The project is given the address of the window's own list and not a copy, so later
        // changes made to that list are seen through both.
        if (Project)
            Project->RecordInList = &RecordInList;
        Change_Lists();
        // On_New sets this flag and leaves Models disabled when the list holds a record twice. An
        // accepted selection clears it and opens Models again.
        Double_Records = 0;
        Enable(RAVLIN_MODELS_ID);
    }
    Release(RAVLIN_RECORDS_ID);
}

// ---------------------------------------------------------------- structural models

void RavlinCmdWindow::On_Models()
{
    Press(RAVLIN_MODELS_ID);
    Status("Station and related structural models");
    delete Models_Dialog;
    Models_Dialog = new RavlinModalDialog(this, Project_File_Path);
    // The buffer goes in together with its size. sizeof gives the full size only while
    // Source_Models is an array member; with a pointer it would give the size of the pointer. No
    // source model is fetched from the dialog after the OK, so a choice made there has to arrive
    // through this buffer.
    Models_Dialog->Set_SourceModel(Source_Models, sizeof Source_Models);
    Models_Dialog->Set_ModStaList(Model_Equivalence_Station_List.entries(), Model_Equivalence_Station_List.count());
    Models_Dialog->Set_StaList(Station_List.entries(), Station_List.count());
    Models_Dialog->Set_ModList(Model_List.entries(), Model_List.count());
    Models_Dialog->Set_Database(Database.get());
    Models_Dialog->Set_WorkDir(Working_directory);
    const bool ok = Models_Dialog->RavlinAction("The Equivalence Models and Stations Dialog.");
    // Called before the answer is looked at, so that the working directory is current again after
    // a cancel as well as before New_Project_Models runs.
    Enter_Working_Directory();
    // An OK with an empty list counts as a cancel: the old model-station pairs stay and no button
    // changes.
    if (ok && !Models_Dialog->ModStaList().empty()) {
        StringList pairs(Model_Equivalence_Station_List.width());
        for (const std::string &entry : Models_Dialog->ModStaList())
            pairs.append(entry.c_str());
        Model_Equivalence_Station_List = std::move(pairs);
        Forget_Changed_Masks();
        if (Project) {
            Project->Model_Equivalence_Station_List = &Model_Equivalence_Station_List;
            Project->Source_Models = Source_Models;
        }
        // New pairs open the range step and close the moment tensor and the results. On_Grid opens
        // the moment tensor again after its own OK.
        Enable(RAVLIN_RANGE_ID);
        Disable(RAVLIN_MOMENT_TENSOR_ID);
        Disable(RAVLIN_RESULTS_ID);
        if (indCalculate3SmacModel == 1) {
            // The generated models join the model list.
            std::string message;
            // On failure the pairs taken above stay, and indCalculate3SmacModel keeps its 1,
            // because it is cleared only after success. The next OK with a non-empty list
            // therefore tries the models again.
            if (New_Project_Models(*this, message) != 0) {
                Beep();
                Show_Notice(message.c_str());
                Report(message.c_str());
                Release(RAVLIN_MODELS_ID);
                return;
            }
            if (Project)
                Project->Model_List = &Model_List;
            indCalculate3SmacModel = 0;
        }
    }
    Release(RAVLIN_MODELS_ID);
}

// ---------------------------------------------------------------- spectral discretization

void RavlinCmdWindow::On_Spectral_Range()
{
    Press(RAVLIN_RANGE_ID);
    Status("Spectral Range Discretization");
    // Records longer than the largest FFT length leave no length to offer.
    if (N2N_FFT_List.count() == 0) {
        const std::string refusal = Longest_Record_Refusal(Database ? Database->Sei() : nullptr);
        // An empty text means there is nothing to refuse. The dialog then opens without FFT
        // lengths, as the count test before Set_CombN2NList skips an empty list.
        if (!refusal.empty()) {
            Show_Notice(refusal.c_str());
            Report(refusal.c_str());
            Release(RAVLIN_RANGE_ID);
            return;
        }
    }
    delete Range_Dialog;
    Range_Dialog = new RavlinMDRange(this, Project_File_Path);
    RavlinMDRange &d = *Range_Dialog;
    d.Set_RecPeriodList(Min_Max_Period_List.entries(), Min_Max_Period_List.count());
    d.Set_RecDescrList(Min_Max_Discretization_List.entries(), Min_Max_Discretization_List.count());
    d.Set_Database(Database.get());
    // The dialog shows each value as its first text when it is set.
    SpectralRange &r = d.Range();
    // r refers to the range inside the dialog, so the same reference carries the values in before
    // RavlinAction and out after it. It stays valid until Range_Dialog is deleted on the next run.
    r.N2N_FFT = N2N_FFT;
    r.Common_Minimum_Period = Common_Minimum_Period;
    r.Common_Maximum_Period = Common_Maximum_Period;
    r.Correction_Common_Minimum_Period = Correction_Common_Minimum_Period;
    r.Correction_Common_Maximum_Period = Correction_Common_Maximum_Period;
    r.Number_Points_for_every_Record = Number_Points_for_every_Record;
    r.Total_Number_Points_for_all_of_Records = Total_Number_Points_for_all_of_Records;
    d.Phase_Velocity_Minimum_Period = Phase_Velocity_Minimum_Period;
    d.Enable_Phase_Velocity_Model_correction = Enable_Phase_Velocity_Model_correction;
    // The FFT lengths only after N2N_FFT: the combo box preselects the
    // project's own length.
    if (N2N_FFT_List.count() > 0)
        d.Set_CombN2NList(N2N_FFT_List.entries(), N2N_FFT_List.count());
    r.Delta_w_for_spectra = Delta_w_for_spectra;
    r.Number_Records_for_Spectra_Preparation = Number_Records_for_Spectra_Preparation;
    r.Delta_t_in_records = Delta_t_in_records;
    // One count stands for all six vectors, so each must hold at least that many entries. With a
    // count of 0 the call is left out, since data() of an empty vector may be null.
    if (Number_Records_for_Spectra_Preparation > 0)
        d.Set_PreSpeArray(Record_Lower_Frequency.data(), Record_Upper_Frequency.data(), Record_Minimum_Period.data(),
                          Record_Maximum_Period.data(), Record_Frequency_Step.data(), Record_Number_Points.data(),
                          Number_Records_for_Spectra_Preparation);
    if (d.RavlinAction("The Spectral Range Discretization.")) {
        // Values are taken over only when the window holds period entries. The parameter grid is
        // opened by each OK, whichever way this test goes.
        if (Min_Max_Period_List.count() > 0) {
            // The dialog was given the entries of both window lists above, so its own lists are
            // copied out completely before either of the window's is replaced.
            StringList periods(Min_Max_Period_List.width()), descriptions(Min_Max_Discretization_List.width());
            for (int i = 0; i < d.PeriodList().count(); ++i)
                periods.append(d.PeriodList().entry(i));
            for (int i = 0; i < d.DescriptionList().count(); ++i)
                descriptions.append(d.DescriptionList().entry(i));
            Min_Max_Period_List = std::move(periods);
            Min_Max_Discretization_List = std::move(descriptions);
            N2N_FFT = static_cast<int>(r.N2N_FFT);
            Common_Minimum_Period = r.Common_Minimum_Period;
            Common_Maximum_Period = r.Common_Maximum_Period;
            Correction_Common_Minimum_Period = r.Correction_Common_Minimum_Period;
            Correction_Common_Maximum_Period = r.Correction_Common_Maximum_Period;
            Number_Points_for_every_Record = r.Number_Points_for_every_Record;
            Total_Number_Points_for_all_of_Records = r.Total_Number_Points_for_all_of_Records;
            Phase_Velocity_Minimum_Period = d.Phase_Velocity_Minimum_Period;
            Enable_Phase_Velocity_Model_correction = d.Enable_Phase_Velocity_Model_correction;
            Delta_w_for_spectra = r.Delta_w_for_spectra;
            Number_Records_for_Spectra_Preparation = r.Number_Records_for_Spectra_Preparation;
            Delta_t_in_records = r.Delta_t_in_records;
            // With a count of 0 the six vectors keep their old contents. The count, and not the
            // size of the vectors, tells how many entries are valid.
            if (Number_Records_for_Spectra_Preparation > 0) {
                Record_Lower_Frequency = r.Record_Lower_Frequency;
                Record_Upper_Frequency = r.Record_Upper_Frequency;
                Record_Minimum_Period = r.Record_Minimum_Period;
                Record_Maximum_Period = r.Record_Maximum_Period;
                Record_Frequency_Step = r.Record_Frequency_Step;
                Record_Number_Points = r.Record_Number_Points;
            }
            // Must follow all the assignments above, so that the project receives the lists, the
            // values and the per-record vectors of one and the same OK.
            if (Project)
                CopyStateToProject(*this, *Project);
        }
        Enable(RAVLIN_PARAMETER_SPACE_ID);
    }
    Release(RAVLIN_RANGE_ID);
}

// ---------------------------------------------------------------- parameter grid

void RavlinCmdWindow::On_Grid()
{
    Press(RAVLIN_PARAMETER_SPACE_ID);
    Status("Definition of grid in Parametric Space");
    delete Depth_Dialog;
    Depth_Dialog = new RvlDepthModalDialog(this, Project_File_Path);
    RvlDepthModalDialog &d = *Depth_Dialog;
// One list of names serves both directions, so a value added here is carried into the dialog and
// back. Each name must exist under the same spelling in the window and in the dialog:
// X(Depth_Step) turns into "d.Depth_Step = Depth_Step;" with the first helper and into "Depth_Step
// = d.Depth_Step;" with the second.
#define RAVLIN_GRID_VALUES(X)                                                                                          \
    X(Initial_Depth) X(Depth_Step) X(Amount_of_Depth_Step) X(Initial_Dip) X(Dip_Step) X(Initial_Strik) X(Strik_Step)   \
        X(Initial_Slip) X(Slip_Step) X(Initial_Angle) X(Angle_Step) X(Amount_of_Dip_Step) X(Amount_of_Strik_Step)      \
            X(Amount_of_Slip_Step) X(Amount_of_Angle_Step) X(PT_axes) X(PT_azimuth) X(PT_deviation)                    \
                X(PT_minimum_Tension_Compression)
#define RAVLIN_TO_DIALOG(name) d.name = name;
#define RAVLIN_FROM_DIALOG(name) name = d.name;
    // All values are set before InitDialog is called. On_Polarities and On_Project_Info keep the
    // same order.
    RAVLIN_GRID_VALUES(RAVLIN_TO_DIALOG)
    d.InitDialog();
    if (d.RvlDepthAction("")) {
        RAVLIN_GRID_VALUES(RAVLIN_FROM_DIALOG)
        if (PT_axes == 0) {
            // With PT_axes at 0 whatever the dialog returned for these three is replaced by fixed
            // values. This has to come before CopyStateToProject, or the project would get the
            // typed values while the window holds the fixed ones.
            PT_azimuth = -1.0f;
            PT_deviation = 20.0f;
            PT_minimum_Tension_Compression = 1.0f;
        }
        if (Project)
            CopyStateToProject(*this, *Project);
        // On_New leaves both save commands disabled, so a new project becomes ready to save with
        // the OK of this dialog.
        for (int id : std::initializer_list<int>{RAVLIN_POLARITY_ID, RAVLIN_MOMENT_TENSOR_ID, M_Save, M_SaveAs})
            Enable(id);
    }
#undef RAVLIN_FROM_DIALOG
#undef RAVLIN_TO_DIALOG
#undef RAVLIN_GRID_VALUES
    Release(RAVLIN_PARAMETER_SPACE_ID);
}

// ---------------------------------------------------------------- polarities

void RavlinCmdWindow::On_Polarities()
{
    Press(RAVLIN_POLARITY_ID);
    Status("Selection and Rarefaction of Original Polarities");
    bool supplementary = false, bulletin = false;
    Polarity_Files(supplementary, bulletin);
    // One of the two files is enough to go on. With neither, the command ends before it asks for a
    // save or takes the lock.
    if (!supplementary && !bulletin) {
        Show_Notice("Polary Files ('polarity.sup' and/or 'bulletin') do not exist\n"
                    "You Results will not have Polarities Information");
        Release(RAVLIN_POLARITY_ID);
        return;
    }
    const std::string question = std::string("Save your Project File ") + Project_File_Path + " ?";
    // The project has to be saved before the polarities are worked on, so a "no" ends the whole
    // command.
    if (!Ask_Yes_No(question.c_str())) {
        Release(RAVLIN_POLARITY_ID);
        return;
    }
    // One lock for the saves and the polarity files between them.
    const Command_Lock lock(*this, Project_File_Path);
    // The lock is a local object of the method and so spans the dialog and both saves. Without it
    // the command leaves before anything is written.
    if (!lock.Held()) {
        Release(RAVLIN_POLARITY_ID);
        return;
    }
    WindowCommand(M_Save, M_Save, C_Button);

    delete Polarity_Dialog;
    Polarity_Dialog = new PolaryModalDialog(this, "Kelvo V App Polary Setting Dialog");
    PolaryModalDialog &d = *Polarity_Dialog;
    d.Result_Directory = Result_Directory;
    d.Enable_Polary = Enable_Polary;
    d.Polarity_Data_Sources = Polarity_Data_Sources;
    d.P_Wave_Velocity_Value = P_Wave_Velocity_Value;
    d.Supplementary_Present = supplementary ? 1 : 0;
    d.Bulletin_Present = bulletin ? 1 : 0;
    // The variant and the minimum value travel only when VERSIONKELVO is 1. The same test guards
    // the way back, so otherwise the window's own two values are left alone.
    if (VERSIONKELVO == 1) {
        d.Definition_Polary_Variant = Definition_Polary_Variant;
        d.Value_Polary_Minimum = Value_Polary_Minimum;
    }
    d.InitDialog();
    if (d.PolaryDialogAction("Selection of Original Polarities")) {
        // Prepare_Polarities works on the window, so the new source and velocity must stand there
        // before the call. The old ones are remembered for the failure branch. Enable_Polary goes
        // in as an argument instead and reaches the window only after success, so it needs no such
        // copy.
        const int source = Polarity_Data_Sources;
        const float velocity = P_Wave_Velocity_Value;
        Polarity_Data_Sources = d.Polarity_Data_Sources;
        P_Wave_Velocity_Value = d.P_Wave_Velocity_Value;
        // polarity.ori, the smoothed polarities in KEL_VO and the project
        // file are rewritten as one step, put back when it fails.  The
        // conversion protocol stays as the failed run wrote it: it tells
        // why the bulletin was refused.
        KeptResults kept;
        std::string message;
        // The order matters: && runs Prepare_Polarities only once Keep_Results has succeeded, so
        // no polarity file is rewritten before its old state is kept. Note the opposite senses:
        // Keep_Results answers true for success, Prepare_Polarities 0.
        if (Keep_Results(kept, {ProjectDirectory(Result_Directory) + "/POLAR/polarity.ori"}) &&
            Prepare_Polarities(*this, d.Enable_Polary, message) == 0) {
            Enable_Polary = d.Enable_Polary;
            if (VERSIONKELVO == 1) {
                Definition_Polary_Variant = d.Definition_Polary_Variant;
                Value_Polary_Minimum = d.Value_Polary_Minimum;
            }
            if (Project)
                CopyStateToProject(*this, *Project);
            // Saves the project again with the new polarity values, after CopyStateToProject has
            // handed them on. The kept files are dropped last, because after Drop there is nothing
            // left to put back.
            WindowCommand(M_Save, M_Save, C_Button);
            kept.Drop();
        } else {
            Polarity_Data_Sources = source;
            P_Wave_Velocity_Value = velocity;
            // An active kept means old files are being held: Put_Back_Results then gets the
            // message too, so it is not shown here. Otherwise just the message, if there is one,
            // goes to the notice and the report.
            if (kept.Active()) {
                Put_Back_Results(kept, message);
            } else if (!message.empty()) {
                Show_Notice(message.c_str());
                Report(message.c_str());
            }
        }
    }
    Enter_Working_Directory();
    Release(RAVLIN_POLARITY_ID);
}

// ---------------------------------------------------------------- comment

void RavlinCmdWindow::On_Comment()
{
    Press(RAVLIN_SET_COMMENT_ID);
    Status("Set Comments");
    // The id 2 of the text field is the one GetTextIn asks for below, so the two must change
    // together. The C_EndOfList row closes the table. The table is declared before the dialog and
    // is therefore destroyed after it.
    CommandObject table[] = {
        {C_Label, 1, 0, "TI", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
        {C_TextIn, 2, 0, "", nullptr, CA_None, isSens, 0, 0, 1, 50, nullptr},
        {C_Button, M_OK, M_OK, " OK ", nullptr, CA_DefaultButton, isSens, 0, 0, 2, 0, nullptr},
        {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
    };
    vModalDialog dialog(this, "");
    dialog.AddDialogCmds(table);
    ItemVal ret = M_Cancel;
    dialog.ShowModalDialog("Input Comments < 48 Characters ", ret);
    char text[kCommentInputSize] = "";
    dialog.GetTextIn(2, text, sizeof text);
    // ret is not looked at; the text alone decides. An empty text brings a notice and leaves the
    // earlier comment and its label as they were.
    if (text[0]) {
        std::string comment = text;
        // A text of 60 characters keeps its first 49. The cut comes before both uses, so the label
        // and Comment are set from the same text.
        if (comment.size() > kCommentLength)
            comment.resize(kCommentLength);
        Set_Text(COMMENT_LABEL_ID, comment.c_str());
        std::snprintf(Comment, sizeof Comment, "%s", comment.c_str());
    } else {
        Show_Notice("No Comments  input.");
    }
    Release(RAVLIN_SET_COMMENT_ID);
}

// ---------------------------------------------------------------- project information

void RavlinCmdWindow::On_Project_Info()
{
    Press(RAVLIN_PROJECT_INFO_ID);
    Status("View of all project lists and parameters");
    delete Info_Dialog;
    Info_Dialog = new InfoViewMDlg(this, "Kelvo V App  Project Info");
    InfoViewMDlg &d = *Info_Dialog;
    const char *slash = std::strrchr(Project_File_Path, '/');
    // "/data/ev.rvl" is shown as "ev.rvl"; a path without a slash is shown whole.
    d.Project_File_Name = slash ? slash + 1 : Project_File_Path;
    d.Working_Directory = Working_directory;
    // Without a project the three database names are not set and keep what the new dialog started
    // with.
    if (Project) {
        d.Wfdisc_Name = Project->Db_Datascope_Wfdisc_Name;
        d.Root_Name = Project->Db_Datascope_Root_Name_for_Response;
        d.Origin_Name = Project->Db_Datascope_Origin_Name_for_Event;
    }
    const set_sei *records = Database ? Database->Sei() : nullptr;
    // The event text comes from the first record alone. The count is tested first, because with no
    // records there is no sei[0] to read.
    if (records && records->nsei > 0)
        d.Event_Text = infoEventText(*records->sei[0]);
// Each name must exist in the window and in the dialog with the same spelling. The values go one
// way only: this command reads nothing back after RvAction.
#define RAVLIN_INFO_VALUES(X)                                                                                          \
    X(Phase_Velocity_Minimum_Period) X(Correction_Common_Minimum_Period) X(Correction_Common_Maximum_Period)           \
        X(Number_Points_for_every_Record) X(Total_Number_Points_for_all_of_Records) X(N2N_FFT)                         \
            X(Enable_Phase_Velocity_Model_correction) X(Initial_Depth) X(Depth_Step) X(Initial_Dip) X(Dip_Step)        \
                X(Initial_Strik) X(Strik_Step) X(Initial_Slip) X(Slip_Step) X(Initial_Angle) X(Angle_Step)             \
                    X(Amount_of_Depth_Step) X(Amount_of_Dip_Step) X(Amount_of_Strik_Step) X(Amount_of_Slip_Step)       \
                        X(Amount_of_Angle_Step) X(PT_axes) X(PT_azimuth) X(PT_deviation)                               \
                            X(PT_minimum_Tension_Compression) X(Definition_Polary_Variant) X(Value_Polary_Minimum)     \
                                X(P_Wave_Velocity_Value) X(Polarity_Data_Sources) X(Enable_Polary) X(Enable_Kelvo)
#define RAVLIN_TO_INFO(name) d.name = name;
    RAVLIN_INFO_VALUES(RAVLIN_TO_INFO)
#undef RAVLIN_TO_INFO
#undef RAVLIN_INFO_VALUES
    d.Source_Model_Name = Source_Models;
    // The lists, like the values above, must be in place before InitDialog.
    d.Db_Record_List = infoList(Record_List);
    d.Project_Record_List = infoList(RecordInList);
    d.User_Model_List = infoList(Model_List);
    d.Model_Station_List = infoList(Model_Equivalence_Station_List);
    d.Station_List = infoList(Station_List);
    d.Period_List = infoList(Min_Max_Period_List);
    d.Description_List = infoList(Min_Max_Discretization_List);
    d.InitDialog();
    const std::string message = std::string("Working Directory:  ") + Working_directory;
    d.RvAction(message.c_str());
    Release(RAVLIN_PROJECT_INFO_ID);
}

// ---------------------------------------------------------------- PostScript viewing

void RavlinCmdWindow::On_PostScript_View()
{
    Press(RAVLIN_PS_VIEW_ID);
    Status("Viewing of Filtering Data Post Script");
    const std::string dir = directoryOf(Database ? Database->WfdiscPath() : nullptr);
    // A failed change of directory is only reported: the dialog still opens and is still given dir
    // as its plot directory.
    if (chdir(dir.c_str()) != 0)
        std::fprintf(stderr, "Can't change directory %s\n", dir.c_str());
    delete PostScript_Dialog;
    PostScript_Dialog = new ViewPsDialog(this, "Kelvo V App Viewing of Filtering Data Post Script");
    ViewPsDialog &d = *PostScript_Dialog;
    d.Set_ERecList(Record_List.entries(), Record_List.count());
    d.Set_ERecInList(RecordInList.entries(), RecordInList.count());
    d.Set_StoredList(RecordInList.entries(), RecordInList.count());
    d.Set_PsViewList_Empty();
    d.Set_PlotDirectory(dir.c_str());
    d.AddControls();
    // The result is not used and no list is read back, so viewing leaves the project's record
    // selection unchanged.
    d.RecordDialogAction(Records_Message().c_str());
    // Undoes the chdir above, so that later commands find the working directory current again.
    Enter_Working_Directory();
    Release(RAVLIN_PS_VIEW_ID);
}
