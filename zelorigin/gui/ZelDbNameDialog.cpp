/*
 * Runs the new-project dialog, which collects a project file, three database table paths and the
 * main shock's row in the origin table. DialogCommand routes each Browse button by its id to a
 * chooser that stores the result in a member and shows it in the row's field. The main shock
 * chooser reads its catalog from the chosen origin path and offers it in a second modal dialog, so
 * the origin table has to be picked first, and picking another one discards the main shock. OK
 * closes the dialog once the names pass their check and a main shock is set.
 */
#include <zelorigin/gui/ZelDbNameDialog.h>

#include <zelorigin/DbeSeis.h>
#include <zelorigin/OriginCatalog.h>
#include <zelorigin/Session.h>

#include <ravlin/gui/DbFileChoice.h>
#include <ravlin/gui/icons.h>
#include <ravlin/gui/vFileSelect.h>

#include <vkit/vutil.h>

#include <string>

namespace {

constexpr unsigned int kTraceCommand = 0x402;
constexpr unsigned int kTraceBuild = 0x500;
constexpr unsigned int kTraceDestroy = 0x600;

// Adjacent literals join, so BLANKS70 is 3 x 20 + 10 = 70 characters, the same as the size given
// to the path fields and the width the main shock text is padded to.
#define BLANKS20 "                    "
#define BLANKS70 BLANKS20 BLANKS20 BLANKS20 "          "

// The ids tie this table to the code: buttons 100 to 140 are the cases of DialogCommand, and
// fields 500 to 504 are written by the choosers. The position columns refer to ids as well, so a
// renumbered control must be changed in all these places.
const CommandObject DbNamesCmds[] = {
    {C_Label, 1000, 0, "Project Name:", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_BoxedLabel, 500, 0, BLANKS20, nullptr, CA_None, notSens, 0, 1000, 0, 20, "File Name Select"},
    {C_Button, 100, 100, "Browse...", nullptr, CA_None, isSens, 0, 500, 0, 0, "Input Name of Project"},
    {C_Icon, 100, 0, "", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, " ", &btnCancel, CA_None, isSens, 0, 100, 1000, 0, nullptr},
    {C_IconButton, M_OK, M_OK, "", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, nullptr},
    {C_Label, 1001, 0, "Input File Db Names", nullptr, CA_None, isSens, 0, 0, M_Cancel, 0, nullptr},
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, 1001, 0, nullptr},
    {C_Label, 1002, 0, "Waveform Disc Db Name:", nullptr, CA_None, notSens, 10, 0, 0, 0, nullptr},
    {C_BoxedLabel, 501, 0, BLANKS70, nullptr, CA_Hidden, notSens, 10, 0, 1002, 70, "File Name Select"},
    {C_Button, 110, 110, "Browse...", nullptr, CA_Hidden, isSens, 10, 501, 1002, 0, "File Name Select"},
    {C_Label, 1003, 0, "Instrument, Site, Sensor Db Root Names:", nullptr, CA_None, notSens, 10, 0, 110, 0, nullptr},
    {C_BoxedLabel, 502, 0, BLANKS70, nullptr, CA_Hidden, notSens, 10, 0, 1003, 70, "File Name Select"},
    {C_Button, 120, 120, "Browse...", nullptr, CA_Hidden, isSens, 10, 502, 1003, 0, "File Name Select"},
    {C_Label, 1004, 0, "Origin Info Event Db Name:", nullptr, CA_None, notSens, 10, 0, 120, 0, nullptr},
    {C_BoxedLabel, 503, 0, BLANKS70, nullptr, CA_Hidden, notSens, 10, 0, 1004, 70, "File Name Select"},
    {C_Button, 130, 130, "Browse...", nullptr, CA_Hidden, isSens, 10, 503, 1004, 0, "File Name Select"},
    {C_Label, 1005, 0, "Select Event as Main Shock:", nullptr, CA_None, notSens, 10, 0, 130, 0, nullptr},
    {C_BoxedLabel, 504, 0, BLANKS70, nullptr, CA_Hidden, notSens, 10, 0, 1005, 70, "Selected Event as Main Shock"},
    {C_Button, 140, 140, "Browse...", nullptr, CA_Hidden, isSens, 10, 504, 1005, 0, "Select Event as Main Shock"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr}};

