// The file selection dialog of the window programs: browses directories
// (changing the process's current directory as it goes), filters the file
// names, makes directories, deletes files and returns the chosen file as a
// full path.
#pragma once

#include <vkit/vkit.h>

#include <string>
#include <vector>

// True when the file name passes the filter: an absent, empty or "*" filter
// passes everything; otherwise the patterns separated by blanks, tabs or ';'
// are tried in order ("*.x" and "x" test the ending, "abc*" the beginning,
// a lone "*" passes everything).
bool FileSelectFilterPasses(const char *filter, const char *name);

class vFileSelect : public virtual vModalDialog {
public:
    enum { MaxFiles = 800, MaxDirectories = 200 };

    explicit vFileSelect(vBaseWindow *parent, const char *title = "File Select");
    ~vFileSelect() override;

    // Returns 1 with name = current directory + "/" + the selection and
    // filterIndex = the filter in use; 0 after Cancel (nothing changed) or
    // for a null name.  The directory is the one the system names, however
    // long; when it cannot be read, "Directory:" says so and OK gives no
    // path back.
    int FileSelect(const char *title, char *name, int size, char **filters, int &filterIndex,
                   bool needFileName);
    int FileSelectSave(const char *title, char *name, int size, char **filters, int &filterIndex);

    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;

    // Lists dir (which becomes the current directory) into the file and
    // directory lists; false, nothing changed, when it cannot be entered.
    bool GetDirList(const char *dir, const char *filter);
    const std::vector<std::string> &Files() const { return files_; }
    const std::vector<std::string> &Directories() const { return dirs_; }
    void SetShowHidden(bool on) { showHidden_ = on; }

    static bool needFileName;

private:
    void showLists();
    void enterDirectory(const char *dir);
    bool isFileName(const std::string &text) const;
    // What "Directory:" shows: the current directory, or why it cannot be read.
    std::string directoryText() const;
    void notFileNameNotice(const std::string &text);
    std::string selectionText();

    std::vector<CommandObject> cmds_;
    std::vector<std::string> filterTexts_;
    std::vector<const char *> filterPtrs_;
    std::string filter_ = "*";
    int filterIndex_ = 0;
    bool showHidden_ = false;
    bool added_ = false;
    int fileClicked_ = -1, dirClicked_ = -1;
    std::string currentDir_;       // empty when it cannot be read
    std::string currentDirReason_; // and why
    std::string selected_;
    int size_ = 0;
    std::vector<std::string> files_, dirs_;
    std::vector<const char *> filePtrs_, dirPtrs_;
};
