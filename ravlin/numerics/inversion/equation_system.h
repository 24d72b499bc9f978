// The excitation equations of one trial source depth: one pair of rows
// (real part, imaginary part) for every wave type, frequency, station and
// mode that has an observation, relating the moment tensor components and
// an isotropic part to the observed spectrum.  Built by the excitation
// stage (excitation.h) and read by the grid search; tests may fill it
// directly.
//
// Index conventions (all accessors are 1-based, as the numerical routines
// count):
//   pair p = 1..npairs(), rows 2p-1 (real part) and 2p (imaginary part);
//   amatr(r, c): row r = 1..nequ, column c = 1..6 while the system is
//     built (M11, M12, M13, M22, M23, M33), 1..5 after the reduction to
//     the deviatoric form (M12, M13, M22 - M11, M23, M33 - M11);
//   numeq(wave, iw, m, j): wave 1 Love, 2 Rayleigh; frequency index
//     iw = 1..18; mode m = 1..3; station j = 1..45.
//
// Storage follows the Fortran layout of the original arrays: amatr(1800, 6)
// column by column, numeq(2, 18, 3, 45) with the wave varying fastest.
#pragma once

#include <ravlin/numerics/inversion.h>

namespace inversion {

constexpr int kMaxPairs = 900;             // equation pairs per depth
constexpr int kMaxRows = 2 * kMaxPairs;    // rows of amatr and vect_ex
constexpr int kMatrixColumns = 6;          // before the reduction; 5 after
constexpr int kReducedColumns = 5;
constexpr int kWaves = 2;
constexpr int kMaxFrequencies = 18;
constexpr int kMaxModes = 3;
constexpr int kNoEquation = 99999;         // numeq entry of a combination without a pair
constexpr float kTwoPi = 6.283184f;
constexpr float kNoPhase = kTwoPi + 1.0f;  // yph mark of a pair without a phase (7.283184)

struct EquationSystem {
    float y_[kMaxPairs];                       // normalised observed amplitude
    float yph_[kMaxPairs];                     // observed phase in [0, 2 pi), or kNoPhase
    float amatr_[kMatrixColumns][kMaxRows];    // [column][row]
    float vect_ex_[kMaxRows];                  // isotropic excitation (0 for Love pairs)
    int nequ = 0;                              // rows in use (2 per pair)
    int nph = 0;                               // pairs that carry a phase
    int numeq_[kMaxStations][kMaxModes][kMaxFrequencies][kWaves];

    int npairs() const { return nequ / 2; }

    float &y(int p) { return y_[p - 1]; }
    float y(int p) const { return y_[p - 1]; }
    float &yph(int p) { return yph_[p - 1]; }
    float yph(int p) const { return yph_[p - 1]; }
    float &amatr(int r, int c) { return amatr_[c - 1][r - 1]; }
    float amatr(int r, int c) const { return amatr_[c - 1][r - 1]; }
    float &vect_ex(int r) { return vect_ex_[r - 1]; }
    float vect_ex(int r) const { return vect_ex_[r - 1]; }
    // First row of the pair of (wave, iw, m, j), or kNoEquation.
    int &numeq(int wave, int iw, int m, int j) { return numeq_[j - 1][m - 1][iw - 1][wave - 1]; }
    int numeq(int wave, int iw, int m, int j) const { return numeq_[j - 1][m - 1][iw - 1][wave - 1]; }

    // Every numeq entry := kNoEquation.
    void clearIndex()
    {
        int *p = &numeq_[0][0][0][0];
        for (int i = 0; i < kMaxStations * kMaxModes * kMaxFrequencies * kWaves; ++i)
            p[i] = kNoEquation;
    }
};

} // namespace inversion
