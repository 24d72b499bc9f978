#include "TestSupport.h"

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
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ravtest {

TempDir::TempDir()
{
    previous_ = fs::current_path().string();
    std::string tmpl = (fs::temp_directory_path() / "ravlin-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
    fs::current_path(path_);
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const std::string &name, const std::string &value, bool unset)
    : name_(name)
{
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
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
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

std::string runAsNobody(const std::string &dir, const std::function<std::string()> &body)
{
    const uid_t nobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        std::error_code ec;
        if (lchown(dir.c_str(), nobody, nobody) != 0)
            return "child: cannot give " + dir + " to nobody: " + std::strerror(errno);
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            (void)!lchown(it->path().c_str(), nobody, nobody);
    }
    int fds[2];
    if (pipe(fds) != 0)
        return std::string("child: no pipe: ") + std::strerror(errno);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::string("child: cannot fork: ") + std::strerror(errno);
    }
    if (pid == 0) {
        close(fds[0]);
        std::string text;
        if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            text = std::string("child: cannot become nobody: ") + std::strerror(errno);
        else if (chdir(dir.c_str()) != 0)
            text = "child: cannot enter " + dir + ": " + std::strerror(errno);
        else
            text = body();
        const char *p = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        close(fds[1]);
        std::fflush(nullptr);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child: ended abnormally (wait status " + std::to_string(status) + ")";
    return text;
}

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

bool fileExists(const std::string &path) { return fs::exists(path); }
bool isDir(const std::string &path) { return fs::is_directory(path); }
void makeDirs(const std::string &path) { fs::create_directories(path); }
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

std::string waitForLines(const std::string &path)
{
    std::string text;
    waitUntil([&] {
        text = fileExists(path) ? readFile(path) : std::string();
        return !text.empty() && text.back() == '\n';
    });
    return text;
}

} // namespace ravtest
