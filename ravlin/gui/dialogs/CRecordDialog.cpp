// Record selection dialog.
#include "ravlin/gui/CRecordDialog.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <vkit/vutil.h>

#include <ravlin/gui/icons.h>
#include <ravlin/util.h>

namespace {

// Lets the user choose the project's records from the database list, holding both as sorted
// vectors shown in list 50 (database) and list 60 (project). The setters fill the vectors, the
// buttons change project_ in DialogCommand, and Get_ERecInList hands out the result once
// RecordDialogAction has returned. The toolkit reads pointers into the stored strings, so a change
// of a vector must be followed by showList, which collects them anew. OK is held back while the
// project list is empty or names a record twice.
const CommandObject CRecordListCmds[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 30, 0, "Icon", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "Cancel", &btnCancel, CA_None, isSens, 0, 30, 1000, 0, nullptr},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, nullptr},
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, 30, 0, nullptr},
    {C_Label, 1001, 0, "Records in WFDisc :", nullptr, CA_None, isSens, 10, 0, 0, 0, nullptr},
    {C_List, 50, 0, "", nullptr, CA_None, isSens, 10, 0, 1001, 24, "Full List of WfDisc Records"},
    {C_Frame, 20, 0, "", nullptr, CA_None, isSens, 0, 10, 30, 0, nullptr},
    {C_Label, 1003, 0, "Records in Project :", nullptr, CA_None, isSens, 20, 0, 0, 0, nullptr},
    {C_List, 60, 0, "", nullptr, CA_None, isSens, 20, 0, 1003, 24, "Records in Project"},
    {C_IconButton, 100, 100, "", &IbtnAddSel, CA_None, isSens, 20, 60, 1003, 0,
     "Add Selected Name from  List of Records"},
    {C_IconButton, 110, 110, "", &IbtnAddAll, CA_None, isSens, 20, 60, 100, 0, "Add All from  List of Records"},
    {C_IconButton, 120, 120, "", &IbtnDelSel, CA_None, isSens, 20, 60, 110, 0, "Delete Selected Name from Project"},
    {C_IconButton, 130, 130, "", &IbtnDelAll, CA_None, isSens, 20, 60, 120, 0, "Delete All Names from Project"},
    {C_IconButton, 520, 520, "", &IbtnAddProject, CA_None, isSens, 20, 60, 130, 0,
     "Insert All Names from Project List of Records"},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

// The entry as it fits a 50-character buffer.
std::string bounded(const char *text)
{
    if (!text)
        return std::string();
    // Longer text is cut here, before sorting and comparing, so that Get_ERecInList can later copy
    // each entry whole with its terminator.
    return std::string(text, strnlen(text, CRecordDialog::ENTRY_WIDTH - 1));
}

std::vector<std::string> sortedCopy(char **list, int n)
{
    std::vector<std::string> out;
    for (int i = 0; list && i < n; ++i)
        out.push_back(bounded(list[i]));
    std::sort(out.begin(), out.end()); // byte order, as strcmp
    return out;
}

std::string recordName(const std::string &entry)
{
    // An entry without a blank is taken whole, since find then gives npos.
    return entry.substr(0, entry.find(' '));
}

} // namespace

// Each dialog gets its own copy of the table because titles and list pointers are written into it.
CRecordDialog::CRecordDialog(vBaseWindow *parent, const char *name)
    : vModalDialog(parent, name), cmds_(std::begin(CRecordListCmds), std::end(CRecordListCmds))
{
}

CRecordDialog::~CRecordDialog() = default;

void CRecordDialog::Set_ERecList(char **list, int n)
{
    // An empty input leaves the earlier list in place instead of clearing it.
    if (n <= 0)
        return;
    database_ = sortedCopy(list, n);
    showLists();
}

void CRecordDialog::Set_ERecInList(char **list, int n)
{
    if (n <= 0)
        return;
    project_ = sortedCopy(list, n);
    showLists();
}

void CRecordDialog::Set_StoredList(char **list, int n)
{
    // Only the pointer is kept, and the entries are read when button 520 is pressed, so the
    // caller's array must live that long.
    stored_ = list;
    storedCount_ = n;
}

void CRecordDialog::SetString(ItemVal id, const char *str)
{
    if (built_) {
        vModalDialog::SetString(id, str);
        return;
    }
    const int index = vGetcmdIdIndex(id, cmds_.data());
    if (index < 0)
        return;
    // The table holds a bare pointer, so texts_ owns the string and must not move its strings as
    // it grows.
    texts_.emplace_back(str ? str : "");
    cmds_[static_cast<size_t>(index)].title = texts_.back().c_str();
}

