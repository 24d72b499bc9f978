// The file selection dialog.
#include <ravlin/gui/vFileSelect.h>

#include <ravlin/gui/icons.h>
#include <ravlin/util.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// One flag shared by all the dialogs of this class; FileSelect sets it on entry, before the OK
// button can read it.
bool vFileSelect::needFileName = true;

namespace {

// The table below places each control by the ids of its neighbours, and DialogCommand switches on
// the same ids.
enum : ItemVal {
    kMainMsg = 100,
    kFrame = 101,
    kSelectionLabel = 102,
    kSelection = 103,
    kDirLabel = 104,
    kDirectory = 105,
    kFilterLabel = 106,
    kFilter = 107,
    kFiles = 108,
    kMakeDir = 109,
    kRemove = 110,
    kSelect = 111,
    kHome = 112,
    kShowHidden = 113,
    kBlank1 = 114,
    kBlank2 = 115,
    kDirsLabel = 116,
    kDirs = 117,
    kItemsLabel = 118
};

// OK's refusal of a path that does not fit the caller's buffer of size
// bytes (the path and its terminator): the path, its length and the limit,
// and what to choose instead.
std::string pathRefusal(const std::string &path, int size)
{
    // The limit leaves a byte for the terminator: a buffer of 4096 bytes takes a path of at most
    // 4095.
    return "Error: Path '" + path + "' is " + std::to_string(path.size()) + " bytes long, more than " +
           std::to_string(size - 1) + ".\nChoose a shorter name, or a directory nearer the root.";
}

// Placeholders that keep the constant table valid; FileSelect and showLists put the real lists
// into the copy in cmds_.
const char *emptyList[] = {"[no files found yet]", nullptr};
const char *filterList[] = {"*", nullptr};

// The lists' row lies below the directory's label, which takes several
// lines where the directory is wider than the screen.
const CommandObject FileSelectDialog[] = {
    {C_Frame, kFrame, 0, "", nullptr, CA_None, isSens, 0, 0, 0, 0, nullptr},
    {C_Label, kFilterLabel, 0, "Filter:", nullptr, CA_None, isSens, kFrame, 0, 0, 0, nullptr},
    {C_Blank, kBlank1, 0, "   ", nullptr, CA_None, isSens, kFrame, kFilterLabel, 0, 0, nullptr},
    {C_Label, kMainMsg, 0, "Select File", nullptr, CA_MainMsg, isSens, kFrame, kBlank1, 0, 0, nullptr},
    {C_ComboBox, kFilter, 0, "", filterList, CA_None, isSens, kFrame, 0, kMainMsg, 0, nullptr},
    {C_Label, kDirLabel, 0, "Directory:", nullptr, CA_None, isSens, kFrame, 0, kFilter, 0, nullptr},
    {C_Label, kDirectory, 0, ".", nullptr, CA_None, isSens, kFrame, kDirLabel, kFilter, 40, nullptr},
    {C_Label, kDirsLabel, 0, "Directories", nullptr, CA_None, isSens, kFrame, 0, kDirectory, 0, nullptr},
    {C_List, kDirs, 0, "", emptyList, CA_None, isSens, kFrame, 0, kDirsLabel, 16, nullptr},
    {C_Label, kItemsLabel, 0, "Items", nullptr, CA_None, isSens, kFrame, kDirs, kDirectory, 0, nullptr},
    {C_List, kFiles, 0, "", emptyList, CA_None, isSens, kFrame, kDirs, kItemsLabel, 16, nullptr},
    {C_Label, kSelectionLabel, 0, "Selection", nullptr, CA_None, isSens, kFrame, 0, kDirs, 0, nullptr},
    {C_Blank, kBlank2, 0, "       ", nullptr, CA_None, isSens, kFrame, kSelectionLabel, kDirs, 0, nullptr},
    {C_CheckBox, kShowHidden, 0, "Show \".hidden\"", nullptr, CA_None, isSens, kFrame, kBlank2, kDirs, 0, nullptr},
    {C_TextIn, kSelection, 0, "", nullptr, CA_None, isSens, kFrame, 0, kShowHidden, 50, nullptr},
    {C_IconButton, M_OK, M_OK, " OK ", &btnOk, CA_DefaultButton, isSens, kFrame, 0, kSelection, 0, nullptr},
    {C_IconButton, kSelect, 0, " Select ", &IbtnSelDir, CA_None, isSens, kFrame, M_OK, kSelection, 0,
     "Select highlighted file"},
    {C_IconButton, M_Cancel, M_Cancel, " Cancel ", &btnCancel, CA_None, isSens, kFrame, kSelect, kSelection, 0,
     "Cancel file open"},
    {C_IconButton, kHome, 0, "Home", &IbtnHome, CA_None, isSens, kFrame, M_Cancel, kSelection, 0,
     "Change to HOME directory"},
    {C_IconButton, kMakeDir, 0, " mkdir ", &IbtnMakeDir, CA_None, isSens, kFrame, kHome, kSelection, 0,
     "New directory under current directory"},
    {C_IconButton, kRemove, 0, " rm ", &IbtnRmDir, CA_None, isSens, kFrame, kMakeDir, kSelection, 0,
     "Delete ('rm') selected file"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr}};

bool isPatternSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }

