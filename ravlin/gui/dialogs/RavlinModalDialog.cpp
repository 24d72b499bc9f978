/*
 * Lets the user give each station a model, name the source model and have the 3SMAC tools compute
 * models. Clicks in the model and station lists go to pair(), which rewrites the matching entry of
 * modSta_; that vector is what OK checks and what Cancel restores from modStaSaved_. Both
 * calculation paths enter the MODELS directory, write list_sta and call runTools. They leave the
 * process standing in MODELS, so DialogCommand goes back to workDir_ after each of them. Text
 * buffers for messages must hold MODELS_DIALOG_MESSAGE_SIZE bytes.
 */
#include <ravlin/gui/RavlinModalDialog.h>

#include <ravlin/gui/icons.h>
#include <ravlin/ModelChecks.h>
#include <ravlin/Models.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/record.h>
#include <ravlin/util.h>
#include <shell/shell.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Becomes 1 once runTools has found and read every requested model; no failure path sets it back
// to 0.
int indCalculate3SmacModel = 0;

namespace {

// Checked when OK is pressed. The notice shown there spells out the 45, so both must be changed
// together.
const int MAX_STATIONS = 45;

// Placeholder rows shown until the matching Set_ call hands real rows to showList; the null
// pointer ends a list.
const char *const ModListA[] = {"EMPTY", nullptr};
const char *const ModStaListA[] = {"EMPTY", nullptr};
const char *const StaListA[] = {"EMPTY", nullptr};

// The ids are repeated as plain numbers in the methods: 200, 210 and 220 are the lists, 130 the
// source model name, 300 and 310 the calculating buttons, 600 and 610 the source choice. A new
// number here needs the same change there.
const CommandObject DefaultCmds[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 80, 0, "Icon", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "Cancel", &btnCancel, CA_None, isSens, 0, 80, 1000, 0, "Cancel"},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, "OK"},
    {C_IconButton, 300, 300, "3Smac", &Ibtn3SmacModel, CA_None, isSens, 0, M_OK, 1000, 0, "3Smac Models"},
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, M_OK, 0, nullptr},
    {C_Label, 100, 0, "Models", nullptr, CA_None, isSens, 10, 0, 0, 0, nullptr},
    {C_List, 200, 0, "", ModListA, CA_None, isSens, 10, 0, 100, 24, "Models"},
    {C_Frame, 11, 0, "", nullptr, CA_None, isSens, 0, 10, M_OK, 0, nullptr},
    {C_Label, 110, 0, "Models Stations", nullptr, CA_None, isSens, 11, 0, 0, 0, nullptr},
    {C_List, 210, 0, "", ModStaListA, CA_None, isSens, 11, 0, 110, 24, "Mod & Sta"},
    {C_Frame, 12, 0, "", nullptr, CA_None, isSens, 0, 11, M_OK, 0, nullptr},
    {C_Label, 120, 0, "Stations", nullptr, CA_None, isSens, 12, 0, 0, 0, nullptr},
    {C_List, 220, 0, "", StaListA, CA_None, isSens, 12, 0, 120, 24, "Stations"},
    {C_Frame, 14, 0, "", nullptr, CA_None, isSens, 0, 0, 11, 0, nullptr},
    {C_BoxedLabel, 130, 0, "????     ", nullptr, CA_None, isSens, 14, 0, 0, 9, "Source Model Name "},
    {C_Button, 310, 310, "Get Source Model from", nullptr, CA_None, isSens, 14, 130, 0, 0, nullptr},
    {C_RadioButton, 600, 1, "Model List", nullptr, CA_None, isSens, 14, 310, 0, 0, nullptr},
    {C_RadioButton, 610, 0, "3Smac    ", nullptr, CA_None, isSens, 14, 310, 600, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
};

// Null entries become empty strings, since a std::string must not be built from a null pointer.
std::vector<std::string> copyList(char **list, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(list[i] ? list[i] : "");
    return out;
}

