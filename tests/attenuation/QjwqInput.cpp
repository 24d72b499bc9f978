/*
 * Builds the fixtures of the attenuation tests and reads back their results. qjwqText turns an
 * Input into the text of the main input file and leaves writing it to the caller, so a test can
 * damage the text first. writeAtt1 writes a spectrum file directly through an f2cio unit, and
 * readMod parses the lines of a result file into numbers. Counts and values are printed as given,
 * without range checks, so that tests can also produce input the program must refuse.
 */
#include "QjwqInput.h"

#include "TestSupport.h"

#include <f2cio/f2cio.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qjwqtest {

namespace {

// The attribute makes the compiler check arguments against fmt; it stands on a separate
// declaration because GCC does not accept it there on a definition.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...)
{
    // vsnprintf cuts longer results to 511 characters. The density 1e82 of a failure test takes 90
    // (83 digits, the point, 6 decimals), so its line still fits.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// "%7.5f" without its leading zero: six characters.
std::string f7(double v) { return format("%7.5f", v).substr(1); }
// "%6.4f" without its leading zero after a blank: six characters.
std::string f6(double v) { return " " + format("%6.4f", v).substr(1); }

// Each value must be at least 0 and print below 1, since f6 drops the first character: {0.0290,
// 0.0220} becomes " .0290 .0220".
std::string bandLine(const Band *b, int modes)
{
    std::string s;
    // The cap of three holds even when the header announces more: maxL = 4 still gives three pairs
    // here.
    for (int m = 0; m < modes && m < 3; ++m)
        s += f6(b[m].wmax) + f6(b[m].wmin);
    return s;
}

} // namespace

std::string qjwqText(const Input &in)
{
    std::ostringstream o;
    o << "                 Input data for program QJW \n";
    o << " \n";
    o << "            Input data for surface waves parameters calculations\n";
    // Tests search for exact pieces of this text, such as "kmax=  6" and "kstr= 1", so a changed
    // width or label breaks their replacements.
    o << format("kstr=%2d  kmax=%3d  wmax=%s  dw  =%s  maxLmodes=%2d  maxRmodes=%2d\n",
                static_cast<int>(in.structures.size()), in.kmax, f7(in.wmax).c_str(), f7(in.dw).c_str(), in.maxL,
                in.maxR);
    o << " \n";
    o << "Max and min 'w' with respect to all recorders for each Love mode\n";
    // With no modes one pair is still written, so the line is never empty.
    o << bandLine(in.sourceLove, in.maxL > 0 ? in.maxL : 1) << "\n";
    o << " \n";
    o << "Max and min 'w' with respect to all recorders for each Rayleigh mode\n";
    o << bandLine(in.sourceRayleigh, in.maxR > 0 ? in.maxR : 1) << "\n";
    o << "\n";
    for (const Structure &s : in.structures) {
        const int n = static_cast<int>(s.layers.size());
        o << "Test structure\n";
        o << format("mmax =%3d  ndiv =%3d\n", n, s.ndiv);
        if (in.tenColumn) {
            o << "      d         a       qa/qk      b      qb=qmu     rho\n";
            for (int i = 0; i < n; ++i) {
                const Layer &l = s.layers[i];
                // The last layer is the half-space: ten blanks stand for its thickness and keep
                // the later columns in place.
                if (i < n - 1)
                    o << format("%10.4f", l.d);
                else
                    o << "          ";
                o << format("%10.4f%10.1f%10.4f%10.2f%10.4f\n", l.a, l.qa, l.b, l.qb, l.rho);
            }
        } else {
            o << "      d              a              b             rho     qb=qmu   qa/qk\n";
            for (int i = 0; i < n; ++i) {
                const Layer &l = s.layers[i];
                if (i < n - 1)
                    o << format("%10.6f", l.d);
                else
                    o << "          ";
                o << format("     %10.6f     %10.6f     %10.6f   %7.2f %8.2f\n", l.a, l.b, l.rho, l.qb, l.qa);
            }
        }
        o << "fact=" << format("%3s", s.fact.c_str()) << "\n";
        o << format("c1  =%6.2f  dc  =%6.2f\n", s.c1, s.dc);
        o << " \n";
    }
    o << " Recorder's location, number of modes, component's number and number of\n";
    o << "  corresponding structure (If nstr(i)=...=nstr(k), then lines i,...,k\n";
    o << "   should follow each other; if Lmod(j)+Rmod(j) < Lmode(k)+Rmode(k) \n";
    o << "                          then j > k)\n";
    o << format("%3d - krec - number of recorders            \n", static_cast<int>(in.recorders.size()));
    for (const Recorder &r : in.recorders) {
        o << "      ds     fi   Lmod Lcmp Rmod Rcmp nstr \n";
        o << format("%8.1f%8.4f %4d %4d %4d %4d %4d\n", r.ds, r.fi, r.lmod, r.lcmp, r.rmod, r.rcmp,
                    static_cast<int>(r.path.size()));
        o << "      dr    jstr                      \n";
        for (const Path &p : r.path)
            o << format("%10.1f  %2d                      \n", p.dr, p.jstr);
    }
    o << " \n";
    o << "   wmax and wmin for all Love and Rayleigh modes for each recorder\n";
    o << "                 Love                               Rayleigh\n";
    o << "       1           2           3           1           2           3\n";
    // The bands follow in a second pass, in the same recorder order, with all three modes of both
    // waves whatever lmod and rmod say.
    for (const Recorder &r : in.recorders)
        o << bandLine(r.love, 3) << bandLine(r.rayleigh, 3) << "\n";
    o << "if qk - 1, if qa - ne.1 parameter>" << in.qflag << "              \n";
    o << "Attention !!  If krec>7 devide records in two portions.\n";
    return o.str();
}

void writeAtt1(const std::string &name, float sigma, const std::vector<SpectrumLine> &lines)
{
    const int unit = 11;
    if (f2cio::open(unit, name, f2cio::Status::Replace) != 0)
        throw std::runtime_error("cannot write " + name);
    const float one = 1.0f, zero = 0.0f;
    (f2cio::WriteList(unit) << sigma << one << zero).finish();
    // These frequencies are only nominal, .030, .029 and so on, and do not follow the grid of the
    // Input.
    float w = 0.03f;
    for (const SpectrumLine &l : lines) {
        (f2cio::WriteList(unit) << l.re << l.im << l.c << f2cio::text("     w =", 8) << w).finish();
        w -= 0.001f;
    }
    f2cio::close(unit);
}

std::vector<ModLine> readMod(const std::string &name)
{
    std::vector<ModLine> out;
    const std::vector<std::string> lines = ravtest::readLines(name);
    // Starts at 1 to skip the header line; an empty or header-only file gives an empty result, so
    // callers check the size.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ModLine m{};
        if (std::sscanf(lines[i].c_str(), "%lf%lf%lf%lf%lf", &m.re, &m.im, &m.c, &m.w, &m.T) != 5)
            throw std::runtime_error("bad line in " + name + ": " + lines[i]);
        out.push_back(m);
    }
    return out;
}

} // namespace qjwqtest
