// Parameter-space grid dialog.
#include "ravlin/gui/RvlDepthModalDialog.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include <vkit/vutil.h>

#include <ravlin/ProjectLimits.h>
#include <ravlin/gui/icons.h>
#include <ravlin/util.h>

namespace {

// Captions of label 1630. Both have twelve characters, so either fits the place laid out for the
// other.
const char *const kMinPT = "Minimum P/T ";
const char *const kMinTP = "Minimum T/P ";

// Rows of a range frame: heading, then Start, start text, Step, step text,
// N Point and count text in one row below the heading.
#define RANGE_ROWS(F, L, T, HEAD, TIPS, TIPP)                                                                  \
    {C_Label, L, 0, HEAD, nullptr, CA_None, isSens, F, 0, 0, 0, nullptr},                                        \
    {C_Label, L + 10, 0, "Start", nullptr, CA_None, isSens, F, 0, L, 0, nullptr},                                \
    {C_TextIn, T + 1, 0, "", nullptr, CA_None, isSens, F, L + 10, L, 8, TIPS},                                   \
    {C_Label, L + 20, 0, "Step", nullptr, CA_None, isSens, F, T + 1, L, 0, nullptr},                             \
    {C_TextIn, T + 2, 0, "", nullptr, CA_None, isSens, F, L + 20, L, 8, TIPP},                                   \
    {C_Label, L + 30, 0, "N Point", nullptr, CA_None, isSens, F, T + 2, L, 0, nullptr},                          \
    {C_TextIn, T + 3, 0, "", nullptr, CA_None, isSens, F, L + 30, L, 6, "Amount of Steps"}

// Each range frame has its text ids at a base number plus 1, 2 and 3: for depth 4001 is the start,
// 4002 the step and 4003 the count. The texts are empty because InitDialog fills them. Frame 14 is
// where InitDialog may end the list, so rows that are needed in both forms of the dialog must
// stand before it.
const CommandObject DepthRangeCmds[] = {
    {C_Icon, 80, 0, "Icon", &colorIcon, CA_None, isSens, 0, 0, 0, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "Cancel", &btnCancel, CA_None, isSens, 0, 80, 0, 0, nullptr},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 0, 0, nullptr},
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, 80, 0, nullptr},
    RANGE_ROWS(10, 1100, 4000, "Depth Range Input (km)", "Start Depth Value", "Step Depth Value"),
    {C_Frame, 11, 0, "", nullptr, CA_None, isSens, 0, 0, 10, 0, nullptr},
    RANGE_ROWS(11, 1200, 5000, "Dip Range Input", "Start Dip Value", "Step Dip Value"),
    {C_Frame, 12, 0, "", nullptr, CA_None, isSens, 0, 0, 11, 0, nullptr},
    RANGE_ROWS(12, 1300, 6000, "Strike Range Input", "Start Strike Value", "Step Strike Value"),
    {C_Frame, 13, 0, "", nullptr, CA_None, isSens, 0, 0, 12, 0, nullptr},
    RANGE_ROWS(13, 1400, 7000, "Slip Range Input", "Start Slip Value", "Step Slip Value"),
    // From here on only with the Kelvo switch at 1.
    {C_Frame, 14, 0, "", nullptr, CA_None, isSens, 0, 0, 13, 0, nullptr},
    RANGE_ROWS(14, 1500, 8000, "Angle between Moment Tensor & DC Range Input", "Start Slip Value",
               "Step Slip Value"),
    {C_Frame, 15, 0, "", nullptr, CA_None, isSens, 0, 0, 14, 0, nullptr},
    {C_Label, 1600, 0, "Apriori horizontal deformation orientation  ", nullptr, CA_None, isSens, 15, 0, 0, 0,
     nullptr},
    {C_CheckBox, 9001, 0, "P_axis      ", nullptr, CA_None, isSens, 15, 0, 1600, 0,
     "Apriory information on principal compression orientation will be used"},
    {C_CheckBox, 9002, 0, "T_axis ", nullptr, CA_None, isSens, 15, 9001, 1600, 0,
     "Apriory information on principal extension orientation will be used"},
    {C_Frame, 16, 0, "", nullptr, CA_Hidden, isSens, 15, 0, 9001, 0, nullptr},
    {C_Label, 1610, 0, "Azimuth     ", nullptr, CA_None, isSens, 16, 0, 0, 0, nullptr},
    {C_TextIn, 9003, 0, "", nullptr, CA_None, isSens, 16, 1610, 0, 8, "P azimuth in degrees"},
    {C_Label, 1620, 0, "Deviation   ", nullptr, CA_None, isSens, 16, 0, 9003, 0, nullptr},
    {C_TextIn, 9004, 0, "", nullptr, CA_None, isSens, 16, 1620, 9003, 8, "Admitted deviation in degrees"},
    {C_Label, 1630, 0, "Minimum P/T ", nullptr, CA_None, isSens, 16, 0, 9004, 0, nullptr},
    {C_TextIn, 9005, 0, "", nullptr, CA_None, isSens, 16, 1630, 9004, 8, "Minimum value tension : compression"},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

