/*
 * Finds out which Qt platform will be used and tries its display before Qt itself does.
 * windowPlatformUsable asks windowPlatformProblem, which in turn asks windowPlatformName; an empty
 * problem text means success all the way up. Arguments and environment are read afresh on each
 * call.
 */
#include "winstart/WindowPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

std::string windowPlatformName(int argc, char **argv)
{
    std::string name;
    bool given = false;
    // The bound guarantees a value after the option, and the last option wins. An option with an
    // empty value still bars the environment and ends as "xcb".
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            name = argv[i + 1];
            given = true;
        }
    if (!given) {
        const char *env = std::getenv("QT_QPA_PLATFORM");
        if (env)
            name = env;
    }
    // "wayland;xcb" becomes "wayland"; without a separator, find gives npos and the name stays
    // whole.
    name = name.substr(0, name.find(';'));
    name = name.substr(0, name.find(':'));
    return name.empty() ? std::string("xcb") : name;
}

std::string windowPlatformProblem(int argc, char **argv)
{
    const std::string name = windowPlatformName(argc, argv);
    if (name == "xcb") {
        const char *display = std::getenv("DISPLAY");
        if (!display || !*display)
            return "cannot open a window: DISPLAY is not set (run the program on an X display, "
                   "or set QT_QPA_PLATFORM=offscreen)";
        // Qt ends the process by a signal when the server does not answer.
        xcb_connection_t *connection = xcb_connect(display, nullptr);
        // The error is read before disconnecting, which frees the connection and is required even
        // for a failed one.
        const bool refused = xcb_connection_has_error(connection) != 0;
        xcb_disconnect(connection);
        if (refused)
            return std::string("cannot open a window: no X server answers on DISPLAY ") + display;
    } else if (name == "wayland") {
        const char *display = std::getenv("WAYLAND_DISPLAY");
        if (!display || !*display)
            return "cannot open a window: WAYLAND_DISPLAY is not set";
    }
    return std::string();
}

bool windowPlatformUsable(int argc, char **argv)
{
    const std::string problem = windowPlatformProblem(argc, argv);
    if (problem.empty())
        return true;
    const char *program = argc > 0 && argv[0] ? argv[0] : "program";
    if (const char *slash = std::strrchr(program, '/'))
        program = slash + 1;
    std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
    return false;
}
