/*
 * Lets the user set a period range for each record and a common frequency discretization for the
 * spectra, and keeps the results in range_. The Set_ methods load the lists and stored arrays
 * before RavlinAction shows the dialog; Set_PreSpeArray has to come after the two record lists,
 * since it checks its length against the periods and Set_RecDescrList zeroes the same arrays.
 * While the dialog is open, DialogCommand edits the period rows, and the Get button passes the
 * common range to Fill_RecDescrList. OK closes the dialog only when ready_ is set and the limits
 * hold. Any other way of closing puts the record lists back from their saved copies.
 */
#include <ravlin/gui/RavlinMDRange.h>

#include <ravlin/gui/icons.h>
#include <ravlin/util.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Converts angular frequency to period, T = TWO_PI / w: a frequency of 0.5 gives 12.5664.
const float TWO_PI = 6.283185f;

// Placeholders that fill the list controls until show() puts real entries in their place.
// LineListA is also put back after each run of the dialog.
const char *const RecPeriodListA[] = {"EMPTY                         ", nullptr};
const char *const RecDescrListA[] = {"EMPTY                         ", nullptr};
const char *const LineListA[] = {"EMPTY                  ", nullptr};
const char *const CombN2NListA[] = {"2   ", "4   ", "8   ", nullptr};

// Rows are placed by the ids of their neighbours, and the methods use the same ids as literals.
// Frame 10 holds the ranges of single records, frame 14 the common range with its resulting lists,
// and frame 16, nested in 14, the FFT length and the Get button.
const CommandObject MDRangeCmds[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 80, 0, "Icon", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "Cancel", &btnCancel, CA_None, isSens, 0, 80, 1000, 0, "Cancel"},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, "OK"},
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, 80, 0, nullptr},
    {C_Label, 1100, 0, "Spectral Range for every wave", nullptr, CA_None, isSens, 10, 0, 0, 0, nullptr},
    {C_Label, 1110, 0, "T min(sec):", nullptr, CA_None, isSens, 10, 0, 1100, 0, nullptr},
    {C_TextIn, 4002, 0, "", nullptr, CA_None, isSens, 10, 1110, 1100, 8, "Minimum Period"},
    {C_Button, 3002, 3002, "Set list", nullptr, CA_None, isSens, 10, 4002, 1100, 0, "Fill whole list "},
    {C_Label, 1112, 0, "T max(sec):", nullptr, CA_None, isSens, 10, 0, 4002, 0, nullptr},
    {C_TextIn, 4004, 0, "", nullptr, CA_None, isSens, 10, 1112, 4002, 8, "Maximum Period"},
    {C_Label, 1114, 0, " Seis       T_min     T_max", nullptr, CA_None, isSens, 10, 0, 4004, 0, nullptr},
    {C_List, 200, 0, "", RecPeriodListA, CA_None, isSens, 10, 0, 1114, 24, "Periods"},
    {C_CheckBox, 312, 0, " PhVel    ", nullptr, CA_None, isSens, 10, 0, 200, 0, "Phase Velocity CheckBox"},
    {C_Label, 1118, 0, "T min:", nullptr, CA_None, isSens, 10, 312, 200, 0, nullptr},
    {C_TextIn, 4008, 0, "", nullptr, CA_None, isSens, 10, 1118, 200, 8, "PhVel minimum Period"},
    {C_Frame, 14, 0, "", nullptr, CA_None, isSens, 0, 10, 80, 0, nullptr},
    {C_Label, 1200, 0, "Spectral Range", nullptr, CA_None, isSens, 14, 0, 0, 0, nullptr},
    {C_Label, 1210, 0, "T min(sec):", nullptr, CA_None, isSens, 14, 0, 1200, 0, nullptr},
    {C_TextIn, 4012, 0, "", nullptr, CA_None, isSens, 14, 1210, 1200, 8, "Minimum Period"},
    {C_BoxedLabel, 4016, 0, "        ", nullptr, CA_None, isSens, 14, 4012, 1200, 8, "Corr Minimum Period"},
    {C_Label, 1212, 0, "T max(sec):", nullptr, CA_None, isSens, 14, 0, 4012, 0, nullptr},
    {C_TextIn, 4014, 0, "", nullptr, CA_None, isSens, 14, 1212, 4012, 8, "Maximum Period"},
    {C_BoxedLabel, 4018, 0, "        ", nullptr, CA_None, isSens, 14, 4014, 4012, 8, "Corr Maximum Period"},
    {C_Label, 1216, 0, "Nw  <= 18 :", nullptr, CA_None, isSens, 14, 0, 4014, 0, nullptr},
    {C_TextIn, 4020, 0, "", nullptr, CA_None, isSens, 14, 1216, 4014, 3, "Number of Points"},
    {C_Label, 1218, 0, " Total:", nullptr, CA_None, isSens, 14, 4020, 4014, 0, nullptr},
    {C_BoxedLabel, 4024, 0, "    ", nullptr, CA_None, isSens, 14, 1218, 4014, 4, "Total Number "},
    {C_Frame, 16, 0, "", nullptr, CA_None, isSens, 14, 4016, 1200, 0, nullptr},
    {C_Label, 1220, 0, "N points FFT", nullptr, CA_None, isSens, 16, 0, 0, 0, nullptr},
    {C_BoxedLabel, 4026, 0, "        ", nullptr, CA_None, isSens, 16, 0, 1220, 8, "n2n for fft"},
    {C_Button, 3001, 3001, "Get", nullptr, CA_None, isSens, 16, 0, 4026, 0, "Get new Discretization"},
    {C_ComboBox, 5001, 0, "", CombN2NListA, CA_None, isSens, 16, 3001, 4026, 0, "New N2N"},
    {C_Label, 1214, 0, "\n Seis       T_min     N     T_max     N    W         T", nullptr, CA_None, isSens, 14, 0,
     16, 0, nullptr},
    {C_List, 210, 0, "", RecDescrListA, CA_None, isSens, 14, 0, 1214, 21, "Discretizations"},
    {C_List, 230, 0, "", LineListA, CA_None, isSens, 14, 210, 1214, 21, "Discretizations Line"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
};