#undef RANGE_ROWS

// The format must take exactly one double; a result beyond 63 characters is cut.
std::string format1(const char *fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string formatInt(int v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%4d", v);
    return buf;
}

// -1 stands for an azimuth that has not been given and is shown as an empty box. acceptOk refuses
// that empty box once an axis is checked.
std::string azimuthText(float azimuth)
{
    return azimuth == -1.0f ? std::string() : format1("%6.1f", azimuth);
}

// True for an empty text and for one made of spaces only; a tab does not count as blank.
bool blank(const char *text)
{
    for (; *text; ++text)
        if (*text != ' ')
            return false;
    return true;
}

} // namespace

// Only copies the table. The widgets are added by InitDialog, after it has written the present
// grid values into the copy, so InitDialog must run before the dialog is shown.
RvlDepthModalDialog::RvlDepthModalDialog(vBaseWindow *parent, const char *name)
    : vModalDialog(parent, name), cmds_(std::begin(DepthRangeCmds), std::end(DepthRangeCmds))
{
}

RvlDepthModalDialog::~RvlDepthModalDialog() = default;

// Turns the present grid values into texts, sets the check boxes and the axis frame to match
// PT_axes, and only then adds the widgets.
void RvlDepthModalDialog::InitDialog()
{
    const struct {
        ItemVal id;
        std::string text;
    } initial[] = {
        {4001, format1("%5.1f", Initial_Depth)},  {4002, format1("%5.1f", Depth_Step)},
        {4003, formatInt(Amount_of_Depth_Step)},  {5001, format1("%5.1f", Initial_Dip)},
        {5002, format1("%5.1f", Dip_Step)},       {5003, formatInt(Amount_of_Dip_Step)},
        {6001, format1("%5.1f", Initial_Strik)},  {6002, format1("%5.1f", Strik_Step)},
        {6003, formatInt(Amount_of_Strik_Step)},  {7001, format1("%5.1f", Initial_Slip)},
        {7002, format1("%5.1f", Slip_Step)},      {7003, formatInt(Amount_of_Slip_Step)},
        {8001, format1("%5.1f", Initial_Angle)},  {8002, format1("%5.1f", Angle_Step)},
        {8003, formatInt(Amount_of_Angle_Step)},  {9003, azimuthText(PT_azimuth)},
        {9004, format1("%6.1f", PT_deviation)},   {9005, format1("%6.1f", PT_minimum_Tension_Compression)},
    };
    texts_.clear();
    // The titles point into these strings. Without the reserved room a growing vector would move
    // them and leave earlier titles pointing at freed memory.
    texts_.reserve(std::size(initial));
    for (const auto &t : initial) {
        texts_.push_back(t.text);
        const int index = vGetcmdIdIndex(t.id, cmds_.data());
        if (index >= 0)
            cmds_[index].title = texts_.back().c_str();
    }
    const int p = vGetcmdIdIndex(9001, cmds_.data()), t = vGetcmdIdIndex(9002, cmds_.data());
    // PT_axes is -1 for the P axis, 1 for the T axis and 0 for neither, so at most one box starts
    // checked.
    cmds_[p].retVal = PT_axes == -1 ? 1 : 0;
    cmds_[t].retVal = PT_axes == 1 ? 1 : 0;
    cmds_[vGetcmdIdIndex(1630, cmds_.data())].title = PT_axes == 1 ? kMinTP : kMinPT;
    CommandObject &frame16 = cmds_[vGetcmdIdIndex(16, cmds_.data())];
    // The azimuth, deviation and minimum fields show only while an axis is chosen. The other
    // attribute bits are kept.
    frame16.attrs = PT_axes == 0 ? (frame16.attrs | CA_Hidden) : (frame16.attrs & ~CA_Hidden);
    // Turning frame 14 into the end mark drops the angle and axis rows. This must follow the
    // lookups above: they get no length and stop at the end mark, so ids behind frame 14 could no
    // longer be found.
    if (VersionKelvo == 0)
        cmds_[vGetcmdIdIndex(14, cmds_.data())].cmdType = C_EndOfList;
    AddDialogCmds(cmds_.data());
}

// True only for OK; a null title is shown as an empty one.
bool RvlDepthModalDialog::RvlDepthAction(const char *title)
{
    ItemVal retId = M_Cancel;
    return ShowModalDialog(title ? title : "", retId) == M_OK;
}

