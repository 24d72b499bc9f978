// Small helpers shared by the test programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ravtest {

// A fresh directory under the system temporary directory that becomes the
// current directory for the lifetime of the object.  The previous current
// directory is restored and the whole tree removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    // Absolute path of a name inside the directory.
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

// Sets (or, with unset == true, removes) an environment variable for the
// lifetime of the object and restores the old state afterwards.
class ScopedEnv {
public:
    ScopedEnv(const std::string &name, const std::string &value, bool unset = false);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_;
};

// Captures everything written to file descriptor 2 (stderr) until stop().
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    std::string stop();

private:
    int saved_ = -1;
    std::string tmp_;
    bool active_ = false;
};

// Lowers the limit on the size of the files this process writes
// (RLIMIT_FSIZE) to bytes for the lifetime of the object, with SIGXFSZ
// ignored: a write past the limit then fails with EFBIG as on a full disk,
// for root too.  ok() tells whether the limit was set.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return ok_; }

private:
    unsigned long long old_ = 0;
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

// The user and group an ordinary user's test child runs as when the tests
// run as root.
constexpr unsigned kOrdinaryUser = 65534;

// Replaces the process by program, with args after its own name (no shell
// between); returns only when that fails.
void execProgram(const char *program, const std::vector<std::string> &args);

// What a child of runInChild left.
struct ChildRun {
    // Its exit status, or 128 + the number of the signal that ended it
    // (128 + SIGALRM after its time); -1 when no child could be made.
    int status = -1;
    std::string report;   // the text the body handed back
    double seconds = 0;   // from the fork to the child's end
};

// Runs body in a forked child that ends with body's result (0 to 255) as
// its exit status and hands the report body filled to the parent.  With
// asOrdinaryUser the child first takes the group and user kOrdinaryUser
// when the test runs as root; an ordinary user stays who it is.  The child
// is ended by SIGALRM after seconds (0: no limit), so that a body that
// hangs fails the test instead of hanging it; a child that cannot become
// the ordinary user ends with status 126 and "child: " and the reason as
// its report.  body must not use the test's assertions: the parent checks
// what the child left.
ChildRun runInChild(const std::function<int(std::string &report)> &body, unsigned seconds,
                    bool asOrdinaryUser = false);

// Runs program with args (no shell between) in a child of runInChild, its
// standard output into outFile and its standard error into errFile, each
// made or emptied first ("" for /dev/null), with ZEL_ARCHITECTURE_ set as
// the programs of the package need it; status 127 when the files cannot be
// opened or the program cannot be started.
ChildRun runProgramToFiles(const char *program, const std::vector<std::string> &args, const std::string &outFile,
                           const std::string &errFile, unsigned seconds, bool asOrdinaryUser = false);

// Gives path to the ordinary user (kOrdinaryUser as owner and group) when
// the tests run as root, and makes a directory readable and searchable by
// everyone; the directories above it must let that user through.
void handToOrdinaryUser(const std::string &path);

// Runs body in a forked child as the ordinary user nobody (uid and gid
// 65534, no supplementary groups) with dir as its current directory, so
// that file permissions hold for it also while the tests run as root; dir
// and everything below it are given to that user first, and the
// directories above it must let others pass (a TempDir is made 0700: one
// that holds dir needs mode 0711).  (Run by another user the child keeps
// that user.)  Returns the text body returned, passed
// back through a pipe; a child that could not become nobody or did not end
// normally gives "child: " and the reason instead.
std::string runAsNobody(const std::string &dir, const std::function<std::string()> &body);

// What a reader of a file named by the database or the project may find in
// its place instead of a regular file: a FIFO, a link to /dev/zero, a link
// to a FIFO.  A reader that waits on the FIFO blocks for ever; one that
// reads the device never reaches an end.
enum class NotRegular { Fifo, DeviceLink, FifoLink };
constexpr NotRegular kNotRegularFiles[] = {NotRegular::Fifo, NotRegular::DeviceLink, NotRegular::FifoLink};
const char *notRegularName(NotRegular kind);
// Puts one at path, where nothing may be: a FIFO given to the ordinary
// user, a link to /dev/zero, or a link to the FIFO path + ".fifo" made
// beside it.
void makeNotRegular(NotRegular kind, const std::string &path);

std::string readFile(const std::string &path);
std::vector<std::string> readLines(const std::string &path);
void writeFile(const std::string &path, const std::string &content);
bool fileExists(const std::string &path);
bool isDir(const std::string &path);
void makeDirs(const std::string &path);
// Makes the directory below base (an absolute path shorter than length - 1)
// whose absolute path is exactly length characters long, out of parts of
// at most 100 'd's, and returns that path.
std::string makeDirectoryOfLength(const std::string &base, size_t length);
std::string currentDir();
// Fixture root (RAVLIN_TEST_DATA) joined with a relative path.
std::string dataPath(const std::string &rel);
// Recursive copy of a fixture file or directory.
void copyTree(const std::string &from, const std::string &to);
// Gives the waveform files of station sta in the wfdisc table at wfdisc
// (CSS 3.0 layout, a relative dir below the table's directory) the orbit
// form STA.ORBIT.x.CHAN: each file of a row of sta is renamed, and its new
// name written into the row's dfile (columns 214 to 245, left-aligned), the
// line keeping its width.  false when a name does not fit or a file cannot
// be renamed.
bool toOrbitForm(const std::string &wfdisc, const std::string &sta, const std::string &orbit);
// Epoch of a UTC calendar instant, by the C library (timegm).
double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// How long a test waits for another process to show an effect (a line in a
// log, a file, a window): on a busy machine a program can take many seconds
// just to start.
constexpr int kOtherProcessSeconds = 60;

// Checks done() at once and then every 50 ms until it holds; false once
// `seconds` have passed by the steady clock, however long each check takes.
bool waitUntil(const std::function<bool()> &done, int seconds = kOtherProcessSeconds);

// Waits (waitUntil) for the file to hold complete lines, its text ending in
// a line end (a program started in the background writes it); the text, or
// "" when none came.
std::string waitForLines(const std::string &path);

} // namespace ravtest
