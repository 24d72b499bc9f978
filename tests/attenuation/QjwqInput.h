// Writes the attenuation input "qjwq.inp" and att1 spectra files for the
// tests, in the layout the computation driver writes them.
#pragma once

#include <string>
#include <vector>

namespace qjwqtest {

// One layer; the last layer of a structure is the half-space (d ignored).
struct Layer {
    double d, a, b, rho, qb, qa;
};

struct Structure {
    std::vector<Layer> layers;
    int ndiv = 2;
    std::string fact = "4.";   // the text of the fact field (3 columns)
    double c1 = 3.0;
    double dc = 0.01;
};

// A band of angular frequencies (rad/s): wmax, wmin; {0, 0} for none.
struct Band {
    double wmax = 0.0, wmin = 0.0;
};

struct Path {
    double dr;
    int jstr;
};

struct Recorder {
    double ds = 500.0;
    double fi = 0.5;
    int lmod = 0, lcmp = 0, rmod = 0, rcmp = 0;
    std::vector<Path> path{{0.0, 1}};
    Band love[3], rayleigh[3];
};

struct Input {
    int kmax = 6;
    double wmax = 0.0281, dw = 0.0010;
    int maxL = 1, maxR = 1;
    Band sourceLove[3], sourceRayleigh[3];
    std::vector<Structure> structures;
    std::vector<Recorder> recorders;
    char qflag = '1';
    bool tenColumn = false;   // structure layers in ten-column fields
};

// The text of "qjwq.inp".
std::string qjwqText(const Input &in);

// One line of an att1 spectra file.
struct SpectrumLine {
    float re, im, c;
};

// Writes an att1 spectra file list-directed (header sigma, 1.0, 0.0; then
// re, im, c, "     w =", omega per line) as the spectrum routine does.
void writeAtt1(const std::string &name, float sigma, const std::vector<SpectrumLine> &lines);

// The fields of one line of a mod spectra file (read back with sscanf).
struct ModLine {
    double re, im, c, w, T;
};
std::vector<ModLine> readMod(const std::string &name);

} // namespace qjwqtest
