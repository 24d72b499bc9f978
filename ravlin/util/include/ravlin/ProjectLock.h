// One computation at a time on a project: every command that writes into a
// project's working tree (its project file, NAME.RVL and the computation
// files) holds the project's lock for the whole command.  The lock is an
// exclusive flock on the lock file ".NAME.rvl.lock" beside the project file
// NAME.rvl: not on the project file itself, which every save replaces by
// renaming a new file over it.  The lock file is created when missing and
// never removed, so that no removal races with a program taking the lock.
// Programs lock the project file as they resolved it where they opened,
// made or ran the project (the file its symbolic links end at), so that
// every name of one file takes the one lock.
//
// The kernel drops the lock when its holder ends, however it ends.  The
// descriptor is closed on exec: the viewers and plot scripts a command
// starts in the background do not keep the project locked.
#pragma once

#include <string>

class ProjectLock {
public:
    ProjectLock() = default;
    // Lets the lock go when it is held.
    ~ProjectLock();
    ProjectLock(const ProjectLock &) = delete;
    ProjectLock &operator=(const ProjectLock &) = delete;

    // Takes the lock of the project file projectFile without waiting.
    // 0 when it is held now; 1 when another program (or another
    // descriptor of this one) holds it, with "Error: Project '<file>' is
    // in use by another program; try again when it ends."; 2 when the
    // lock file cannot be opened or locked, with the lock file's path and
    // the system's reason.  A lock file this user may read but not write
    // (one that root made) is locked through a descriptor open for reading;
    // one it may neither write nor read is refused with the advice to
    // remove it.  A lock held before is let go first.
    int Take(const std::string &projectFile, std::string &message);
    // Lets the lock go (nothing when none is held).
    void Release();

    bool Held() const { return fd_ >= 0; }
    // The project file of the lock held, or empty.
    const std::string &Project_File() const { return project_; }

    // The lock file of a project file: ".NAME.rvl.lock" in its directory
    // ("dir/.quake.rvl.lock" for "dir/quake.rvl").
    static std::string Lock_File(const std::string &projectFile);

private:
    int fd_ = -1;
    std::string project_;
};