// "../" first, then directories (ending in '/'), then byte order.
bool dirsort(const std::string &a, const std::string &b)
{
    // The tests run from the strongest rule to the weakest, and equal names give false, as
    // std::sort requires. File names have no '/' at the end, so for them only the byte order
    // counts: "Zeta" comes before "alpha".
    const bool pa = a == "../", pb = b == "../";
    if (pa != pb)
        return pa;
    const bool da = !a.empty() && a.back() == '/', db = !b.empty() && b.back() == '/';
    if (da != db)
        return da;
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

// The current directory as the system names it, whatever its length; empty
// when it cannot be read (removed, or a parent not searchable), with why in
// reason.
std::string currentDirectory(std::string &reason)
{
    const std::string dir = Current_Directory();
    // errno is read straight after the failed call, before another call can change it.
    reason = dir.empty() ? std::strerror(errno) : "";
    return dir;
}

} // namespace

bool FileSelectFilterPasses(const char *filter, const char *name)
{
    if (filter == nullptr || *filter == '\0' || std::strcmp(filter, "*") == 0)
        return true;
    const std::string n = name ? name : "";
    const char *p = filter;
    while (*p) {
        while (*p && isPatternSeparator(*p))
            ++p;
        if (!*p)
            break;
        const char *end = p;
        while (*end && !isPatternSeparator(*end))
            ++end;
        std::string pattern(p, end);
        p = end;
        // Leading stars are dropped, which leaves the ending to test: "*.wfdisc" becomes
        // ".wfdisc".
        const std::size_t lead = pattern.find_first_not_of('*');
        if (lead == std::string::npos)
            return true;  // only '*'
        pattern.erase(0, lead);
        const std::size_t star = pattern.find('*');
        // A star still left marks a beginning test: for "abc*" star is 3, so the first three
        // characters are compared and "abcd" passes. Without one the ending is compared, after a
        // size check that keeps the unsigned subtraction from wrapping for a name shorter than the
        // pattern.
        if (star != std::string::npos) {
            if (n.compare(0, star, pattern, 0, star) == 0)
                return true;
        } else if (n.size() >= pattern.size() &&
                   n.compare(n.size() - pattern.size(), pattern.size(), pattern) == 0) {
            return true;
        }
    }
    return false;
}

// The controls are not added here but at the first FileSelect. vModalDialog is a virtual base, so
// a class derived from this one must construct it itself, and the arguments given here are then
// ignored.
vFileSelect::vFileSelect(vBaseWindow *parent, const char *title) : vModalDialog(parent, title) {}

vFileSelect::~vFileSelect() = default;

