/*
 * Sets earlier results aside before a run, so that they can be restored if it fails. Keep copies
 * the entries of the result directory, the project file and other named files into a folder inside
 * the results, then writes a list of them. Put_Back works through that list, while Drop deletes
 * the folder once the copy is no longer wanted. The member folder_ ties an object to its copy, and
 * the destructor puts back a copy still active. Restore_Left deals with a folder left on disk by a
 * stopped run; it has to come before the next Keep, which refuses an existing folder.
 */
#include <ravlin/KeptResults.h>
#include <ravlin/WriteChecks.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char *const kFolder = "KEPT";
// The list of what is kept; its presence marks a complete copy.
const char *const kList = "LIST";

// "'<path>': <reason>" of a failed file operation.
std::string failure(const char *what, const fs::path &path, const std::error_code &ec)
{
    return std::string(what) + " '" + path.string() + "': " + ec.message();
}

// Copies src (a file, a link or a directory with all below it) to dst,
// which must not exist, with its permissions and modification times.
bool copyEntry(const fs::path &src, const fs::path &dst, std::string &why)
{
    std::error_code ec;
    // The status of the entry itself, not of a link's target, so a link is copied as a link and
    // never followed into another tree.
    const fs::file_status st = fs::symlink_status(src, ec);
    if (ec) {
        why = failure("cannot examine", src, ec);
        return false;
    }
    if (fs::is_symlink(st)) {
        const fs::path target = fs::read_symlink(src, ec);
        if (!ec)
            fs::create_symlink(target, dst, ec);
    } else if (fs::is_directory(st)) {
        // create_directory returns false without an error when the directory is already there;
        // that is made a failure so that two copies cannot mix.
        if (!fs::create_directory(dst, ec) && !ec)
            ec = std::make_error_code(std::errc::file_exists);
        if (!ec)
            for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec))
                if (!copyEntry(it->path(), dst / it->path().filename(), why))
                    return false;
    } else if (fs::is_regular_file(st)) {
        fs::copy_file(src, dst, ec);
    } else {
        // Anything else, such as a FIFO, a socket or a device, fails the copy.
        ec = std::make_error_code(std::errc::not_supported);
    }
    // Done after a directory's contents are copied: adding entries would change its modification
    // time, and a read-only mode could block them. Links are left out because these calls would
    // act on their targets.
    if (!ec && !fs::is_symlink(st)) {
        fs::permissions(dst, st.permissions(), ec);
        if (!ec)
            fs::last_write_time(dst, fs::last_write_time(src, ec), ec);
    }
    if (ec) {
        why = failure("cannot copy", src, ec);
        return false;
    }
    return true;
}

