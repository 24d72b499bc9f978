// Writes the fixture database "mini" into the directory given as argument.
#include "MiniFixture.h"

#include <cstdio>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s directory\n", argv[0]);
        return 2;
    }
    for (const auto &f : minifixture::files()) {
        std::ofstream out(std::string(argv[1]) + "/" + f.first, std::ios::binary);
        out << f.second;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", f.first.c_str());
            return 1;
        }
    }
    return 0;
}
