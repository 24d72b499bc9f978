#include <ravlin/gui/DbFileChoice.h>

#include <ravlin/gui/vFileSelect.h>

#include <string>

void RevealDialogRow(vDialog &dialog, ItemVal label, ItemVal box, ItemVal button)
{
    dialog.SetValue(label, 1, Sensitive);
    dialog.SetValue(box, 0, Hidden);
    dialog.SetValue(button, 0, Hidden);
}

bool ChooseDbFile(vModalDialog &dialog, const DbFileRow &row, int fieldSize, std::size_t shownWidth)
{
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
