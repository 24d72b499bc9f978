// Results view dialog: which inversion to view, the residual range of the
// maps, the number of best solutions listed and colour or black and white.
#pragma once

#include <vector>

#include <ravlin/Drivers.h>
#include <vkit/vdialog.h>

class RvResViewMdlg : public vModalDialog {
public:
    RvResViewMdlg(vBaseWindow *parent, const char *title);
    ~RvResViewMdlg() override;

    void DialogCommand(ItemVal id, ItemVal val, CmdType cType) override;
    // Runs the dialog with text as its main message; true when closed with OK.
    virtual bool RvlDepthAction(const char *text);

    // 1 amplitude spectra, 2 with P polarities, 3 amplitude and phase spectra.
    int Variant() const { return variant_; }
    long BestSolutions() const { return bestSolutions_; }
    // 0 colour, 1 black and white.
    int Colour() const { return colour_; }
    float ResidualDifference() const { return residualDifference_; }
    // The four values as the results driver takes them.
    ResultViewValues Values() const;

private:
    bool acceptOk();

    std::vector<CommandObject> cmds_;
    int variant_ = 1;
    long bestSolutions_ = 0;
    int colour_ = 0;
    float residualDifference_ = 0.0f;
};