// A null entry becomes an empty text instead of being skipped, so row numbers stay the same as in
// the caller's array.
StringList copyList(char **list, int n, int width)
{
    StringList out(width);
    for (int i = 0; i < n; ++i)
        out.append(list[i] ? list[i] : "");
    return out;
}

// The name is everything before the first space. Without a space find gives npos and substr
// returns the whole text.
std::string nameOf(const char *entry)
{
    std::string s = entry;
    return s.substr(0, s.find(' '));
}

// A typed number: not empty, only digits and points.
bool accepted(const std::string &text)
{
    return !text.empty() && Is_Digit(text.c_str()) == 0;
}

// Skips the leading spaces and checks whether the text ends there, so an empty text is blank too.
bool blank(const char *text)
{
    return text[std::strspn(text, " ")] == '\0';
}

// A typed real number as the project file takes it back: the whole text
// (blanks around it aside) one finite number that a float holds, with a
// sign and an exponent if need be.
bool finiteNumber(const char *text, float &value)
{
    char *end = nullptr;
    // Parsed as double so that the range can be checked before narrowing: 1e39 is a finite double
    // but too large for a float, and is refused below.
    const double v = std::strtod(text, &end);
    if (end == text)
        return false;
    // strtod skips blanks in front by itself, but those behind must be skipped here. Anything left
    // over, like the x in "5x", makes the text invalid.
    end += std::strspn(end, " ");
    if (*end || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return false;
    value = static_cast<float>(v);
    return true;
}

} // namespace

// range_ works on the dialog's own lists through these pointers. New contents must therefore be
// assigned into periods_ and descriptions_, and a plain copy of the dialog would still point at
// the lists of the first one.
RavlinMDRange::RavlinMDRange(vBaseWindow *parent, const char *name)
    : vModalDialog(parent, name), cmds_(std::begin(MDRangeCmds), std::end(MDRangeCmds))
{
    range_.Period_List = &periods_;
    range_.Description_List = &descriptions_;
}

RavlinMDRange::~RavlinMDRange() = default;

// Rebuilds the null-ended pointer array for a list control and gives it to the row. The pointers
// refer to the list's own texts, so this has to be called again after every change to the list,
// and ptrs must outlive the control's use of it. Before the controls exist, only the row is
// updated and selected has no effect.
void RavlinMDRange::show(ItemVal id, const StringList &list, std::vector<const char *> &ptrs, int selected)
{
    ptrs.clear();
    for (int i = 0; i < list.count(); ++i)
        ptrs.push_back(list.entry(i));
    ptrs.push_back(nullptr);
    cmds_[vGetcmdIdIndex(id, cmds_.data())].itemList = ptrs.data();
    if (HasDialogCmds())
        SetValue(id, selected, ChangeList);
}

