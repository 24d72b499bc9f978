// Checked end of a file written through stdio.
#pragma once

#include <cstdio>
#include <string>

// Writes out the buffer of f and closes it.  True when every write and the
// close succeeded; otherwise false with "cannot write <path>: <reason>" (the
// system's text of the failure) in error.  f is closed in either case.
bool Close_Written(std::FILE *f, const std::string &path, std::string &error);
