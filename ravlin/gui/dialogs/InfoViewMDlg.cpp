// Project information dialog.
#include "ravlin/gui/InfoViewMDlg.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <vkit/vutil.h>

#include <ravlin/gui/icons.h>

namespace {

// Shows the settings and lists of a project in one modal dialog. InitDialog formats the project
// values held in members, copies the lists, writes pointers to both into cmds_, the dialog's own
// copy of the command table, and hands that table to AddDialogCmds last. Texts and list copies are
// kept by item id in texts_ and lists_, so the ids in the table and in InitDialog must agree. The
// static helpers only build strings, and RvAction shows the dialog under a folded message.
#define BOX(ID, ...) {C_BoxedLabel, ID, 0, "", nullptr, CA_None, isSens, __VA_ARGS__}
// The variable part holds the frame, the right-hand neighbour's reference and the item above;
// width and tip are fixed here, while BOX expects them from its user as well.
#define LABEL(ID, TEXT, ...) {C_Label, ID, 0, TEXT, nullptr, CA_None, isSens, __VA_ARGS__, 0, nullptr}

// One row of the parameter frame: label, then start, step and count boxes.
#define GRID_ROW(L, B, BELOW, TEXT, TS, TP, TN)                                                               \
    LABEL(L, TEXT, 60, 0, BELOW), BOX(B + 1, 60, L, BELOW, 7, TS), BOX(B + 2, 60, B + 1, BELOW, 7, TP),        \
        BOX(B + 3, 60, B + 2, BELOW, 7, TN)

// InitDialog cuts two runs out of this table when VersionKelvo is 0: everything from frame 80 on,
// and the entries from 1071 to 576. Items needed in both forms must stay outside these runs, and
// the angle row must stay in one piece.
const CommandObject InfoProjCmds[] = {
    {C_Label, 1000, 0, "Project Name:", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 1, 0, "Icon", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 0, 1, 1000, 0, nullptr},
    LABEL(1003, "Event info:", 0, 0, 1),
    BOX(501, 0, 1003, 1, 20, "Event Info "),
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, 501, 0, nullptr},
    LABEL(1002, "Project File Name:", 10, 0, 0),
    BOX(500, 10, 1002, 0, 20, "Project File Name "),
    LABEL(1001, "Data Base", 10, 0, 500),
    {C_Frame, 20, 0, "", nullptr, CA_None, isSens, 10, 0, 1001, 0, nullptr},
    LABEL(1004, "Filtered Wave Form Disc Db Name:", 20, 0, 0),
    BOX(502, 20, 0, 1004, 40, "Wave Form Disc Db Name"),
    LABEL(1005, "Instrument, Site, Sensor Db Root Names:", 20, 0, 502),
    BOX(503, 20, 0, 1005, 40, "Db Root Names"),
    LABEL(1006, "Origin Info Event Db Name:", 20, 0, 503),
    BOX(504, 20, 0, 1006, 40, "Event Db Name"),
    // The record lists stand below the project and database names rather
    // than right of them: three frames of lists side by side would not fit
    // a screen 1280 pixels wide.
    {C_Frame, 40, 0, "", nullptr, CA_None, isSens, 0, 0, 10, 0, nullptr},
    LABEL(1007, "WfDisc Records                 Project Records", 40, 0, 0),
    {C_List, 130, 0, "", nullptr, CA_None, isSens, 40, 0, 1007, 12, "Full List of WfDisc Records"},
    {C_List, 140, 0, "", nullptr, CA_None, isSens, 40, 130, 1007, 12, "Records in Project"},
    {C_Frame, 30, 0, "", nullptr, CA_None, isSens, 0, 40, 501, 0, nullptr},
    LABEL(1008, "", 30, 0, 0),
    {C_List, 100, 0, "", nullptr, CA_None, isSens, 30, 0, 1008, 10, "Models"},
    {C_List, 110, 0, "", nullptr, CA_None, isSens, 30, 100, 1008, 10, "Mod & Sta"},
    {C_List, 120, 0, "", nullptr, CA_None, isSens, 30, 110, 1008, 10, "Stations"},
    {C_Frame, 50, 0, "", nullptr, CA_None, isSens, 0, 0, 40, 0, nullptr},
    LABEL(1010, "Records       MinPer   MaxPer    Records       MinPer  N    MaxPer", 50, 0, 0),
    {C_List, 150, 0, "", nullptr, CA_None, isSens, 50, 0, 1010, 14, "Periods"},
    {C_List, 160, 0, "", nullptr, CA_None, isSens, 50, 150, 1010, 14, "Discretizations"},
    LABEL(1020, "T min(sec):  ", 50, 160, 1010),
    BOX(510, 50, 1020, 1010, 7, "T min(sec):"),
    LABEL(1021, "T max(sec):  ", 50, 160, 510),
    BOX(511, 50, 1021, 510, 7, "T max(sec):"),
    LABEL(1022, "N Points:    ", 50, 160, 511),
    BOX(512, 50, 1022, 511, 7, "NPoints"),
    LABEL(1030, "N Total:     ", 50, 160, 512),
    BOX(520, 50, 1030, 512, 7, "NPoints"),
    LABEL(1031, "N points FFT:", 50, 160, 520),
    BOX(521, 50, 1031, 520, 7, "N Points FFT"),
    LABEL(1032, "Phase Vel:   ", 50, 160, 521),
    BOX(522, 50, 1032, 521, 7, "Phase Velocity Enable/Disable"),
    LABEL(1033, "PhV min Per: ", 50, 160, 522),
    BOX(523, 50, 1033, 522, 7, "Phase Velocity minimum Period"),
    {C_Frame, 60, 0, "", nullptr, CA_None, isSens, 0, 50, 40, 0, nullptr},
    LABEL(1040, "Parameters   Start    Step     Num", 60, 0, 0),
    GRID_ROW(1041, 540, 1040, "Depth       ", "Start Depth Value", "Step Depth Value", "Amount of Depth Steps"),
    GRID_ROW(1050, 550, 541, "Dip         ", "Start Dip Value", "Step Dip Value", "Amount of Dip Steps"),
    GRID_ROW(1060, 560, 551, "Strike      ", "Start Strike Value", "Step Strike Value", "Amount of Strike Steps"),
    GRID_ROW(1070, 570, 561, "Slip        ", "Start Slip Value", "Step Slip Value", "Amount of Slip Steps"),
    // The angle row (Kelvo switch at 1) stands before frame 70, which lies
    // below this frame: the layout places a frame's neighbour below it only
    // from the children placed before that neighbour.
    LABEL(1071, "Angle       ", 60, 0, 571),
    BOX(574, 60, 1071, 571, 7, "Start Angle Value"),
    BOX(575, 60, 574, 571, 7, "Step Angle Value"),
    BOX(576, 60, 575, 571, 7, "Amount of Angle Steps"),
    {C_Frame, 70, 0, "", nullptr, CA_None, isSens, 0, 50, 60, 0, nullptr},
    LABEL(1080, "Build Polarity   ", 70, 0, 0),
    BOX(580, 70, 1080, 0, 7, "Check Polarity Calculation"),
    LABEL(1094, "", 70, 0, 580),
    LABEL(1095, "", 70, 0, 1094),
    LABEL(1081, "Build Kelvo  ", 70, 0, 1095),
    BOX(581, 70, 1081, 1095, 7, "Check Moment Tensor Calculation"),
    // From here on only with the Kelvo switch at 1.
    {C_Frame, 80, 0, "", nullptr, CA_None, isSens, 0, 60, 40, 0, nullptr},
    LABEL(1090, "P_axis", 80, 0, 0),
    LABEL(1092, "Azimuth  Deviation Minimum", 80, 0, 1090),
    BOX(601, 80, 0, 1092, 7, "P azimuth in degrees"),
    BOX(602, 80, 601, 1092, 7, "P Admitted deviation in degrees"),
    BOX(603, 80, 602, 1092, 7, "Minimum value tension : compression"),
    BOX(604, 0, 70, 60, 0, nullptr),
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

#undef GRID_ROW
#undef LABEL
#undef BOX

// Longest line of a name field and of the main message (characters).
constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kMessageWidth = 120;

// The format must hold exactly one floating-point conversion; a result beyond 255 characters is
// cut.
std::string format(const char *fmt, double v)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The parameter is long so that int arguments are widened to what %ld expects.
std::string formatLong(const char *fmt, long v)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

} // namespace