// Writes the stored values over whatever is in the three boxes, so text typed there but not yet
// accepted is lost.
void RvlDepthModalDialog::fillAxisTexts()
{
    SetString(9003, azimuthText(PT_azimuth).c_str());
    SetString(9004, format1("%6.1f", PT_deviation).c_str());
    SetString(9005, format1("%6.1f", PT_minimum_Tension_Compression).c_str());
}

// Keeps the two axis boxes exclusive and fits the frame below them to the new choice.
void RvlDepthModalDialog::toggleAxis(ItemVal id)
{
    const ItemVal other = id == 9001 ? 9002 : 9001;
    // Clearing the other box makes a change from P to T a single click.
    if (GetValue(other))
        SetValue(other, 0, Checked);
    const bool set = GetValue(id) != 0;
    // Checking P gives true == true and so the P/T caption; checking T gives false == true and so
    // T/P. When a box is cleared the caption does not matter, because the frame is hidden next.
    const bool pAxis = (id == 9001) == set;
    SetString(1630, pAxis ? kMinPT : kMinTP);
    // The value is the hidden state: 0 shows the frame, 1 hides it.
    SetValue(16, set ? 0 : 1, Hidden);
    if (set)
        fillAxisTexts();
}

// Reads each text in turn and stores it; false at the first refusal, with
// the values read before it kept.
bool RvlDepthModalDialog::acceptOk()
{
    vNoticeDialog notice(this);
    auto mark = [this](ItemVal id, const char *marker) { SetString(id, marker); };

    // A float field: Is_Digit (signed: Is_ZDigit), then "%f".  An empty text
    // leaves the value; a text that passes the character test but gives no
    // finite number is refused like one that fails it.
    auto readFloat = [&](ItemVal id, bool signedText, float &value) {
        // Room for 12 characters and the terminating zero.
        char buf[13];
        GetTextIn(id, buf, sizeof buf);
        const int bad = signedText ? Is_ZDigit(buf) : Is_Digit(buf);
        float v = 0.0f;
        // A blank text is no error and keeps the stored value. This has to be tested before
        // sscanf, which would fail on it.
        if (bad == 0 && blank(buf))
            return true;
        if (bad != 0 || std::sscanf(buf, "%f", &v) != 1 || !std::isfinite(v)) {
            vBeep();
            mark(id, "???.?");
            return false;
        }
        value = v;
        return true;
    };
    // Works like readFloat for a whole number: blank keeps the value, and a text without digits or
    // beyond the int range is refused. Zero is accepted here and left to the limits below.
    auto readCount = [&](ItemVal id, int &value) {
        char buf[13];
        GetTextIn(id, buf, sizeof buf);
        if (Is_Digit(buf) == 0 && blank(buf))
            return true;
        // strtol only ever sets errno, so it is cleared to keep an older ERANGE from counting.
        errno = 0;
        char *end = nullptr;
        const long v = Is_Digit(buf) == 0 ? std::strtol(buf, &end, 10) : 0;
        // The comparison with INT_MAX matters where long is wider than int: 3000000000 fits such a
        // long but would not survive the cast below.
        if (Is_Digit(buf) != 0 || end == buf || errno == ERANGE || v > INT_MAX) {
            vBeep();
            mark(id, "???");
            return false;
        }
        value = static_cast<int>(v);
        return true;
    };

    // The chain runs in the order of the fields on the screen and stops at the first refusal, so
    // only one field is marked at a time.
    if (!readFloat(4001, false, Initial_Depth) || !readFloat(4002, false, Depth_Step) ||
        !readCount(4003, Amount_of_Depth_Step) || !readFloat(5001, false, Initial_Dip) ||
        !readFloat(5002, false, Dip_Step) || !readCount(5003, Amount_of_Dip_Step) ||
        !readFloat(6001, true, Initial_Strik) || !readFloat(6002, true, Strik_Step) ||
        !readCount(6003, Amount_of_Strik_Step) || !readFloat(7001, true, Initial_Slip) ||
        !readFloat(7002, true, Slip_Step) || !readCount(7003, Amount_of_Slip_Step) ||
        !readFloat(8001, true, Initial_Angle) || !readFloat(8002, true, Angle_Step) ||
        !readCount(8003, Amount_of_Angle_Step))
        return false;

    // A count below 1 leaves the grid without a node: the inversion would
    // run and find no solution.  The angle count is held to it only where
    // the dialog shows its text.
    const bool angles = VersionKelvo != 0;
    // The bounds themselves are allowed. INT_MIN as the least angle count switches that lower test
    // off, while the upper one still holds.
    const struct {
        int count, least, most;
        ItemVal id;
        const char *below, *above;
    } limits[] = {
        {Amount_of_Depth_Step, GRID_MIN_COUNT, GRID_MAX_DEPTH_COUNT, 4003, "N Point of Depth < 1", "N Point of Depth > 100"},
        {Amount_of_Dip_Step, GRID_MIN_COUNT, GRID_MAX_DIP_COUNT, 5003, "N Point of Dip < 1", "N Point of Dip > 6"},
        {Amount_of_Strik_Step, GRID_MIN_COUNT, GRID_MAX_STRIKE_COUNT, 6003, "N Point of Strike < 1", "N Point of Strike > 12"},
        {Amount_of_Slip_Step, GRID_MIN_COUNT, GRID_MAX_SLIP_COUNT, 7003, "N Point of Slip < 1", "N Point of Slip > 12"},
        {Amount_of_Angle_Step, angles ? GRID_MIN_COUNT : INT_MIN, GRID_MAX_ANGLE_COUNT, 8003, "N Point of Angle < 1",
         "N Point of Angle > 100"},
    };
    // Reports only the first count out of range; the next one shows up at the next OK.
    for (const auto &l : limits) {
        if (l.count < l.least || l.count > l.most) {
            vBeep();
            notice.Notice(l.count < l.least ? l.below : l.above);
            mark(l.id, "???");
            return false;
        }
    }
    // Tests the last node of the grid, not start plus count times step. With the 90 of the notice,
    // start 10, step 20 and count 5 reach 10 + 20 * 4 = 90 and pass; count 6 reaches 110 and is
    // refused. The count limits above come first, so the factor is not negative here.
    if (Initial_Dip + Dip_Step * static_cast<float>(Amount_of_Dip_Step - 1) > GRID_MAX_DIP) {
        vBeep();
        notice.Notice("dip0 + ddip*(ndip - 1) > 90");
        mark(5001, "???.?");
        mark(5002, "???.?");
        mark(5003, "???");
        return false;
    }
    // The angle grid is held to the same upper limit as the dip. All three fields are marked,
    // since any of them may be the one to change.
    if (Initial_Angle + Angle_Step * static_cast<float>(Amount_of_Angle_Step - 1) > GRID_MAX_DIP) {
        vBeep();
        notice.Notice("angl0 + dangl*(nangl - 1) > 90");
        mark(8001, "???.?");
        mark(8002, "???.?");
        mark(8003, "???");
        return false;
    }

    const bool p = GetValue(9001) != 0, t = GetValue(9002) != 0;
    // Two checked boxes would give 0 like none at all; toggleAxis keeps that from happening by
    // clicks.
    PT_axes = p && !t ? -1 : (t && !p ? 1 : 0);
    // Without an axis the three values below are neither read nor checked and keep what they had.
    if (PT_axes == 0)
        return true;
    if (!readFloat(9003, true, PT_azimuth) || !readFloat(9004, true, PT_deviation) ||
        !readFloat(9005, true, PT_minimum_Tension_Compression))
        return false;
    // The box is read again because readFloat accepts a blank text and keeps the old azimuth; the
    // number alone would not show that the box is empty.
    char azimuth[13];
    GetTextIn(9003, azimuth, sizeof azimuth);
    // The conditions are worked out from the values just read, and the first true one is reported.
    // The empty box stands first, so an unset azimuth of -1 is reported as empty and not as below
    // 0.
    const struct {
        bool refused;
        ItemVal id;
        const char *text;
    } checks[] = {
        {blank(azimuth), 9003, " Azimuth box is empty."},
        {PT_azimuth < 0.0f, 9003, "Azimuth < 0"},
        {PT_azimuth > PT_MAX_AZIMUTH, 9003, "Azimuth > 360"},
        {PT_deviation < 0.0f, 9004, "Admitted deviation < 0"},
        {PT_deviation > PT_MAX_DEVIATION, 9004, "Admitted deviation > 90"},
        {PT_minimum_Tension_Compression < 0.0f, 9005, "Minimum value tension : compression < 0"},
    };
    for (const auto &c : checks) {
        if (c.refused) {
            notice.Notice(c.text);
            mark(c.id, "???.?");
            return false;
        }
    }
    return true;
}

void RvlDepthModalDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    // The check boxes are dealt with completely here and do not reach the base class.
    if ((id == 9001 || id == 9002) && cType == C_CheckBox) {
        toggleAxis(id);
        return;
    }
    // A refused OK ends here, so the dialog stays open and the marked field can be corrected.
    if (id == M_OK && !acceptOk())
        return;
    vModalDialog::DialogCommand(id, val, cType);
}
