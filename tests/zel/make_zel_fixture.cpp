// Writes the ZelOrigin fixture databases into the directory given as argument.
#include "ZelFixture.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s directory\n", argv[0]);
        return 2;
    }
    try {
        zelfixture::write(argv[1], zelfixture::quake());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
