// The PostScript viewing dialog: for a record chosen from the project's
// records, the frequency-time analysis plots "ftan_<station>_<kind>.ps" found
// in the database directory, each opened in the outside viewer ghostview.
#pragma once

#include <string>
#include <vector>

#include <vkit/vdialog.h>

// The station of the record last selected.
extern char Station_Name_Ps[50];

class ViewPsDialog : public vModalDialog {
public:
    static constexpr int ENTRY_WIDTH = 50;

    ViewPsDialog(vBaseWindow *parent, const char *name);
    ~ViewPsDialog() override;

    void Set_ERecList(char **list, int n);
    void Set_ERecInList(char **list, int n);
    void Set_StoredList(char **list, int n);
    void Set_PsViewList_Empty();
    void Set_PlotDirectory(const char *directory);
    void AddControls();

    // Runs the dialog; it closes only with the exit button (false).
    virtual bool RecordDialogAction(const char *title);
    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;

    // Fills the plot list for the station Station_Name_Ps; false (message
    // shown, plot list empty) when the directory cannot be read.
    bool Fill_PsViewList(const char *directory);
    // Number of directory entries whose names contain fileName; -1 with the
    // message when the directory cannot be read.
    static int Find_Name_ps(const char *directory, const std::string &fileName, std::string &message);
    // True for a second click on the same entry within the platform's
    // double-click interval of the first; last is the entry of the pending
    // first click (-1 for none).
    static bool filterDblClick(int index, int &last);
    int Find_Doubles() const;

    const std::vector<std::string> &PlotList() const { return plots_; }
    const std::vector<std::string> &ProjectList() const { return project_; }

private:
    void showList(ItemVal id, const std::vector<std::string> &entries, std::vector<const char *> &ptrs);
    void openPlot(int row);

    std::vector<CommandObject> cmds_;
    std::vector<std::string> database_, project_, plots_;
    char **stored_ = nullptr;
    int storedCount_ = 0;
    std::string plotDirectory_;
    int clicked_ = -1;
    bool built_ = false;
    std::vector<const char *> projectPtrs_, plotPtrs_;
};
