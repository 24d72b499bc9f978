// Shared pieces of the fuzz targets: a private working directory and the
// input written into a file of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A fresh directory under the system temporary directory, made the
// current directory on the first call.  It is removed, with its files,
// when the process ends through exit; an _Exit (libFuzzer's end on a crash
// or a timeout) leaves it.
const std::string &workDir();

// Writes the bytes into the named file of the working directory.
void writeFile(const std::string &name, const uint8_t *data, size_t size);
void writeFile(const std::string &name, const std::string &text);
std::string readFile(const std::string &path);

// Copies a file (absolute path) into the working directory as name.
void copyIn(const std::string &path, const std::string &name);

} // namespace fuzz
