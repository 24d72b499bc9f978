// Fixed texts of depth beside the shell's (mainWindowCaption()).
#pragma once

#include <QString>

// ".txt": the extension of the text export.
QString saveCurveFileFilterLocator();
// "Polarity files (*.txt);;Any files (*)".
QString saveCurveFilters();
// The usage text of the command line.
QString depthUsage();
