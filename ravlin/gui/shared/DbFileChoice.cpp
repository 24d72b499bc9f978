/*
 * Fills the rows of a new-project dialog in turn: a file is chosen or a project path stored, its
 * short name is shown, and the row below is revealed. The full path lives in the caller's buffer,
 * while the label gets only a shortened copy padded with blanks. MayReplaceProjectFile only asks;
 * storing the path is left to SetProjectRow. DbNamesComplete tests the buffers for emptiness, not
 * whether the files exist.
 */
#include <ravlin/gui/DbFileChoice.h>

#include <ravlin/gui/vFileSelect.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>

void RevealDialogRow(vDialog &dialog, ItemVal label, ItemVal box, ItemVal button)
{
    dialog.SetValue(label, 1, Sensitive);
    dialog.SetValue(box, 0, Hidden);
    dialog.SetValue(button, 0, Hidden);
}

bool ChooseDbFile(vModalDialog &dialog, const DbFileRow &row, int fieldSize, std::size_t shownWidth)
{
    // FileSelect takes its filters as writable char pointers ended by a null, so the const text is
    // copied first.
    std::string filter = row.filter;
    char *filters[] = {&filter[0], nullptr};
    int filterIndex = 0;
    vFileSelect select(&dialog, "File Select");
    if (!select.FileSelect(row.title, row.field, fieldSize, filters, filterIndex, true) || row.field[0] == '\0') {
        vNoticeDialog(&dialog).Notice("No file name input.");
        return false;
    }
    vNoticeDialog(&dialog).Notice(row.field);
    std::string shown = row.field;
    // "/data/run.v2.wfdisc" is shown as "run.v2"; the directory goes first, so that a dot in a
    // directory name cannot cut the text.
    const std::size_t slash = shown.rfind('/');
    if (slash != std::string::npos)
        shown.erase(0, slash + 1);
    const std::size_t dot = shown.rfind('.');
    if (dot != std::string::npos)
        shown.erase(dot);
    if (shown.size() < shownWidth)
        shown.append(shownWidth - shown.size(), ' ');
    dialog.SetString(row.shown, shown.c_str());
    if (row.nextLabel)
        RevealDialogRow(dialog, row.nextLabel, row.nextBox, row.nextButton);
    return true;
}

bool MayReplaceProjectFile(vModalDialog &dialog, const std::string &path, const std::string &shown)
{
    struct stat st;
    // Any failure of stat, not only a missing file, gives true without a question.
    if (stat(path.c_str(), &st) != 0)
        return true;
    const std::string question = "File '" + shown + "' already exists. Do you want to replace it?";
    return vYNReplyDialog(&dialog).AskYN(question.c_str()) == 1;
}

void SetProjectRow(vDialog &dialog, char *field, std::size_t fieldSize, const std::string &path)
{
    std::snprintf(field, fieldSize, "%s", path.c_str());
    const std::size_t slash = path.rfind('/');
    std::string shown = slash == std::string::npos ? path : path.substr(slash + 1);
    if (shown.size() < 20)
        shown.append(20 - shown.size(), ' ');
    dialog.SetString(500, shown.c_str());
    RevealDialogRow(dialog, 1002, 501, 110);
}

bool DbNamesComplete(vModalDialog &dialog, const char *projectFile, const char *wfdisc, const char *root,
                     const char *origin)
{
    if (projectFile[0] && wfdisc[0] && root[0] && origin[0])
        return true;
    vNoticeDialog(&dialog).Notice("Input File Db Names is not compleet.");
    return false;
}
