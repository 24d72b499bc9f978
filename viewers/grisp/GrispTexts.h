// Fixed texts of grisp beside the shell's (mainWindowCaption()).
#pragma once

#include <QString>

// "observed&synthetic moment tensor" (mode word "first") and its locators
// "_obs _cal".
QString momentTensorProfileName();
QString momentTensorLocatorFileName();
// "observed&synthetic second moment" (mode word "second") and its locators
// " m1oa_t inca_t fica_t ".
QString secondMomentProfileName();
QString secondMomentLocatorFileName();
// The usage text of the command line.
QString grispUsage();
