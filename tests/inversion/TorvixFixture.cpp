/*
 * Turns a description of an inversion input into the fixed-column text that the reader takes
 * apart. A caller fills an Input, directly or through stationFan(), and lines() lays it out in
 * reading order; writeLines() then stores the text, so a test can damage single lines between the
 * two steps, while write() joins them. The values are not checked, and the written counts can be
 * set apart from the real number of models and stations, which is how faulty inputs are made.
 * Spectra files are written separately by writeSpectra().
 */
#include "TorvixFixture.h"

#include "TestSupport.h"

#include <cstdio>

namespace torvix {

namespace {

std::string fmt(const char *f, double a)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// Needs at least one layer, since the last one is written as the half-space. The printed count
// includes it: simpleModel() gives mmax = 3 for two layers and the half-space.
void block(std::vector<std::string> &out, const Model &m)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "mmax =%3d  ndiv =%3d", int(m.layers.size()), m.ndiv);
    out.push_back(buf);
    out.push_back("        d         a         b        rho    ");
    for (size_t i = 0; i + 1 < m.layers.size(); ++i) {
        const Layer &l = m.layers[i];
        std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f%10.4f", l.d, l.a, l.b, l.rho);
        out.push_back(buf);
    }
    const Layer &h = m.layers.back();
    // Ten blanks stand where the thickness would be and keep the other three values in their
    // columns.
    std::snprintf(buf, sizeof buf, "          %10.4f%10.4f%10.4f", h.a, h.b, h.rho);
    out.push_back(buf);
    out.push_back(m.factText);
    std::snprintf(buf, sizeof buf, "c1  =%6.2f  dc  =%6.2f", m.c1, m.dc);
    out.push_back(buf);
}

// A mode takes 12 columns, a blank and five characters for each edge, so three modes fill 36.
std::string rangeLine(const double wmax[3], const double wmin[3], int modes)
{
    std::string s;
    for (int m = 0; m < modes; ++m)
        s += " " + f6(wmax[m]) + " " + f6(wmin[m]);
    return s;
}

} // namespace

// Dropping the first character removes the leading zero: 0.1312 becomes ".1312". This holds for
// values from 0 to below 1; 1.25 would lose its whole part and become ".2500".
std::string f6(double v) { return fmt("%6.4f", v).substr(1); }
std::string f7(double v) { return fmt("%7.5f", v).substr(1); }

