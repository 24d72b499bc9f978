// grisp's start-up, callable in-process: main() is a thin call of it.
#pragma once

#include "RunMode.h"

#include <QStringList>

#include <functional>

class MainWindow;
class ViewerUi;

// args as QCoreApplication::arguments(): program, data directory, mode
// word, PostScript file.  A QApplication must exist.  Returns 1 after a
// failed check (shown through `ui`, no window, no output file), else the
// event loop's result (0 in BuildOnly mode).
int runGrisp(const QStringList &args, ViewerUi &ui, RunMode mode,
             const std::function<void(MainWindow &)> &built = {});
