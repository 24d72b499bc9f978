// Polarity settings dialog and the result directory tree.
#include "ravlin/gui/PolaryModalDialog.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include <vkit/vutil.h>

#include <ravlin/Drivers.h>
#include <ravlin/ProjectLimits.h>
#include <ravlin/gui/icons.h>
#include <ravlin/util.h>

namespace {

// "N degrees" for every smoothing angle a project may hold, null-ended.
constexpr int kPolaryCount = static_cast<int>(std::size(POLARITY_SMOOTHING_ANGLES));
// Owns the texts that PolaryList points into. Its order follows POLARITY_SMOOTHING_ANGLES, which
// lets a combo box index be used directly as an index into the angles.
const std::vector<std::string> kPolaryTexts = [] {
    std::vector<std::string> texts;
    for (int degrees : POLARITY_SMOOTHING_ANGLES)
        texts.push_back(std::to_string(degrees) + " degrees");
    return texts;
}();
// Holds bare pointers into kPolaryTexts, so it has to be defined after it (objects in one source
// file are initialized in order) and the strings must not change afterwards. The null entry ends
// the list for the toolkit and is not counted in kPolaryCount.
const std::vector<const char *> PolaryList = [] {
    std::vector<const char *> list;
    for (const std::string &t : kPolaryTexts)
        list.push_back(t.c_str());
    list.push_back(nullptr);
    return list;
}();

// Template that each dialog copies. Rows are placed by the ids of their frame, left neighbour and
// upper neighbour, so a changed id must be followed through the table and through the literals in
// the methods below.
const CommandObject PolaryDialogCmds[] = {
    {C_Label, 5, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 10, 0, "Icon", &colorIcon, CA_None, isSens, 0, 0, 5, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "Cancel", &btnCancel, CA_DefaultButton, isSens, 0, 10, 5, 0, nullptr},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 5, 0, nullptr},
    // Below the icon, the tallest of the row.
    {C_Frame, 20, 0, "", nullptr, CA_None, isSens, 0, 0, 10, 0, nullptr},
    {C_Label, 100, 0, "Smoothing of Original Polarities", nullptr, CA_None, isSens, 20, 0, 0, 0, nullptr},
    {C_Label, 110, 0, "         ", nullptr, CA_None, isSens, 20, 0, 100, 0, nullptr},
    {C_ComboBox, 300, 0, "", nullptr, CA_None, isSens, 20, 110, 100, 0, "Solution for Synthetic Calculation"},
    {C_Frame, 30, 0, "", nullptr, CA_None, isSens, 0, 0, 20, 0, nullptr},
    {C_Label, 120, 0, "       Data sources", nullptr, CA_None, isSens, 30, 0, 0, 0, nullptr},
    {C_RadioButton, 200, 0, " Bulletin", nullptr, CA_None, isSens, 30, 0, 120, 0, nullptr},
    {C_RadioButton, 210, 0, " Supplementary", nullptr, CA_None, isSens, 30, 0, 200, 0, nullptr},
    {C_RadioButton, 220, 0, " Bulletin plus supplementary  ", nullptr, CA_None, isSens, 30, 0, 210, 0, nullptr},
    {C_Frame, 40, 0, "", nullptr, CA_None, isSens, 0, 0, 30, 0, nullptr},
    {C_Label, 140, 0, " P-velocity at source location  ", nullptr, CA_None, isSens, 40, 0, 0, 0, nullptr},
    {C_RadioButton, 250, 0, "    ak135 model", nullptr, CA_None, isSens, 40, 0, 140, 0, nullptr},
    {C_RadioButton, 260, 0, "    manually", nullptr, CA_None, isSens, 40, 0, 250, 0, nullptr},
    {C_TextIn, 360, 0, "", nullptr, CA_None, isSens, 40, 260, 250, 8, "Type P-velocity"},
    // From here on only with the Kelvo switch at 1.
    {C_Label, 130, 0, "Definition of minimum P amplitude", nullptr, CA_None, isSens, 0, 0, 40, 0, nullptr},
    {C_RadioButton, 230, 0, "Amplitude   ", nullptr, CA_None, isSens, 0, 0, 130, 0, "Minimum Aplitude "},
    {C_RadioButton, 240, 0, "Ratio to max amplitude ", nullptr, CA_None, isSens, 0, 230, 130, 0,
     "Minimum Ratio to maximum Amplitude"},
    {C_Label, 115, 0, "          ", nullptr, CA_None, isSens, 0, 0, 240, 0, nullptr},
    {C_TextIn, 350, 0, "", nullptr, CA_None, isSens, 0, 115, 240, 6, "Minimum"},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

} // namespace

