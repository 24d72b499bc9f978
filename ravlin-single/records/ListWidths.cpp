// The single-orbit build's list entry widths (records named without orbit):
// 50 for the database and project record lists, 48 for the period and
// description lists.
#include <ravlin/ListWidths.h>

const int PROJECT_RECORD_WIDTH = 50;
const int PROJECT_PERIOD_WIDTH = 48;
