#include <ravlin/ProjectLock.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

ProjectLock::~ProjectLock()
{
    Release();
}

std::string ProjectLock::Lock_File(const std::string &projectFile)
{
    const size_t slash = projectFile.rfind('/');
    if (slash == std::string::npos)
        return "." + projectFile + ".lock";
    return projectFile.substr(0, slash + 1) + "." + projectFile.substr(slash + 1) + ".lock";
}

int ProjectLock::Take(const std::string &projectFile, std::string &message)
{
    Release();
    message.clear();
    const std::string path = Lock_File(projectFile);
    auto refuse = [&](const std::string &reason) {
        message = "Error: Project '" + projectFile + "' cannot be locked: lock file '" + path + "' " + reason + ".";
        return 2;
    };
    // Not through a link, and without waiting on a FIFO put in its place.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return refuse(std::string("cannot be opened (") + std::strerror(errno) + ")");
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return refuse("is not a regular file");
    }
    int rc;
    do
        rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            message = "Error: Project '" + projectFile + "' is in use by another program; try again when it ends.";
            return 1;
        }
        return refuse(std::string("cannot be locked (") + std::strerror(error) + ")");
    }
    fd_ = fd;
    project_ = projectFile;
    return 0;
}

void ProjectLock::Release()
{
    if (fd_ >= 0)
        close(fd_);   // the last descriptor of the lock: the kernel lets it go
    fd_ = -1;
    project_.clear();
}
