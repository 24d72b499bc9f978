// The whole window toolkit.
#pragma once

#include "v_defs.h"
#include "vapp.h"
#include "vcanvas.h"
#include "vdc.h"
#include "vdialog.h"
#include "vicon.h"
#include "vprinter.h"
#include "vtimer.h"
#include "vutil.h"
#include "vwindow.h"
