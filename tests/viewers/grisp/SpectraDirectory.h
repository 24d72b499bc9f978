// Writes grisp data directories for tests: spectrum files lNN_obs/_cal and
// rNN_obs/_cal and, on request, the run protocol in the main program's form.
#pragma once

#include <string>

struct SpectraDirectoryOptions {
    int love = 1, rayleigh = 1; // stations with Love / Rayleigh files
    bool protocol = true;
    int orbit = 1;              // written after each station code
    int points = 5;             // lines per spectrum file
    double azimuthStep = 10.0;  // degrees from one station to the next
    double firstW = 0.3, stepW = 0.02; // angular frequencies of the points, rad/s
};

// Station i (from 1) is "S" + two digits, its azimuth azimuthStep * i
// degrees; the periods run 2*pi/w for w = firstW, firstW - stepW, ...
// (0.3, 0.28, ... rad/s by default).  Creates `dir`.
void writeSpectraDirectory(const std::string &dir, const SpectraDirectoryOptions &options = {});

// One protocol block as the main program writes it (a line end first).
std::string protocolBlock(int number, const std::string &record, const std::string &station,
                          const std::string &aztost);
// The protocol's header line (no line end).
std::string protocolHeader();
