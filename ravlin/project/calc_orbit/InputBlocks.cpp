// Blocks of the line array that the inversion and PALDIN inputs both copy.
#include <ravlin/CalcOrbit.h>

#include <cstdio>

void WriteRecorderHead(std::FILE *f, const std::vector<std::string> &lines)
{
    std::fprintf(f, "\n      Recorder's location, number of modes, component's number\n");
    std::fprintf(f, "and number of corresponding structure, take-off angle and sign of P-wave\n");
    std::fprintf(f, "      (If nstr(i)=nstr(j)=...=nstr(k), then lines i,j,...,k should\n");
    std::fprintf(f, "follow each other and if Lmod(j)+Rmod(j) < Lmode(k)+Rmode(k), then j > k)\n");
    std::fprintf(f, "%s\n", lines[ATT_RECORDER_COUNT_LINE].c_str());
}

void WriteBandBlock(std::FILE *f, const std::vector<std::string> &lines, int n)
{
    std::fprintf(f, "\n   wmax and wmin for all Love and Rayleigh modes for each recorder\n");
    const int bandHead = ATT_FIRST_RECORDER_BLOCK + 4 * n;
    std::fprintf(f, "%s\n%s\n", lines[bandHead + 2].c_str(), lines[bandHead + 3].c_str());
    for (int q = 0; q < n; ++q)
        std::fprintf(f, "%s\n", lines[AttBandLine(q, n)].c_str());
}