bool vFileSelect::GetDirList(const char *dir, const char *filter)
{
    // Opening and entering both come before the lists are cleared, so a failure of either leaves
    // the old lists and currentDir_ as they were.
    DIR *d = dir ? opendir(dir) : nullptr;
    if (d == nullptr || chdir(dir) != 0) {
        if (d)
            closedir(d);
        vTrace(0x400, "Unable to chdir to %s\n", dir ? dir : "");
        return false;
    }
    files_.clear();
    dirs_.clear();
    // Reading stops as soon as either list is full, in the order the system returns the entries;
    // sorting comes later, so a cut list does not hold the first names of the alphabet.
    while (files_.size() < MaxFiles && dirs_.size() < MaxDirectories) {
        errno = 0;
        const dirent *e = readdir(d);
        if (e == nullptr)
            break;
        const std::string name = e->d_name;
        // A directory name of 198 bytes with its '/' and terminator takes 200 bytes, the size of
        // the buffer in selectionText.
        if (name.size() > 198 || name == ".")
            continue;
        // Handled before the test for hidden names, which would otherwise drop the way up because
        // it starts with a dot.
        if (name == "..") {
            dirs_.push_back("../");
            continue;
        }
        if (name[0] == '.' && !showHidden_)
            continue;
        struct stat st;
        // The bare name works because chdir has already made this the current directory. stat
        // follows links, so a link to a directory is listed as a directory. An entry it cannot
        // examine, such as a link whose target is gone, is listed as a file without being
        // filtered.
        if (stat(name.c_str(), &st) != 0)
            files_.push_back(name);
        else if (S_ISDIR(st.st_mode))
            dirs_.push_back(name + "/");
        else if (FileSelectFilterPasses(filter, name.c_str()))
            files_.push_back(name);
    }
    closedir(d);
    std::sort(files_.begin(), files_.end(), dirsort);
    std::sort(dirs_.begin(), dirs_.end(), dirsort);
    // Comes last because callers pass currentDir_.c_str() as dir, and this assignment ends the
    // life of that text.
    currentDir_ = currentDirectory(currentDirReason_);
    return true;
}

void vFileSelect::showLists()
{
    // The toolkit gets pointers into the strings of files_ and dirs_, so this must run after every
    // change of those lists, before the controls use them again.
    filePtrs_.clear();
    dirPtrs_.clear();
    for (const std::string &f : files_)
        filePtrs_.push_back(f.c_str());
    for (const std::string &f : dirs_)
        dirPtrs_.push_back(f.c_str());
    filePtrs_.push_back(nullptr);
    dirPtrs_.push_back(nullptr);
    cmds_[vGetcmdIdIndex(kFiles, cmds_.data())].itemList = filePtrs_.data();
    cmds_[vGetcmdIdIndex(kDirs, cmds_.data())].itemList = dirPtrs_.data();
    // Until the controls exist only the table can be filled; AddDialogCmds then takes the lists
    // from there.
    if (!added_)
        return;
    SetValue(kFiles, -1, ChangeListPtr);
    SetValue(kDirs, -1, ChangeListPtr);
    SetString(kDirectory, directoryText().c_str());
    // The remembered rows belong to the old lists; kept, a first click in the new one could count
    // as a second.
    fileClicked_ = dirClicked_ = -1;
}

void vFileSelect::enterDirectory(const char *dir)
{
    GetDirList(dir, filter_.c_str());
    // Read again because GetDirList leaves currentDir_ untouched when it fails.
    currentDir_ = currentDirectory(currentDirReason_);
    showLists();
    // The last chosen name stays in the selection across a change of directory, without any path:
    // "/data/a.prj" gives "a.prj".
    const std::size_t slash = selected_.rfind('/');
    SetString(kSelection, slash == std::string::npos ? selected_.c_str() : selected_.c_str() + slash + 1);
}

std::string vFileSelect::directoryText() const
{
    return currentDir_.empty() ? "The current directory cannot be read (" + currentDirReason_ + ")" : currentDir_;
}

