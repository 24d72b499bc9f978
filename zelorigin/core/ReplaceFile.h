// Writing a file so that a failure never leaves it half written.
#pragma once

#include <string>

namespace zel {

// Puts text in place of the file at path.  The text is written whole under
// a temporary name beside path first; only then an existing file at path is
// renamed to path + "%" (replacing an earlier file of that name; a failed
// rename is not reported) and the new file takes its name.  An existing
// file that is no regular file, or one the user may not write, is refused
// before anything is written.  When the text cannot be written or is
// refused, path and path + "%" stay as they were and no temporary file is
// left.  An empty text on success, otherwise the reason of the failure.
std::string ReplaceKeepingBackup(const std::string &path, const std::string &text);

// Appends printf-formatted text to out.
void AppendFormat(std::string &out, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

} // namespace zel
