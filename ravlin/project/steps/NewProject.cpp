// New without its dialog.
#include <ravlin/NewProject.h>

#include <ravlin/ProjectPaths.h>
#include <ravlin/ProjectState.h>
#include <ravlin/SaveTarget.h>
#include <ravlin/record.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>

namespace {

// The extra one counts the terminator, so a 200-byte field takes at most 199 characters. A longer
// source is refused whole and leaves the field as it was, since a cut path would name another
// file.
bool copyInto(char *dst, size_t size, const std::string &src, std::string &message)
{
    if (src.size() + 1 > size) {
        message = "Error: path too long: " + src;
        return false;
    }
    std::memcpy(dst, src.c_str(), src.size() + 1);
    return true;
}

size_t longestName(const StringList &list)
{
    size_t n = 0;
    for (int i = 0; i < list.count(); ++i)
        n = std::max(n, EntryName(list.entry(i)).size());
    return n;
}

// The name as a message shows it on one line: "\n" and "\r" for its line
// breaks.
std::string shownOnOneLine(const std::string &name)
{
    std::string shown;
    for (char c : name)
        shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    return shown;
}

} // namespace

// Line breaks are looked for in all four names before the other tests, so that the later messages
// can quote a name unchanged. The first name to fail decides the message, and nothing but message
// is written, so the check can run before a project is touched.
int Check_New_Project_Names(const NewProjectNames &names, std::string &message)
{
    const std::pair<const char *, const std::string *> named[] = {{"Project file path", &names.projectFile},
                                                                  {"Wfdisc table", &names.wfdisc},
                                                                  {"Root table", &names.root},
                                                                  {"Origin table", &names.origin}};
    for (const auto &n : named) {
        if (n.second->find_first_of("\n\r") == std::string::npos)
            continue;
        message = std::string("Error: ") + n.first + " '" + shownOnOneLine(*n.second) +
                  "' holds a line break.\nThe project file keeps each name on one line, so the project could "
                  "never be opened again.";
        return 1;
    }
    // A relative name would leave the project with a working directory of
    // "." or with names that depend on where it is opened.
    for (const auto &n : named) {
        // An empty name is refused here too, with the same text as a relative one.
        if (!n.second->empty() && (*n.second)[0] == '/')
            continue;
        message = std::string("Error: ") + n.first + " '" + *n.second + "' is not an absolute path.";
        return 1;
    }
    return Check_New_Project_Path_Lengths(names, message);
}

// With the state's 200-byte fields, a result tree path holds 199 bytes; the deepest subdirectory
// takes 20 of them, which leaves 179 for DIR/NAME.RVL. That is the tightest of the limits, so it
// stands first in the table and usually answers for a long project path before the 255 bytes of
// the project file path do.
int Check_New_Project_Path_Lengths(const NewProjectNames &names, std::string &message)
{
    // The project file and its result directory as the project keeps them:
    // through the links of the name given.
    const std::string projectFile = Resolved_Project_File(names.projectFile);
    const std::string result = Result_Directory_Of(projectFile);
    const std::string deepest = result + RESULT_TREE_DEEPEST;
    // What keeps the path, in at most `field` bytes.
    auto keptIn = [](const std::string &keeper, size_t field) {
        return keeper + " in at most " + std::to_string(field) + " bytes.";
    };
    const std::string inFile = "The project file keeps it";
    const struct {
        const char *what;
        std::string path;
        size_t limit;
        std::string why;
    } paths[] = {
        {"Result directory", result, PROJECT_RESULT_DIRECTORY_MAX,
         keptIn("The computation keeps its deepest directory '" + deepest + "'", RESULT_TREE_PATH_MAX)},
        {"Project file path", projectFile, PROJECT_FILE_PATH_MAX,
         keptIn("The project keeps it", PROJECT_FILE_PATH_MAX)},
        {"Working directory", ProjectDirectory(names.projectFile), PROJECT_WORKING_DIRECTORY_MAX,
         keptIn(inFile, PROJECT_WORKING_DIRECTORY_MAX)},
        {"Wfdisc table", names.wfdisc, PROJECT_TABLE_PATH_MAX, keptIn(inFile, PROJECT_TABLE_PATH_MAX)},
        {"Root table", names.root, PROJECT_TABLE_PATH_MAX, keptIn(inFile, PROJECT_TABLE_PATH_MAX)},
        {"Origin table", names.origin, PROJECT_TABLE_PATH_MAX, keptIn(inFile, PROJECT_TABLE_PATH_MAX)},
    };
    // The limits leave out the terminator, so a path of exactly the limit passes. Table order
    // decides which path is reported when several are too long.
    for (const auto &p : paths) {
        if (p.path.size() <= p.limit)
            continue;
        message = std::string("Error: ") + p.what + " '" + p.path + "' is " + std::to_string(p.path.size()) +
                  " bytes long, more than " + std::to_string(p.limit) + ".\n" + p.why;
        return 1;
    }
    return 0;
}

