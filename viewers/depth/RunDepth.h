// depth's start-up, callable in-process: main() is a thin call of it.
#pragma once

#include "RunMode.h"

#include <QStringList>

#include <functional>

class MainWindow;
class ViewerUi;

// args as QCoreApplication::arguments(): program, curve file, PostScript
// file.  A QApplication must exist.  Returns the exit status: 1 after a
// usage or input failure (shown through `ui`, no window, no output file),
// else the event loop's result.  `built` is called with the window before
// the event loop runs (or before it closes in BuildOnly mode).
int runDepth(const QStringList &args, ViewerUi &ui, RunMode mode,
             const std::function<void(MainWindow &)> &built = {});
