// The colour defined beside the icons.
#include <ravlin/gui/icons.h>

vColor BtExitColor(255, 245, 238);