// Judges the text alone and does not look on the disk; a '/' at the end is how the lists mark a
// directory.
bool vFileSelect::isFileName(const std::string &text) const { return !text.empty() && text.back() != '/'; }

void vFileSelect::notFileNameNotice(const std::string &text)
{
    const std::string msg =
        text.size() < 170 ? text + "\nis not a file name." : "You must select or specify a valid file name.";
    vNoticeDialog(this).Notice(msg.c_str());
}

std::string vFileSelect::selectionText()
{
    char buf[200] = "";
    GetTextIn(kSelection, buf, sizeof buf);
    return buf;
}

int vFileSelect::FileSelect(const char *title, char *name, int size, char **filters, int &filterIndex,
                            bool needName)
{
    if (name == nullptr)
        return 0;
    // Each call starts afresh on the same object: flags, lists and filters are reset, while cmds_
    // and the controls built from it are kept. The lists are filled before the controls are added,
    // and the dialog then runs until OK or Cancel. The process stays in the directory reached by
    // browsing, even after Cancel.
    needFileName = needName;
    showHidden_ = false;
    files_.clear();
    dirs_.clear();
    selected_ = name;
    size_ = size;
    // Copied only once, because the controls are added from this array and later calls change its
    // entries in place.
    if (cmds_.empty())
        cmds_.assign(std::begin(FileSelectDialog), std::end(FileSelectDialog));
    filterTexts_.clear();
    filterPtrs_.clear();
    if (filters != nullptr && filters[0] != nullptr) {
        for (char **f = filters; *f; ++f)
            filterTexts_.push_back(*f);
        // An index outside the list falls back to the first filter: with three filters, 3 or -1
        // gives 0.
        filterIndex_ = (filterIndex >= 0 && filterIndex < int(filterTexts_.size())) ? filterIndex : 0;
        filter_ = filterTexts_[filterIndex_];
    } else {
        filterTexts_.push_back("*");
        filterIndex_ = 0;
        filter_ = "*";
    }
    // Pointers are taken only when filterTexts_ is complete, since a growing vector can move its
    // strings and leave earlier pointers dangling.
    for (const std::string &f : filterTexts_)
        filterPtrs_.push_back(f.c_str());
    filterPtrs_.push_back(nullptr);
    const int filterRow = vGetcmdIdIndex(kFilter, cmds_.data());
    cmds_[filterRow].itemList = filterPtrs_.data();
    cmds_[filterRow].retVal = filterIndex_;

    GetDirList(".", filter_.c_str());
    currentDir_ = currentDirectory(currentDirReason_);
    // showLists returns before its own reset while the controls are not yet added, so the rows are
    // cleared here too.
    fileClicked_ = dirClicked_ = -1;
    showLists();
    if (!added_) {
        AddDialogCmds(cmds_.data());
        added_ = true;
    } else {
        // The controls still hold the filter list of the previous call, whose strings were cleared
        // above.
        SetValue(kFilter, filterIndex_, ChangeListPtr);
    }
    SetValue(kFilter, filterIndex_, Value);
    showLists();
    SetValue(kShowHidden, 0, Value);
    SetString(kDirectory, directoryText().c_str());
    SetString(kSelection, "");

    ItemVal ret = M_Cancel;
    ShowModalDialog(title, ret);
    if (ret == M_Cancel)
        return 0;
    char text[256] = "";
    GetTextIn(kSelection, text, std::min<int>(size, sizeof text));
    const std::string full = currentDir_ + "/" + text;
    // The caller's name and filterIndex are written only here, after OK.
    std::snprintf(name, size, "%s", full.c_str());
    filterIndex = filterIndex_;
    return 1;
}

int vFileSelect::FileSelectSave(const char *title, char *name, int size, char **filters, int &filterIndex)
{
    return FileSelect(title, name, size, filters, filterIndex, true);
}

