// Working-directory and MODELS-directory helpers.
#include <ravlin/util.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

std::string Current_Directory()
{
    // With a null buffer getcwd allocates the text itself, hence the free below. A failure gives
    // an empty string.
    char *cwd = getcwd(nullptr, 0);
    if (!cwd)
        return std::string();
    std::string dir = cwd;
    std::free(cwd);
    return dir;
}

int CheckDirAndEnter(const char *path, char *message)
{
    // Entering is tried first, so an existing directory is not created again. Only the last path
    // component can be made: a missing parent fails, which is why a nested directory is entered
    // level by level.
    if (chdir(path) == 0)
        return 0;
    if (mkdir(path, 0777) == 0 && chdir(path) == 0)
        return 0;
    std::snprintf(message, UTIL_MESSAGE_SIZE, "System Error: Cannot create directory\n   %s", path);
    return 1;
}

namespace {

bool endsWith(const char *name, const char *suffix)
{
    size_t n = std::strlen(name);
    size_t s = std::strlen(suffix);
    return n >= s && std::strcmp(name + n - s, suffix) == 0;
}

// The path exists and its owner may read it.
bool examinable(const char *path, struct stat &st)
{
    return stat(path, &st) == 0 && (st.st_mode & S_IRUSR);
}

// Returns the number of matching names, 0 when the path is not a directory, and -1 with message
// filled when it cannot be examined or opened.
int countEntries(char *message, const char *path, const char *suffix, bool skipAt)
{
    struct stat st;
    if (!examinable(path, st)) {
        std::snprintf(message, UTIL_MESSAGE_SIZE, "System error. '%s' Directory. \n    Try again or Quit\n", path);
        return -1;
    }
    if (!S_ISDIR(st.st_mode))
        return 0;
    DIR *dir = opendir(path);
    if (!dir) {
        std::snprintf(message, UTIL_MESSAGE_SIZE, "Error: Can't open %s Directory ", path);
        return -1;
    }
    int count = 0;
    while (const struct dirent *e = readdir(dir)) {
        const char *name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // An '@' anywhere in the name excludes the entry, whatever its suffix.
        if (skipAt && std::strchr(name, '@'))
            continue;
        if (endsWith(name, suffix))
            ++count;
    }
    closedir(dir);
    return count;
}

} // namespace

int DirectoryIsUserDefinedModels(char *message, const char *path, const char *suffix)
{
    return countEntries(message, path, suffix, true);
}

int DirectoryIsEmpty(char *message, const char *path, const char *suffix)
{
    // The result is a count, so 0 means no matching entry, and -1 still means an error.
    return countEntries(message, path, suffix, false);
}

// Returns 0 when the path passes and 1 when it does not. A directory must also open; other kinds
// of file pass on the owner's read bit alone.
int IsDirectory(const char *path)
{
    struct stat st;
    if (!examinable(path, st))
        return 1;
    if (S_ISDIR(st.st_mode)) {
        DIR *dir = opendir(path);
        if (!dir)
            return 1;
        closedir(dir);
    }
    return 0;
}