// An empty list is ignored and the former one stays. The saved copy is what RavlinAction returns
// to when the dialog is not accepted.
void RavlinMDRange::Set_RecPeriodList(char **list, int n)
{
    if (n < 1)
        return;
    periods_ = copyList(list, n, 53);
    periodsSaved_ = periods_;
    show(200, periods_, periodPtrs_);
}

// Besides the texts, this sizes the arrays of range_ to one element per record and zeroes them,
// discarding any discretization loaded earlier.
void RavlinMDRange::Set_RecDescrList(char **list, int n)
{
    if (n < 1)
        return;
    descriptions_ = copyList(list, n, 53);
    descriptionsSaved_ = descriptions_;
    range_.Number_Records_for_Spectra_Preparation = n;
    range_.Record_Lower_Frequency.assign(n, 0.0f);
    range_.Record_Upper_Frequency.assign(n, 0.0f);
    range_.Record_Minimum_Period.assign(n, 0.0f);
    range_.Record_Maximum_Period.assign(n, 0.0f);
    range_.Record_Frequency_Step.assign(n, 0.0f);
    range_.Record_Number_Points.assign(n, 0);
    show(210, descriptions_, descrPtrs_);
}

void RavlinMDRange::Set_CombN2NList(char **list, int n)
{
    if (n < 1)
        return;
    n2n_ = copyList(list, n, 9);
    n2nSaved_ = n2n_;
    // Preselects the entry whose number equals the current FFT length, or the first one if none
    // matches. With entries 2, 4, 8 and a length of 4, chosen becomes 1.
    int chosen = 0;
    for (int i = 0; i < n; ++i) {
        long v = 0;
        if (std::sscanf(n2n_.entry(i), "%ld", &v) == 1 && v == range_.N2N_FFT) {
            chosen = i;
            break;
        }
    }
    show(5001, n2n_, n2nPtrs_, chosen);
    // show() drops the selection while the controls do not exist yet, so the row carries it for
    // the first build.
    cmds_[vGetcmdIdIndex(5001, cmds_.data())].retVal = chosen;
}

// Each array must hold at least count elements, as they are copied without a further check. A
// count that differs from the period list leaves range_ untouched.
void RavlinMDRange::Set_PreSpeArray(const float *lower, const float *upper, const float *tmin,
                                    const float *tmax, const float *step, const int *points, int count)
{
    // A record selection may have changed the period list since the project
    // stored its discretization: only arrays of the same length are taken.
    if (count != periods_.count() || count < 1)
        return;
    range_.Record_Lower_Frequency.assign(lower, lower + count);
    range_.Record_Upper_Frequency.assign(upper, upper + count);
    range_.Record_Minimum_Period.assign(tmin, tmin + count);
    range_.Record_Maximum_Period.assign(tmax, tmax + count);
    range_.Record_Frequency_Step.assign(step, step + count);
    range_.Record_Number_Points.assign(points, points + count);
    range_.Number_Records_for_Spectra_Preparation = count;
}

// Gives back the text rather than the number, since the period list stores texts. A whole number
// gets decimals, so "10" becomes "10.00" while "0.5" stays as typed. The text is overwritten even
// when the result is false.
bool RavlinMDRange::readPeriod(ItemVal id, std::string &text)
{
    char buf[25] = "";
    GetTextIn(id, buf, sizeof buf);
    text = buf;
    // A zero period has no frequency: refused like any other bad text.
    if (!accepted(text) || std::atof(text.c_str()) <= 0.0)
        return false;
    if (text.find('.') == std::string::npos)
        text += ".00";
    return true;
}

// Selecting a row in list 200 writes the typed T min and T max into that row. A bad row number or
// period only beeps and changes nothing.
void RavlinMDRange::setOnePeriod(int row)
{
    std::string tmin, tmax;
    if (row < 0 || row >= periods_.count() || !readPeriod(4002, tmin) || !readPeriod(4004, tmax)) {
        vBeep();
        return;
    }
    // Names are padded to the longest one so the period columns line up in all rows.
    std::size_t longest = 0;
    for (int i = 0; i < periods_.count(); ++i)
        longest = std::max(longest, nameOf(periods_.entry(i)).size());
    std::string name = nameOf(periods_.entry(row));
    name.resize(longest, ' ');
    // Large enough for the longest input: readPeriod returns up to 24 characters plus ".00", so
    // two texts and the six blanks make 60 characters and the terminator.
    char tail[64];
    std::snprintf(tail, sizeof tail, "   %6s   %6s", tmin.c_str(), tmax.c_str());
    periods_.set(row, (name + tail).c_str());
    show(200, periods_, periodPtrs_, row);
}