// The table is copied because InitDialog writes titles, states and attributes into the rows, while
// the template stays const.
PolaryModalDialog::PolaryModalDialog(vBaseWindow *parent, const char *name)
    : vModalDialog(parent, name), cmds_(std::begin(PolaryDialogCmds), std::end(PolaryDialogCmds))
{
}

PolaryModalDialog::~PolaryModalDialog() = default;

// Transfers the project's global settings into cmds_ and only then hands the rows to the toolkit.
// acceptOk makes the reverse transfer.
void PolaryModalDialog::InitDialog()
{
    // Returns a reference into cmds_, which is never resized here. The index is used unchecked, so
    // the id must exist in the table.
    auto entry = [this](ItemVal id) -> CommandObject & { return cmds_[vGetcmdIdIndex(id, cmds_.data())]; };
    const bool sup = Supplementary_Present != 0, bul = Bulletin_Present != 0;
    // With exactly one source present there is nothing to choose: the source is stored at once (1
    // for supplementary, 0 for bulletin), the radio buttons are hidden and the label names it.
    // With neither present the rows stay as the table has them.
    if (sup != bul) {
        Polarity_Data_Sources = sup ? 1 : 0;
        for (ItemVal id : {200, 210, 220})
            entry(id).attrs |= CA_Hidden;
        entry(120).title = sup ? "       Data sources\n\n       Supplementary" : "       Data sources\n\n       Bulletin";
    } else if (sup && bul) {
        // The codes 0, 1 and 2 must match those acceptOk stores for buttons 200, 210 and 220.
        const int k = Polarity_Data_Sources;
        entry(200).retVal = k == 0;
        entry(210).retVal = k == 1;
        entry(220).retVal = k == 2;
    }
    entry(300).itemList = PolaryList.data();
    entry(300).retVal = Smoothing_Angle_Index(Enable_Polary);
    // A velocity of practically zero stands for the ak135 model, which is why acceptOk stores 0.0
    // for that choice. The text field starts hidden in this case, and DialogCommand shows it
    // again.
    if (P_Wave_Velocity_Value < 0.000001f) {
        entry(250).retVal = 1;
        entry(260).retVal = 0;
        velocityText_ = "0.0";
        entry(360).attrs |= CA_Hidden;
    } else {
        entry(250).retVal = 0;
        entry(260).retVal = 1;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%6.3f", P_Wave_Velocity_Value);
        velocityText_ = buf;
    }
    // The row keeps only a pointer, so the text lives in a member rather than in the local buffer.
    entry(360).title = velocityText_.c_str();
    if (VersionKelvo == 1) {
        entry(230).retVal = Definition_Polary_Variant == 0;
        entry(240).retVal = Definition_Polary_Variant != 0;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%4.2f", Value_Polary_Minimum);
        minimumText_ = buf;
        entry(350).title = minimumText_.c_str();
    } else {
        // Turning row 130 into the end marker cuts off it and everything after it, so the rows for
        // the Kelvo switch must stay last in the table.
        entry(130).cmdType = C_EndOfList;
    }
    AddDialogCmds(cmds_.data());
}

// Returns true only if the dialog was closed with OK. By then acceptOk has already stored the
// settings.
bool PolaryModalDialog::PolaryDialogAction(const char *title)
{
    ItemVal retId = M_Cancel;
    return ShowModalDialog(title ? title : "", retId) == M_OK;
}

// Returns 0 on success and 1 on failure. The reason for a failure goes to stderr, and it does not
// keep the dialog open.
int PolaryModalDialog::CreateDirectoriesStructure()
{
    char message[DRIVER_MESSAGE_SIZE] = "";
    const std::string root = Result_Directory ? Result_Directory : "";
    if (Walk_Result_Tree(root, VersionKelvo, message) != 0) {
        std::fprintf(stderr, "%s\n", message);
        return 1;
    }
    return 0;
}