// Drops every blank, also those inside the text: " AB C " becomes "ABC".
std::string trimmed(const std::string &s)
{
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

// Fills with blanks on the right and never cuts: "3Smac" at width 9 gets four blanks, a longer
// text comes back as it is.
std::string padded(const std::string &s, std::size_t width)
{
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// Cuts a longer text to fit, so the result is terminated in any case.
void putMessage(char *message, const std::string &text)
{
    std::snprintf(message, MODELS_DIALOG_MESSAGE_SIZE, "%s", text.c_str());
}

// What went wrong with a 3SMAC tool that ended with the wait status of
// runShell; empty when it succeeded.  The shell gives 127 for a command it
// cannot find and 126 for one it cannot run.
std::string toolFailure(const char *tool, int status)
{
    const std::string name = std::string("Error: 3Smac tool '") + tool + "' ";
    if (status == 0)
        return "";
    // -1 is no wait status, so it is sorted out before the wait macros see it.
    if (status == -1)
        return name + "could not be started";
    if (WIFSIGNALED(status))
        return name + "ended by signal " + std::to_string(WTERMSIG(status));
    // The exit code has to be unpacked before it can be compared: with the usual Linux encoding a
    // status of 32512 is 127 * 256, which means exit code 127, "not found".
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : status;
    if (code == 127)
        return name + "not found";
    if (code == 126)
        return name + "cannot be run";
    return name + "failed with exit status " + std::to_string(code);
}

} // namespace

// The command table is copied into cmds_ because showList later writes row pointers into it; the
// constant table stays as it is.
RavlinModalDialog::RavlinModalDialog(vBaseWindow *parent, const char *name)
    : vModalDialog(parent, name), cmds_(std::begin(DefaultCmds), std::end(DefaultCmds)), parent_(parent)
{
    AddDialogCmds(cmds_.data());
}

RavlinModalDialog::~RavlinModalDialog() = default;

// Shows the rows of a list and selects one. ptrs holds pointers into the strings of list, so both
// must live as long as the widget may read them, and every change to the strings needs another
// call. The id must be in cmds_, because its index is used without a test.
void RavlinModalDialog::showList(ItemVal id, const std::vector<std::string> &list,
                                 std::vector<const char *> &ptrs, int selected)
{
    ptrs.clear();
    for (const std::string &s : list)
        ptrs.push_back(s.c_str());
    ptrs.push_back(nullptr);
    cmds_[vGetcmdIdIndex(id, cmds_.data())].itemList = ptrs.data();
    SetValue(id, selected, ChangeList);
}

// An empty list leaves the present rows and the saved copy alone.
void RavlinModalDialog::Set_ModStaList(char **list, int n)
{
    if (n < 1)
        return;
    modSta_ = copyList(list, n);
    std::sort(modSta_.begin(), modSta_.end());
    // This is the state that RavlinAction puts back when the dialog is left without OK.
    modStaSaved_ = modSta_;
    showList(210, modSta_, modStaPtrs_);
}

void RavlinModalDialog::Set_StaList(char **list, int n)
{
    if (n < 1)
        return;
    sta_ = copyList(list, n);
    // The list widget shows the rows in this order, so the row number read in pair() is also the
    // index into sta_.
    std::sort(sta_.begin(), sta_.end());
    showList(220, sta_, staPtrs_);
}

void RavlinModalDialog::Set_ModList(char **list, int n)
{
    // The source name is shown before the test for an empty list, so it appears even without
    // models. Set_SourceModel therefore has to be called before this method.
    showSource();
    if (n < 1) {
        // Without models there is nothing to pair, so both lists that feed pair() are switched
        // off.
        SetValue(200, 0, Sensitive);
        SetValue(220, 0, Sensitive);
        return;
    }
    mod_ = copyList(list, n);
    std::sort(mod_.begin(), mod_.end());
    showList(200, mod_, modPtrs_);
}

// Keeps the caller's buffer and does not copy it: the source button writes the chosen name
// straight into it, within size bytes. The buffer must outlive the dialog.
void RavlinModalDialog::Set_SourceModel(char *name, std::size_t size)
{
    source_ = name;
    sourceSize_ = size;
}

void RavlinModalDialog::showSource()
{
    // A name that starts with '?' counts as undefined, by the same test that OK uses.
    if (!source_ || !source_[0] || source_[0] == '?')
        SetString(130, "????     ");
    else
        SetString(130, padded(source_, 9).c_str());
}

void RavlinModalDialog::notice(const char *text)
{
    vNoticeDialog note(parent_);
    note.Notice(text);
}

// Takes the text after the last blank: "ABC    STA1" gives "STA1". An entry without a blank is
// returned whole.
std::string RavlinModalDialog::stationOf(const std::string &entry) const
{
    std::size_t blank = entry.find_last_of(' ');
    return blank == std::string::npos ? entry : entry.substr(blank + 1);
}

// Gives the selected model to the selected station. Both lists call it on each click, so the first
// click of a pair ends at the range test and changes nothing.
void RavlinModalDialog::pair()
{
    int m = GetValue(200), s = GetValue(220);
    if (m < 0 || s < 0 || m >= int(mod_.size()) || s >= int(sta_.size()))
        return;
    const std::string model = trimmed(mod_[m]);
    const std::string station = trimmed(sta_[s]);
    // Only the first entry of the station is changed; a station without an entry is passed over
    // silently.
    auto it = std::find_if(modSta_.begin(), modSta_.end(),
                           [&](const std::string &e) { return stationOf(e) == station; });
    if (it == modSta_.end())
        return;
    *it = model + "    " + station;
    // Model names are brought to one width so that the stations line up. With "AB" and "ABCDE" the
    // longest is 5, and every station starts after 5 + 4 = 9 characters.
    std::size_t longest = 0;
    for (const std::string &e : modSta_)
        longest = std::max(longest, e.find(' ') == std::string::npos ? e.size() : e.find(' '));
    for (std::string &e : modSta_) {
        std::string name = e.substr(0, e.find(' '));
        e = padded(name, longest) + "    " + stationOf(e);
    }
    std::sort(modSta_.begin(), modSta_.end());
    // Entries begin with the model name, so the new model can move the entry in the sort; its row
    // is looked up again by station to keep it selected.
    int row = 0;
    for (int i = 0; i < int(modSta_.size()); ++i)
        if (stationOf(modSta_[i]) == station)
            row = i;
    showList(210, modSta_, modStaPtrs_, row);
    // Clearing both selections makes the next pair start anew; otherwise a single click would pair
    // with the old row of the other list.
    SetValue(200, -1, Value);
    SetValue(220, -1, Value);
}

// Takes the event position from the first record only. On failure lat and lon are left untouched
// and message says why.
bool RavlinModalDialog::eventCoordinates(float &lat, float &lon, char *message) const
{
    if (!database_ || !database_->Sei() || database_->Sei()->nsei < 1 || !database_->Sei()->sei[0]) {
        putMessage(message, "No record in the record table: the event coordinates are unknown");
        return false;
    }
    lat = database_->Sei()->sei[0]->ev_lat;
    lon = database_->Sei()->sei[0]->ev_lon;
    return true;
}

// Changes the working directory of the whole process. It goes through workDir_ first, because
// "MODELS" is relative and would not be found from inside MODELS.
int RavlinModalDialog::enterModels(char *message)
{
    if (workDir_ && CheckDirAndEnter(workDir_, message) != 0)
        return 1;
    return CheckDirAndEnter("MODELS", message) != 0 ? 1 : 0;
}

// Expects the process to stand in MODELS with list_sta already written there. The names come
// without ".mod". Returns 0 only if each of them has a readable model file afterwards.
int RavlinModalDialog::runTools(const std::vector<std::string> &names, char *message)
{
    const char *zel = std::getenv("ZEL");
    if (!zel) {
        putMessage(message, "ZEL Eviroment variable not define\nPossible ZEL Package was not installed");
        return 1;
    }
    // The lines run under /bin/sh: the package root comes from the
    // environment and is quoted as one word.  The first failure stops the
    // tools; the clean-up runs in any case.
    const std::string parameters = std::string(zel) + "/3smac/prm4smac";
    // An empty text means that nothing has failed yet; each later step tests it before doing its
    // work.
    std::string failure;
    if (shell::runShell("cp " + shell::shQuote(parameters) + " .") != 0)
        failure = "Error: Cannot copy the 3Smac parameter file\n   '" + parameters + "'";
    // The order matters: 3sma2mod is started only after form_eos has succeeded.
    for (const char *tool : {"form_eos", "3sma2mod"})
        if (failure.empty())
            failure = toolFailure(tool, shell::runShell(std::string(tool) + " "));
    // The backslash keeps the shell from using an alias of rm. The clean-up also takes list_sta
    // away, so each calculation has to write it anew.
    shell::runShell("\\rm -f *.3sm");
    shell::runShell("\\rm -f " + shell::shQuote("prm4smac"));
    shell::runShell("\\rm -f list_mod list_sta feos.log");

    // Every requested model must be there and readable; the messages name
    // the files by their full paths.
    const std::string cwd = Current_Directory();
    // If the directory is unknown the prefix stays empty; a lone "/" would make the message name a
    // file in the root directory.
    const std::string dir = cwd.empty() ? cwd : cwd + "/";
    for (const std::string &name : names) {
        if (!failure.empty())
            break;
        const std::string path = dir + name + ".mod";
        Model model;
        std::string text;
        if (access((name + ".mod").c_str(), F_OK) != 0)
            failure = "Error: The 3Smac tools wrote no model file\n '" + path + "'";
        else if (Read_Checked_Model(model, path.c_str(), text) != 0)
            failure = text.substr(0, text.find_last_not_of('\n') + 1);
    }
    if (!failure.empty()) {
        // The requested models were not there before: removing what the
        // tools left keeps MODELS as it was.
        for (const std::string &name : names)
            std::remove((name + ".mod").c_str());
        putMessage(message, failure + "\nNo 3Smac model was kept; the pairs stay as they were.");
        std::fprintf(stderr, "%s\n", message);
        return 1;
    }
    indCalculate3SmacModel = 1;
    return 0;
}

// Provides the model 000@ for the event position. Success and failure alike can leave the process
// in MODELS; the caller goes back.
int RavlinModalDialog::Get3SmacSourceModel(char *message)
{
    if (enterModels(message) != 0)
        return 1;
    std::string kind;
    // A model file that is already there is reused and the tools are not run. It is opened only to
    // see that this works.
    if (FILE *f = Open_Regular_File("000@.mod", kind)) {
        std::fclose(f);
        std::fputs("3Smac source model has calculated\n", stderr);
        SetString(130, "3Smac    ");
        return 0;
    }
    if (!kind.empty()) {
        // Neither read nor written over: a FIFO there would block both.
        const std::string cwd = Current_Directory();
        const std::string dir = cwd.empty() ? cwd : cwd + "/";
        putMessage(message, "Error: Read_Model: Cannot open file \n '" + dir + "000@.mod'" + Kind_Line(kind));
        std::fprintf(stderr, "%s\n", message);
        return 1;
    }
    float lat, lon;
    if (!eventCoordinates(lat, lon, message))
        return 1;
    FILE *f = std::fopen("list_sta", "w");
    if (!f) {
        putMessage(message, "System Error: Cannot create file\n   list_sta");
        std::fprintf(stderr, "%s\n", message);
        return 1;
    }
    // A request is two lines, the model name and then latitude and longitude; 45.5 is written as "
    // 45.500000".
    std::fprintf(f, "000@\n%11.6f %11.6f\n", lat, lon);
    std::fclose(f);
    if (runTools({"000@"}, message) != 0)
        return 1;
    SetString(130, "3Smac    ");
    return 0;
}

// Requests a model for each station and for the event, leaving out those already in MODELS, and
// then sets every pair to 3Smac. A failure returns before the pairs are touched.
int RavlinModalDialog::CalculateModels(char *message)
{
    if (enterModels(message) != 0)
        return 1;
    std::string path = std::string(workDir_ ? workDir_ : ".") + "/MODELS";
    struct stat st;
    if (stat(".", &st) != 0 || !(st.st_mode & S_IRUSR)) {
        putMessage(message, "  System error. Something wrong with Directory\n  '" + path + "'\n   Try again or Quit\n");
        return 1;
    }
    DIR *dir = opendir(".");
    if (!dir) {
        putMessage(message, "  Error: Can't open \n  '" + path + "'\n  Directory with VQD data");
        return 1;
    }
    std::vector<std::string> existing;
    while (dirent *e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // Only names with ".mod" right after the last '@' count: "ABC@.mod" is kept as "ABC@",
        // while "ABC.mod" is skipped.
        std::size_t at = name.rfind('@');
        if (at == std::string::npos || name.substr(at + 1) != ".mod")
            continue;
        existing.push_back(name.substr(0, name.rfind('.')));
    }
    closedir(dir);
    std::fputs("Is 3Smac Model List:>\n", stderr);
    for (const std::string &m : existing)
        std::fprintf(stderr, "'%s'\n", m.c_str());

    auto known = [&](const std::string &n) {
        return std::find(existing.begin(), existing.end(), n) != existing.end();
    };
    std::string requests;
    std::vector<std::string> names;
    // Without a database the pointer stays null and the search below finds no record, so a station
    // that needs a model is refused with a message.
    const set_sei *sei = database_ ? database_->Sei() : nullptr;
    for (const std::string &s : sta_) {
        const std::string station = trimmed(s);
        const std::string name = station + "@";
        // This comes before the record search, so a station whose model exists needs no record.
        if (known(name))
            continue;
        const SeiRecord *rec = nullptr;
        for (int i = 0; sei && i < sei->nsei && !rec; ++i)
            if (sei->sei[i] && station == sei->sei[i]->sta)
                rec = sei->sei[i];
        if (!rec) {
            putMessage(message, "No record of the station " + station + " in the record table");
            return 1;
        }
        float lat = rec->st_lat;
        // Moves a station off the pole: 90 becomes 89.9999 and -90 becomes -89.9999. The longitude
        // is kept.
        if (std::fabs(lat - 90.0f) < 0.00001f)
            lat -= 0.0001f;
        else if (std::fabs(lat + 90.0f) < 0.00001f)
            lat += 0.0001f;
        char line[64];
        std::snprintf(line, sizeof line, "%13.6f %13.6f", lat, rec->st_lon);
        requests += name + "\n" + line + "\n";
        names.push_back(name);
    }
    if (!known("000@")) {
        float lat, lon;
        if (!eventCoordinates(lat, lon, message))
            return 1;
        char line[64];
        std::snprintf(line, sizeof line, "%11.6f %11.6f", lat, lon);
        requests += std::string("000@\n") + line + "\n";
        names.push_back("000@");
    }
    if (requests.empty()) {
        std::fputs("All 3smac models from your station list have been calculated\n", stderr);
    } else {
        std::fputs("SMAC3  Model List:>\n", stderr);
        std::fputs(requests.c_str(), stderr);
        // The file is written only after every station has found its record, so a refused list
        // leaves no half-written request.
        FILE *f = std::fopen("list_sta", "w");
        if (!f) {
            putMessage(message, "System Error: Cannot create file\n   list_sta");
            std::fprintf(stderr, "%s\n", message);
            return 1;
        }
        std::fputs(requests.c_str(), f);
        std::fclose(f);
        if (runTools(names, message) != 0)
            return 1;
    }
    // Also reached when no new model was needed. modStaSaved_ is not changed, so Cancel still
    // brings the former pairs back.
    for (std::string &e : modSta_)
        e = "3Smac   " + stationOf(e);
    showList(210, modSta_, modStaPtrs_);
    return 0;
}

// Handles the dialog's own buttons and then passes the command on to the base class. Only a
// refused OK returns early, which keeps the dialog open.
void RavlinModalDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    char message[MODELS_DIALOG_MESSAGE_SIZE];
    switch (id) {
    case 200:
    case 220:
        pair();
        break;
    case 600:
        if (val)
            sourceChoice_ = 0;
        break;
    case 610:
        if (val)
            sourceChoice_ = 1;
        break;
    case 310:
        if (sourceChoice_ == 0) {
            int m = GetValue(200);
            if (m < 0 || m >= int(mod_.size())) {
                notice("Select Source Model from Model List!");
            } else if (source_) {
                std::snprintf(source_, sourceSize_, "%s", trimmed(mod_[m]).c_str());
                showSource();
            }
        } else {
            // The method sets the label on success; the caller's buffer is filled here.
            int rc = Get3SmacSourceModel(message);
            if (rc == 0 && source_)
                std::snprintf(source_, sourceSize_, "%s", "3Smac");
            if (rc != 0)
                notice(message);
            // Needed after success as well as failure, since the calculation entered MODELS. Its
            // own message must already have been shown, because the same buffer is used again.
            if (workDir_ && CheckDirAndEnter(workDir_, message) != 0)
                notice(message);
        }
        break;
    case 300:
        if (CalculateModels(message) != 0)
            notice(message);
        if (workDir_ && CheckDirAndEnter(workDir_, message) != 0)
            notice(message);
        break;
    case M_OK: {
        for (const std::string &e : modSta_)
            if (e.find("????") != std::string::npos) {
                vBeep();
                return;
            }
        if (int(modSta_.size()) > MAX_STATIONS) {
            vBeep();
            notice(" Number of Stations > 45\n Edit Record Project List!");
            return;
        }
        if (!source_ || !source_[0] || source_[0] == '?') {
            vBeep();
            notice(" Source Model is not defined.");
            SetString(130, "????     ");
            return;
        }
        break;
    }
    default:
        break;
    }
    vModalDialog::DialogCommand(id, val, cType);
}

bool RavlinModalDialog::RavlinAction(const char *title)
{
    // Starting from M_Cancel means that only an explicit OK keeps the pairs.
    ItemVal ret = M_Cancel;
    ShowModalDialog(title, ret);
    if (ret == M_OK)
        return true;
    modSta_ = modStaSaved_;
    showList(210, modSta_, modStaPtrs_);
    return false;
}
