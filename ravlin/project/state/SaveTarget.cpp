// Following symbolic links to the file a save replaces.
#include <ravlin/SaveTarget.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

// Follows symbolic links one at a time until target names something that is not a link. On failure
// target keeps the last path reached and errno the cause, which Save_Target_Refusal turns into
// words; Resolved_Project_File falls back to the path given.
bool Save_Target(const std::string &path, std::string &target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0) {
            // Nothing at the path itself: a new file.  Nothing where a
            // link points: refused, not created there.
            return hops == 0;
        }
        if (!S_ISLNK(st.st_mode))
            return true;
        // Some links, such as those under /proc, report size 0, so 255 is used.
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = readlink(target.c_str(), buf.data(), buf.size() - 1);
        if (n < 0)
            return false;
        const std::string link(buf.data(), static_cast<size_t>(n));
        if (!link.empty() && link[0] == '/') {
            target = link;
        } else {
            const size_t slash = target.rfind('/');
            // A relative link counts from its own directory: a/b linking to c gives a/c.
            target = slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
        }
    }
    // No call failed here, so errno must be set by hand.
    errno = ELOOP;
    return false;
}

std::string Resolved_Project_File(const std::string &path)
{
    std::string target;
    return Save_Target(path, target) ? target : path;
}

std::string Save_Target_Refusal(int error, const std::string &target)
{
    if (error == ENOENT)
        return "symbolic link to " + target + ", which does not exist";
    // With error 0 strerror would describe success, so EIO replaces it.
    return std::strerror(error != 0 ? error : EIO);
}
