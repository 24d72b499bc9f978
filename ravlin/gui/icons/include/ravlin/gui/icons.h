// The icon set of the window programs (Ravlin, ravlin-single, ZelOrigin):
// static colour-mapped icons that the command tables name.  The pictures are
// drawn by tools/icons/make_icons, which writes IconSet.cpp.
#pragma once

#include <vkit/vdc.h>
#include <vkit/vicon.h>

#include <cstddef>

// Main window tool bar and second bar.
extern vIcon colorIcon;        // 32 x 32, focal-sphere ball
extern vIcon RecordListIcon;   // 26 x 28
extern vIcon ModStaIcon;       // 26 x 29
extern vIcon btnDcru;          // 26 x 28
extern vIcon btnDepth;         // 26 x 28
extern vIcon IbtnPolari;       // 26 x 28
extern vIcon IbtnKelvo;        // 26 x 28
extern vIcon IbtnNewFile;      // 26 x 26
extern vIcon IbtnOpenFile;     // 26 x 26
extern vIcon IbtnSaveFile;     // 26 x 26
extern vIcon IbtnExit;         // 26 x 29
extern vIcon IbtnViewInfo;     // 35 x 53
extern vIcon IbtnViewDbMap;    // 35 x 53
extern vIcon IbtnViewResults;  // 35 x 53
// Dialogs and the file selection.
extern vIcon btnOk;            // 26 x 64
extern vIcon btnCancel;        // 26 x 64
extern vIcon IbtnAddSel;       // 26 x 76
extern vIcon IbtnAddAll;
extern vIcon IbtnDelSel;
extern vIcon IbtnDelAll;
extern vIcon IbtnAddProject;
extern vIcon IbtnInWfDisk;
extern vIcon Ibtn3SmacModel;   // 26 x 64
extern vIcon IbtnHome;         // 26 x 32
extern vIcon IbtnSelDir;
extern vIcon IbtnMakeDir;
extern vIcon IbtnRmDir;
// ZelOrigin's bars.
extern vIcon IbtnVelVeiw;      // 32 x 32
extern vIcon IbtnMakeGroup;    // 32 x 32
extern vIcon IbtnNext;         // 26 x 35
extern vIcon IbtnPrev;         // 26 x 35
extern vIcon IbtnA1Add;        // 26 x 26
extern vIcon IbtnA1Del;
extern vIcon IbtnB2Undo;
extern vIcon IbtnPrint;

// The colour of the main window's message pane background; no control uses it.
extern vColor BtExitColor;

// Every icon of the set with the length of its array, ended by a null name.
struct IconSetEntry {
    const char *name;
    const vIcon *icon;
    std::size_t bytes;
};
extern const IconSetEntry IconSet[];