// Placeholder entry for the combo box; InitDialog puts the real catalog in its place.
const char *const Alist[] = {"                                               ", nullptr};

// A constant template: InitDialog works on a copy, because the item list differs for each catalog.
const CommandObject cmdEventList[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 10, 0, "", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "", &btnCancel, CA_DefaultButton, isSens, 0, 10, 1000, 0, nullptr},
    {C_IconButton, M_OK, M_OK, "", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, nullptr},
    {C_ComboBox, 20, 0, "", Alist, CA_None, isSens, 0, 0, M_OK, 0, "Events Catalog"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr}};

// The project-file selector's name and filter, kept for the run of the
// program: each New starts where the previous one ended.
char projectChooserText[523] = "";
int projectFilterIndex = 1;

// Longer text comes back whole, not cut; the test also keeps the unsigned subtraction from
// wrapping around.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// A path without a slash is returned unchanged, and one that ends in a slash gives an empty
// string.
std::string lastComponent(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// ---- OriginMdlg --------------------------------------------------------------

OriginMdlg::OriginMdlg(vBaseWindow *parent, const char *title) : vModalDialog(parent, title)
{
    vTrace(kTraceBuild, "OriginMdlg::OriginMdlg() constructor\n");
}

OriginMdlg::~OriginMdlg() { vTrace(kTraceDestroy, "OriginMdlg::~OriginMdlg() destructor\n"); }

void OriginMdlg::InitDialog(int count, const std::vector<std::string> &rows)
{
    // The count is clamped to the rows at hand: 5 with three rows takes 3, and a negative count
    // takes none.
    rows_.assign(rows.begin(), rows.begin() + std::max(0, std::min(count, static_cast<int>(rows.size()))));
    list_.clear();
    // The loop variable must be a reference, since list_ keeps pointers into the strings of rows_.
    // Changing rows_ afterwards would leave the combo box with dangling pointers.
    for (const std::string &r : rows_)
        list_.push_back(r.c_str());
    list_.push_back(nullptr);
    cmds_.assign(std::begin(cmdEventList), std::end(cmdEventList));
    for (CommandObject &c : cmds_)
        if (c.cmdId == 20)
            c.itemList = list_.data();
    AddDialogCmds(cmds_.data());
}

bool OriginMdlg::OriginMdlgAction(const char *message)
{
    // Starting from Cancel means that a dialog which sets no result counts as not confirmed.
    ItemVal ret = M_Cancel;
    ShowModalDialog(message, ret);
    return ret == M_OK;
}

void OriginMdlg::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    vTrace(kTraceCommand, "OriginMdlg::DialogCommand(id:%d, val:%d)\n", id, val);
    // The combo entry is read before the base class handles the OK; other commands leave chosen_
    // alone.
    if (id == M_OK)
        chosen_ = GetValue(20);
    vModalDialog::DialogCommand(id, val, cType);
}

// ---- RvDbNameModalDialog -------------------------------------------------------

RvDbNameModalDialog::RvDbNameModalDialog(vBaseWindow *parent, const char *title)
    : vModalDialog(parent, title), cmds_(std::begin(DbNamesCmds), std::end(DbNamesCmds))
{
    vTrace(kTraceBuild, "RvDbNameModalDialog::RvDbNameModalDialog() constructor\n");
    AddDialogCmds(cmds_.data());
}

RvDbNameModalDialog::~RvDbNameModalDialog()
{
    vTrace(kTraceDestroy, "RvDbNameModalDialog::~RvDbNameModalDialog() destructor\n");
}

bool RvDbNameModalDialog::RvAction(const char *message)
{
    ItemVal ret = M_Cancel;
    ShowModalDialog(message, ret);
    return ret == M_OK;
}

void RvDbNameModalDialog::SetEventList(const char *originPath)
{
    char message[zel::ZEL_MESSAGE_SIZE] = "";
    // The zel:: qualifier is needed, as the plain name would find this method instead of the
    // catalog reader.
    if (zel::SetEventList(originPath, rows_, message) != 0)
        vNoticeDialog(this).Notice(message);
}

