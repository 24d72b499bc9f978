// The moment tensor of a double couple, computed independently of the code
// under test (Aki and Richards, Quantitative Seismology, box 4.4).
#pragma once

#include <cmath>

namespace ravtest {

// Unit double couple of strike, dip and rake (radians) in the frame 1 down,
// 2 north, 3 east.
inline void akiRichards(double strike, double dip, double rake, double M[3][3])
{
    const double sd = std::sin(dip), cd_ = std::cos(dip), s2d = std::sin(2 * dip), c2d = std::cos(2 * dip);
    const double sr = std::sin(rake), cr = std::cos(rake);
    const double ss = std::sin(strike), cs = std::cos(strike), s2s = std::sin(2 * strike), c2s = std::cos(2 * strike);
    const double xx = -(sd * cr * s2s + s2d * sr * ss * ss);
    const double xy = sd * cr * c2s + 0.5 * s2d * sr * s2s;
    const double xz = -(cd_ * cr * cs + c2d * sr * ss);
    const double yy = sd * cr * s2s - s2d * sr * cs * cs;
    const double yz = -(cd_ * cr * ss - c2d * sr * cs);
    const double zz = s2d * sr;
    const double T[3][3] = {{zz, xz, yz}, {xz, xx, xy}, {yz, xy, yy}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            M[i][j] = T[i][j];
}

} // namespace ravtest
