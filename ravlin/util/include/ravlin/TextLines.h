// Whole text files as lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads the next line of the open file f into line, without its line end
// ("\n", or "\r\n" as a file from another system ends its lines; a lone
// "\r" is text); a last line without a line end counts too.  false, with
// line empty, when nothing was left to read.
bool ReadTextLine(std::FILE *f, std::string &line);

// Appends every line of the open file f to lines, each read as
// ReadTextLine reads it.  false on a read error.
bool ReadTextLines(std::FILE *f, std::vector<std::string> &lines);

// Replaces lines by the lines of the file at path.  false when the file
// cannot be opened or read, and when path names no regular file (a FIFO, a
// device, a directory), which is not waited on or read.
bool ReadTextLines(const char *path, std::vector<std::string> &lines);
// The same; kind then holds what path names ("not a regular file", "Is a
// directory"), and is empty otherwise.
bool ReadTextLines(const char *path, std::vector<std::string> &lines, std::string &kind);
