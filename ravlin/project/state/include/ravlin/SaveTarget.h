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

// Why Save_Target refused, from the errno and the target it left: "symbolic
// link to <target>, which does not exist" for ENOENT, else the system's
// text of the error.
std::string Save_Target_Refusal(int error, const std::string &target);
