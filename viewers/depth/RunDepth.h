// depth's start-up, callable in-process: main() is a thin call of it.
#pragma once

#include <QStringList>

#include <functional>

class MainWindow;
class ViewerUi;

enum class RunMode {
    EventLoop, // show the window and run the event loop until it closes
    BuildOnly, // build and show the window, then close it and return 0
};

// args as QCoreApplication::arguments(): program, curve file, PostScript
// file.  A QApplication must exist.  Returns the exit status: 1 after a
// usage or input failure (shown through `ui`, no window, no output file),
// else the event loop's result.  `built` is called with the window before
// the event loop runs (or before it closes in BuildOnly mode).
int runDepth(const QStringList &args, ViewerUi &ui, RunMode mode,
             const std::function<void(MainWindow &)> &built = {});