void RvDbNameModalDialog::chooseProject()
{
    // The filter array takes pointers to writable characters, so the patterns live in local
    // strings that last through the selector call.
    std::string f0 = "*", f1 = "*.est";
    char *filters[] = {&f0[0], &f1[0], nullptr};
    vFileSelect select(this, "File Select");
    // Room is left for the ".est" that may be appended.
    if (!select.FileSelect("Enter Project Name.", projectChooserText, NameSize - 4, filters, projectFilterIndex,
                           true) ||
        projectChooserText[0] == '\0') {
        SetValue(10, 1, Hidden);
        SetValue(10, 0, Hidden);
        return;
    }
    // A name such as run.v1 becomes run.est, and run becomes run.est too, so the length has to be
    // checked again on the result.
    const std::string path = zel::Session::EstPath(projectChooserText);
    if (path.size() >= NameSize) {
        vNoticeDialog(this).Notice(("Path too long: " + path).c_str());
        return;
    }
    // Declining here leaves ProjectFile as it was, though the selector text already holds the new
    // name.
    if (!MayReplaceProjectFile(*this, path, lastComponent(path)))
        return;
    SetProjectRow(*this, ProjectFile, sizeof ProjectFile, path);
    // The frame and the name field again, so that the dialog lays itself out anew.
    SetValue(10, 1, Hidden);
    SetValue(10, 0, Hidden);
    SetValue(500, 1, Hidden);
    SetValue(500, 0, Hidden);
}

void RvDbNameModalDialog::chooseDatabase(ItemVal button)
{
    // Each row gives the button, its prompt and filter, the member that receives the path and its
    // field, then the label, field and button of the row below it.
    const DbFileRow rows[] = {
        {110, "Input WfDisc  File", "*.wfdisc", WfDiscDb, 501, 1003, 502, 120},
        {120, "Input one of RootDb Files", "*.instrument; *.site; *.sensor; *.chan", RootDb, 502, 1004, 503, 130},
        {130, "Input Origin File", "*.origin", OriginDb, 503, 1005, 504, 140},
    };
    for (const DbFileRow &r : rows) {
        if (r.button != button)
            continue;
        if (ChooseDbFile(*this, r, NameSize, 70) && button == 130) {
            // another origin table: the main shock is chosen anew
            SetString(504, BLANKS70);
            // The old index counted rows of the previous table; -1 makes OK refuse until a new
            // event is chosen.
            MainShock = -1;
        }
        return;
    }
}

void RvDbNameModalDialog::chooseMainShock()
{
    // The catalog is read anew on each request, so the rows offered follow the current OriginDb.
    SetEventList(OriginDb);
    catalog_.reset(new OriginMdlg(this, "Select Main Shock"));
    catalog_->InitDialog(static_cast<int>(rows_.size()), rows_);
    // The order of the tests matters: an empty catalog never opens the dialog, and Chosen() is
    // looked at only after an OK. The range tests guard the index into rows_ below. On refusal an
    // earlier MainShock stays in force.
    if (rows_.empty() || !catalog_->OriginMdlgAction("Select Main Shock:") || catalog_->Chosen() < 0 ||
        catalog_->Chosen() >= static_cast<int>(rows_.size())) {
        vBeep();
        vNoticeDialog(this).Notice("Main Shock not Selected.");
        return;
    }
    // The index counts from 0 while the catalog text counts from 1, so picking the row shown as 3
    // stores 2.
    MainShock = catalog_->Chosen();
    SetString(504, padded(rows_[MainShock], 70).c_str());
}

void RvDbNameModalDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    vTrace(kTraceCommand, "RvDbNameModalDialog::DialogCommand(id:%d, val:%d)\n", id, val);
    switch (id) {
    case 100:
        chooseProject();
        return;
    case 110:
    case 120:
    case 130:
        chooseDatabase(id);
        return;
    case 140:
        chooseMainShock();
        return;
    case M_OK:
        // The names are checked before the main shock, and either failure returns without closing,
        // so the entries made so far are kept.
        if (!DbNamesComplete(*this, ProjectFile, WfDiscDb, RootDb, OriginDb))
            return;
        if (MainShock < 0) {
            vNoticeDialog(this).Notice("Main Shock is not selected.");
            return;
        }
        CloseDialog(M_OK);
        return;
    default:
        // Cancel and all other ids get the base class's handling.
        vModalDialog::DialogCommand(id, val, cType);
    }
}
