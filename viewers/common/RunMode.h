#pragma once

// How a viewer's start-up function ends.
enum class RunMode {
    EventLoop, // show the window and run the event loop until it closes
    BuildOnly, // build and show the window, then close it and return 0
};