// The table is copied because InitDialog changes titles and list pointers and may remove entries;
// the constant original stays whole for the next dialog.
InfoViewMDlg::InfoViewMDlg(vBaseWindow *parent, const char *title)
    : vModalDialog(parent, title), cmds_(std::begin(InfoProjCmds), std::end(InfoProjCmds))
{
    vTrace(0x500, "InfoViewMDlg::InfoViewMDlg()\n");
}

InfoViewMDlg::~InfoViewMDlg()
{
    vTrace(0x600, "InfoViewMDlg::~InfoViewMDlg() destructor\n");
}

std::string InfoViewMDlg::Right_Align(const std::string &text)
{
    // Seven is the width of the value boxes: " 12.50" gets one more blank in front, while
    // "Disable" already fills the box and longer text passes unchanged.
    return text.size() >= 7 ? text : std::string(7 - text.size(), ' ') + text;
}

std::string InfoViewMDlg::Db_Short_Name(const std::string &path)
{
    // The suffix goes first and the directory second, so "/data/kiv.wfdisc" becomes "/data/kiv"
    // and then "kiv". Blanks fill the name up to 40 characters; a longer one is left for Fold to
    // break.
    std::string name = path.substr(0, path.rfind('.'));
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    if (name.size() < 40)
        name.append(40 - name.size(), ' ');
    return name;
}

