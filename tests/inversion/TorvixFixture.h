// Writes inversion input files in the layout of the computation input
// writer: "torvix.inp", mode spectra files and "polari".
#pragma once

#include <string>
#include <vector>

namespace torvix {

struct Layer {
    double d, a, b, rho;   // the last layer of a model is the half-space (d unused)
};

struct Model {
    std::string title = "Source region - 000.mod";
    std::vector<Layer> layers;
    int ndiv = 2;
    std::string factText = "fact=  4";
    double c1 = 3.0;
    double dc = 0.01;
};

struct Station {
    double dist = 3000.0;
    double azDeg = 30.0;
    int lmod = 1, lcmp = 3, rmod = 1, rcmp = 1, nstr = 1;
    std::string orbit = "1";
    // Windows per wave (0 Love, 1 Rayleigh) and mode: wmax, wmin.
    double wmax[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double wmin[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

struct Grid {
    double value0, step;
    int count;
};

struct Input {
    int kmax = 10;
    double wmax = 0.12566, dw = 0.01105;
    int maxL = 1, maxR = 1;
    // Source windows per wave and mode.
    double swmax[2][3] = {{0.1312, 0, 0}, {0.1312, 0, 0}};
    double swmin[2][3] = {{0.0207, 0, 0}, {0.0207, 0, 0}};
    double depth0 = 10.0, depthStep = 5.0;
    int depthCount = 3;
    std::vector<Model> models;   // first = source region
    std::vector<Station> stations;
    int krecOverride = -1;       // >= 0: written as the station count instead
    bool stationOrbit = true;    // false: the single-orbit station line without the orbit
    Grid dip{10, 20, 5}, strike{0, 30, 12}, slip{0, 30, 12}, angle{0, 10, 1};
    int kstrOverride = -1;
};

// The lines of "torvix.inp" for the input.
std::vector<std::string> lines(const Input &in);
void write(const Input &in, const std::string &path = "torvix.inp");
void writeLines(const std::vector<std::string> &lines, const std::string &path = "torvix.inp");

// A two-layer crust over a half-space.
Model simpleModel(const std::string &title = "Source region - 000.mod");

// An input over simpleModel with `count` stations fanned out from the source
// (2000 km and 10 degrees, then every 450 km and 60 degrees further), Love
// component 3 and Rayleigh component 1, station windows from 0.305 down to
// stationWmin and source windows 0.31 to 0.19 rad/s, kmax frequencies from
// 0.3 rad/s every 0.025 rad/s.  Depths and the mechanism grid stay the
// defaults for the caller to set.
Input stationFan(int count, int kmax, double stationWmin);

struct SpectrumLine {
    double re, im, c;
};
// A mode spectra file: header line, then one line per entry (omega and
// period columns filled with placeholders).
void writeSpectra(const std::string &name, const std::vector<SpectrumLine> &lines);

// F6 field of the input writer: "%6.4f" without its leading character.
std::string f6(double v);
std::string f7(double v);

} // namespace torvix
