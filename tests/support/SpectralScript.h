// The spectral-discretization dialog as the analyses of the synthetic
// earthquake fill it: 40 to 150 s for every record ("Set list"), then the
// common grid of 13 periods between 40 and 150 s ("Get"), with the FFT
// length of entry fftEntry of the combo box when it is given (else the one
// preselected).  OK is left to the caller.
#pragma once

#include <vkit/vkit_test.h>

namespace ravtest {

inline void fillSpectralRange(vkit::test::DialogDriver &d, int fftEntry = -1)
{
    d.type(4002, "40");
    d.type(4004, "150");
    d.press(3002);
    d.type(4012, "40");
    d.type(4014, "150");
    d.type(4020, "13");
    if (fftEntry >= 0)
        d.choose(5001, fftEntry);
    d.press(3001);
}

} // namespace ravtest
