/*
 * Shows the records of a project and, for the record clicked, the kinds of PostScript plot found
 * in the plot directory. A click on a record stores its name in Station_Name_Ps, then one
 * directory scan per plot kind fills the second list. A double click or OK turns the chosen row
 * back into a file name and starts ghostview on it. Both steps build the name from the same table
 * and the same global, so the record must be chosen before a plot can be opened.
 */
#include <ravlin/gui/ViewPsDialog.h>

#include <ravlin/gui/CRecordDialog.h>
#include <ravlin/gui/icons.h>
#include <ravlin/DoubleClick.h>
#include <shell/shell.h>

#include <vkit/vutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

// Text of the clicked record before its ':', cut to 49 characters; empty until a record is
// clicked.
char Station_Name_Ps[50] = "";

namespace {

// Time of the last first click on a plot entry (the toolkit's steady clock).
std::chrono::milliseconds timeStart{0};

struct PlotKind {
    const char *kind, *description;
};
// The order here is the order of the rows. A description is also the key by which openPlot finds
// the kind again, so each must be unique and must not end in a blank.
const PlotKind kinds[] = {{"wf", "wave forms"},
                          {"image", "floating filtering"},
                          {"p", "polarization"},
                          {"g", "group velocities"},
                          {"a", "amplitude spectra"}};

// Sole row when there is no plot; trimmed to "Empty" it equals no description, so opening it ends
// in the notice.
const char *const emptyEntry = "Empty                  ";  // "Empty" and 18 blanks

// Template only: each dialog works on its own copy, because showList writes list pointers into the
// entries.
const CommandObject ViewPsDialogCmds[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 30, 0, "Icon", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "Exit", &IbtnExit, CA_None, isSens, 0, 30, 1000, 0, nullptr},
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, 30, 0, nullptr},
    {C_Label, 1001, 0, "Post Script Files :", nullptr, CA_None, isSens, 10, 0, 0, 0, nullptr},
    {C_List, 50, 0, "", nullptr, CA_None, isSens, 10, 0, 1001, 6, "Post Script of Selected Record"},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 10, 0, 50, 0, nullptr},
    {C_Frame, 20, 0, "", nullptr, CA_None, isSens, 0, 10, 30, 0, nullptr},
    {C_Label, 1003, 0, "Records in Project :", nullptr, CA_None, isSens, 20, 0, 0, 0, nullptr},
    {C_List, 60, 0, "", nullptr, CA_None, isSens, 20, 0, 1003, 18, "Records for Selection"},
    {C_IconButton, 140, 140, "", &IbtnInWfDisk, CA_None, isSens, 20, 60, 1003, 0, "Insert All Names from WfDisc"},
    {C_IconButton, 520, 520, "", &IbtnAddProject, CA_None, isSens, 20, 60, 140, 0,
     "Insert All Names from Project List of Records"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr}};

std::string trimmed(const std::string &s)
{
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

} // namespace

ViewPsDialog::ViewPsDialog(vBaseWindow *parent, const char *name)
    : vModalDialog(parent, name), cmds_(std::begin(ViewPsDialogCmds), std::end(ViewPsDialogCmds))
{
}

ViewPsDialog::~ViewPsDialog() = default;

// A count of 0 or less keeps the former list. The records stay out of view until button 140 copies
// them into the project list.
void ViewPsDialog::Set_ERecList(char **list, int n)
{
    if (n > 0)
        database_ = CRecordDialog::SortedCopy(list, n);
}

void ViewPsDialog::Set_ERecInList(char **list, int n)
{
    if (n <= 0)
        return;
    project_ = CRecordDialog::SortedCopy(list, n);
    showList(60, project_, projectPtrs_);
}

void ViewPsDialog::Set_StoredList(char **list, int n)
{
    // Only the pointer is kept, so the caller's list must stay valid for as long as button 520 can
    // be pressed.
    stored_ = list;
    storedCount_ = n;
}

void ViewPsDialog::Set_PsViewList_Empty()
{
    plots_.assign(1, emptyEntry);
    showList(50, plots_, plotPtrs_);
}

void ViewPsDialog::Set_PlotDirectory(const char *directory) { plotDirectory_ = directory ? directory : ""; }

int ViewPsDialog::Find_Doubles() const { return CRecordDialog::FindDoubles(project_); }

void ViewPsDialog::AddControls()
{
    if (built_)
        return;
    // The table needs its list pointers before the controls are made from it; built_ is set last,
    // so these two calls don't address controls that don't exist yet.
    showList(60, project_, projectPtrs_);
    showList(50, plots_, plotPtrs_);
    AddDialogCmds(cmds_.data());
    built_ = true;
}

