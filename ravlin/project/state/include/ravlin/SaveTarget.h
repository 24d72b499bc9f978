// The file that saving a project under a name really replaces.
#pragma once

#include <string>

// The path a save through `path` must replace: path itself when it is no
// symbolic link (whether or not a file is there), or, when path is a link
// (or a chain of them), the file the links end at, so that the link stays
// a link and its target gets the new contents.  False when a link ends
// at nothing (errno ENOENT, target the path it names): a save would create
// a file wherever the link points, so none is written.  False with errno
// ELOOP after 40 links, or the system's errno when a link cannot be
// followed.
bool Save_Target(const std::string &path, std::string &target);

// The one file that every name of a project file stands for: the file its
// symbolic links end at (Save_Target's target), or the path itself when it
// is no link or its links cannot be followed (nothing to resolve; opening
// or saving refuses such a name on its own).  A program resolves the name
// once, where it opens, makes or runs the project: the project's lock file
// and its result directory NAME.RVL derive from the resolved file, so that
// every name of it shares them.  A hard link is a name of its own.
std::string Resolved_Project_File(const std::string &path);

// Why Save_Target refused, from the errno and the target it left: "symbolic
// link to <target>, which does not exist" for ENOENT, else the system's
// text of the error.
std::string Save_Target_Refusal(int error, const std::string &target);