void CRecordDialog::showList(ItemVal id, const std::vector<std::string> &entries, std::vector<const char *> &ptrs)
{
    ptrs.clear();
    for (const std::string &e : entries)
        ptrs.push_back(e.c_str());
    // The null pointer ends the list for the toolkit, which is given no count.
    ptrs.push_back(nullptr);
    const int index = vGetcmdIdIndex(id, cmds_.data());
    if (index >= 0)
        cmds_[index].itemList = ptrs.data();
    if (built_)
        SetValue(id, -1, ChangeList);
}

void CRecordDialog::showLists()
{
    showList(50, database_, databasePtrs_);
    showList(60, project_, projectPtrs_);
}

void CRecordDialog::notice(const std::string &text)
{
    vNoticeDialog n(this);
    n.Notice(text.c_str());
}

bool CRecordDialog::RecordDialogAction(const char *title)
{
    if (!built_) {
        // The list pointers must be in the table before AddDialogCmds reads it. The commands are
        // added on the first call only; later calls show the same dialog again.
        showLists();
        AddDialogCmds(cmds_.data());
        built_ = true;
    }
    ItemVal retId = M_Cancel;
    return ShowModalDialog(title ? title : "", retId) == M_OK;
}

std::vector<std::string> CRecordDialog::SortedCopy(char **list, int n) { return sortedCopy(list, n); }

int CRecordDialog::Find_Doubles() const { return FindDoubles(project_); }

int CRecordDialog::FindDoubles(const std::vector<std::string> &entries)
{
    // The first pair is the one of the earliest entry whose name comes
    // again; its later entry is that name's second entry.
    struct Places {
        int first, second;
    };
    std::unordered_map<std::string, Places> names;
    const int n = static_cast<int>(entries.size());
    for (int i = 0; i < n; ++i) {
        const auto added = names.emplace(recordName(entries[i]), Places{i, -1});
        // Only the second place of a name is noted; a third entry finds it already set.
        if (!added.second && added.first->second.second < 0)
            added.first->second.second = i;
    }
    // The map has no useful order, so the smallest first place is searched for to make the result
    // depend on the list alone.
    int first = n, second = -1;
    for (const auto &name : names)
        if (name.second.second >= 0 && name.second.first < first) {
            first = name.second.first;
            second = name.second.second;
        }
    // In a sorted list entries of one name stand together, so this is the first of the two:
    // KIV:LHT a, KIV:LHT b, KIV:LHZ a have places 0 and 1 for KIV:LHT and give 0.
    return second < 0 ? -1 : second - 1;
}

void CRecordDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    switch (id) {
    case 100: {
        const int sel = GetValue(50);
        if (sel < 0 || sel >= static_cast<int>(database_.size()))
            return;
        const std::string entry = database_[sel];
        // Whole entries are compared. Two with the same record name but different text after the
        // blank both get in and are caught at OK.
        if (std::find(project_.begin(), project_.end(), entry) != project_.end()) {
            notice(entry + " is already in Project List");
            return;
        }
        project_.push_back(entry);
        std::sort(project_.begin(), project_.end());
        showList(60, project_, projectPtrs_);
        return;
    }
    case 110:
        // Replaces the project list, so entries missing from the database list are lost; the
        // copied order is already sorted.
        project_ = database_;
        showList(60, project_, projectPtrs_);
        return;
    case 120: {
        const int sel = GetValue(60);
        if (sel < 0 || sel >= static_cast<int>(project_.size()))
            return;
        project_.erase(project_.begin() + sel);
        showList(60, project_, projectPtrs_);
        return;
    }
    case 130:
        project_.clear();
        showList(60, project_, projectPtrs_);
        return;
    case 520:
        project_ = sortedCopy(stored_, storedCount_);
        showList(60, project_, projectPtrs_);
        return;
    case M_OK:
        // Both refusals return before the base class sees the command, so OK does not take effect
        // and the user can correct the list.
        if (project_.empty()) {
            vBeep();
            notice("List of Records in Project is empty!");
            return;
        }
        if (const int k = Find_Doubles(); k >= 0) {
            vBeep();
            SetValue(60, k, Value);
            notice("Double records have found! \n Remove it");
            return;
        }
        break;
    default:
        break;
    }
    vModalDialog::DialogCommand(id, val, cType);
}

char **CRecordDialog::Get_ERecInList(int &count) const
{
    count = static_cast<int>(project_.size());
    // The caller owns the result and frees each string and then the array with delete[]. The extra
    // place holds the closing null, so an empty project still gives a valid array.
    char **list = new char *[project_.size() + 1];
    for (size_t i = 0; i < project_.size(); ++i) {
        list[i] = new char[ENTRY_WIDTH];
        std::snprintf(list[i], ENTRY_WIDTH, "%s", project_[i].c_str());
    }
    list[project_.size()] = nullptr;
    return list;
}