// The full path of a file named by the caller: absolute, through the link
// when it is one (the file a save rewrites).
fs::path fullPath(const std::string &path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // canonical needs an existing path; for a file not yet made the absolute path is used, tidied
    // as text only.
    const fs::path canonical = fs::canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

bool present(const fs::path &path)
{
    std::error_code ec;
    // Looks at the link itself, so a dangling link counts as present.
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames the kept entry back; across file systems (a project file that is
// a link to another one) through a copy beside the destination.
bool moveBack(const fs::path &from, const fs::path &to, std::string &why)
{
    std::error_code ec;
    // The destination goes first because a rename cannot replace a directory that has entries. The
    // kept copy still exists at this point, so an interruption here loses nothing.
    if (present(to)) {
        fs::remove_all(to, ec);
        if (ec) {
            why = failure("cannot remove", to, ec);
            return false;
        }
    }
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        const fs::path beside = to.string() + ".kept";
        // Clears what an interrupted attempt may have left. The copy is built under this name and
        // renamed only when whole, and the kept entry is removed only after that.
        fs::remove_all(beside, ec);
        if (!copyEntry(from, beside, why))
            return false;
        fs::rename(beside, to, ec);
        if (!ec)
            fs::remove_all(from, ec);
    }
    if (ec) {
        why = failure("cannot put back", to, ec);
        return false;
    }
    return true;
}

// Puts back the copy in folder by its list: every kept entry renamed back,
// then every entry made since removed, then the folder.  Each step may be
// done again after an interruption.
bool putBack(const fs::path &folder, std::string &why)
{
    std::ifstream list(folder / kList);
    if (!list) {
        why = failure("cannot read", folder / kList, std::make_error_code(std::errc::no_such_file_or_directory));
        return false;
    }
    std::vector<std::pair<char, std::string>> entries;
    std::set<fs::path> kept;
    for (std::string line; std::getline(list, line);) {
        // Each line is a letter, a blank and the rest: K for a kept entry, D for a directory to
        // clear of new entries, A for a path that was absent.
        if (line.size() < 3 || line[1] != ' ')
            continue;
        entries.emplace_back(line[0], line.substr(2));
    }
    for (const auto &e : entries) {
        if (e.first != 'K')
            continue;
        // Only the first blank separates the copy's number from its place, so "K 0 /data/my run/x"
        // gives copy 0 and the place "/data/my run/x", blanks included.
        const size_t blank = e.second.find(' ');
        const fs::path copy = folder / e.second.substr(0, blank);
        const fs::path place = e.second.substr(blank + 1);
        // Recorded even when the copy is gone, which means an earlier attempt already moved it
        // back; otherwise the clearing below would delete the restored entry.
        kept.insert(place);
        if (present(copy) && !moveBack(copy, place, why))
            return false;
    }
    std::error_code ec;
    for (const auto &e : entries) {
        if (e.first != 'D')
            continue;
        // Names are gathered before anything is removed, so the directory does not change while it
        // is being read. The folder itself is spared because its list is needed if this has to be
        // repeated.
        std::vector<fs::path> made;
        for (fs::directory_iterator it(e.second, ec), end; !ec && it != end; it.increment(ec))
            if (it->path() != folder && !kept.count(it->path()))
                made.push_back(it->path());
        for (const fs::path &p : made)
            if (!ec)
                fs::remove_all(p, ec);
        if (ec) {
            why = failure("cannot remove what the run made in", e.second, ec);
            return false;
        }
    }
    // Absent paths come after the moves because one may be the result directory itself, which
    // contains the folder and its copies. Removing a path that does not exist is no error.
    for (const auto &e : entries) {
        if (e.first == 'A')
            fs::remove_all(e.second, ec);
        if (ec) {
            why = failure("cannot remove", e.second, ec);
            return false;
        }
    }
    fs::remove_all(folder, ec);
    if (ec) {
        why = failure("cannot remove", folder, ec);
        return false;
    }
    return true;
}

} // namespace

std::string KeptResults::Folder(const std::string &resultDirectory)
{
    return resultDirectory + "/" + kFolder;
}

bool KeptResults::Left(const std::string &resultDirectory)
{
    std::error_code ec;
    return fs::is_directory(Folder(resultDirectory), ec);
}

std::string KeptResults::With_Kept_Note(const std::string &message)
{
    return message + "\nInfo: The earlier results were kept.";
}

std::string KeptResults::Put_Back_After(const std::string &failed)
{
    std::string why;
    if (Put_Back(why) != 0)
        return failed.empty() ? why : failed + "\n" + why;
    return failed.empty() ? "Info: The earlier results were kept." : With_Kept_Note(failed);
}

KeptResults::~KeptResults()
{
    if (!Active())
        return;
    std::string why;
    if (Put_Back(why) != 0)
        std::fprintf(stderr, "%s\n", why.c_str());
}

int KeptResults::Keep(const std::string &projectFile, const std::string &resultDirectory, std::string &message,
                      const std::vector<std::string> &others)
{
    // Full paths go into the list, so it stays valid when the current directory changes or another
    // process reads it.
    const fs::path results = fullPath(resultDirectory);
    const fs::path folder = results / kFolder;
    std::string list, why;
    std::error_code ec;
    const bool resultsThere = fs::is_directory(results, ec);
    bool ok = true, createdResults = false;
    if (!resultsThere) {
        // Listing the result directory as absent makes putting back remove it whole, with all the
        // run wrote there.
        list += "A " + results.string() + "\n";
        createdResults = fs::create_directory(results, ec);
    }
    if (!ec && !fs::create_directory(folder, ec) && !ec)
        ec = std::make_error_code(std::errc::file_exists);
    if (ec) {
        why = failure("cannot create", ec == std::errc::file_exists ? folder : results, ec);
        ok = false;
    }
    // A folder that was already there may hold an earlier run's results, so a refusal must delete
    // only one made by this call.
    const bool made = ok;
    int n = 0;
    auto keep = [&](const fs::path &place) {
        if (!ok)
            return;
        if (!present(place)) {
            list += "A " + place.string() + "\n";
            return;
        }
        // Copies are numbered, so files of the same name from different directories do not
        // collide.
        const std::string name = std::to_string(n++);
        ok = copyEntry(place, folder / name, why);
        list += "K " + name + " " + place.string() + "\n";
    };
    if (ok && resultsThere) {
        list += "D " + results.string() + "\n";
        std::vector<fs::path> entries;
        // The folder is left out, or it would be copied into itself.
        for (fs::directory_iterator it(results, ec), end; !ec && it != end; it.increment(ec))
            if (it->path() != folder)
                entries.push_back(it->path());
        if (ec) {
            why = failure("cannot read", results, ec);
            ok = false;
        }
        for (const fs::path &p : entries)
            keep(p);
    }
    keep(fullPath(projectFile));
    for (const std::string &other : others)
        keep(fullPath(other));
    if (ok) {
        // Written under another name and renamed when complete, so a half-written list never
        // appears under the final name.
        const std::string path = (folder / kList).string(), written = path + ".new";
        std::FILE *f = std::fopen(written.c_str(), "w");
        if (!f) {
            why = failure("cannot write", written, std::error_code(errno, std::generic_category()));
            ok = false;
        } else if (std::fputs(list.c_str(), f), !Close_Written(f, written, why)) {
            ok = false;
        } else if (std::rename(written.c_str(), path.c_str()) != 0) {
            why = failure("cannot write", path, std::error_code(errno, std::generic_category()));
            ok = false;
        }
    }
    if (!ok) {
        if (made)
            fs::remove_all(folder, ec);
        if (createdResults)
            fs::remove_all(results, ec);
        message = "Error: The earlier results cannot be kept in '" + folder.string() + "': " + why +
                  ". The run is refused; nothing was removed.";
        return 1;
    }
    folder_ = folder.string();
    return 0;
}

int KeptResults::Put_Back(std::string &message)
{
    if (!Active())
        return 0;
    const fs::path folder = folder_;
    // Cleared before the attempt, so the object lets go of the copy even on failure; the folder
    // then waits for Restore_Left.
    folder_.clear();
    std::string why;
    if (putBack(folder, why))
        return 0;
    message = "Error: The earlier results could not all be put back: " + why + "; what is left of them in '" +
              folder.string() + "' is put back by the next program that takes the project.";
    return 1;
}

void KeptResults::Drop()
{
    if (!Active())
        return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
    folder_.clear();
}

// Returns 0 with line untouched when there is nothing to put back, 1 when the results were
// restored and 2 when that failed.
int KeptResults::Restore_Left(const std::string &resultDirectory, std::string &line)
{
    const fs::path folder = fullPath(Folder(resultDirectory));
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return 0;
    // Without a list the copying never finished. Keep copies and does not move, so the originals
    // are still in place and the partial copy can go.
    if (!present(folder / kList)) {
        fs::remove_all(folder, ec);
        return 0;
    }
    std::string why;
    if (!putBack(folder, why)) {
        line = "Error: The earlier results left in '" + folder.string() + "' by a stopped run cannot be put back: " +
               why;
        return 2;
    }
    line = "Info: The earlier results were put back from '" + folder.string() +
           "' (a run on the project was stopped before it ended).";
    return 1;
}