std::string InfoViewMDlg::Polarity_Source_Text(int sources)
{
    switch (sources) {
    case 0: return "Data Sources: Bulletin";
    case 1: return "Data Sources: Supplementary";
    case 2: return "Data Sources: Bulletin plus supplementary";
    default: return "";
    }
}

std::string InfoViewMDlg::P_Velocity_Text(float velocity)
{
    // Zero and negative values also fall below this limit and mean that no velocity was given, so
    // the text names the ak135 model.
    if (velocity < 1e-6f)
        return "P-velocity at source location:> from ak135 model";
    return format("P-velocity at source location:> '%6.3f'", velocity);
}

std::string InfoViewMDlg::PT_Axis_Text(int ptAxes)
{
    return ptAxes == -1 ? "P axis" : ptAxes == 1 ? "T axis" : "Disable ";
}

std::string InfoViewMDlg::PT_Value_Text(int ptAxes, float value)
{
    // With no axis chosen the box gets seven blanks, which keep its width without showing a number
    // that has no use.
    return ptAxes == 0 ? std::string(7, ' ') : Right_Align(format("%5.1f", value));
}

std::string InfoViewMDlg::Min_Amplitude_Text(int variant, float value)
{
    // Either format takes the one value: variant 0 shows it as an amplitude, another variant as a
    // ratio to the largest amplitude.
    return format(variant == 0 ? " Smoothing of Original Polarities\n Definition of minimum P amplitude\n\n"
                                 " Apmlitude:  %4.2f"
                               : " Smoothing of Original Polarities\n Definition of minimum P amplitude\n\n"
                                 " Ratio to max amplitude:  %4.2f",
                  value);
}

std::string InfoViewMDlg::Enable_Text(int enabled)
{
    return Right_Align(enabled == 0 ? "Disable" : "Enable");
}

