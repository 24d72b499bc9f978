// Entry widths of the record, period and description lists (characters
// including the terminator).  They are where the builds of the main program
// differ: each program links one definition of them together with its own
// list builders (the main program's in ravlin/project/lists/ListWidths.cpp,
// the single-orbit build's in ravlin-single/records/ListWidths.cpp), so no
// shared library fixes them.
#pragma once

// Database record list and project record list.
extern const int PROJECT_RECORD_WIDTH;
// Period list and description list.
extern const int PROJECT_PERIOD_WIDTH;
