#include "FuzzSupport.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fuzz {

namespace {

// The working directory's path; a plain array, so that it is still there
// when the exit handler runs.
char workPath[] = "/tmp/ravlin-fuzz-XXXXXX";

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return remove(path);
}

// Removes the working directory with everything in it when the process ends
// through exit (the replay main returning, libFuzzer after -runs or
// -max_total_time).  A crash or a timeout ends libFuzzer with _Exit, which
// runs no handler: the directory then stays for a look at the inputs.
void removeWorkDir()
{
    if (chdir("/") != 0 || nftw(workPath, removeEntry, 16, FTW_DEPTH | FTW_PHYS) != 0)
        std::fprintf(stderr, "%s not removed\n", workPath);
}

} // namespace

const std::string &workDir()
{
    static const std::string dir = [] {
        if (!mkdtemp(workPath))
            std::abort();
        if (std::atexit(removeWorkDir) != 0 || chdir(workPath) != 0)
            std::abort();
        return std::string(workPath);
    }();
    return dir;
}

void writeFile(const std::string &name, const uint8_t *data, size_t size)
{
    workDir();
    std::FILE *f = std::fopen(name.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void writeFile(const std::string &name, const std::string &text)
{
    writeFile(name, reinterpret_cast<const uint8_t *>(text.data()), text.size());
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void copyIn(const std::string &path, const std::string &name)
{
    writeFile(name, readFile(path));
}

} // namespace fuzz
