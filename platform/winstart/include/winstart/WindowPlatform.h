// The check every window program makes before it builds its Qt application
// object: without a display for the X11 platform, or with one whose server
// does not answer, Qt would abort the process.
#pragma once

#include <string>

// The Qt platform the program will use: the value after "-platform" in the
// arguments, else QT_QPA_PLATFORM, else "xcb"; the first name of a list and
// without its options.
std::string windowPlatformName(int argc, char **argv);

// Empty when the windows can be opened; else the one line that says why not.
std::string windowPlatformProblem(int argc, char **argv);

// Writes "<program>: <problem>" on the standard error stream and returns
// false when the windows cannot be opened.  The program is argv[0]'s last
// path component.
bool windowPlatformUsable(int argc, char **argv);