// Lists each frequency of one record with its period. Without a number of points the list stays as
// it is; a row outside the arrays or the descriptions empties it.
void RavlinMDRange::showLines(int row)
{
    if (range_.Number_Points_for_every_Record < 1)
        return;
    lines_.clear();
    const int records = int(range_.Record_Number_Points.size());
    if (row >= 0 && row < records && row < descriptions_.count()) {
        const int n = range_.Record_Number_Points[row];
        for (int j = 1; j <= n; ++j) {
            // Frequencies run downwards from the upper one: with 0.6, a step of 0.1 and 3 points
            // the lines show 0.6, 0.5 and 0.4.
            const float w = range_.Record_Upper_Frequency[row] - float(j - 1) * range_.Record_Frequency_Step[row];
            char wt[32];
            std::snprintf(wt, sizeof wt, "%8.5f", w);
            // The period is computed from the rounded frequency so that both columns agree. For
            // 0.123456 the line shows 0.12346 and a period of about 50.8925, where the unrounded
            // value would give 50.8941.
            const float printed = std::strtof(wt, nullptr);
            char line[64];
            std::snprintf(line, sizeof line, "%2d %s  %8.4f ", j, wt, TWO_PI / printed);
            lines_.append(line);
        }
    }
    show(230, lines_, linePtrs_);
}

// Writes straight to the controls, so AddDialogCmds must have run. Values of zero or less count as
// not set and leave their fields alone.
void RavlinMDRange::showInitialValues()
{
    char t[32];
    auto period = [&](ItemVal id, float v) {
        if (v > 0) {
            std::snprintf(t, sizeof t, "%6.2f", v);
            SetString(id, t);
        }
    };
    if (range_.N2N_FFT > 0) {
        std::snprintf(t, sizeof t, "%8ld", range_.N2N_FFT);
        SetString(4026, t);
    }
    period(4012, range_.Common_Minimum_Period);
    period(4014, range_.Common_Maximum_Period);
    period(4016, range_.Correction_Common_Minimum_Period);
    period(4018, range_.Correction_Common_Maximum_Period);
    if (range_.Number_Points_for_every_Record > 0) {
        std::snprintf(t, sizeof t, "%d", range_.Number_Points_for_every_Record);
        SetString(4020, t);
    }
    if (range_.Total_Number_Points_for_all_of_Records > 0) {
        std::snprintf(t, sizeof t, "%d", range_.Total_Number_Points_for_all_of_Records);
        SetString(4024, t);
    }
    // Unlike the other fields, 0 is shown here because it is a valid setting that turns the limit
    // off. A negative value leaves the field as it is.
    if (Phase_Velocity_Minimum_Period >= 0) {
        std::snprintf(t, sizeof t, "%6.2f", Phase_Velocity_Minimum_Period);
        SetString(4008, t);
    }
    SetValue(312, Enable_Phase_Velocity_Model_correction == 1 ? 1 : 0, Value);
}

