// The main program's list entry widths (records named with their orbit).
#include <ravlin/ListWidths.h>

const int PROJECT_RECORD_WIDTH = 53;
const int PROJECT_PERIOD_WIDTH = 53;