namespace {

// True for an empty text too. Only the space character counts as blank, not a tab.
bool blank(const char *text)
{
    for (; *text; ++text)
        if (*text != ' ')
            return false;
    return true;
}

} // namespace

// Works in two phases: every typed number is checked first, and the globals are written only after
// that, so a refused entry leaves all settings as they were. False means the dialog must stay
// open.
bool PolaryModalDialog::acceptOk()
{
    vNoticeDialog notice(this);
    char text[512];
    // Starts from the current setting, so a blank field that passes Is_Digit keeps the old value.
    float minimum = Value_Polary_Minimum;
    if (VersionKelvo == 1) {
        char buf[11];
        GetTextIn(350, buf, sizeof buf);
        if (Is_Digit(buf) != 0 || (!blank(buf) && std::sscanf(buf, "%f", &minimum) != 1)) {
            vBeep();
            std::snprintf(text, sizeof text, "  Sorry. Minimum Polary Value is not digital: '%s'\n  Try again.", buf);
            notice.Notice(text);
            return false;
        }
        // Written as a negated in-range test because comparisons with NaN are false, so NaN would
        // be refused as well. The limits in the message are literal text and do not follow the
        // constant.
        if (!(minimum >= 0.0f && minimum <= POLARITY_MAX_MINIMUM)) {
            std::snprintf(text, sizeof text,
                          "  Sorry. Minimum Polary Value is not range (0.0 - 1.0): '%f'\n  Try again.", minimum);
            notice.Notice(text);
            return false;
        }
    }
    // The velocity text is read only for the manual choice, so whatever a hidden field 360
    // contains cannot block OK.
    const bool manual = GetValue(260) != 0;
    float velocity = P_Wave_Velocity_Value;
    if (manual) {
        char buf[11];
        GetTextIn(360, buf, sizeof buf);
        // A text such as "." passes the character test and gives no number.
        if (Is_Digit(buf) != 0 || (!blank(buf) && std::sscanf(buf, "%f", &velocity) != 1)) {
            vBeep();
            std::snprintf(text, sizeof text, "  Sorry. P-Wave Velocity Value is not digital: '%s'\n  Try again.", buf);
            notice.Notice(text);
            return false;
        }
        if (!(velocity >= 0.0f && velocity <= POLARITY_MAX_P_VELOCITY)) {
            std::snprintf(text, sizeof text,
                          "  Sorry. Minimum Polary Value is not range (0.0 - 20.0): '%f'\n  Try again.", velocity);
            notice.Notice(text);
            return false;
        }
    }
    // A typed 0 passes the range check and is stored as 0.0, so the next InitDialog shows it as
    // the ak135 model.
    P_Wave_Velocity_Value = manual ? velocity : 0.0f;
    if (VersionKelvo == 1) {
        Value_Polary_Minimum = minimum;
        Definition_Polary_Variant = GetValue(230) ? 0 : 1;
    }
    const int chosen = GetValue(300);
    // An index outside the angles, such as -1 for no selection, keeps the former angle.
    if (chosen >= 0 && chosen < kPolaryCount)
        Enable_Polary = POLARITY_SMOOTHING_ANGLES[chosen];
    if (Supplementary_Present && Bulletin_Present) {
        if (GetValue(200))
            Polarity_Data_Sources = 0;
        else if (GetValue(210))
            Polarity_Data_Sources = 1;
        else if (GetValue(220))
            Polarity_Data_Sources = 2;
    }
    CreateDirectoriesStructure();
    return true;
}

// Handles the velocity buttons itself and lets OK through only after acceptOk. The base class
// closes the dialog, so returning before that call keeps it open, while Cancel passes straight
// through without storing the fields.
void PolaryModalDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    // Reacts only to the button being switched on: 250 hides the velocity field, 260 shows it.
    if (cType == C_RadioButton && val != 0 && (id == 250 || id == 260)) {
        SetValue(360, id == 250 ? 1 : 0, Hidden);
        return;
    }
    if (id == M_OK && !acceptOk())
        return;
    vModalDialog::DialogCommand(id, val, cType);
}
