// The spectral range discretization dialog: the period range of every
// record, and the common angular-frequency grid derived from a common period
// range, a number of points and an FFT length.
#pragma once

#include <ravlin/SpectralRange.h>
#include <ravlin/StringList.h>
#include <vkit/vkit.h>

#include <string>
#include <vector>

class CDbeSeis;

class RavlinMDRange : public vModalDialog {
public:
    RavlinMDRange(vBaseWindow *parent, const char *name);
    ~RavlinMDRange() override;

    void Set_RecPeriodList(char **list, int n);
    void Set_RecDescrList(char **list, int n);
    void Set_CombN2NList(char **list, int n);
    // The stored discretization of the project, one entry per record; taken
    // only when the project's record count agrees with the period list.
    void Set_PreSpeArray(const float *lower, const float *upper, const float *tmin, const float *tmax,
                         const float *step, const int *points, int count);
    void Set_Database(CDbeSeis *database) { range_.Database = database; }

    // Runs the dialog; true when closed with OK.
    bool RavlinAction(const char *title);

    // The grid of "Get"; 0, or its code with the text in message
    // (SPECTRAL_RANGE_MESSAGE_SIZE characters).
    int Fill_RecDescrList(char *message);

    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;

    // The project values handed in and read back.
    SpectralRange &Range() { return range_; }
    float Phase_Velocity_Minimum_Period = -1;
    int Enable_Phase_Velocity_Model_correction = 0;
    const StringList &PeriodList() const { return periods_; }
    const StringList &DescriptionList() const { return descriptions_; }

private:
    void show(ItemVal id, const StringList &list, std::vector<const char *> &ptrs, int selected = -1);
    bool readPeriod(ItemVal id, std::string &text);
    void setOnePeriod(int row);
    void showLines(int row);
    void showInitialValues();

    std::vector<CommandObject> cmds_;
    SpectralRange range_;
    StringList periods_{53}, periodsSaved_{53}, descriptions_{53}, descriptionsSaved_{53};
    StringList n2n_{9}, n2nSaved_{9}, lines_{53};
    std::vector<const char *> periodPtrs_, descrPtrs_, n2nPtrs_, linePtrs_;
    bool ready_ = false;
    bool gridDone_ = false;
};
