// The seam through which the programs start outside scripts and tools.
//
// Every shell command line of the package goes through runShell, and every
// program started without a shell through runProgram; nothing else in the
// package calls system() or starts a process.  Values that come from a file,
// a database row or the user are quoted: with shQuote inside a line that
// /bin/sh runs (runShell), with cshQuote or cshQuoteIfNeeded inside a line
// written into a script file that csh runs.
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

// The value as one word of a csh command line, always in single quotes: an
// embedded ' written as '\'' and ! as '\!'.  False (quoted left empty) for
// a value holding a newline or a carriage return.
bool cshQuote(const std::string &value, std::string &quoted);

// The value as one word of a /bin/sh command line: enclosed in single
// quotes, an embedded ' written as '\''.  Any byte, a newline included,
// arrives unchanged.
std::string shQuote(const std::string &value);

// Runs the command line with /bin/sh -c after flushing every stdio stream,
// and waits for the shell (a line ending in '&' leaves its job running).
// Returns the wait status as system() gives it: 0 on success, the exit
// code n as n * 256, -1 when no shell could be started.  An empty line runs
// nothing and returns 0.
int runShell(const std::string &line);

// Runs the command line as runShell does, with its standard output going
// into `output` instead of the caller's (standard input and error stay the
// caller's).  Returns the wait status as runShell; -1 (output empty) when
// no shell could be started.  While a shell hook is set, the hook receives
// the line and output stays empty.
int captureShell(const std::string &line, std::string &output);

// Test hook: while set, runShell and captureShell hand every line to the
// hook and return its result instead of starting a shell.  An empty
// function removes it.
using ShellHook = std::function<int(const std::string &line)>;
void setShellHook(ShellHook hook);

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

// Writes the csh script file the launchers run: "# \n<line>\n ".  True when
// every byte was written and the file closed; false otherwise (the file may
// then be incomplete and must not be run).
bool writeCshScript(const char *path, const std::string &line);

} // namespace shell
