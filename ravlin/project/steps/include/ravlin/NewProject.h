// New without its dialog: the steps that make a new project on a CSS 3.0
// database once the project file and the database are named.  Each step
// works on the project state and reports through its user-interface hooks
// only what the steps it calls report.
#pragma once

#include <string>

class RavlinProjectState;
class StringList;
struct SeiRecord;

struct NewProjectNames {
    std::string projectFile;   // absolute path of NAME.rvl; its directory is the working directory
    std::string wfdisc;        // the database's wfdisc table
    std::string root;          // the table whose directory holds the response files
    std::string origin;        // the origin table
};

// The working directory of a project file path: the text before its last
// '/', "/" for a file at the root and "." for a bare name.
std::string ProjectDirectory(const std::string &projectFile);

// The result directory of a project file path: its directory, "/", the
// file name without its extension and ".RVL".
std::string Result_Directory_Of(const std::string &projectFile);

// Refuses names the project cannot keep, before anything is written.  The
// project file stores the working directory and the three database names
// one a line, so none of the four names may hold a line break ('\n' or
// '\r'); blanks are kept as they are.  Each name must be an absolute path,
// and every path the project keeps must fit its field whole
// (Check_New_Project_Path_Lengths).  0; or 1 with the refusal in message:
// "Error: %s '%s' holds a line break." and why (what the name is, the name
// with "\n" and "\r" for its breaks), "Error: %s '%s' is not an absolute
// path.", or the refusal of the lengths.
int Check_New_Project_Names(const NewProjectNames &names, std::string &message);

// Refuses a project whose paths do not fit the fields that keep them
// (ProjectPaths.h), the project file and its result directory taken
// through the links of its name (Resolved_Project_File): the result
// directory DIR/NAME.RVL at most
// PROJECT_RESULT_DIRECTORY_MAX bytes (179: its RESULTS/OBS_CALC.PS
// must fit a 200-byte field), the project file path at most
// PROJECT_FILE_PATH_MAX, the working directory at most
// PROJECT_WORKING_DIRECTORY_MAX and each table path at most
// PROJECT_TABLE_PATH_MAX (199).  0; or 1 with "Error: %s '%s' is %d
// bytes long, more than %d." and the field that keeps it in message
// (what the path is, the whole path, its length, the limit).
int Check_New_Project_Path_Lengths(const NewProjectNames &names, std::string &message);

// Refuses the names as Check_New_Project_Names does, before anything
// changes; then resets the state to a new project, takes as its project
// file path the file the name resolves to (Resolved_Project_File, whose
// lock and NAME.RVL every name of the file shares), makes the directory of
// the name given the working directory and enters it.  0; or 1
// with the refusal, "Error: path too long: %s" or "Error: cannot enter the
// working directory %s" in message.
int New_Project_Paths(RavlinProjectState &state, const NewProjectNames &names, std::string &message);

// Replaces the database handle by one on the three tables and loads the
// record table.  0 with the loader's summary in message, or 2 with its
// error message.
int New_Project_Database(RavlinProjectState &state, const NewProjectNames &names, std::string &message);

// The period and description lists from the record table, then both record
// lists with every record of the period list and its list time (the name
// padded to the longest name).  0; 3 with the message of
// Fill_RecPeriodList; 4 with "Fatal Error: Cant find %s in Dbase '%s'.
// Check Db\n" (record name, wfdisc file name after its last '/').
int New_Project_Records(RavlinProjectState &state, std::string &message);

// A new project object, the FFT length list (N2N_FFT its first value) and
// Result_Directory: the working directory, "/", the project file name
// without its extension and ".RVL".  0, or 1 with "Error: path too long:
// %s".
int New_Project_Object(RavlinProjectState &state, std::string &message);

// Reads the structural models of Working_directory/MODELS and sorts the
// model list.  0 with the reader's summary in message, or 5 with its error
// message.
int New_Project_Models(RavlinProjectState &state, std::string &message);

// The station list: every station of the record table once, names compared
// whole ("ABC" and "ABCD" are two stations), sorted.
void Build_Station_List(RavlinProjectState &state);

// Pairs every station of the station list with the model: entries "MODEL
// STATION" aligned as the model-station list keeps them, sorted.
void Pair_Stations_With_Model(RavlinProjectState &state, const std::string &model);

// The steps above in that order, every station paired with stationModel.
// 0, or the code of the step that failed with its message.
int New_Project_Without_Dialog(RavlinProjectState &state, const NewProjectNames &names,
                               const std::string &stationModel, std::string &message);

// The text "Event:> %ld:%ld:%ld  %ld:%ld:%g %g %g %g\n" of a record's event:
// day, month, year, hour, minute, second, latitude, longitude, depth.
std::string Event_Text(const SeiRecord &record);

// The stations text of the message pane: "Stations %d:\n'" with the count,
// every station followed by "' , " and, before the next one, "'", a newline
// after every eighth station; the text cut before its last ',' and ended by
// "\n".
std::string Stations_Text(const StringList &stations);
