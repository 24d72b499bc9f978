/*
 * Collects the path of a project file and the names of three databases. The project button builds
 * a path ending in .rvl and hands it to SetProjectRow; each database button goes through
 * ChooseDbFile with a table row that ties it to its buffer and widgets. The results stay in
 * ProjectFile, WfDiscDb, RootDb and OriginDb, and OK closes the dialog only when DbNamesComplete
 * accepts all four.
 */
#include <ravlin/gui/RvDbNameModalDialog.h>

#include <ravlin/gui/DbFileChoice.h>
#include <ravlin/gui/icons.h>
#include <ravlin/gui/vFileSelect.h>

#include <cstring>
#include <string>

namespace {

// The boxes and buttons of the three databases start hidden and their headings insensitive. The
// ids are used again in chooseDatabase and DialogCommand and must agree with them.
const CommandObject DefaultCmds[] = {
    {C_Label, 1000, 0, "Project Name:", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_BoxedLabel, 500, 0, "                    ", nullptr, CA_None, isSens, 0, 1000, 0, 20, "File Name Select"},
    {C_Button, 100, 100, "Browse...", nullptr, CA_None, isSens, 0, 500, 0, 0, "Input Name of Project"},
    {C_Icon, 100, 0, "", &colorIcon, CA_None, isSens, 0, 0, 1000, 0, "Icon"},
    {C_IconButton, M_Cancel, M_Cancel, "Cancel", &btnCancel, CA_None, isSens, 0, 100, 1000, 0, nullptr},
    {C_IconButton, M_OK, M_OK, "OK", &btnOk, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, nullptr},
    {C_Label, 1001, 0, "Input File Db Names", nullptr, CA_None, isSens, 0, 0, M_Cancel, 0, nullptr},
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, 1001, 0, nullptr},
    {C_Label, 1002, 0, "Filtered Waveform Disc Db Name:", nullptr, CA_None, notSens, 10, 0, 0, 0, nullptr},
    {C_BoxedLabel, 501, 0, "                                                            ", nullptr, CA_Hidden, isSens,
     10, 0, 1002, 60, "File Name Select"},
    {C_Button, 110, 110, "Browse...", nullptr, CA_Hidden, isSens, 10, 501, 1002, 0, "File Name Select"},
    {C_Label, 1003, 0, "Instrument, Site, Sensor Db Root Names:", nullptr, CA_None, notSens, 10, 0, 110, 0, nullptr},
    {C_BoxedLabel, 502, 0, "                                                            ", nullptr, CA_Hidden, isSens,
     10, 0, 1003, 60, "File Name Select"},
    {C_Button, 120, 120, "Browse...", nullptr, CA_Hidden, isSens, 10, 502, 1003, 0, "File Name Select"},
    {C_Label, 1004, 0, "Origin Info Event Db Name:", nullptr, CA_None, notSens, 10, 0, 120, 0, nullptr},
    {C_BoxedLabel, 503, 0, "                                                            ", nullptr, CA_Hidden, isSens,
     10, 0, 1004, 60, "File Name Select"},
    {C_Button, 130, 130, "Browse...", nullptr, CA_Hidden, isSens, 10, 503, 1004, 0, "File Name Select"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr}};

// The project-file chooser's last result, kept for the run of the program.
char chooserText[RvDbNameModalDialog::NameSize] = "";

} // namespace

RvDbNameModalDialog::RvDbNameModalDialog(vBaseWindow *parent, const char *name)
    : vModalDialog(parent, name), cmds_(std::begin(DefaultCmds), std::end(DefaultCmds))
{
    AddDialogCmds(cmds_.data());
}

RvDbNameModalDialog::~RvDbNameModalDialog() = default;

// True only for OK; the names then stand in the members.
bool RvDbNameModalDialog::RvAction(const char *title)
{
    ItemVal ret = M_Cancel;
    ShowModalDialog(title, ret);
    return ret == M_OK;
}

void RvDbNameModalDialog::chooseProject()
{
    // The filters are passed as char pointers, so they are kept in writable strings that live
    // until the chooser returns.
    std::string f0 = "*", f1 = "*.rvl", f2 = "*.wfdisc;*.instrument;*.site;*.sensor;*.origin";
    char *filters[] = {&f0[0], &f1[0], &f2[0], nullptr};
    // Index 1 starts the chooser with "*.rvl".
    int filterIndex = 1;
    vFileSelect select(this, "File Select");
    // Room is left for the ".rvl" that may be appended.
    if (!select.FileSelect("Enter Project Name.", chooserText, NameSize - 4, filters, filterIndex, true) ||
        chooserText[0] == '\0')
        return;
    std::string path = chooserText;
    // Only a dot after the last slash begins an extension: "/a/proj.old" becomes "/a/proj.rvl",
    // while "/a.b/proj" keeps its directory and becomes "/a.b/proj.rvl".
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    path += ".rvl";
    // A refusal leaves ProjectFile and the row as they were.
    if (!MayReplaceProjectFile(*this, path, path))
        return;
    SetProjectRow(*this, ProjectFile, sizeof ProjectFile, path);
}

void RvDbNameModalDialog::chooseDatabase(ItemVal button)
{
    // After the button, prompt, filter, buffer and label, each row names the heading, label and
    // button of the next database: 110 points to 1003, 502 and 120. The zeros in the last row say
    // that none follows.
    const DbFileRow rows[] = {
        {110, "Input WfDisc  File", "*.wfdisc", WfDiscDb, 501, 1003, 502, 120},
        {120, "Input one of RootDb Files", "*.instrument; *.site; *.sensor; *.chan; *.sitechan", RootDb, 502, 1004,
         503, 130},
        {130, "Input Origin File", "*.origin", OriginDb, 503, 0, 0, 0},
    };
    for (const DbFileRow &r : rows)
        if (r.button == button) {
            // The 60 equals the width of the database boxes in the command table.
            ChooseDbFile(*this, r, NameSize, 60);
            return;
        }
}

void RvDbNameModalDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType)
{
    switch (id) {
    case 100:
        chooseProject();
        return;
    case 110:
    case 120:
    case 130:
        chooseDatabase(id);
        return;
    case M_OK:
        // Returning without CloseDialog keeps the dialog open until the names are accepted.
        if (!DbNamesComplete(*this, ProjectFile, WfDiscDb, RootDb, OriginDb))
            return;
        CloseDialog(M_OK);
        return;
    default:
        vModalDialog::DialogCommand(id, val, cType);
    }
}