// Cases that break go on to the base class, which closes the dialog on OK and Cancel. The returns
// under M_OK skip that call and so keep the dialog open.
void RavlinMDRange::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    char message[SPECTRAL_RANGE_MESSAGE_SIZE];
    switch (id) {
    case 200:
        setOnePeriod(val);
        break;
    case 3002: {
        std::string tmin, tmax;
        if (!readPeriod(4002, tmin) || !readPeriod(4004, tmax)) {
            vBeep();
            break;
        }
        Set_Period_List(periods_, tmin.c_str(), tmax.c_str());
        // The list has new texts, so the pointers held by the control must be rebuilt.
        show(200, periods_, periodPtrs_);
        break;
    }
    case 3001: {
        const int chosen = GetValue(5001);
        std::string tmin, tmax;
        char nw[9] = "";
        GetTextIn(4020, nw, sizeof nw);
        // The index is tested before n2n_.entry(chosen) is used further down. The number of points
        // must be whole, so a decimal point is refused.
        bool ok = chosen >= 0 && chosen < n2n_.count() && readPeriod(4012, tmin) && readPeriod(4014, tmax) &&
                  accepted(nw) && std::strchr(nw, '.') == nullptr;
        for (int i = 0; ok && i < periods_.count(); ++i)
            if (std::strstr(periods_.entry(i), "??"))
                ok = false;
        if (!ok) {
            vBeep();
            break;
        }
        // Everything typed has been checked by now, so a refusal above leaves range_ unchanged.
        std::sscanf(n2n_.entry(chosen), "%ld", &range_.N2N_FFT);
        range_.Common_Minimum_Period = std::strtof(tmin.c_str(), nullptr);
        range_.Common_Maximum_Period = std::strtof(tmax.c_str(), nullptr);
        range_.Number_Points_for_every_Record = std::atoi(nw);
        char t[32];
        std::snprintf(t, sizeof t, "%8ld", range_.N2N_FFT);
        SetString(4026, t);
        // range_ already holds the new input when this fails, so ready_ is cleared and OK stays
        // blocked until a Get succeeds.
        if (Fill_RecDescrList(message) != 0) {
            vNoticeDialog note(this);
            note.Notice(message);
            ready_ = false;
            break;
        }
        ready_ = true;
        std::snprintf(t, sizeof t, "%8.3f", range_.Correction_Common_Minimum_Period);
        SetString(4016, t);
        std::snprintf(t, sizeof t, "%8.3f", range_.Correction_Common_Maximum_Period);
        SetString(4018, t);
        std::snprintf(t, sizeof t, "%d", range_.Total_Number_Points_for_all_of_Records);
        SetString(4024, t);
        std::snprintf(t, sizeof t, "%d", range_.Number_Points_for_every_Record);
        SetString(4020, t);
        show(210, descriptions_, descrPtrs_);
        break;
    }
    case 210:
        showLines(val);
        break;
    case M_OK: {
        for (const StringList *l : {&periods_, &descriptions_})
            for (int i = 0; i < l->count(); ++i)
                if (std::strstr(l->entry(i), "??")) {
                    vBeep();
                    return;
                }
        vNoticeDialog note(this);
        char limits[SPECTRAL_RANGE_MESSAGE_SIZE];
        if (Check_Spectral_Range_Limits(range_, limits) != 0) {
            vBeep();
            note.Notice(limits);
            if (range_.Number_Points_for_every_Record > SPECTRAL_RANGE_MAX_POINTS)
                SetString(4020, "??");
            else
                SetString(4024, "???");
            return;
        }
        if (!ready_) {
            vBeep();
            note.Notice("Push 'Get' button, then 'OK' button");
            return;
        }
        // The phase-velocity limit: any finite period, one of 0 or less
        // turning the limit off; an empty text keeps the value.
        char pv[25] = "";
        GetTextIn(4008, pv, sizeof pv);
        // Starts from the current limit so that a blank field keeps it.
        float period = Phase_Velocity_Minimum_Period;
        if (!blank(pv) && !finiteNumber(pv, period)) {
            vBeep();
            const std::string text = std::string("PhVel T min '") + pv + "' is not a finite number";
            note.Notice(text.c_str());
            // This mark fails finiteNumber too, so OK is refused again until the text is replaced.
            SetString(4008, "???.?");
            return;
        }
        // Stored only after every check has passed. The check box 312 is read later, in
        // RavlinAction.
        Phase_Velocity_Minimum_Period = period;
        break;
    }
    default:
        break;
    }
    vModalDialog::DialogCommand(id, val, cType);
}

// Shows the dialog and returns true if it was closed with OK. Controls are built and filled on the
// first call only; later calls reuse them with the contents they have.
bool RavlinMDRange::RavlinAction(const char *title)
{
    if (!HasDialogCmds()) {
        AddDialogCmds(cmds_.data());
        showInitialValues();
    }
    ItemVal ret = M_Cancel;
    ShowModalDialog(title, ret);
    lines_.clear();
    // Clearing lines_ leaves linePtrs_ pointing at texts that are gone, so the control goes back
    // to the static placeholder with nothing selected.
    cmds_[vGetcmdIdIndex(230, cmds_.data())].itemList = LineListA;
    SetValue(230, -1, ChangeList);
    // Without records there are no lists to restore, and the check box is not taken over.
    if (periods_.count() == 0)
        return ret == M_OK;
    if (ret == M_OK) {
        // OK has taken the text 4008 already.
        Enable_Phase_Velocity_Model_correction = GetValue(312);
        return true;
    }
    // Assigned into the same members, so the pointers in range_ remain valid. The controls still
    // refer to the replaced texts until show() runs for both lists.
    periods_ = periodsSaved_;
    descriptions_ = descriptionsSaved_;
    show(200, periods_, periodPtrs_);
    show(210, descriptions_, descrPtrs_);
    return false;
}
