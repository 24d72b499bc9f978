// The seam through which the programs start outside scripts and tools.
//
// Programs are started directly (fork and exec, looked up on PATH), never
// through a shell that would re-read their arguments.  Where a command line
// must be written for a shell (a script file run by csh or sh), every value
// that comes from a file, a database row or the user is quoted with
// cshQuoteIfNeeded.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shell {

// The value as one word of a csh (and sh) command line: unchanged when it
// is non-empty and consists only of letters, digits and the characters
// @%+:,./_- ; otherwise enclosed in single quotes, an embedded ' written
// as '\'' and ! as '\!'.  False (quoted left empty) for a value holding a
// newline or a carriage return, which csh cannot carry inside a word.
bool cshQuoteIfNeeded(const std::string &value, std::string &quoted);

// Runs the program argv[0] (looked up on PATH) with the arguments argv[1..]
// and waits for its end.  Returns its exit status, 128 + the signal number
// when a signal ended it, 127 when it could not be started, -1 (message in
// error) when argv is empty or no process could be made.  Standard input,
// output and error are the caller's.
int runProgram(const std::vector<std::string> &argv, std::string *error = nullptr);

// Test hook: while set, runProgram hands every argv to the hook and returns
// its result instead of starting a process.  An empty function removes it.
using RunHook = std::function<int(const std::vector<std::string> &argv)>;
void setRunHook(RunHook hook);

} // namespace shell
