// The rows of the new-project dialogs: the project row (Browse 100, name
// shown in 500) and the database-file rows below it, where each Browse
// button asks for one file, shows its name without directory and extension
// in the row's boxed label and reveals the row below; and the dialogs' OK
// check.
#pragma once

#include <vkit/vkit.h>

#include <cstddef>
#include <string>

// One database-file row.  nextLabel, nextBox and nextButton are the row
// revealed after a choice (0 when there is none).
struct DbFileRow {
    ItemVal button;
    const char *title, *filter;
    char *field;
    ItemVal shown;
    ItemVal nextLabel, nextBox, nextButton;
};

// Makes label sensitive and shows box and button.
void RevealDialogRow(vDialog &dialog, ItemVal label, ItemVal box, ItemVal button);

// Asks for the row's file (at most fieldSize bytes into row.field).  Without
// a file: notice "No file name input." and false.  Otherwise: notices the
// chosen path, shows its name padded to shownWidth in row.shown, reveals
// the next row and returns true.
bool ChooseDbFile(vModalDialog &dialog, const DbFileRow &row, int fieldSize, std::size_t shownWidth);

// Whether the project file path may be written: true when no file of that
// name exists or the answer to "File '<shown>' already exists. Do you want
// to replace it?" is yes.
bool MayReplaceProjectFile(vModalDialog &dialog, const std::string &path, const std::string &shown);

// Stores path as the project file (field of fieldSize bytes), shows its last
// component padded to 20 characters in 500 and reveals the first database
// row (1002, 501, 110).
void SetProjectRow(vDialog &dialog, char *field, std::size_t fieldSize, const std::string &path);

// The OK check: true when the project file and the three database names are
// all given, otherwise the notice "Input File Db Names is not compleet." and
// false.
bool DbNamesComplete(vModalDialog &dialog, const char *projectFile, const char *wfdisc, const char *root,
                     const char *origin);
