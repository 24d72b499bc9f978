#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fuzz {

const std::string &workDir()
{
    static const std::string dir = [] {
        char name[] = "/tmp/ravlin-fuzz-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        if (chdir(name) != 0)
            std::abort();
        return std::string(name);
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
