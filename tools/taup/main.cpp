// Writes the tau-p tables of a model: taup-tables MODEL OUTDIR
#include "TableGenerator.h"

#include <seiskit/seiskit.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    // Comes before the argument check, so it applies to all the work that follows.
    seiskit_pin_numeric_locale();
    // argc counts the program name, so exactly two arguments pass; wrong usage exits with 2, a
    // failed generation with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODEL OUTDIR\n", argc > 0 ? argv[0] : "taup-tables");
        return 2;
    }
    std::string error, dump;
    if (!taupgen::generateTables(argv[1], argv[2], error, dump)) {
        std::fprintf(stderr, "taup-tables: %s\n", error.c_str());
        return 1;
    }
    std::fputs(dump.c_str(), stdout);
    return 0;
}