// The pointers lead into the strings of entries, so every change to that vector must be followed
// by a call here before the control uses the list again.
void ViewPsDialog::showList(ItemVal id, const std::vector<std::string> &entries, std::vector<const char *> &ptrs)
{
    ptrs.clear();
    for (const std::string &e : entries)
        ptrs.push_back(e.c_str());
    ptrs.push_back(nullptr);
    cmds_[vGetcmdIdIndex(id, cmds_.data())].itemList = ptrs.data();
    if (built_)
        SetValue(id, -1, ChangeListPtr);
}

bool ViewPsDialog::RecordDialogAction(const char *title)
{
    AddControls();
    ItemVal ret = M_Cancel;
    return ShowModalDialog(title ? title : "", ret) == M_OK;
}

// Counts the directory entries whose name contains fileName anywhere, so "ftan_AAA_p.ps.old" also
// counts for "ftan_AAA_p.ps". Returns -1 with a message when the directory can't be used; message
// is untouched otherwise.
int ViewPsDialog::Find_Name_ps(const char *directory, const std::string &fileName, std::string &message)
{
    char buf[700];
    struct stat st;
    // The mode test sees only the owner's read bit; whether this process may read the directory
    // shows in opendir below.
    if (directory == nullptr || stat(directory, &st) != 0 || !S_ISDIR(st.st_mode) || !(st.st_mode & S_IRUSR)) {
        std::snprintf(buf, sizeof buf, "System error. '%s' Directory. \n    Try again or Quit\n",
                      directory ? directory : "");
        message = buf;
        return -1;
    }
    DIR *d = opendir(directory);
    if (d == nullptr) {
        std::snprintf(buf, sizeof buf, "Can't open %s Directory\n", directory);
        message = buf;
        return -1;
    }
    int count = 0;
    while (const dirent *e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (std::strstr(e->d_name, fileName.c_str()) != nullptr)
            ++count;
    }
    closedir(d);
    return count;
}

bool ViewPsDialog::Fill_PsViewList(const char *directory)
{
    plots_.clear();
    for (const PlotKind &k : kinds) {
        std::string message;
        const int n = Find_Name_ps(directory, std::string("ftan_") + Station_Name_Ps + "_" + k.kind + ".ps", message);
        if (n < 0) {
            plots_.clear();
            // The emptied list is shown before the notice opens, so the control holds no pointers
            // to the cleared rows while the notice runs.
            showList(50, plots_, plotPtrs_);
            vNoticeDialog(this).Notice(message.c_str());
            return false;
        }
        // Exactly one match lists the kind; none or several leave it out.
        if (n == 1)
            plots_.push_back(k.description);
    }
    if (plots_.empty())
        plots_.assign(1, emptyEntry);
    showList(50, plots_, plotPtrs_);
    return true;
}

// last and the file-wide timeStart carry the previous click from one call to the next.
bool ViewPsDialog::filterDblClick(int index, int &last)
{
    return Filter_DoubleClick(index, last, timeStart, std::chrono::milliseconds(vSteadyMilliseconds()),
                              std::chrono::milliseconds(vDoubleClickInterval())) == 0;
}

void ViewPsDialog::openPlot(int row)
{
    if (row < 0 || row >= int(plots_.size()))
        return;
    const std::string entry = trimmed(plots_[row]);
    for (const PlotKind &k : kinds) {
        if (entry != k.description)
            continue;
        const std::string file = std::string("ftan_") + Station_Name_Ps + "_" + k.kind + ".ps";
        // The quotes keep blanks and shell characters of a record name within one argument; the
        // "&" lets the dialog go on while the viewer runs.
        shell::runShell("ghostview -landscape " + shell::shQuote(file) + " &");
        return;
    }
    vBeep();
    vNoticeDialog(this).Notice("No Post Script File Names at List for Show.");
}

void ViewPsDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    switch (id) {
    case 60: {
        if (val < 0 || val >= int(project_.size()))
            return;
        const std::string &record = project_[val];
        // "AAA:BHZ" gives "AAA"; without a ':' find returns npos and the whole entry is taken.
        std::snprintf(Station_Name_Ps, sizeof Station_Name_Ps, "%s", record.substr(0, record.find(':')).c_str());
        // Forgets the last clicked plot row, since the rows are about to change and a first click
        // on the new list must not pair with one on the old.
        clicked_ = -1;
        Fill_PsViewList(plotDirectory_.c_str());
        return;
    }
    case 50:
        if (filterDblClick(val, clicked_))
            openPlot(val);
        return;
    case M_OK:
        // OK is not passed to the base class, so the dialog can open one plot after another; a row
        // outside the list is ignored by openPlot.
        openPlot(GetValue(50));
        return;
    case 140:
        project_ = database_;
        showList(60, project_, projectPtrs_);
        return;
    case 520:
        project_ = CRecordDialog::SortedCopy(stored_, storedCount_);
        showList(60, project_, projectPtrs_);
        return;
    default:
        vModalDialog::DialogCommand(id, val, cType);
    }
}