std::vector<std::string> lines(const Input &in)
{
    std::vector<std::string> out;
    char buf[300];
    out.push_back("                 Input data for program TORVIX ");
    out.push_back(" ");
    out.push_back("            Input data for surface waves parameters calculations");
    // An override changes the written number alone; the model blocks that follow still come from
    // the vector.
    const int kstr = in.kstrOverride >= 0 ? in.kstrOverride : int(in.models.size());
    std::snprintf(buf, sizeof buf, "kstr=%2d  kmax=%3d  wmax=%s  dw  =%s  maxLmodes=%2d  maxRmodes=%2d", kstr, in.kmax,
                  f7(in.wmax).c_str(), f7(in.dw).c_str(), in.maxL, in.maxR);
    out.push_back(buf);
    out.push_back(" ");
    out.push_back("Max and min 'w' with respect to all recorders for each Love mode");
    out.push_back(rangeLine(in.swmax[0], in.swmin[0], in.maxL > 0 ? in.maxL : 1));
    out.push_back(" ");
    out.push_back("Max and min 'w' with respect to all recorders for each Rayleigh mode");
    out.push_back(rangeLine(in.swmax[1], in.swmin[1], in.maxR > 0 ? in.maxR : 1));
    out.push_back("");
    std::snprintf(buf, sizeof buf, "%6.2f %6.2f  %d  - depth of the source", in.depth0, in.depthStep, in.depthCount);
    out.push_back(buf);
    for (const Model &m : in.models) {
        out.push_back("");
        out.push_back(m.title);
        block(out, m);
    }
    out.push_back("");
    out.push_back("      Recorder's location, number of modes, component's number");
    out.push_back("and number of corresponding structure, take-off angle and sign of P-wave");
    out.push_back("      (If nstr(i)=nstr(j)=...=nstr(k), then lines i,j,...,k should");
    out.push_back("follow each other and if Lmod(j)+Rmod(j) < Lmode(k)+Rmode(k), then j > k)");
    const int krec = in.krecOverride >= 0 ? in.krecOverride : int(in.stations.size());
    std::snprintf(buf, sizeof buf, "%3d - krec - number of recorders            ", krec);
    out.push_back(buf);
    out.push_back("   dist      fi   Lmod Lcmp Rmod Rcmp nstr  norbit   P-sgn");
    for (const Station &s : in.stations) {
        std::snprintf(buf, sizeof buf, "%8.1f%8.4f %4d %4d %4d %4d %4d", s.dist, s.azDeg * 6.283185 / 360.0, s.lmod,
                      s.lcmp, s.rmod, s.rcmp, s.nstr);
        // The cut keeps the fields up to Rcmp, 8 + 8 + 4 * 5 = 36 columns, and drops the structure
        // number. It is then appended again after three blanks in two columns, so it still ends in
        // column 41 and the orbit can follow.
        std::string line = std::string(buf).substr(0, 36) + "   ";
        if (in.stationOrbit) {
            // The orbit is inserted as text, which lets a test write a blank one.
            std::snprintf(buf, sizeof buf, "%2d    %s       %4.1f", s.nstr, s.orbit.c_str(), 0.0);
        } else {
            std::snprintf(buf, sizeof buf, "%2d", s.nstr);
        }
        out.push_back(line + buf);
    }
    out.push_back("");
    out.push_back("   wmax and wmin for all Love and Rayleigh modes for each recorder");
    out.push_back("                 Love                               Rayleigh");
    out.push_back("       1           2           3           1           2           3");
    // Three modes per wave are written whatever the station's mode numbers, so the Rayleigh part
    // starts at a fixed column.
    for (const Station &s : in.stations)
        out.push_back(rangeLine(s.wmax[0], s.wmin[0], 3) + rangeLine(s.wmax[1], s.wmin[1], 3));
    const Grid *grids[4] = {&in.dip, &in.strike, &in.slip, &in.angle};
    const char *labels[4] = {"  - dip0, ddip, ndip", "  - strik0, dstrik, nstrik", "  - slip0, dslip, nslip",
                             "  - angl_dc0, dangl_dc, nangl_dc"};
    // Tests cut or replace these lines by counting from the end of the file, so their number and
    // order must stay.
    for (int i = 0; i < 4; ++i) {
        out.push_back("");
        std::snprintf(buf, sizeof buf, "%f %f %d %s", grids[i]->value0, grids[i]->step, grids[i]->count, labels[i]);
        out.push_back(buf);
    }
    return out;
}

void writeLines(const std::vector<std::string> &ls, const std::string &path)
{
    std::string text;
    for (const std::string &l : ls)
        text += l + "\n";
    ravtest::writeFile(path, text);
}

void write(const Input &in, const std::string &path) { writeLines(lines(in), path); }

Model simpleModel(const std::string &title)
{
    Model m;
    m.title = title;
    m.layers = {{15.0, 5.8, 3.36, 2.72}, {20.0, 6.5, 3.75, 2.92}, {0.0, 8.04, 4.47, 3.32}};
    m.c1 = 0.81 * 3.36;
    return m;
}

Input stationFan(int count, int kmax, double stationWmin)
{
    Input in;
    in.kmax = kmax;
    in.wmax = 0.3;
    in.dw = 0.025;
    for (int w = 0; w < 2; ++w) {
        in.swmax[w][0] = 0.31;
        in.swmin[w][0] = 0.19;
    }
    // A single model serves as source region and as station structure, which fits the default
    // structure number 1 of the stations.
    in.models = {simpleModel()};
    for (int k = 0; k < count; ++k) {
        Station s;
        s.dist = 2000.0 + 450.0 * k;
        s.azDeg = 10.0 + 60.0 * k;
        s.lcmp = 3;
        s.rcmp = 1;
        for (int w = 0; w < 2; ++w) {
            s.wmax[w][0] = 0.305;
            s.wmin[w][0] = stationWmin;
        }
        in.stations.push_back(s);
    }
    return in;
}

void writeSpectra(const std::string &name, const std::vector<SpectrumLine> &ls)
{
    // The reader skips one header line, so it must be there even before an empty list.
    std::string text = "    .100000E+01    .100000E+01    .000000E+00\n";
    char buf[200];
    for (const SpectrumLine &l : ls) {
        // The last two columns are the same in all lines and cannot identify a frequency; the
        // order of the entries does.
        std::snprintf(buf, sizeof buf, "%15.6E%15.6E%10.4f%10.4f%10.4f\n", l.re, l.im, l.c, 0.1, 62.8318);
        text += buf;
    }
    ravtest::writeFile(name, text);
}

} // namespace torvix
