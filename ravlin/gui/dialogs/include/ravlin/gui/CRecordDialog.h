// Record selection dialog: the records of the wfdisc table on the left, the
// records of the project on the right.  Entries are 50-character record list
// entries (record name, a blank, further text); both lists are kept sorted in
// byte order.
#pragma once

#include <list>
#include <string>
#include <vector>

#include <vkit/vdialog.h>

class CRecordDialog : public vModalDialog {
public:
    // Width of an entry, terminator included: longer texts are cut to 49.
    static constexpr int ENTRY_WIDTH = 50;

    CRecordDialog(vBaseWindow *parent, const char *name);
    ~CRecordDialog() override;

    // Copies the database records (n above 0), sorts them and shows them.
    void Set_ERecList(char **list, int n);
    // Replaces the project list by a sorted copy of the n entries.
    void Set_ERecInList(char **list, int n);
    // The project's record list as it is when the dialog opens (restored by
    // the restore button); not owned, copied when used.
    void Set_StoredList(char **list, int n);

    // Before the dialog first runs the text goes into its own table (the
    // caption of a list, label 1003, for example); afterwards to the control.
    void SetString(ItemVal id, const char *str) override;

    // Runs the dialog; true when it was closed with OK.
    virtual bool RecordDialogAction(const char *title);
    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;

    // The project list as a newly allocated string list of ENTRY_WIDTH
    // entries (free with Delete2DCharArray); count receives its length.
    char **Get_ERecInList(int &count) const;
    const std::vector<std::string> &ProjectList() const { return project_; }
    const std::vector<std::string> &DatabaseList() const { return database_; }

    // Index of the entry before the later one of the first pair of entries
    // with the same record name (text before the first blank); -1 when none.
    int Find_Doubles() const;

    // The list handling shared with the other record dialogs: a sorted copy
    // of n entries cut to ENTRY_WIDTH - 1, and the double test on any list.
    static std::vector<std::string> SortedCopy(char **list, int n);
    static int FindDoubles(const std::vector<std::string> &entries);

private:
    void showList(ItemVal id, const std::vector<std::string> &entries, std::vector<const char *> &ptrs);
    void showLists();
    void notice(const std::string &text);

    std::vector<CommandObject> cmds_;
    std::list<std::string> texts_;   // texts put into cmds_ before it was built
    std::vector<std::string> database_;
    std::vector<std::string> project_;
    char **stored_ = nullptr;
    int storedCount_ = 0;
    std::vector<const char *> databasePtrs_, projectPtrs_;
    bool built_ = false;
};