void vFileSelect::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    switch (id) {
    case kFilter:
        // An empty filter text is ignored and the filter in use stays.
        if (val >= 0 && val < int(filterTexts_.size()) && !filterTexts_[val].empty()) {
            filter_ = filterTexts_[val];
            filterIndex_ = val;
            GetDirList(currentDir_.c_str(), filter_.c_str());
            showLists();
        }
        return;
    case kShowHidden:
        showHidden_ = val != 0;
        GetDirList(currentDir_.c_str(), filter_.c_str());
        showLists();
        return;
    case kFiles:
        if (val < 0 || val >= int(files_.size()))
            return;
        // A second click on the same row acts as the Select button, however long after the first.
        // Select only copies the name into the selection; OK is still needed to close the dialog.
        if (val == fileClicked_) {
            DialogCommand(kSelect, 0, C_IconButton);
            return;
        }
        fileClicked_ = val;
        // At most one of the two lists has a remembered row, so Select knows which one is meant.
        dirClicked_ = -1;
        SetValue(kDirs, -1, Value);
        return;
    case kDirs:
        if (val < 0 || val >= int(dirs_.size()))
            return;
        if (val == dirClicked_) {
            // Copied because entering the directory rebuilds dirs_, which holds the name.
            const std::string dir = dirs_[val];
            enterDirectory(dir.c_str());
            return;
        }
        dirClicked_ = val;
        fileClicked_ = -1;
        SetValue(kFiles, -1, Value);
        return;
    case kSelect:
        if (fileClicked_ >= 0 && fileClicked_ < int(files_.size())) {
            selected_ = files_[fileClicked_];
            SetString(kSelection, selected_.c_str());
        } else if (dirClicked_ >= 0 && dirClicked_ < int(dirs_.size())) {
            const std::string dir = dirs_[dirClicked_];
            enterDirectory(dir.c_str());
        }
        return;
    case kHome: {
        const char *home = std::getenv("HOME");
        // Without HOME the current directory is listed again.
        enterDirectory(home ? home : ".");
        SetString(kSelection, "");
        return;
    }
    case kMakeDir: {
        char buf[201] = "";
        if (vReplyDialog(this).Reply("Enter name of new directory:", buf, 200, "") == M_OK && buf[0]) {
            // The name is taken relative to the current directory, which GetDirList has entered;
            // the process's umask reduces the 0777.
            mkdir(buf, 0777);
            GetDirList(currentDir_.c_str(), filter_.c_str());
            showLists();
        }
        return;
    }
    case kRemove: {
        // The file removed is the one named in the selection text, not the highlighted row; a
        // highlighted file must first be copied there with Select.
        const std::string text = selectionText();
        if (!isFileName(text)) {
            notFileNameNotice(text);
            return;
        }
        if (vYNReplyDialog(this).AskYN("Delete selected file - are you sure?") == 1) {
            unlink(text.c_str());
            GetDirList(currentDir_.c_str(), filter_.c_str());
            showLists();
            SetString(kSelection, "");
        }
        return;
    }
    case M_OK: {
        const std::string text = selectionText();
        // With needFileName false an empty selection is let through, and the path then ends in
        // '/'.
        if (!isFileName(text) && needFileName) {
            notFileNameNotice(text);
            return;
        }
        // Without the directory's name no path can be given back.
        if (currentDir_.empty()) {
            vNoticeDialog(this).Notice(directoryText().c_str());
            return;
        }
        // The full path must fit the caller's buffer: a cut path would name
        // another file.
        const std::string path = currentDir_ + "/" + text;
        // Equality is refused too, since the terminator needs a byte: with size_ 10, a path of 9
        // bytes passes and one of 10 does not.
        if (int(path.size()) >= size_) {
            vNoticeDialog(this).Notice(pathRefusal(path, size_).c_str());
            return;
        }
        CloseDialog(M_OK);
        return;
    }
    default:
        // Commands without a case here, Cancel among them, are left to the base class.
        vModalDialog::DialogCommand(id, val, cType);
    }
}
