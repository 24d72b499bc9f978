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
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // For reading and writing first: over NFS a flock is a lock of the
    // server's, which it grants only to a descriptor open for writing.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0666);
    if (fd < 0 && errno == EACCES) {
        // A lock file that another user made (root running ravlin-batch in
        // the project's directory) may be readable only; on a local disk a
        // descriptor open for reading takes the same lock.
        fd = open(path.c_str(), O_RDONLY | flags);
        if (fd < 0) {
            const int error = errno;
            struct stat there;
            // A directory that lets this user make no file, or lets it
            // see none: the reason of the first open.
            if (error == ENOENT || lstat(path.c_str(), &there) != 0)
                return refuse(std::string("cannot be opened (") + std::strerror(EACCES) + ")");
            // A lock file this user can neither write nor read: nothing
            // frees the project while it stays.
            return refuse(std::string("cannot be opened (") + std::strerror(error) + "); remove '" + path +
                          "' when no program works on the project, and try again");
        }
    } else if (fd < 0) {
        return refuse(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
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
