// The files a program reads or replaces when told a path: only regular
// files.  A FIFO would block the reader, a device (a link to /dev/zero) may
// never end, and a save would turn either into a regular file.
#pragma once

#include <cstdio>
#include <string>

// Opens path (symbolic links followed) for reading when it names a regular
// file; neither waits on a FIFO nor reads a device.  Null when it does not
// name one: kind then holds what it names ("Is a directory" or "not a
// regular file"); or null when it cannot be opened, kind empty and errno
// telling why.
std::FILE *Open_Regular_File(const char *path, std::string &kind);

// The line a reader's message adds for the kind Open_Regular_File gave:
// "\n   (<kind>)", or nothing when kind is empty.
std::string Kind_Line(const std::string &kind);

// Whether a save may put a new file in place of path (symbolic links
// followed): true when nothing is there, or a regular file the user may
// write (root may write any).  Otherwise false with the reason: "Is a
// directory", "not a regular file", or the system's text of why the user
// may not write it ("Permission denied").
bool May_Replace_File(const char *path, std::string &reason);
