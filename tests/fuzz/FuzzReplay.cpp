// The fuzz targets without libFuzzer: feeds every file named on the command
// line (every regular file of a named directory, in name order) to the
// target once.  The ordinary build registers one such replay per target on
// its seed corpus, so that the targets are compiled and run with every
// build and a reader change that breaks them shows at once.
#include "FuzzSupport.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// The files of a path: the path itself, or the regular files of the
// directory it names, sorted.
bool filesOf(const std::string &path, std::vector<std::string> &files)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        files.push_back(path);
        return true;
    }
    DIR *d = opendir(path.c_str());
    if (!d)
        return false;
    std::vector<std::string> found;
    while (dirent *e = readdir(d)) {
        const std::string file = path + "/" + e->d_name;
        if (e->d_name[0] != '.' && stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(file);
    }
    closedir(d);
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s FILE|DIR...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        if (!filesOf(argv[i], files)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
            return 2;
        }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no input to replay\n", argv[0]);
        return 2;
    }
    // All inputs are read first: the targets change into a working
    // directory of their own, where relative names no longer hold.
    std::vector<std::vector<char>> inputs;
    for (const std::string &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], file.c_str());
            return 2;
        }
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        std::fprintf(stderr, "replay %s (%zu bytes)\n", files[k].c_str(), inputs[k].size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(inputs[k].data()), inputs[k].size());
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0; // the working directory goes at exit (FuzzSupport)
}
