// The project file commands of the main window: New, Open, Save, Save as.
#include <ravlin/gui/CRecordDialog.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RavlinTextCanvasPane.h>
#include <ravlin/gui/RvDbNameModalDialog.h>
#include <ravlin/gui/vFileSelect.h>

#include <ravlin/NewProject.h>
#include <ravlin/ProjectCopies.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/SaveProject.h>
#include <ravlin/SaveTarget.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Size of the buffers for chosen paths, terminating null included, so a path has at most 199
// characters. The message buffers below add room for the words around a path.
constexpr int kFileNameSize = 200;

// N is deduced from the array itself, so the bound cannot differ from the real size, and a plain
// char pointer does not compile. A longer text is cut to N - 1 characters without a report, and
// the result is terminated in either case.
template <size_t N>
void copyText(char (&to)[N], const std::string &from)
{
    std::snprintf(to, N, "%s", from.c_str());
}

// Without a slash rfind gives npos, and npos + 1 wraps round to 0, so the whole path comes back.
// "db/ev.wfdisc" gives "ev.wfdisc".
std::string afterLastSlash(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

// The path without the extension of its file name part.
std::string withoutExtension(const std::string &path)
{
    // A dot counts only behind the last slash: "/data/ev.rvl" gives "/data/ev", while
    // "/data.old/ev" stays whole. Of several dots the last one decides, so "ev.1.rvl" gives
    // "ev.1".
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

// The filters of the file selection dialog as it takes them.
class Filters {
public:
    // Copies the constant texts, because data() has to hand out pointers to writable characters. A
    // null filters gives a list that holds just the closing null pointer.
    explicit Filters(const char *const *filters)
    {
        for (const char *const *f = filters; f && *f; ++f)
            texts_.emplace_back(*f);
        // The pointers are taken in a second loop, once all texts are in: a growing vector moves
        // its strings, and pointers taken earlier could dangle. For the same reason an object of
        // this class must not be copied, as the copy's pointers would lead into the texts of the
        // first.
        for (std::string &t : texts_)
            ptrs_.push_back(&t[0]);
        ptrs_.push_back(nullptr);
    }
    // Valid only while the Filters object lives, so callers keep it as a named local until the
    // file dialog is done.
    char **data() { return ptrs_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char *> ptrs_;
};

// Starts from the given length, so calls can be nested to measure several lists together. An empty
// list gives that length back.
size_t longestName(const StringList &list, size_t longest)
{
    for (int i = 0; i < list.count(); ++i)
        longest = std::max(longest, EntryName(list.entry(i)).size());
    return longest;
}

} // namespace

// ---------------------------------------------------------------- New

void RavlinCmdWindow::On_New()
{
    Double_Records = 0;
    Press(M_New);
    Status("Create New Project File");

    delete New_Project_Dialog;
    New_Project_Dialog = new RvDbNameModalDialog(this, "Kelvo V App   New Project");
    if (!New_Project_Dialog->RvAction("Define Project Directory:")) {
        Beep();
        Show_Notice("Input File Db Names is not compleet.");
        Release(M_New);
        return;
    }
    // Shared end of the failing steps: the notice shows the special text when there is one, while
    // the report gets the message in either case. It releases the button but cannot leave the
    // method, so each call needs a return behind it.
    auto fail = [this](const std::string &message, const char *notice) {
        Beep();
        Show_Notice(notice ? notice : message.c_str());
        Report(message.c_str());
        Release(M_New);
    };

    NewProjectNames names;
    names.projectFile = New_Project_Dialog->ProjectFile;
    names.wfdisc = New_Project_Dialog->WfDiscDb;
    names.root = New_Project_Dialog->RootDb;
    names.origin = New_Project_Dialog->OriginDb;
    std::string message;
    // Names the project file could not keep are refused before the
    // window changes.
    if (Check_New_Project_Names(names, message) != 0) {
        fail(message, nullptr);
        return;
    }
    SetTitle(names.projectFile.c_str());
    if (New_Project_Paths(*this, names, message) != 0) {
        fail(message, nullptr);
        return;
    }
    char text[kFileNameSize + 32];
    std::snprintf(text, sizeof text, "Work Directory: %s\n", Working_directory);
    Report(text);

    if (New_Project_Database(*this, names, message) != 0) {
        fail(message, nullptr);
        return;
    }
    // message is handed to the following steps too, so the text of the database step is copied
    // before they can overwrite it.
    const std::string summary = message;

    // 0 is success. For 3 the notice shows a fixed text and the message goes to the report; with
    // other values the same message goes to both.
    switch (New_Project_Records(*this, message)) {
    case 0:
        break;
    case 3:
        fail(message, "Err:> Dbase wfdisc contains  some wrong record names! ");
        return;
    default:
        // The record look-up has written the line to stderr already.
        Reset_Report();
        Beep();
        Report(message.c_str());
        Show_Notice(message.c_str());
        Release(M_New);
        return;
    }

    std::vector<std::string> projectRecords;
    for (int i = 0; i < RecordInList.count(); ++i)
        projectRecords.emplace_back(RecordInList.entry(i));
    // An index of 0 or more means a record stands in the list twice. That does not stop the new
    // project: the flag keeps Models disabled at the end of this method until On_Records accepts a
    // cleared-up list.
    if (CRecordDialog::FindDoubles(projectRecords) >= 0) {
        Beep();
        Show_Notice("Double records have found! \n You must remove it");
        Double_Records = 1;
    }

    if (New_Project_Object(*this, message) != 0) {
        fail(message, nullptr);
        return;
    }
    // Project may be dereferenced only here, after New_Project_Object has returned 0.
    CopyStateToProject(*this, *Project);

    Append_Report(summary.c_str());
    const set_sei *records = Database->Sei();
    if (records && records->nsei > 0)
        Append_Report(Event_Text(*records->sei[0]).c_str());

    std::string models;
    const std::string modelDir = std::string(Working_directory) + "/MODELS";
    char scan[UTIL_MESSAGE_SIZE] = "";
    // Having no user models is no failure: the list is emptied and the text about the directory
    // goes to the notice and later to the report. Only a failing New_Project_Models ends the
    // command.
    if (DirectoryIsUserDefinedModels(scan, modelDir.c_str(), "mod") > 0) {
        if (New_Project_Models(*this, message) != 0) {
            fail(message, nullptr);
            return;
        }
        models = message;
    } else {
        models = "  '" + modelDir + "'\n Directory does not exist or not contain user's models.";
        Show_Notice(models.c_str());
        Model_List.clear();
    }

    // Has to run before the count and the texts below, which read Station_List.
    Build_Station_List(*this);
    std::fprintf(stderr, "%d Records in %s and %d stations \n", records ? records->nsei : 0,
                 afterLastSlash(names.wfdisc).c_str(), Station_List.count());
    Fill_ModStaList();

    const std::string stations = Stations_Text(Station_List);
    std::fputs(stations.c_str(), stderr);
    Append_Report(stations.c_str());
    Append_Report(models.c_str());

    // A new project goes through its steps in order: Models opens the range, the range opens the
    // grid, and the grid opens the polarities, the moment tensor and saving. What is not reached
    // yet is closed here, also when an earlier project had opened it.
    for (int id : std::initializer_list<int>{M_SaveAs, M_Save, RAVLIN_POLARITY_ID, RAVLIN_RANGE_ID, RAVLIN_MOMENT_TENSOR_ID,
                   RAVLIN_PARAMETER_SPACE_ID, RAVLIN_RESULTS_ID})
        Disable(id);
    for (int id : std::initializer_list<int>{RAVLIN_DB_VIEW_ID, RAVLIN_DB_MAP_ID, RAVLIN_PS_VIEW_ID, RAVLIN_PROJECT_INFO_ID,
                   RAVLIN_SET_COMMENT_ID, RAVLIN_RECORDS_ID})
        Enable(id);
    if (Double_Records == 1)
        Disable(RAVLIN_MODELS_ID);
    else
        Enable(RAVLIN_MODELS_ID);
    Release(M_New);
}

// ---------------------------------------------------------------- Open

void RavlinCmdWindow::On_Open()
{
    Press(M_Open);
    Status("Open Project File");

    char path[kFileNameSize] = "";
    Filters filters(Openfilter);
    int found = 0;
    {
        vFileSelect select(this, "File Select");
        found = select.FileSelect("Open file", path, kFileNameSize, filters.data(), OpenfilterIndex, true);
    }
    Reset_Report();
    if (!found || !path[0]) {
        Show_Notice("No file name input.");
        Release(M_Open);
        return;
    }
    // Works as in On_New, but releases M_Open. The caller still has to return.
    auto fail = [this](const std::string &message, const char *notice) {
        Beep();
        Show_Notice(notice ? notice : message.c_str());
        Report(message.c_str());
        Release(M_Open);
    };

    // Every name of the file shares its lock and its NAME.RVL.
    const std::string projectFile = Resolved_Project_File(path);
    // Results that a killed run left kept are put back before the project
    // is read, unless another program holds it (and the copy is its own).
    if (KeptResults::Left(Result_Directory_Of(projectFile))) {
        ProjectLock lock;
        std::string busy;
        // The lock lives only inside this block. When it cannot be taken the kept results are left
        // alone, and opening goes on without a notice.
        if (lock.Take(projectFile, busy) == 0)
            Restore_Left_Results(projectFile);
    }
    // The open project stays whole until the new one is read completely.
    CProjectAside previous(*this);
    // Comes after previous has set the open project aside. From here to previous.Keep_New() a
    // return gives up the new project, so nothing that can still fail should be moved behind that
    // call.
    EmptyProject();
    copyText(Project_File_Path, projectFile);
    // Must start empty: a constructor has no return value, so a first character other than null is
    // the sign that reading failed.
    char message[PROJECT_MESSAGE_SIZE] = "";
    Project = std::make_unique<CRvlSave>(path, message, Source_Models, Polarity_Data_Sources, P_Wave_Velocity_Value);
    if (message[0]) {
        // The reader left nothing usable.
        Project.reset();
        fail(message, nullptr);
        return;
    }
    Polarity_Data_Sources = Project->Polarity_Data_Sources;
    P_Wave_Velocity_Value = Project->P_Wave_Velocity_Value;

    // The pane may be absent. It is cleared only now, when the project file has been read.
    if (Text_Pane) {
        Text_Pane->ClearToEnd(0, 0);
        Text_Pane->DrawTextCursor(-1, -1);
    }
    char notice[kFileNameSize + 64];
    // Failure here brings only a notice. The second change to the working directory, after the
    // database has been read, ends the command when it fails.
    if (chdir(Project->Working_directory) != 0) {
        std::snprintf(notice, sizeof notice, "Can't change directory %s", Project->Working_directory);
        Show_Notice(notice);
    }
    // Values, comment, working directory and the station, model-station,
    // period, description and FFT lists of the project.
    CopyProjectToState(*Project, *this);
    Set_Text(COMMENT_LABEL_ID, Comment);
    // The result directory lies beside the resolved project file: "/data/ev.rvl" gives
    // "/data/ev.RVL".
    copyText(Result_Directory, withoutExtension(projectFile) + ".RVL");

    const std::string rootDir = ProjectDirectory(Project->Db_Datascope_Root_Name_for_Response);
    // The directory of the root name is current while New_Project_Database runs; the chdir further
    // down goes back to the working directory for the models.
    if (chdir(rootDir.c_str()) != 0) {
        std::snprintf(notice, sizeof notice, "Can't change directory %s", rootDir.c_str());
        Show_Notice(notice);
    }
    std::fprintf(stderr, "Project Name :> '%s'\n", path);

    // The names come from the project file here and from the dialog in On_New; both commands then
    // go through the same database, model and record steps.
    NewProjectNames names;
    names.projectFile = path;
    names.wfdisc = Project->Db_Datascope_Wfdisc_Name;
    names.root = Project->Db_Datascope_Root_Name_for_Response;
    names.origin = Project->Db_Datascope_Origin_Name_for_Event;
    std::string text;
    if (New_Project_Database(*this, names, text) != 0) {
        fail(text, nullptr);
        return;
    }
    const std::string summary = text;

    if (chdir(Working_directory) != 0) {
        std::snprintf(notice, sizeof notice, "Can't change directory %s", Working_directory);
        Show_Notice(notice);
        Release(M_Open);
        return;
    }
    if (New_Project_Models(*this, text) != 0) {
        fail(text, nullptr);
        return;
    }
    const std::string models = text;
    // An address and no copy: the project and the window share this list from now on.
    Project->Model_List = &Model_List;

    // Model-station entries whose model is not among the user models (and
    // is no 3SMAC model) get '?' for its name.
    Mask_Unknown_Models();

    // The record look-up rebuilds the period and description lists from
    // the database; the project's own come back afterwards.
    StringList periods = Min_Max_Period_List;
    StringList descriptions = Min_Max_Discretization_List;
    StringList lengths = N2N_FFT_List;
    switch (New_Project_Records(*this, text)) {
    case 0:
        break;
    case 3:
        fail(text, "Err:> Dbase wfdisc contains  some wrong record names! ");
        return;
    default:
        Reset_Report();
        Beep();
        Show_Notice(text.c_str());
        Report(text.c_str());
        Release(M_Open);
        return;
    }

    // The project's records must all be in the database.
    RecordInList.clear();
    // This must be a list apart from the window's own, since the clear above has just emptied that
    // one. A null pointer is taken as no records.
    const StringList *projectRecords = Project->RecordInList;
    for (int i = 0; projectRecords && i < projectRecords->count(); ++i)
        RecordInList.append(projectRecords->entry(i));
    // Old marks are cleared before the project's records are looked up one by one.
    std::fill(Record_Used.begin(), Record_Used.end(), 0);
    const set_sei *records = Database->Sei();
    const std::string wfdisc = afterLastSlash(names.wfdisc);
    // The longest name over both lists, so that entries rewritten below are padded for the
    // database's names as well as the project's.
    const size_t longest = longestName(RecordInList, longestName(Record_List, 0));
    for (int i = 0; i < RecordInList.count(); ++i) {
        const std::string entry = RecordInList.entry(i);
        const std::string name = EntryName(entry.c_str());
        const int index = IndexSeisFromRecList(entry.c_str());
        // One record that the database does not have ends the whole command. This return lies
        // before Keep_New, so the new project is not accepted.
        if (index < 0) {
            std::fprintf(stderr, "Fatal Error: Cant find record %s from Project in Dbase '%s'. Check Db\n",
                         name.c_str(), wfdisc.c_str());
            const std::string shown =
                "Fatal Error: Can not find record " + name + " from Project in Dbase '" + wfdisc + "'. Check Db\n";
            Reset_Report();
            Show_Notice(shown.c_str());
            Report(shown.c_str());
            Release(M_Open);
            return;
        }
        // An entry without '/' is rewritten as its name, padded to longest, followed by the time
        // text of the record's lddate without its first character. substr(1) needs a text of at
        // least one character and throws on an empty one. Entries with a '/' stay as the project
        // file has them.
        if (entry.find('/') == std::string::npos)
            RecordInList.set(i, (PadRight(name, longest) + ListTimeText(records->sei[index]->lddate).substr(1)).c_str());
    }
    Min_Max_Period_List = std::move(periods);
    Min_Max_Discretization_List = std::move(descriptions);
    N2N_FFT_List = std::move(lengths);
    // The point where the new project is accepted: records, models and database have all been read
    // and matched.
    previous.Keep_New();
    SetTitle(path);

    char line[kFileNameSize + 32];
    std::snprintf(line, sizeof line, "Work Directory: %s\n", Working_directory);
    Report(line);
    Append_Report(summary.c_str());
    if (records && records->nsei > 0)
        Append_Report(Event_Text(*records->sei[0]).c_str());
    const std::string stations = Stations_Text(Station_List);
    std::fputs(stations.c_str(), stderr);
    Append_Report(stations.c_str());
    Append_Report(models.c_str());

    // Unlike On_New this opens all steps at once, as the values come from the project file. Only
    // the results depend on a flag, Enable_Kelvo, which On_Save_As sets back to 0.
    for (int id : std::initializer_list<int>{RAVLIN_PROJECT_INFO_ID, RAVLIN_SET_COMMENT_ID, RAVLIN_DB_VIEW_ID, RAVLIN_DB_MAP_ID,
                   RAVLIN_PS_VIEW_ID, RAVLIN_RECORDS_ID, RAVLIN_MODELS_ID, RAVLIN_RANGE_ID, RAVLIN_MOMENT_TENSOR_ID,
                   RAVLIN_PARAMETER_SPACE_ID, RAVLIN_POLARITY_ID, M_SaveAs, M_Save})
        Enable(id);
    if (Enable_Kelvo == 1)
        Enable(RAVLIN_RESULTS_ID);
    else
        Disable(RAVLIN_RESULTS_ID);
    Release(M_Open);
}

// ---------------------------------------------------------------- Save

// The project file whose lock a save takes: none for a link to nothing,
// which the writer refuses before it writes anything, so that no lock file
// is left beside a link that nothing was saved through.
static std::string Lock_For_Save(const std::string &path)
{
    std::string target;
    // Only the answer of Save_Target is used; target itself is dropped. True gives the path back
    // as it came, false an empty name, which the callers pass to Command_Lock as it is.
    return Save_Target(path, target) ? path : std::string();
}

// Tries the needs of a save in turn: a database, a project file name and the lock. Each way out
// sets the M_Save control back to 0, and a new return has to do so too.
void RavlinCmdWindow::On_Save()
{
    Press(M_Save);
    char notice[kFileNameSize + 64];
    if (chdir(Working_directory) != 0) {
        std::snprintf(notice, sizeof notice, "Can't change directory %s", Working_directory);
        Show_Notice(notice);
    }
    if (!Database) {
        Show_Notice("No DB Wfdisc input");
        Set_Control(M_Save, Value, 0);
        return;
    }
    if (!Project_File_Path[0]) {
        // A project without a file name gets one there. On_Save_As sets the M_Save control back on
        // all of its own ways out, so nothing is left to do here.
        On_Save_As();
        return;
    }
    // A local object, so the lock is held across Save_Project until the method returns.
    const Command_Lock lock(*this, Lock_For_Save(Project_File_Path));
    if (!lock.Held()) {
        Set_Control(M_Save, Value, 0);
        return;
    }
    std::string message;
    if (Save_Project(*this, Project_File_Path, message) != 0) {
        Beep();
        Show_Notice(message.c_str());
        Report(message.c_str());
    }
    Set_Control(M_Save, Value, 0);
}

// ---------------------------------------------------------------- Save as

void RavlinCmdWindow::On_Save_As()
{
    // The longest text is the question about replacing a file: a chosen path of 199 characters
    // grows to 203 with ".rvl", and the 50 characters around it make 253, which fits into 296.
    char notice[kFileNameSize + 96];
    if (chdir(Working_directory) != 0) {
        std::snprintf(notice, sizeof notice, "Can't change directory %s", Working_directory);
        Show_Notice(notice);
    }
    if (!Database) {
        Show_Notice("No DB Wfdisc input");
        Set_Control(M_Save, Value, 0);
        return;
    }
    char chosen[kFileNameSize] = "";
    Filters filters(SaveAsfilter);
    int found = 0;
    {
        vFileSelect select(this, "File Select");
        found = select.FileSelect("Save As...", chosen, kFileNameSize, filters.data(), SaveAsfilterIndex, true);
    }
    // The file selection dialog leaves its last directory current.
    if (chdir(Working_directory) != 0)
        std::fprintf(stderr, "Can't change directory %s\n", Working_directory);
    if (!found || !chosen[0]) {
        Show_Notice("No file name input.");
        Set_Control(M_Save, Value, 0);
        return;
    }
    // The extension is replaced before the test below, so the question is about the name that will
    // really be written: "ev.txt" and "ev" both become "ev.rvl".
    const std::string path = withoutExtension(chosen) + ".rvl";
    // Asked only for a regular file: a FIFO there must not block the
    // window; the save refuses it.
    std::string kind;
    // The file is opened only to learn whether it is there and is closed at once. A null result,
    // as for a name not yet in use, skips the question.
    if (std::FILE *f = Open_Regular_File(path.c_str(), kind)) {
        std::fclose(f);
        std::snprintf(notice, sizeof notice, "File '%s' already exists. Do you want to replace it?", path.c_str());
        if (!Ask_Yes_No(notice)) {
            Set_Control(M_Save, Value, 0);
            return;
        }
    }
    // The project saved into is the one locked; the window keeps its own
    // project when that is refused.  Every name of the file shares its lock
    // and its NAME.RVL.
    const std::string projectFile = Resolved_Project_File(path);
    // Taken before the title, the paths and the flags change, so a refused lock leaves the window
    // with its present project.
    const Command_Lock lock(*this, Lock_For_Save(projectFile));
    if (!lock.Held()) {
        Set_Control(M_Save, Value, 0);
        return;
    }
    SetTitle(path.c_str());
    Show_Notice(path.c_str());
    copyText(Project_File_Path, projectFile);
    copyText(Result_Directory, withoutExtension(projectFile) + ".RVL");
    // The window now points to the result directory of the chosen name, so the polarity and Kelvo
    // flags start again from 0. They must be cleared before Save_Project, which is given the
    // window.
    Enable_Polary = 0;
    Enable_Kelvo = 0;

    std::string message;
    if (Save_Project(*this, Project_File_Path, message) != 0) {
        Show_Notice(message.c_str());
        Report(message.c_str());
        // The new path and the cleared flags stay after a failure, and Save is closed; an OK in
        // On_Grid opens it again. After success the results button is closed, in step with
        // Enable_Kelvo at 0.
        Disable(M_Save);
    } else {
        Disable(RAVLIN_RESULTS_ID);
    }
    Set_Control(M_Save, Value, 0);
}
