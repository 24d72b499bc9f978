// The file that saving a project under a name really replaces.
#pragma once

#include <string>

// The path a save through `path` must replace: path itself, or, when path
// is a symbolic link (or a chain of them), the file the links end at, so
// that the link stays a link and its target gets the new contents.  A link
// whose target does not exist yet gives that target.  False with errno
// ELOOP after 40 links.
bool Save_Target(const std::string &path, std::string &target);
