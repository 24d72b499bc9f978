// The whole window toolkit.
#pragma once

#include "v_defs.h"
#include "vapp.h"
#include "vdialog.h"
#include "vicon.h"
#include "vtimer.h"
#include "vutil.h"
#include "vwindow.h"
