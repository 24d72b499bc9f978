/*
 * Gives tests surroundings that can be undone and child processes whose output, duration and end
 * can be checked. The scoped objects change process-wide state (working directory, environment,
 * file size limit, descriptor 2) in their constructors and restore it in their destructors, so
 * nested ones must end in reverse order. Whatever must not touch the test process goes through
 * runInChild, which forks, runs a body and brings its report back over a pipe; runAsNobody and
 * runProgramToFiles are built on it. The file helpers prepare and read the data these runs work
 * on.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ravtest {

TempDir::TempDir()
{
    previous_ = fs::current_path().string();
    std::string tmpl = (fs::temp_directory_path() / "ravlin-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
    fs::current_path(path_);
}

// Leaves the directory before deleting it. The error_code overloads keep a failed cleanup from
// throwing out of the destructor.
TempDir::~TempDir()
{
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const std::string &name, const std::string &value, bool unset)
    : name_(name)
{
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer getenv returned. had_ keeps a variable that was unset apart from one that was set
    // but empty.
    const char *o = getenv(name.c_str());
    had_ = o != nullptr;
    if (had_)
        old_ = o;
    if (unset)
        unsetenv(name.c_str());
    else
        setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    old_ = limit.rlim_cur;
    // With SIGXFSZ ignored, a write beyond the limit fails with EFBIG; by default the signal would
    // end the test process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit;
    if (ok_ && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = static_cast<rlim_t>(old_);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, oldHandler_ ? oldHandler_ : SIG_DFL);
}


// Redirects descriptor 2 itself, not just the stdio stream, so direct writes and programs started
// meanwhile are captured too. The flush first sends earlier buffered text to the old destination.
StderrCapture::StderrCapture()
{
    fflush(stderr);
    char tmpl[] = "/tmp/ravlin-stderr-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    tmp_ = tmpl;
    saved_ = dup(2);
    dup2(fd, 2);
    close(fd);
    active_ = true;
}

StderrCapture::~StderrCapture()
{
    if (active_)
        stop();
}

// Ends the capture and returns its text; a further call returns an empty string. The flush has to
// come while descriptor 2 still leads to the temporary file, or buffered text would escape the
// capture.
std::string StderrCapture::stop()
{
    if (!active_)
        return {};
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    active_ = false;
    std::string s = readFile(tmp_);
    unlink(tmp_.c_str());
    return s;
}

// The status is the child's exit code, or 128 plus the signal number if a signal ended it: a child
// stopped by the alarm (SIGALRM, 14) gives 142. Status 126 also stands for a failed change of
// user, 125 for a report that could not be written.
ChildRun runInChild(const std::function<int(std::string &report)> &body, unsigned seconds, bool asOrdinaryUser)
{
    ChildRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)   // programs the body starts do not hold the pipe open
        return run;
    // Text still buffered at the fork would be duplicated in the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (pid == 0) {
        close(fds[0]);
        // The alarm stays pending across exec, so it also limits a program that replaces the
        // child. 0 seconds sets no limit.
        alarm(seconds);
        std::string report;
        int rc = 126;
        // Groups go first and the user id last, because after setuid the process no longer has the
        // right to change its groups.
        if (asOrdinaryUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0))
            report = std::string("child: cannot become the ordinary user: ") + std::strerror(errno);
        else
            rc = body(report);
        std::fflush(stdout);
        std::fflush(stderr);
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t n = write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0)
                _exit(125);
            done += static_cast<std::size_t>(n);
        }
        // _exit skips the exit handlers and static destructors inherited from the test process,
        // which belong to the parent.
        _exit(rc);
    }
    // While the parent held its own write end open, the read loop would never see the end of the
    // report.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    // The report is read to its end before waitpid: a child whose report exceeds the pipe's
    // capacity blocks until someone reads, and waiting first would deadlock.
    while ((n = read(fds[0], buf, sizeof buf)) != 0) {
        if (n > 0)
            run.report.append(buf, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Runs without a time limit. Only root changes owners and user; otherwise the body runs as the
// current user. Failures come back as text beginning "child: ", including those runInChild reports
// with a nonzero status.
std::string runAsNobody(const std::string &dir, const std::function<std::string()> &body)
{
    if (geteuid() == 0) {
        std::error_code ec;
        if (lchown(dir.c_str(), kOrdinaryUser, kOrdinaryUser) != 0)
            return "child: cannot give " + dir + " to nobody: " + std::strerror(errno);
        // lchown changes a link itself rather than its target, so files outside dir that are
        // linked from it keep their owner.
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            (void)!lchown(it->path().c_str(), kOrdinaryUser, kOrdinaryUser);
    }
    const ChildRun run = runInChild(
        [&](std::string &text) {
            if (chdir(dir.c_str()) != 0)
                text = "child: cannot enter " + dir + ": " + std::strerror(errno);
            else
                text = body();
            return 0;
        },
        0, true);
    if (run.status == 0 || run.report.rfind("child: ", 0) == 0)
        return run.report;
    return "child: ended abnormally (status " + std::to_string(run.status) + ")";
}

void handToOrdinaryUser(const std::string &path)
{
    if (geteuid() == 0 && chown(path.c_str(), kOrdinaryUser, kOrdinaryUser) != 0)
        throw std::runtime_error("cannot give " + path + " to the ordinary user");
    // A directory gets mode 0755 whatever it had before; other files keep their mode.
    if (fs::is_directory(path))
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
}

const char *notRegularName(NotRegular kind)
{
    switch (kind) {
    case NotRegular::Fifo: return "a FIFO";
    case NotRegular::DeviceLink: return "a link to /dev/zero";
    case NotRegular::FifoLink: return "a link to a FIFO";
    }
    return "";
}

void makeNotRegular(NotRegular kind, const std::string &path)
{
    // For FifoLink the FIFO lies beside the link, at path plus ".fifo"; for Fifo it is path
    // itself, and DeviceLink creates none.
    const std::string fifo = kind == NotRegular::FifoLink ? path + ".fifo" : path;
    if (kind != NotRegular::DeviceLink) {
        if (mkfifo(fifo.c_str(), 0666) != 0)
            throw std::runtime_error("cannot make the FIFO " + fifo + ": " + std::strerror(errno));
        handToOrdinaryUser(fifo);
    }
    if (kind != NotRegular::Fifo) {
        const std::string target = kind == NotRegular::DeviceLink ? "/dev/zero" : fifo;
        if (symlink(target.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot link " + path + " to " + target + ": " + std::strerror(errno));
    }
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> readLines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    return lines;
}

void writeFile(const std::string &path, const std::string &content)
{
    fs::path p(path);
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Renames the waveform file of each row of sta to sta.orbit.x.chan and enters that name in the
// row: "ABC", "O1" and "LHZ" give "ABC.O1.x.LHZ". Returns false if the name exceeds the
// 32-character field or a rename fails; the table is written only after the last rename.
bool toOrbitForm(const std::string &wfdisc, const std::string &sta, const std::string &orbit)
{
    // Columns count from 1, as in the table's description. A line too short for the field gives an
    // empty text instead of an exception from substr.
    const auto field = [](const std::string &line, size_t column, size_t width) {
        std::string v = line.size() >= column - 1 ? line.substr(column - 1, width) : "";
        const size_t first = v.find_first_not_of(' '), last = v.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : v.substr(first, last - first + 1);
    };
    const fs::path base = fs::path(wfdisc).parent_path();
    std::string text;
    for (std::string line : readLines(wfdisc)) {
        if (line.size() >= 245 && field(line, 1, 6) == sta) {
            const std::string dfile = sta + "." + orbit + ".x." + field(line, 8, 8);
            if (dfile.size() > 32)
                return false;
            const fs::path dir = base / field(line, 149, 64);
            std::error_code ec;
            fs::rename(dir / field(line, 214, 32), dir / dfile, ec);
            if (ec)
                return false;
            // Padding to the full 32 characters keeps the later columns in place.
            line.replace(213, 32, dfile + std::string(32 - dfile.size(), ' '));
        }
        text += line + "\n";
    }
    writeFile(wfdisc, text);
    return true;
}

bool fileExists(const std::string &path) { return fs::exists(path); }
bool isDir(const std::string &path) { return fs::is_directory(path); }
void makeDirs(const std::string &path) { fs::create_directories(path); }

// The resulting path has exactly the given length, built from components of at most 100
// characters. At least two characters beyond base are needed, for a slash and a name.
std::string makeDirectoryOfLength(const std::string &base, size_t length)
{
    if (base.empty() || base[0] != '/' || base.size() + 2 > length)
        throw std::runtime_error("makeDirectoryOfLength: base '" + base + "' too long or not absolute");
    std::string path = base;
    while (path.size() < length) {
        const size_t room = length - path.size() - 1;   // after the '/'
        size_t part = std::min<size_t>(room, 100);
        // One character left over would hold only a slash. From "/tmp" to length 106, room is 101
        // and part drops from 100 to 98; the path is then 103 long and "/dd" completes it.
        if (room > part && room - part < 2)
            part -= 2;   // leave room for one more "/d"
        path += "/" + std::string(part, 'd');
    }
    fs::create_directories(path);
    return path;
}
std::string currentDir() { return fs::current_path().string(); }

std::string dataPath(const std::string &rel)
{
    const char *root = getenv("RAVLIN_TEST_DATA");
    std::string r = root ? root : RAVLIN_TEST_DATA_DEFAULT;
    return r + "/" + rel;
}

void copyTree(const std::string &from, const std::string &to)
{
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// timegm takes the fields as UTC, so the result does not depend on the machine's time zone: 2
// January 1970, 00:00:00 gives 86400.
double utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<double>(timegm(&tm));
}

// The condition is tested before the deadline, so it is tried at least once even with 0 seconds.
bool waitUntil(const std::function<bool()> &done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A final newline is taken as the sign that the writer has finished. When the wait runs out, the
// text last read is returned, possibly empty or incomplete.
std::string waitForLines(const std::string &path)
{
    std::string text;
    waitUntil([&] {
        text = fileExists(path) ? readFile(path) : std::string();
        return !text.empty() && text.back() == '\n';
    });
    return text;
}

// Returns only if execv fails. The program is not looked up in PATH, and its path also serves as
// argv[0].
void execProgram(const char *program, const std::vector<std::string> &args)
{
    std::vector<char *> argv{const_cast<char *>(program)};
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
}

// The report stays empty, since output goes to the files, or to /dev/null for an empty name. They
// are opened in the child after any change of user, so that user needs write access. Status 127
// means the redirection or the start failed, unless the program itself returned it.
ChildRun runProgramToFiles(const char *program, const std::vector<std::string> &args, const std::string &outFile,
                           const std::string &errFile, unsigned seconds, bool asOrdinaryUser)
{
    return runInChild(
        [&](std::string &) {
            const std::string outPath = outFile.empty() ? "/dev/null" : outFile;
            const std::string errPath = errFile.empty() ? "/dev/null" : errFile;
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
                return 127;
            setenv("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu", 1);
            execProgram(program, args);
            return 127;
        },
        seconds, asOrdinaryUser);
}

} // namespace ravtest
