// Checked writing of files: the end of one written through stdio, a whole
// text written to a file descriptor, and the text of a file that could not
// be opened.
#pragma once

#include <cstdio>
#include <string>

// Writes out the buffer of f and closes it.  True when every write and the
// close succeeded; otherwise false with "cannot write <path>: <reason>" (the
// system's text of the failure) in error.  f is closed in either case.
bool Close_Written(std::FILE *f, const std::string &path, std::string &error);

// Writes all of text to fd, going on after short writes and interrupted
// ones.  0, or the errno of the failure (EIO where write wrote nothing and
// set no error).
int Write_All(int fd, const std::string &text);

// The system's reason why a file could not be opened (error: the errno of
// the failure, EIO when 0).  A message that names the file already adds
// only this, after ": ".
std::string Open_Reason(int error);

// "cannot open '<path>': <reason>" for a file that could not be opened
// (error as for Open_Reason); a relative path is taken from the current
// directory.  For messages that do not name the file themselves.
std::string Open_Failure(const std::string &path, int error);
