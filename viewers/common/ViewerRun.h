#pragma once

#include "RunMode.h"

#include <QApplication>

#include <functional>

// The start of a viewer once its arguments are accepted: the application
// style and the installation paths.
void prepareViewer();

// Shows the built main window and hands it to built (when set); then closes
// it and returns 0 (BuildOnly) or runs the event loop until it closes.
template <class Window>
int runViewerWindow(Window &window, RunMode mode, const std::function<void(Window &)> &built)
{
    window.show();
    if (built)
        built(window);
    if (mode == RunMode::BuildOnly) {
        window.close();
        return 0;
    }
    return QApplication::exec();
}
