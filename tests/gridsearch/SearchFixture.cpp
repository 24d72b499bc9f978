/*
 * Builds grid-search inputs small enough to check by hand, and diverts descriptor 1 so that a test
 * can compare printed output. Equation pairs are appended to a zeroed system, so only the chosen
 * column contributes. Tensors and rays share the axes down, north, east, and turn degrees into
 * radians with the search's own kPi2. A capture begins in the constructor and ends at the first
 * stop(), which restores the saved descriptor and returns the text.
 */
#include "SearchFixture.h"

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace searchtest {

std::unique_ptr<inversion::EquationSystem> makeSystem(const std::vector<Pair> &pairs, int column)
{
    auto eqs = std::make_unique<inversion::EquationSystem>();
    for (int c = 1; c <= inversion::kMatrixColumns; ++c)
        for (int r = 1; r <= inversion::kMaxRows; ++r)
            eqs->amatr(r, c) = 0.0f;
    for (int r = 1; r <= inversion::kMaxRows; ++r)
        eqs->vect_ex(r) = 0.0f;
    eqs->clearIndex();
    eqs->nequ = 0;
    eqs->nph = 0;
    for (const Pair &p : pairs) {
        // Pair k fills rows 2k - 1 and 2k, so the list must fit in kMaxRows / 2 pairs.
        const int k = eqs->npairs() + 1;
        eqs->y(k) = p.y;
        eqs->yph(k) = p.yph;
        eqs->amatr(2 * k - 1, column) = p.re;
        eqs->amatr(2 * k, column) = p.im;
        // kNoPhase lies 1 above kPi2, so pairs without a phase are not counted.
        if (p.yph <= kPi2)
            ++eqs->nph;
        eqs->nequ += 2;
    }
    return eqs;
}

inversion::SearchGrid oneNodeGrid()
{
    inversion::SearchGrid g;
    g.z00 = 10;
    g.dz = 5;
    g.nz = 1;
    g.ang_dc_0 = 0;
    g.d_ang_dc = 0;
    g.n_ang_dc = 1;
    g.dip0 = 90;
    g.ddip = 15;
    g.ndip = 1;
    g.strik0 = 0;
    g.dstrik = 30;
    g.nstrik = 1;
    g.slip0 = 180;   // given slip 0
    g.dslip = -30;
    g.nslip = 1;
    return g;
}

inversion::SearchGrid fullGrid()
{
    // Steps come from the one-node grid: slip runs from 180 by -30 to -150, which is given slip 0
    // to 330. The counts make 6 x 12 x 12 = 864 nodes, the layout node() assumes.
    inversion::SearchGrid g = oneNodeGrid();
    g.dip0 = 0;
    g.ndip = 6;
    g.nstrik = 12;
    g.nslip = 12;
    return g;
}

void akiRichards(double strike, double dip, double slip, double m[6])
{
    const double r = kPi2 / 360.0;
    const double f = strike * r, d = dip * r, l = slip * r;
    const double mxx = -(std::sin(d) * std::cos(l) * std::sin(2 * f) +
                         std::sin(2 * d) * std::sin(l) * std::sin(f) * std::sin(f));
    const double mxy = std::sin(d) * std::cos(l) * std::cos(2 * f) + 0.5 * std::sin(2 * d) * std::sin(l) * std::sin(2 * f);
    const double mxz = -(std::cos(d) * std::cos(l) * std::cos(f) + std::cos(2 * d) * std::sin(l) * std::sin(f));
    const double myy = std::sin(d) * std::cos(l) * std::sin(2 * f) -
                       std::sin(2 * d) * std::sin(l) * std::cos(f) * std::cos(f);
    const double myz = -(std::cos(d) * std::cos(l) * std::sin(f) - std::cos(2 * d) * std::sin(l) * std::cos(f));
    const double mzz = std::sin(2 * d) * std::sin(l);
    // x north, y east, z down  ->  1 down, 2 north, 3 east
    m[0] = mzz;
    m[1] = mxz;
    m[2] = myz;
    m[3] = mxx;
    m[4] = mxy;
    m[5] = myy;
}

void ray(double takeoff, double azimuth, float r[3])
{
    const double i = takeoff * kPi2 / 360.0, a = azimuth * kPi2 / 360.0;
    r[0] = float(std::cos(i));
    r[1] = float(std::sin(i) * std::cos(a));
    r[2] = float(std::sin(i) * std::sin(a));
}

StdoutCapture::StdoutCapture(bool terminal)
{
    int fd = -1;
    if (terminal) {
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0)
            std::abort();
        termios raw;
        tcgetattr(slave, &raw);
        // Otherwise the terminal would turn each newline into a carriage return and newline.
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        fd = slave;
    } else {
        char name[] = "/tmp/stdoutXXXXXX";
        fd = mkstemp(name);
        tmp_ = name;
    }
    // Text buffered earlier must go to the old output, not into the capture.
    f2cio::flush();
    std::fflush(stdout);
    saved_ = dup(1);
    dup2(fd, 1);
    // Descriptor 1 is now the only one here on the target, so restoring it in stop() closes the
    // terminal's end.
    close(fd);
}

StdoutCapture::~StdoutCapture() { stop(); }

std::string StdoutCapture::stop()
{
    if (saved_ < 0)
        return {};
    f2cio::flush();
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
    if (master_ >= 0) {
        // With the terminal's last other end closed, the master hands out
        // what is buffered and then fails.
        std::string out;
        char buf[4096];
        ssize_t n;
        // Nothing reads the master before this, so terminal output must fit the kernel's buffer or
        // the writer blocks.
        while ((n = read(master_, buf, sizeof buf)) > 0)
            out.append(buf, static_cast<size_t>(n));
        close(master_);
        master_ = -1;
        return out;
    }
    std::ifstream in(tmp_);
    std::stringstream ss;
    ss << in.rdbuf();
    std::remove(tmp_.c_str());
    return ss.str();
}

} // namespace searchtest