std::string InfoViewMDlg::Polary_Text(int angle)
{
    // The number serves as switch and angle at once: 0 reads "Disable", 5 reads " 5 deg.", which
    // is just seven characters.
    return Right_Align(angle == 0 ? std::string("Disable") : formatLong("%2ld deg.", angle));
}

std::string InfoViewMDlg::Fold(const std::string &text, std::size_t width)
{
    // With width 0 the cut below would never move forward, so the text is returned as it is.
    if (width == 0)
        return text;
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t from = start;
        while (end - from > width) {
            const std::size_t slash = text.rfind('/', from + width - 1);
            // Searches backwards from the last character that fits and cuts behind the slash. With
            // width 10, "/home/user/kiv" finds the slash at 5 and gives "/home/" and "user/kiv". A
            // slash at or before from is not used, as it may belong to the piece already written;
            // the cut then falls after exactly width characters, so the loop always advances.
            const std::size_t cut = slash != std::string::npos && slash > from ? slash + 1 : from + width;
            out += text.substr(from, cut - from) + "\n";
            from = cut;
        }
        out += text.substr(from, end - from);
        // Ends the loop at the last line. After a closing line break start equals the text size,
        // and one more pass adds an empty piece, so that break is kept.
        if (end == text.size())
            break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

void InfoViewMDlg::setText(ItemVal id, const std::string &text)
{
    const int index = vGetcmdIdIndex(id, cmds_.data());
    // An id that is not in the table is passed over without storing anything.
    if (index < 0)
        return;
    // The title points into the stored string, so the string has to outlive the table entry.
    // Setting an id again replaces its text, and the pointer is then taken anew.
    texts_[id] = text;
    cmds_[index].title = texts_[id].c_str();
}

void InfoViewMDlg::Set_List(int index, ItemVal id, int count, char **list, int)
{
    ListCopy &copy = lists_[id];
    copy.entries.clear();
    copy.ptrs.clear();
    size_t widest = 0;
    // A null list counts as empty whatever count says, and a null entry becomes an empty string,
    // so positions stay those of the caller's list.
    for (int i = 0; list && i < count; ++i)
        widest = std::max(widest, std::string(list[i] ? list[i] : "").size());
    for (int i = 0; list && i < count; ++i) {
        copy.entries.emplace_back(list[i] ? list[i] : "");
        copy.entries.back().reserve(widest);
    }
    // Pointers are collected only once all entries are in place, since a growing vector moves its
    // strings and would leave earlier pointers dangling.
    for (const std::string &e : copy.entries)
        copy.ptrs.push_back(e.c_str());
    // Closes the list for the toolkit; an empty list consists of this null alone.
    copy.ptrs.push_back(nullptr);
    // The caller may pass the -1 of a failed lookup, which must not be used as an index.
    if (index >= 0 && index < static_cast<int>(cmds_.size()))
        cmds_[index].itemList = copy.ptrs.data();
    SetValue(id, -1, ChangeList);
}

void InfoViewMDlg::InitDialog()
{
    auto number = [](const char *fmt, double v) { return Right_Align(format(fmt, v)); };
    auto integer = [](const char *fmt, long v) { return Right_Align(formatLong(fmt, v)); };
    setText(501, Event_Text);
    setText(500, Fold(Project_File_Name, kNameWidth));
    setText(502, Fold(Db_Short_Name(Wfdisc_Name), kNameWidth));
    setText(503, Fold(Db_Short_Name(Root_Name), kNameWidth));
    setText(504, Fold(Db_Short_Name(Origin_Name), kNameWidth));
    // A null source name is shown as nothing. The second line of this label serves as heading for
    // the three lists below it.
    setText(1008, std::string("Source Model Name :> ") + (Source_Model_Name ? Source_Model_Name : "") +
                      " \nModels     Mod     Sta       Stations");
    setText(510, number("%6.2f", Correction_Common_Minimum_Period));
    setText(511, number("%6.2f", Correction_Common_Maximum_Period));
    setText(512, integer("%4ld", Number_Points_for_every_Record));
    setText(520, integer("%4ld", Total_Number_Points_for_all_of_Records));
    setText(521, integer("%6ld", N2N_FFT));
    setText(522, Enable_Text(Enable_Phase_Velocity_Model_correction));
    setText(523, number("%6.2f", Phase_Velocity_Minimum_Period));
    // Each base is one less than the id of the row's first box, so base 540 fills 541, 542 and
    // 543. The angle row has base 573 because its boxes follow the slip row's 571 to 573 directly.
    const struct {
        ItemVal base;
        float start, step;
        int count;
    } rows[] = {
        {540, Initial_Depth, Depth_Step, Amount_of_Depth_Step}, {550, Initial_Dip, Dip_Step, Amount_of_Dip_Step},
        {560, Initial_Strik, Strik_Step, Amount_of_Strik_Step}, {570, Initial_Slip, Slip_Step, Amount_of_Slip_Step},
        {573, Initial_Angle, Angle_Step, Amount_of_Angle_Step},
    };
    // The angle texts are set even if the row is removed further down, since at this point the
    // table still holds all entries.
    for (const auto &r : rows) {
        setText(r.base + 1, number("%6.2f", r.start));
        setText(r.base + 2, number("%6.2f", r.step));
        setText(r.base + 3, integer("%4ld", r.count));
    }
    setText(580, Polary_Text(Enable_Polary));
    setText(1094, Polarity_Source_Text(Polarity_Data_Sources));
    setText(1095, P_Velocity_Text(P_Wave_Velocity_Value));
    setText(581, Enable_Text(Enable_Kelvo));
    setText(1090, PT_Axis_Text(PT_axes));
    setText(601, PT_Value_Text(PT_axes, PT_azimuth));
    setText(602, PT_Value_Text(PT_axes, PT_deviation));
    setText(603, PT_Value_Text(PT_axes, PT_minimum_Tension_Compression));
    setText(604, Min_Amplitude_Text(Definition_Polary_Variant, Value_Polary_Minimum));

    const struct {
        ItemVal id;
        const List &list;
    } lists[] = {
        {130, Db_Record_List}, {140, Project_Record_List}, {100, User_Model_List}, {110, Model_Station_List},
        {120, Station_List},   {150, Period_List},         {160, Description_List},
    };
    // The position is looked up for each list and given along with the id: the table needs the
    // one, the stored copy the other.
    for (const auto &l : lists)
        Set_List(vGetcmdIdIndex(l.id, cmds_.data()), l.id, l.list.count, l.list.entries, 0);
    if (VersionKelvo == 0) {
        // Turning frame 80 into the end mark drops it and everything behind it. This must wait
        // until the texts are set, because items behind the mark could no longer be found by id.
        cmds_[vGetcmdIdIndex(80, cmds_.data())].cmdType = C_EndOfList;
        // Removes the angle label and its three boxes; the + 1 takes in 576 itself, as erase stops
        // before its end position. Both ids stand ahead of the new end mark and are still found.
        // The remaining entries shift down, so positions looked up earlier no longer hold.
        cmds_.erase(cmds_.begin() + vGetcmdIdIndex(1071, cmds_.data()),
                    cmds_.begin() + vGetcmdIdIndex(576, cmds_.data()) + 1);
    }
    // Comes last so that the toolkit gets the table with its final titles, lists and entries.
    AddDialogCmds(cmds_.data());
}

bool InfoViewMDlg::RvAction(const char *text)
{
    ItemVal retId = M_Cancel;
    // The message is folded at 120 characters to keep a long path from stretching the dialog; a
    // null text is shown as empty. Starting from M_Cancel, the result is true only when OK was
    // returned.
    return ShowModalDialog(Fold(text ? text : "", kMessageWidth).c_str(), retId) == M_OK;
}

void InfoViewMDlg::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    vTrace(0x402, "InfoViewMDlg::DialogCommand(id:%d, val:%d)\n", id, val);
    vModalDialog::DialogCommand(id, val, cType);
}
