// The checks of grisp's command line and data directory, made before any
// window exists.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

struct StartupCheck {
    bool ok = true;
    QString text;                                             // the message when not ok
    QMessageBox::StandardButton button = QMessageBox::NoButton; // its one button
};

// args as QCoreApplication::arguments(): program, data directory, mode
// word, PostScript file.  In order: the argument count; the directory
// exists; the mode word holds "first" or "second"; for "first" plain files
// with "_obs" and "_cal" in their names; for "second" files with "m1oa_t",
// "inca_t" and "fica_t".  Only plain files that are not symbolic links and
// not hidden count; names are tested in lower case, and a name beginning
// with '.' is passed over.  The first failure is returned; %1 in its text
// is the directory argument as typed.
StartupCheck checkGrispStartup(const QStringList &args);
