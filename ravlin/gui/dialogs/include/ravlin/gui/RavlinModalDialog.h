// The stations and models dialog: pairs every station of the project with
// its structural model, chooses the source model and generates models from
// the 3SMAC global model with the outside 3SMAC tools.
#pragma once

#include <vkit/vkit.h>

#include <cstddef>
#include <string>
#include <vector>

class CDbeSeis;

// Set to 1 when 3SMAC models were generated; the main window then re-reads
// the "MODELS" directory.
extern int indCalculate3SmacModel;

// Capacity of the message buffers of Get3SmacSourceModel and CalculateModels.
constexpr std::size_t MODELS_DIALOG_MESSAGE_SIZE = 1024;

class RavlinModalDialog : public vModalDialog {
public:
    RavlinModalDialog(vBaseWindow *parent, const char *name);
    ~RavlinModalDialog() override;

    void Set_ModStaList(char **list, int n);
    void Set_StaList(char **list, int n);
    void Set_ModList(char **list, int n);
    // The main window's own texts and handle, kept by reference: the source
    // model text (size characters) is edited in place.
    void Set_SourceModel(char *name, std::size_t size);
    void Set_Database(CDbeSeis *database) { database_ = database; }
    void Set_WorkDir(const char *dir) { workDir_ = dir; }

    // Runs the dialog; true when closed with OK.
    bool RavlinAction(const char *title);

    int Get3SmacSourceModel(char *message);
    int CalculateModels(char *message);

    const std::vector<std::string> &ModStaList() const { return modSta_; }
    int SourceChoice() const { return sourceChoice_; }

    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;

private:
    void showList(ItemVal id, const std::vector<std::string> &list, std::vector<const char *> &ptrs,
                  int selected = -1);
    void showSource();
    void pair();
    int enterModels(char *message);
    // Runs the 3SMAC tools in MODELS for the requested model names (ABC@,
    // 000@).  0 when every tool succeeded and left a readable model file
    // for each name; otherwise 1 with the message naming the tool or file,
    // and the requested model files removed.
    int runTools(const std::vector<std::string> &names, char *message);
    bool eventCoordinates(float &lat, float &lon, char *message) const;
    std::string stationOf(const std::string &entry) const;
    void notice(const char *text);

    std::vector<CommandObject> cmds_;
    CDbeSeis *database_ = nullptr;
    const char *workDir_ = nullptr;
    char *source_ = nullptr;
    std::size_t sourceSize_ = 0;
    std::vector<std::string> modSta_, modStaSaved_, sta_, mod_;
    std::vector<const char *> modStaPtrs_, staPtrs_, modPtrs_;
    int sourceChoice_ = 0;
    vBaseWindow *parent_;
};
