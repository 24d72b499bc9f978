/*
 * Quotes values for csh and sh command lines and starts child processes, either through a shell or
 * directly by fork and exec. Two function-local hooks, one for shell lines and one for argument
 * vectors, are consulted before a process is started, and a hook that is set supplies the result
 * itself. The shell runners flush stdio first and hand back the raw wait status, while the direct
 * runner decodes it into an exit code.
 */
#include "shell/shell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace shell {

namespace {

RunHook &hook()
{
    static RunHook h;
    return h;
}

ShellHook &shellHook()
{
    static ShellHook h;
    return h;
}

bool plainWordCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also matches the terminating zero of its string, so a zero byte has to be ruled out
    // separately.
    return std::strchr("@%+:,./_-", c) != nullptr && c != '\0';
}

} // namespace

bool cshQuoteIfNeeded(const std::string &value, std::string &quoted)
{
    quoted.clear();
    if (value.find_first_of("\n\r") != std::string::npos)
        return false;
    // An empty value needs quotes, or the word would vanish from the command line.
    bool plain = !value.empty();
    for (char c : value)
        plain = plain && plainWordCharacter(c);
    if (plain) {
        quoted = value;
        return true;
    }
    return cshQuote(value, quoted);
}

bool cshQuote(const std::string &value, std::string &quoted)
{
    quoted.clear();
    if (value.find_first_of("\n\r") != std::string::npos)
        return false;
    quoted = "'";
    for (char c : value) {
        // Nothing can be escaped inside single quotes, so the quote is closed, the character
        // escaped outside and the quote reopened: it's becomes 'it'\''s'. The ! gets the same
        // treatment because csh expands history even within single quotes.
        if (c == '\'')
            quoted += "'\\''";
        else if (c == '!')
            quoted += "'\\!'";
        else
            quoted += c;
    }
    quoted += "'";
    return true;
}

std::string shQuote(const std::string &value)
{
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += "'";
    return quoted;
}

void setShellHook(ShellHook h)
{
    shellHook() = std::move(h);
}

int runShell(const std::string &line)
{
    // Checked before the empty test, so a hook also receives empty lines.
    if (shellHook())
        return shellHook()(line);
    if (line.empty())
        return 0;
    std::fflush(nullptr);
    return std::system(line.c_str());
}

int captureShell(const std::string &line, std::string &output)
{
    output.clear();
    if (shellHook())
        return shellHook()(line);
    if (line.empty())
        return 0;
    std::fflush(nullptr);
    FILE *pipe = popen(line.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t n;
    // Reads to the end of the stream before pclose waits; a child blocked on a full pipe would
    // otherwise not finish.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    return pclose(pipe);
}

void setRunHook(RunHook h)
{
    hook() = std::move(h);
}

int runProgram(const std::vector<std::string> &argv, std::string *error)
{
    if (argv.empty()) {
        if (error)
            *error = "no program to run";
        return -1;
    }
    if (hook())
        return hook()(argv);

    // The pointers refer to the strings in argv, and execvp needs the closing null pointer.
    // Building the array before the fork leaves the child nothing to do but exec.
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) {
        if (error)
            *error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        execvp(args[0], args.data());
        // _exit skips the parent's exit handlers and its copied stdio buffers, which exit would
        // write a second time.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            if (error)
                *error = std::string("cannot wait for ") + argv[0] + ": " + std::strerror(errno);
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 127 && error)
            *error = "cannot run " + argv[0];
        return WEXITSTATUS(status);
    }
    // Signal 9, for example, gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

bool writeCshScript(const char *path, const std::string &line)
{
    std::FILE *f = std::fopen(path, "w");
    if (!f)
        return false;
    const bool written = std::fprintf(f, "# \n%s\n ", line.c_str()) >= 0;
    // fclose stands first so that the file is closed even after a failed write; buffered data may
    // fail only at this point.
    return std::fclose(f) == 0 && written;
}

} // namespace shell