// "/data/ev.rvl" gives "/data", "/ev.rvl" gives "/", and a bare "ev.rvl" gives ".".
std::string ProjectDirectory(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string Result_Directory_Of(const std::string &projectFile)
{
    // Without a slash, rfind returns npos and adding one wraps to 0, so the whole text is the file
    // name. Only the last extension is replaced: "/data/ev.1.rvl" becomes "/data/ev.1.RVL", and a
    // name without a dot simply gains ".RVL".
    const std::string file = projectFile.substr(projectFile.rfind('/') + 1);
    return ProjectDirectory(projectFile) + "/" + file.substr(0, file.rfind('.')) + ".RVL";
}

int New_Project_Paths(RavlinProjectState &state, const NewProjectNames &names, std::string &message)
{
    // Checking comes before EmptyProject, so refused names leave the state's present project
    // untouched. A failure further down leaves a state that has already been reset.
    if (Check_New_Project_Names(names, message) != 0)
        return 1;
    // The lock and NAME.RVL follow the file the name resolves to; the
    // working directory stays the directory of the name given.
    const std::string project = Resolved_Project_File(names.projectFile);
    const std::string working = ProjectDirectory(names.projectFile);
    state.EmptyProject();
    if (!copyInto(state.Project_File_Path, sizeof state.Project_File_Path, project, message) ||
        !copyInto(state.Working_directory, sizeof state.Working_directory, working, message))
        return 1;
    // This changes the directory of the whole process, so it comes last, once both paths are
    // stored.
    if (chdir(working.c_str()) != 0) {
        message = "Error: cannot enter the working directory " + working;
        return 1;
    }
    return 0;
}

// The new database object replaces the old one before it is opened, so after a failure the state
// holds the one that did not open. The text of OpenDBase is passed on in either case.
int New_Project_Database(RavlinProjectState &state, const NewProjectNames &names, std::string &message)
{
    state.Database = std::make_unique<CDbeSeis>(names.wfdisc.c_str(), names.root.c_str(), names.origin.c_str());
    char text[PROJECT_MESSAGE_SIZE] = "";
    const int rc = state.Database->OpenDBase(text);
    message = text;
    return rc != 0 ? 2 : 0;
}

// Needs the opened database. Fill_RecPeriodList supplies the names, and its codes 11 and 12 both
// become 3 here, with its message kept.
int New_Project_Records(RavlinProjectState &state, std::string &message)
{
    char text[PROJECT_MESSAGE_SIZE] = "";
    if (state.Fill_RecPeriodList(text) != 0) {
        message = text;
        return 3;
    }
    // Both record lists: every period-list record with its list time.
    const set_sei *sei = state.Database->Sei();
    // IndexSeisFromRecList takes the first unmarked record of a name and marks it. Starting from
    // all zeros lets two entries of the same name find two different records; marks left from
    // before would make the search fail.
    state.Record_Used.assign(static_cast<size_t>(sei->nsei), 0);
    const size_t longest = longestName(state.Min_Max_Period_List);
    state.Record_List.clear();
    state.RecordInList.clear();
    for (int i = 0; i < state.Min_Max_Period_List.count(); ++i) {
        const std::string name = EntryName(state.Min_Max_Period_List.entry(i));
        const int index = state.IndexSeisFromRecList(name.c_str());
        if (index < 0) {
            const std::string wfdisc = state.Database->WfdiscPath() ? state.Database->WfdiscPath() : "";
            message = "Fatal Error: Cant find " + name + " in Dbase '" + wfdisc.substr(wfdisc.rfind('/') + 1) +
                      "'. Check Db\n";
            return 4;
        }
        // Padding to the longest name aligns the times: with a longest name of 9, a 7-character
        // name gets two blanks, then the two that begin the time text.
        const std::string entry = PadRight(name, longest) + ListTimeText(sei->sei[index]->lddate);
        state.Record_List.append(entry.c_str());
        state.RecordInList.append(entry.c_str());
    }
    return 0;
}

// Runs after New_Project_Paths, because the result directory is derived from the stored, already
// resolved Project_File_Path.
int New_Project_Object(RavlinProjectState &state, std::string &message)
{
    state.Project = std::make_unique<CRvlSave>();
    state.Fill_CombN2NList();
    if (!copyInto(state.Result_Directory, sizeof state.Result_Directory,
                  Result_Directory_Of(state.Project_File_Path), message))
        return 1;
    return 0;
}

// Models are read from MODELS below Working_directory, so that path must be set first. Every
// failure code of the reader becomes 5; on success message holds its summary.
int New_Project_Models(RavlinProjectState &state, std::string &message)
{
    char text[PROJECT_MESSAGE_SIZE] = "";
    const int rc = state.Read_RecMod_list(text);
    message = text;
    if (rc != 0)
        return 5;
    state.Model_List.sort();
    return 0;
}

void Build_Station_List(RavlinProjectState &state)
{
    state.Station_List.clear();
    const set_sei *sei = state.Database ? state.Database->Sei() : nullptr;
    std::unordered_set<std::string> listed;
    for (int i = 0; sei && i < sei->nsei; ++i) {
        // The name as the list keeps it (cut to the list's width).
        const std::string sta = std::string(sei->sei[i]->sta).substr(0, static_cast<size_t>(state.Station_List.width() - 1));
        // Duplicates are judged after the cut: with 7 usable characters, "STATIONA" and "STATIONB"
        // both become "STATION" and are listed once.
        if (listed.insert(sta).second)
            state.Station_List.append(sta.c_str());
    }
    state.Station_List.sort();
}

// Needs Station_List built first. AlignModelStationList splits each entry at its first and last
// blank, so the model name must hold no blank. An entry has 23 usable characters; a 7-character
// station and the four blanks leave 12 for the model.
void Pair_Stations_With_Model(RavlinProjectState &state, const std::string &model)
{
    state.Model_Equivalence_Station_List.clear();
    for (int i = 0; i < state.Station_List.count(); ++i)
        state.Model_Equivalence_Station_List.append((model + "    " + state.Station_List.entry(i)).c_str());
    AlignModelStationList(state.Model_Equivalence_Station_List);
    state.Model_Equivalence_Station_List.sort();
}

// The steps run in the order of their needs: paths, database, records, project object, models,
// then the lists made from them. The first failure ends the run with its code (1 paths, 2
// database, 3 or 4 records, 5 models) and leaves the state partly filled.
int New_Project_Without_Dialog(RavlinProjectState &state, const NewProjectNames &names,
                               const std::string &stationModel, std::string &message)
{
    if (int rc = New_Project_Paths(state, names, message))
        return rc;
    if (int rc = New_Project_Database(state, names, message))
        return rc;
    if (int rc = New_Project_Records(state, message))
        return rc;
    if (int rc = New_Project_Object(state, message))
        return rc;
    if (int rc = New_Project_Models(state, message))
        return rc;
    Build_Station_List(state);
    Pair_Stations_With_Model(state, stationModel);
    // Drops the summary that the model step left, so success returns an empty message.
    message.clear();
    return 0;
}

std::string Event_Text(const SeiRecord &r)
{
    char text[256];
    // The casts make each argument match its format whatever type the record's field has. %g keeps
    // six significant digits, so 12.3456789 prints as 12.3457.
    std::snprintf(text, sizeof text, "Event:> %ld:%ld:%ld  %ld:%ld:%g %g %g %g\n", static_cast<long>(r.ev_day),
                  static_cast<long>(r.ev_month), static_cast<long>(r.ev_year), static_cast<long>(r.ev_hour),
                  static_cast<long>(r.ev_minute), static_cast<double>(r.ev_second), static_cast<double>(r.ev_lat),
                  static_cast<double>(r.ev_lon), static_cast<double>(r.ev_depth));
    return text;
}

std::string Stations_Text(const StringList &stations)
{
    std::string text = "Stations " + std::to_string(stations.count()) + ":\n'";
    for (int i = 0; i < stations.count(); ++i) {
        // The heading already holds the first opening quote, so only later entries add one.
        if (i > 0)
            text += "'";
        text += stations.entry(i);
        text += "' , ";
        if ((i + 1) % 8 == 0)
            text += "\n";
    }
    // Cuts the separator after the last station, along with the line break that follows it when
    // the count is a multiple of eight. AAK and TLY give "'AAK' , 'TLY' " before the closing line
    // break.
    const size_t comma = text.rfind(',');
    if (comma != std::string::npos)
        text.erase(comma);
    return text + "\n";
}
