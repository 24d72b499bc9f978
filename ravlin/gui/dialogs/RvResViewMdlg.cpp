// Results view dialog.
#include "ravlin/gui/RvResViewMdlg.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include <vkit/vutil.h>

#include <ravlin/gui/icons.h>
#include <ravlin/util.h>

namespace {

// The radio buttons set to 1 here are the first choices: amplitude spectra in frame 100 and Color
// in frame 110. The texts "0.5" and "10" pass the checks of acceptOk, so OK works without any
// input.
const CommandObject cmdResultView[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 80, 0, "Icon", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "Cancel", &btnCancel, CA_None, isSens, 0, 80, 1000, 0, nullptr},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, nullptr},
    {C_Frame, 100, 0, "", nullptr, CA_None, isSens, 0, 0, 80, 0, nullptr},
    {C_Label, 300, 0, "View inversion", nullptr, CA_None, isSens, 100, 0, 0, 0, nullptr},
    {C_RadioButton, 200, 1, "amplitude spectra inversion", nullptr, CA_None, isSens, 100, 0, 300, 0, nullptr},
    {C_RadioButton, 210, 0, "amplitude spectra + P polarities inversion", nullptr, CA_None, isSens, 100, 0, 200, 0,
     nullptr},
    {C_RadioButton, 220, 0, "amplitude + phase spectra inversion", nullptr, CA_None, isSens, 100, 0, 210, 0, nullptr},
    {C_Frame, 110, 0, "", nullptr, CA_None, isSens, 0, 100, 80, 0, nullptr},
    {C_Label, 310, 0, "maximum visible - minimum residual difference (from 0.1 to 1.)", nullptr, CA_None, isSens, 110,
     0, 0, 0, nullptr},
    {C_TextIn, 400, 0, "0.5", nullptr, CA_None, isSens, 110, 0, 310, 8, "min - max residual"},
    {C_RadioButton, 230, 1, "Color", nullptr, CA_None, isSens, 110, 400, 310, 0, nullptr},
    // Button texts take '&' as the mnemonic mark; "&&" shows "B&W".
    {C_RadioButton, 240, 0, "B&&W", nullptr, CA_None, isSens, 110, 230, 310, 0, nullptr},
    {C_Frame, 120, 0, "", nullptr, CA_None, isSens, 0, 100, 110, 0, nullptr},
    {C_Label, 320, 0, "number of best solutions to be shown                          ", nullptr, CA_None, isSens,
     120, 0, 0, 0, nullptr},
    {C_TextIn, 410, 0, "10", nullptr, CA_None, isSens, 120, 0, 320, 8, "Number of best solutions"},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

// Up to 24 characters of a text input.
std::string textOf(vDialog &d, ItemVal id)
{
    char buf[25];
    d.GetTextIn(id, buf, sizeof buf);
    return buf;
}

} // namespace

RvResViewMdlg::RvResViewMdlg(vBaseWindow *parent, const char *title)
    : vModalDialog(parent, title), cmds_(std::begin(cmdResultView), std::end(cmdResultView))
{
    vTrace(0x500, "RvResViewMdlg::RvResViewMdlg()\n");
    AddDialogCmds(cmds_.data());
}

RvResViewMdlg::~RvResViewMdlg()
{
    vTrace(0x600, "RvResViewMdlg::~RvResViewMdlg() destructor\n");
}

// A null text is shown as an empty one. Closing the dialog in any way other than OK gives false.
bool RvResViewMdlg::RvlDepthAction(const char *text)
{
    ItemVal retId = M_Cancel;
    return ShowModalDialog(text ? text : "", retId) == M_OK;
}

// Hands out the stored choices. The variant and the colour follow each click on a radio button,
// while the two numbers change only when OK is pressed.
ResultViewValues RvResViewMdlg::Values() const
{
    ResultViewValues v;
    v.Variant = variant_;
    v.Residual_Range = residualDifference_;
    v.Colour = colour_;
    v.Best_Solutions = bestSolutions_;
    return v;
}

// Reads both texts and converts both before it stores either, so a text that is not a number
// leaves the former values alone. Each refusal beeps, puts a marker into the field and returns
// false, which keeps the dialog open.
bool RvResViewMdlg::acceptOk()
{
    const std::string range = textOf(*this, 400), best = textOf(*this, 410);
    auto refuse = [this](ItemVal id, const char *marker) {
        vBeep();
        SetString(id, marker);
        return false;
    };
    if (range.empty())
        return refuse(400, "??.?");
    if (best.empty())
        return refuse(410, "??");
    // Is_Digit gives a value other than 0 for a text it refuses.
    if (Is_Digit(range.c_str()) != 0)
        return refuse(400, "??.?");
    if (Is_Digit(best.c_str()) != 0)
        return refuse(410, "??");
    // Texts such as "." pass the character test and still give no number.
    float difference = 0.0f;
    if (std::sscanf(range.c_str(), "%f", &difference) != 1 || !std::isfinite(difference))
        return refuse(400, "??.?");
    // strtol sets errno on overflow but does not clear it, so an older ERANGE would refuse a good
    // number.
    errno = 0;
    char *end = nullptr;
    const long number = std::strtol(best.c_str(), &end, 10);
    // An unmoved end pointer means that no digit was read.
    if (end == best.c_str() || errno == ERANGE)
        return refuse(410, "??");
    residualDifference_ = difference;
    bestSolutions_ = number;
    vNoticeDialog notice(this);
    // Both limits belong to the allowed range: 0.1 and 1 pass, 0.05 and 1.5 are refused.
    if (difference > 1.0f) {
        vBeep();
        notice.Notice("Maximum visible - Minimum residual Difference > 1");
        SetString(400, "??.?");
        return false;
    }
    if (difference < 0.1f) {
        vBeep();
        notice.Notice("Maximum visible - Minimum residual Difference < 0.1");
        SetString(400, "??.?");
        return false;
    }
    return true;
}

void RvResViewMdlg::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    vTrace(0x402, "RvResViewMdlg::DialogCommand(id:%d, val:%d)\n", id, val);
    // A button that goes off reports 0 and is ignored, so only the newly chosen one sets the
    // value.
    if (cType == C_RadioButton && val != 0) {
        switch (id) {
        // The variants count from 1 in the order of the buttons: amplitude, amplitude with P
        // polarities, amplitude with phase.
        case 200: variant_ = 1; break;
        case 210: variant_ = 2; break;
        case 220: variant_ = 3; break;
        // Colour is 0 for the Color button and 1 for black and white.
        case 230: colour_ = 0; break;
        case 240: colour_ = 1; break;
        default: break;
        }
    }
    // The check has to come before the base class sees OK; returning here leaves the dialog open
    // with the marker in the field.
    if (id == M_OK && !acceptOk())
        return;
    vModalDialog::DialogCommand(id, val, cType);
}
