// The database-file rows of the new-project dialogs: each row's Browse button
// asks for one file, shows its name without directory and extension in the
// row's boxed label and reveals the row below.
#pragma once

#include <vkit/vkit.h>

#include <cstddef>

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
