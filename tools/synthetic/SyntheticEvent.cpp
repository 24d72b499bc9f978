// Synthetic earthquake: spectra, traces and the CSS 3.0 database.
#include "SyntheticEvent.h"

#include <ravlin/numerics/attenuation.h>
#include <css/css.h>
#include <f2cio/f2cio.h>
#include <ravlin/geometry.h>
#include <ravlin/numerics/green.h>
#include <ravlin/numerics/structure_pass.h>
#include <ravlin/CalcOrbit.h>
#include <ravlin/polarity/PolarityPreparation.h>
#include <ravlin/polarity/takeoff.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace synthetic {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// The sphere of the surface waves, km.
constexpr double kEarthRadius = 6371.0;

// Path length (km) of the wave of orbit n to a station d km away along the
// minor arc: (n - 1)/2 turns and the minor arc for odd n, n/2 turns less
// the minor arc for even n.
double orbitPath(int n, double d)
{
    // The division by 2 is done in integers and is exact for either parity. One turn is about
    // 40030 km, so with d = 5000 orbit 1 gives 5000 km, orbit 2 about 35030 km and orbit 3 about
    // 45030 km.
    const double turn = 2.0 * kPi * kEarthRadius;
    return n % 2 == 1 ? (n - 1) / 2 * turn + d : n / 2 * turn - d;
}

// Prints one number through a printf format, which must take exactly one double. The buffer holds
// 63 characters and the terminator; snprintf cuts a longer text there instead of running past the
// end.
std::string format(const char *fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string formatInt(long v)
{
    return std::to_string(v);
}

// The value as it reaches the analysis through a structure block ("%10.4f").
float fourDecimals(double v)
{
    // The value goes out as text and comes back as a float, so it carries the same rounding as a
    // written block: 5.12345678 becomes "    5.1235" and returns as 5.1235. strtof skips the
    // leading blanks.
    return std::strtof(format("%10.4f", v).c_str(), nullptr);
}

// Splits a line at white space and demands that each word is a number to its last character, so
// "3.5" passes and "3.5km" does not. A blank line succeeds with no values, which is why
// readModelFile also tests the count. After a failure, values holds the numbers read before the
// bad word.
bool parseNumbers(const std::string &line, std::vector<double> &values)
{
    values.clear();
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        char *end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end == word.c_str() || *end != '\0')
            return false;
        values.push_back(v);
    }
    return true;
}

// Start velocity of the root search as the structure block writes it:
// 0.81 times the S velocity of the first layer, or its P velocity under
// water.
float startVelocity(float a1, float b1)
{
    // Water has an S velocity of zero, which cannot start the search, hence the threshold. With b1
    // = 3.2 the start is 2.592; with a water layer of a1 = 1.5 and b1 = 0 it is 1.5.
    return b1 > 1e-6f ? 0.81f * b1 : a1;
}

// Builds the elastic structure used for the excitation at the source and the stations. Velocities,
// densities and thicknesses pass through four-decimal text, so they agree with what the analysis
// reads from the model file that write makes. The layer count is not tested here: compute has
// already limited it to 2 to 100.
structure_pass::LayeredStructure excitationStructure(const Structure &s)
{
    structure_pass::LayeredStructure l{};
    l.mmax = static_cast<int>(s.layers.size());
    l.ndiv = 2;
    for (int i = 0; i < l.mmax; ++i) {
        const Layer &x = s.layers[i];
        // The last layer is the half-space. Its thickness is set to zero whatever the Layer holds.
        l.d[i] = i + 1 < l.mmax ? fourDecimals(x.d) : 0.0f;
        l.a[i] = fourDecimals(x.a);
        l.b[i] = fourDecimals(x.b);
        l.rho[i] = fourDecimals(x.rho);
        l.qa[i] = l.qb[i] = 0.0f;
    }
    l.fact = 4.0f;
    // Computed from the already rounded first layer and then rounded again, to two decimals: an S
    // velocity of 3.2 gives 2.592 and so 2.59. pathStructure keeps the unrounded start.
    l.c1 = std::strtof(format("%6.2f", startVelocity(l.a[0], l.b[0])).c_str(), nullptr);
    l.dc = 0.01f;
    return l;
}

// Builds the structure for propagation along the path. Unlike excitationStructure it keeps the
// values at float precision and carries the quality factors, because the pass on it also has to
// give the attenuation coefficient.
structure_pass::LayeredStructure pathStructure(const Structure &s)
{
    structure_pass::LayeredStructure l{};
    l.mmax = static_cast<int>(s.layers.size());
    l.ndiv = 2;
    for (int i = 0; i < l.mmax; ++i) {
        const Layer &x = s.layers[i];
        l.d[i] = i + 1 < l.mmax ? static_cast<float>(x.d) : 0.0f;
        l.a[i] = static_cast<float>(x.a);
        l.b[i] = static_cast<float>(x.b);
        l.rho[i] = static_cast<float>(x.rho);
        l.qb[i] = static_cast<float>(x.qb);
        // qAlpha takes the velocities and qb of this layer from the lines above, so those must be
        // filled first. Without a positive qk there is nothing to derive a P quality factor from,
        // and qa stays zero.
        l.qa[i] = x.qk > 0.0 ? attenuation::qAlpha(l.a[i], l.b[i], l.qb[i], static_cast<float>(x.qk)) : 0.0f;
    }
    l.fact = 4.0f;
    l.c1 = startVelocity(l.a[0], l.b[0]);
    l.dc = 0.01f;
    return l;
}

// One pass: the fundamental mode of the structure at the period.
bool fundamental(const structure_pass::LayeredStructure &s, int ifunc, float period, int isrc, float zsrc,
                 bool attenuation, structure_pass::ModeValues &v)
{
    // Asks for one mode, so found is 1 when the root search succeeds. passMode receives a mode
    // number but no structure, so it must directly follow the beginPass that it reads out; another
    // pass between them would change what it returns. On failure v is left as the caller had it.
    structure_pass::PassSettings p;
    p.ifunc = ifunc;
    p.period = period;
    p.nmode = 1;
    p.qscale = 1.0f;
    p.isrc = isrc;
    p.zsrc = zsrc;
    int found = 0;
    if (structure_pass::beginPass(s, p, found) != 0 || found < 1)
        return false;
    v = structure_pass::passMode(1, attenuation);
    return true;
}

// Weight of a period in the band of four increasing periods: 1 between the inner two, 0 at and
// outside the outer two, and a smooth passage between. compute checks that the periods increase
// strictly, so the differences below cannot divide by zero.
double taper(double period, const std::array<double, 4> &band)
{
    if (period <= band[0] || period >= band[3])
        return 0.0;
    if (period >= band[1] && period <= band[2])
        return 1.0;
    // Cosine tapers in frequency.
    const double f = 1.0 / period;
    // On the short-period side f0 is the outer and f1 the inner corner. With periods 20 and 40 s
    // these are 0.05 and 0.025 Hz; at 0.0375 Hz, about 26.7 s, the cosine is zero and the weight
    // 0.5. It reaches 1 at f1 and 0 at f0.
    if (period < band[1]) {
        const double f0 = 1.0 / band[0], f1 = 1.0 / band[1];
        return 0.5 * (1.0 + std::cos(kPi * (f - f1) / (f0 - f1)));
    }
    // The long-period side mirrors this, with the inner corner f2 above the outer corner f3 in
    // frequency. With periods 100 and 200 s, 0.0075 Hz lies halfway and gets 0.5.
    const double f2 = 1.0 / band[2], f3 = 1.0 / band[3];
    return 0.5 * (1.0 + std::cos(kPi * (f2 - f) / (f2 - f3)));
}

// n & (n - 1) clears the lowest set bit, so it is zero for a single-bit number: 16 & 15 is 0,
// while 24 & 23 is 16. The lower bound comes first and also keeps out zero and negative counts.
bool isPowerOfTwo(int n) { return n >= 16 && (n & (n - 1)) == 0; }

void epochParts(double epoch, std::tm &tm)
{
    // floor instead of a plain cast, which would round towards zero: half a second before the
    // epoch then belongs to second -1 and to the previous day. gmtime_r gives UTC, so the result
    // does not depend on the machine's time zone.
    const std::time_t t = static_cast<std::time_t>(std::floor(epoch));
    gmtime_r(&t, &tm);
}

// Year and day of the year in one number, year * 1000 + day. tm_yday counts from 0 and the tables
// count from 1, hence the added 1: epoch 0 gives 1970001 and epoch 86400 gives 1970002.
long julianDay(double epoch)
{
    std::tm tm{};
    epochParts(epoch, tm);
    return (tm.tm_year + 1900L) * 1000L + tm.tm_yday + 1;
}

bool makeDir(const std::string &path, std::string &error)
{
    // An existing directory is welcome, so a second run into the same place works. mkdir also
    // reports EEXIST for a plain file of that name, which is why the kind of entry is checked
    // afterwards. Parents are not created, so callers make the outer directory first.
    if (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat st{};
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return true;
    }
    error = "Error: cannot create the directory " + path;
    return false;
}

bool writeText(const std::string &path, const std::string &text, std::string &error)
{
    // Binary mode leaves the bytes as given, which the waveform files need, and an existing file
    // is replaced. The stream is tested after close because buffered data may reach the disk only
    // then; this one test also covers a failed open.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = "Error: cannot write " + path;
        return false;
    }
    return true;
}

// One table line; the caller's values fit their fields.
std::string record(const char *table, const std::map<std::string, std::string> &values)
{
    return css::formatRecord(table, values) + "\n";
}

// Channel index 0, 1, 2 stands for up, north, east, the order in which compute stores the traces.
// The orientation angles in write are listed in the same order. The index must stay within 0 to 2.
std::string channelName(int c)
{
    static const char *const names[3] = {"LHZ", "LHN", "LHE"};
    return names[c];
}

} // namespace

// ---------------------------------------------------------------- structures

double Structure::halfSpaceDepth() const
{
    // Adds the thicknesses of all layers but the last. Writing the test as i + 1 < size avoids the
    // wrap-around that size - 1 would give for an empty list; the result is then 0.
    double z = 0.0;
    for (size_t i = 0; i + 1 < layers.size(); ++i)
        z += layers[i].d;
    return z;
}

Structure premStructure()
{
    // The reference structure lines: title, counts, column heads, 64
    // layers "d a b rho qb qk" and the half-space "a b rho qb qk".
    Structure s;
    std::vector<double> v;
    // Index 3 skips the heading lines, and 65 entries follow. Six numbers fill the Layer in its
    // own order; five mark the half-space, whose missing thickness is entered as 0 so that the
    // other values keep their places.
    for (int i = 3; i < 3 + 65; ++i) {
        parseNumbers(Att_Prem_structure[i], v);
        Layer l;
        if (v.size() == 6)
            l = Layer{v[0], v[1], v[2], v[3], v[4], v[5]};
        else if (v.size() == 5)
            l = Layer{0.0, v[0], v[1], v[2], v[3], v[4]};
        s.layers.push_back(l);
    }
    return s;
}

// Reads a model in the layout that write produces, optionally with qb and qk at the end of a line.
// The result is built in a local Structure and handed over at the end, so a refused file leaves
// the caller's structure unchanged.
bool readModelFile(const std::string &path, Structure &structure, std::string &error)
{
    std::ifstream in(path);
    if (!in) {
        error = "Error: cannot open the model file " + path;
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    // Blank lines are dropped before anything is counted. The line numbers in the messages
    // therefore count lines with content, and content after the announced number of lines is
    // ignored.
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            lines.push_back(line);
    std::vector<double> v;
    // The empty test comes first because lines[0] would not exist. The count has to stand alone on
    // its line and be whole: 2.5 differs from its floor and is refused, and so is a NaN, which is
    // unequal to itself.
    if (lines.empty() || !parseNumbers(lines[0], v) || v.size() != 1 || v[0] < 2 || v[0] > 100 ||
        v[0] != std::floor(v[0])) {
        error = "Error: " + path + ": the first line must give the number of lines (2 to 100)";
        return false;
    }
    const size_t n = static_cast<size_t>(v[0]);
    if (lines.size() < n + 1) {
        error = "Error: " + path + ": fewer lines than announced";
        return false;
    }
    Structure s;
    for (size_t i = 1; i <= n; ++i) {
        const bool half = i == n;
        // A layer needs thickness, two velocities and density, so 4 numbers, or 6 with the quality
        // factors; the half-space has no thickness, so 3 or 5. Other counts are refused, including
        // a single quality factor.
        const size_t plain = half ? 3 : 4;
        if (!parseNumbers(lines[i], v) || (v.size() != plain && v.size() != plain + 2)) {
            error = "Error: " + path + ": line " + std::to_string(i + 1) + " must hold " +
                    std::to_string(plain) + " or " + std::to_string(plain + 2) + " numbers";
            return false;
        }
        // The zero in front gives the half-space the same positions as a layer. Its 3 or 5 numbers
        // become 4 or 6, so the test for 6 below recognises quality factors in both cases.
        if (half)
            v.insert(v.begin(), 0.0);
        Layer l{v[0], v[1], v[2], v[3], 0.0, 0.0};
        if (v.size() == 6) {
            l.qb = v[4];
            l.qk = v[5];
        }
        // An S velocity of zero is allowed in the layers above, which admits water, but not in the
        // half-space. The thickness test leaves out the half-space because its zero was put in
        // above.
        if ((!half && l.d <= 0.0) || l.a <= 0.0 || l.b < 0.0 || l.rho <= 0.0 || (half && l.b <= 0.0)) {
            error = "Error: " + path + ": line " + std::to_string(i + 1) +
                    " has a thickness, velocity or density out of range";
            return false;
        }
        s.layers.push_back(l);
    }
    structure = s;
    return true;
}

// ---------------------------------------------------------------- source and geometry

std::array<std::array<double, 3>, 3> momentTensor(double strike, double dip, double slip, double moment)
{
    // Aki and Richards (box 4.4), x north, y east, z down.
    const double f = strike * kDeg, d = dip * kDeg, l = slip * kDeg;
    const double sd = std::sin(d), cd = std::cos(d), s2d = std::sin(2 * d), c2d = std::cos(2 * d);
    const double sl = std::sin(l), cl = std::cos(l);
    const double sf = std::sin(f), cf = std::cos(f), s2f = std::sin(2 * f), c2f = std::cos(2 * f);
    // For strike 30, dip 45 and slip 90 the terms with cos(slip) vanish and sin(2 dip) is 1, which
    // gives mxx = -0.25, myy = -0.75 and mzz = 1 times the moment.
    const double mxx = -moment * (sd * cl * s2f + s2d * sl * sf * sf);
    const double mxy = moment * (sd * cl * c2f + 0.5 * s2d * sl * s2f);
    const double mxz = -moment * (cd * cl * cf + c2d * sl * sf);
    const double myy = moment * (sd * cl * s2f - s2d * sl * cf * cf);
    const double myz = -moment * (cd * cl * sf - c2d * sl * cf);
    // mxx and myy add up to minus this value because the squares of sf and cf sum to 1. The trace
    // is therefore zero, with no change of volume; a sign changed in one term would break that.
    const double mzz = moment * s2d * sl;
    // Axes 1 = z, 2 = x, 3 = y.
    return {{{{mzz, mxz, myz}}, {{mxz, mxx, mxy}}, {{myz, mxy, myy}}}};
}

Event referenceThrust()
{
    Event e;
    e.lat = 12.0;
    e.lon = 140.0;
    e.depth = 30.0;
    e.time = 1262304000.0;
    e.strike = 30.0;
    e.dip = 45.0;
    e.slip = 90.0;
    e.moment = 1e20;
    return e;
}

std::vector<Station> readmeStations()
{
    return {{"ST01", 46.3, 148.3},  {"ST02", 33.8, -172.9}, {"ST03", -3.0, -159.5}, {"ST04", -46.1, -167.0},
            {"ST05", -72.8, 104.0}, {"ST06", -11.6, 107.5}, {"ST07", 15.0, 83.4},   {"ST08", 55.5, 67.9}};
}

Station stationAt(const std::string &name, const Event &event, double distance, double azimuth)
{
    const double p1 = event.lat * kDeg, l1 = event.lon * kDeg;
    const double d = distance * kDeg, a = azimuth * kDeg;
    // Solves the spherical triangle of pole, epicentre and station for the station's latitude.
    // From an event at latitude 0 and longitude 0, a distance of 90 and an azimuth of 90 degrees
    // lead to latitude 0 and longitude 90.
    const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(a));
    const double l2 =
        l1 + std::atan2(std::sin(a) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
    // atan2 keeps the right quadrant, but adding the event's longitude can pass the date line.
    // remainder brings the result back into -180 to 180, so 190 becomes -170.
    return {name, p2 / kDeg, std::remainder(l2 / kDeg, 360.0)};
}

// Spreads n stations evenly in azimuth, starting at 3 degrees, over distances from 30 to 150
// degrees, which compute accepts. n must be at least 2, since the distance step divides by n - 1.
std::vector<Station> stationsAround(const Event &event, int n)
{
    std::vector<Station> out;
    for (int i = 0; i < n; ++i) {
        const double a = 360.0 * i / n + 3.0;
        // Stepping by 7 modulo n mixes near and far stations around the circle. With n = 8 the
        // remainders run 0, 7, 6, 5 and so on, so the first distances are 30, 150 and about 132.9
        // degrees. The remainders are all different when n is not a multiple of 7.
        const double d = 30.0 + 120.0 * ((i * 7) % n) / (n - 1);
        char name[16];
        std::snprintf(name, sizeof name, "S%03d", i + 1);
        out.push_back(stationAt(name, event, d, a));
    }
    return out;
}

Geometry stationGeometry(const Event &event, const Station &station)
{
    const double p1 = event.lat * kDeg, p2 = station.lat * kDeg;
    const double dl = (station.lon - event.lon) * kDeg;
    Geometry g;
    const double c = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
    // Rounding can push the cosine slightly past 1 or -1 for nearly coincident or opposite points,
    // and acos would then give NaN. The clamp keeps delta usable for the range checks in compute.
    g.delta = std::acos(std::max(-1.0, std::min(1.0, c))) / kDeg;
    // The loader's conversions of the angles.
    float slat = static_cast<float>(station.lat) * 0.017453292f, slon = static_cast<float>(station.lon) * 0.017453292f;
    float elat = static_cast<float>(event.lat) * 0.017453292f, elon = static_cast<float>(event.lon) * 0.017453292f;
    float dist = 0, distkm = 0, az = 0, baz = 0, shift = 0;
    // The station goes in first and the event second, so the roles of the two returned angles are
    // exchanged below: baz becomes the azimuth at the epicentre and az the back azimuth at the
    // station. Swapping the arguments would require swapping those assignments too.
    azidmod_(slat, slon, elat, elon, dist, distkm, az, baz, shift);
    g.distance = distkm;
    // Adding 360 before fmod folds a negative angle into 0 to 360: -30 becomes 330, while 40
    // becomes 400 and then 40 again.
    g.azimuth = std::fmod(static_cast<double>(baz * 57.295776f) + 360.0, 360.0);
    g.backAzimuth = std::fmod(static_cast<double>(az * 57.295776f) + 360.0, 360.0);
    return g;
}

// ---------------------------------------------------------------- instrument

std::complex<double> Instrument::pole(int i) const
{
    // The two poles are complex conjugates at distance w0 from the origin, since damping squared
    // and 1 - damping squared add up to 1. The damping must not exceed 1, or the square root has
    // no real value. Index 0 takes the positive imaginary part, any other index the negative.
    const double w0 = 2.0 * kPi / period;
    const double im = w0 * std::sqrt(1.0 - damping * damping);
    return {-damping * w0, i == 0 ? im : -im};
}

// Scale that makes the velocity response, s * s over the two pole factors, have modulus 1 at f0.
// write puts the same number into the response file, so the traces and the described instrument
// agree.
double Instrument::a0() const
{
    const std::complex<double> s(0.0, 2.0 * kPi * f0);
    return 1.0 / std::abs(s * s / ((s - pole(0)) * (s - pole(1))));
}

// The velocity response with one more factor s, since velocity is displacement times s in the
// spectrum. At f0 its modulus is thus 2 pi f0, and at w = 0 it is 0.
std::complex<double> Instrument::displacementResponse(double w) const
{
    const std::complex<double> s(0.0, w);
    return a0() * s * s * s / ((s - pole(0)) * (s - pole(1)));
}

// ---------------------------------------------------------------- Fourier transform

void inverseFourier(std::vector<std::complex<double>> &x)
{
    // Transforms in place with the positive exponent. The halving and doubling below work for a
    // length that is a power of two; compute has tested the sample count for that.
    const size_t n = x.size();
    // Puts the values into bit-reversed order. j counts like i but carries from the top bit down:
    // for n = 8 it runs 4, 2, 6, 1, 5, 3, 7. Swapping when i < j exchanges a pair once, here 1
    // with 4 and 3 with 6; without the test a second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    // Joins transforms of half the length into longer ones, pair by pair. u and v are both copied
    // before the writes because the two results replace the two inputs.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = 2.0 * kPi / static_cast<double>(len);
        for (size_t i = 0; i < n; i += len)
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> w = std::polar(1.0, ang * static_cast<double>(k));
                const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
    }
    // The factor 1/n belongs to the inverse transform. compute divides by the sampling interval as
    // well, and the two together make the frequency step over 2 pi of the Fourier integral.
    for (auto &v : x)
        v /= static_cast<double>(n);
}

// ---------------------------------------------------------------- spectra and traces

bool checkStationName(const std::string &name, std::string &why)
{
    bool fits = !name.empty() && name.size() <= 6;
    std::string shown;
    // Reading the bytes as unsigned keeps those above 0x7f positive, so they are not taken for
    // control characters. Control characters appear in the message as codes, a tab as \x09, so
    // that the refused name can be read. The loop runs to the end even after a bad character to
    // show the whole name.
    for (unsigned char c : name) {
        if (c <= ' ' || c == 0x7f) {
            fits = false;
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += c == ' ' ? std::string(" ") : std::string(hex);
        } else {
            // These characters separate parts of paths and file names, such as the dots in the
            // waveform name that write forms from station and channel.
            fits = fits && c != '.' && c != ':' && c != '/';
            shown += static_cast<char>(c);
        }
    }
    if (!fits)
        why = "station name '" + shown +
              "' must have 1 to 6 characters without blanks, control characters, '.', ':' or '/'";
    return fits;
}

// Works in four stages: check the request, lay out one record per station and orbit, compute the
// spectra of the records bin by bin, then choose record starts and transform to traces. A refusal
// in the first checks leaves result unchanged; a later failure leaves it partly filled, so it is
// usable only when true is returned.
bool compute(const Event &event, const std::vector<Station> &stations, const Structure &structure,
             const Options &options, Synthetic &result, std::string &error)
{
    // The request.
    if (structure.layers.size() < 2 || structure.layers.size() > 100) {
        error = "Error: the structure must have 2 to 100 layers, the half-space included";
        return false;
    }
    // The negated comparison, here and in the checks below, also refuses NaN, for which a plain
    // depth < 0 would be false. The source must lie strictly above the half-space: with layers of
    // 10 and 20 km, 29.9 passes and 30 does not.
    if (!(event.depth >= 0.0) || event.depth >= structure.halfSpaceDepth()) {
        error = "Error: source depth " + format("%g", event.depth) + " km lies below the structure (half-space at " +
                format("%g", structure.halfSpaceDepth()) + " km)";
        return false;
    }
    if (!(event.moment > 0.0) || !(event.dip >= 0.0 && event.dip <= 90.0) || std::fabs(event.lat) > 90.0) {
        error = "Error: the event needs a positive moment, a dip from 0 to 90 and a latitude from -90 to 90";
        return false;
    }
    if (!isPowerOfTwo(options.samples) || options.samples > (1 << 20) || !(options.interval > 0.0)) {
        error = "Error: the sample count must be a power of two from 16 to 1048576, the interval positive";
        return false;
    }
    const std::array<double, 4> &band = options.band;
    // Two sampling intervals are the shortest period that the samples can represent. Requiring
    // more keeps the band below the highest bin, n/2, which the spectrum loop leaves out.
    if (!(band[0] > 2.0 * options.interval && band[0] < band[1] && band[1] < band[2] && band[2] < band[3])) {
        error = "Error: the band periods must increase and the shortest must exceed two sampling intervals";
        return false;
    }
    if (!(options.noise >= 0.0)) {
        error = "Error: the noise must not be negative";
        return false;
    }
    if (stations.empty()) {
        error = "Error: no station";
        return false;
    }
    const std::vector<int> &orbits = options.orbits;
    // Comparing with the preceding orbit enforces the order and excludes repeats at once. An empty
    // list passes through this loop untouched and is refused by the test after it.
    for (size_t i = 0; i < orbits.size(); ++i)
        if (orbits[i] < 1 || orbits[i] > 9 || (i > 0 && orbits[i] <= orbits[i - 1])) {
            error = "Error: the orbits must be distinct numbers from 1 to 9 in ascending order";
            return false;
        }
    if (orbits.empty()) {
        error = "Error: no orbit";
        return false;
    }
    result = Synthetic{};
    for (size_t i = 0; i < stations.size(); ++i) {
        const Station &s = stations[i];
        std::string why;
        if (!checkStationName(s.name, why)) {
            error = "Error: " + why;
            return false;
        }
        // The waveform files are named after station, orbit and channel, so two stations of one
        // name would overwrite each other's files.
        for (size_t j = 0; j < i; ++j)
            if (stations[j].name == s.name) {
                error = "Error: station " + s.name + " is given twice";
                return false;
            }
        if (std::fabs(s.lat) > 90.0) {
            error = "Error: station " + s.name + ": latitude out of range";
            return false;
        }
        const Geometry g = stationGeometry(event, s);
        if (g.delta < 1.0) {
            error = "Error: station " + s.name + " lies " + format("%.3f", g.delta) +
                    " degrees from the epicentre (at least 1 degree needed)";
            return false;
        }
        if (g.delta > 170.0) {
            error = "Error: station " + s.name + " lies " + format("%.3f", g.delta) +
                    " degrees from the epicentre, within 10 degrees of the antipode";
            return false;
        }
        result.geometry.push_back(g);
        // Records run by station and, within a station, by orbit. line.stations and result.traces
        // follow this order, and their index is the record's index, not the station's.
        for (int n : orbits) {
            Record r;
            r.station = i;
            r.orbit = n;
            r.distance = orbitPath(n, g.distanceKm());
            // Even orbits leave the source in the opposite direction. An azimuth of 40 becomes
            // 220, and 250 becomes 430 and then 70.
            r.azimuth = n % 2 == 1 ? g.azimuth : std::fmod(g.azimuth + 180.0, 360.0);
            result.records.push_back(r);
        }
    }

    const structure_pass::LayeredStructure source = excitationStructure(structure);
    const structure_pass::LayeredStructure path = pathStructure(structure);
    // The tensor is taken for unit moment and the event's size enters through scale. For 1e20 N m
    // the scale is 1e7.
    const auto M = momentTensor(event.strike, event.dip, event.slip, 1.0);
    // M0 in dyne cm times 1e-20: the moment in N m times 1e-13.
    const double scale = event.moment * 1e-13;

    const int n = options.samples;
    // Spacing of the bins in angular frequency. The loop below covers bins 1 to n/2 - 1: leaving
    // out bin 0 avoids a division by zero frequency, and a bin in this range has a separate mirror
    // bin for its conjugate.
    const double dw = 2.0 * kPi / (n * options.interval);
    const float depth = static_cast<float>(event.depth);

    // From the highest frequency down, as the analysis walks its grid.
    for (int k = n / 2 - 1; k >= 1; --k) {
        const double w = k * dw;
        // Tested before the modes are searched, so bins outside the band cost no root search and
        // get no line. Their places in the transform stay zero.
        const double weight = taper(2.0 * kPi / w, band);
        if (weight <= 0.0)
            continue;
        FrequencyLine line;
        line.bin = k;
        line.omega = w;
        line.weight = weight;
        const float wf = static_cast<float>(w);
        const float period = 6.283184f / wf;
        // The source and station structure (one pass gives both: the
        // stations stand on the source structure) and the path with its Q.
        std::complex<float> G[2][27];
        structure_pass::ModeValues src[2];
        // Index 0 is Love and 1 is Rayleigh in all the pairs below. The modes depend on the
        // frequency but not on the station, so they are found once here and reused for the
        // records. One mode that cannot be found ends the computation, since a gap in the band
        // would falsify the traces.
        for (int wave = 0; wave < 2; ++wave) {
            const int ifunc = wave + 1;
            structure_pass::ModeValues pth;
            if (!fundamental(source, ifunc, period, 2, depth, false, src[wave]) ||
                !fundamental(path, ifunc, period, 1, 0.0f, true, pth)) {
                error = "Error: the " + std::string(wave ? "Rayleigh" : "Love") +
                        " fundamental mode cannot be found at period " + format("%.3f", period) + " s";
                return false;
            }
            line.pathVelocity[wave] = pth.c;
            line.pathGroupVelocity[wave] = pth.u;
            line.pathGamma[wave] = pth.gamma;
        }
        for (const Record &rec : result.records) {
            const Geometry &g = result.geometry[rec.station];
            // The Green's function of the minor arc, turned to the azimuth at
            // which the orbit's wave leaves the source; the rest of the
            // orbit's path, its spreading relative to the minor arc's and its
            // polar phase shift are applied below.
            const float dist = static_cast<float>(g.distanceKm());
            const float fi = static_cast<float>(rec.azimuth * kDeg);
            // Zero for orbit 1, so its extra delay vanishes; one full turn for orbit 3.
            const double beyond = rec.distance - g.distanceKm();
            // Whole turns and the change of sign for even orbits leave the size of the sine
            // unchanged. With orbitPath on the same radius the ratio therefore comes out as 1 up
            // to rounding.
            const double spreading = std::sqrt(std::fabs(std::sin(g.distanceKm() / kEarthRadius)) /
                                               std::fabs(std::sin(rec.distance / kEarthRadius)));
            // A quarter cycle for each passage of the antipode or the epicentre: the factor is 1
            // for orbit 1, i for orbit 2 and -1 for orbit 3.
            const std::complex<double> polar = std::polar(1.0, (rec.orbit - 1) * kPi / 2.0);
            StationSpectrum sp;
            for (int wave = 0; wave < 2; ++wave) {
                const structure_pass::ModeValues &v = src[wave];
                const float caver = static_cast<float>(line.pathVelocity[wave]);
                const int lr = wave;
                const int korb = 1;
                int ierr = 0;
                // The source's mode values are given twice, once for the source and once for the
                // station side, while caver brings in the phase velocity of the path. The distance
                // is that of the minor arc, which is why the remaining path is multiplied in
                // afterwards.
                green1_(v.c, v.u, v.sumi0, v.vz, v.vr, v.dvz[0], v.dvr[0], v.c, v.u, v.sumi0, v.ur1, lr, wf, dist, fi,
                        caver, G[wave], ierr, korb);
                if (ierr != 0) {
                    error = "Error: station " + stations[rec.station].name + " lies too close to the antipode";
                    return false;
                }
                // Damped along the whole path, delayed over the part beyond
                // the minor arc.
                const std::complex<double> path =
                    std::polar(std::exp(-rec.distance * line.pathGamma[wave]), -w * beyond / caver) * polar * spreading;
                std::array<std::complex<double>, 3> &u = wave ? sp.rayleigh : sp.love;
                for (int j = 1; j <= 3; ++j) {
                    // Contracts the Green's function with the moment tensor for component j. The
                    // Green's function indices start at 1 and M's at 0, and both use the axis
                    // order z, x, y; another order in momentTensor would mix up the components.
                    std::complex<double> sum = 0.0;
                    for (int kk = 1; kk <= 3; ++kk)
                        for (int l = 1; l <= 3; ++l)
                            sum += std::complex<double>(greenAt(G[wave], j, kk, l)) * M[kk - 1][l - 1];
                    // Dividing by i w is an integration in time. The taper weight is already
                    // included here, so the traces must not apply it again.
                    u[j - 1] = scale * sum / std::complex<double>(0.0, w) * path * weight;
                }
            }
            // Up, and north and east from radial and transverse.  At the
            // station the wave of an odd orbit travels away from the
            // epicentre (azimuth back azimuth + 180), that of an even orbit
            // towards it (azimuth back azimuth).
            const double phi = rec.azimuth * kDeg, beta = g.backAzimuth * kDeg;
            // For orbit 1 and an epicentre due west, beta is 270 and the sign -1. A purely radial
            // motion r then gives north 0 and east +r, pointing away from the epicentre as it
            // should.
            const double toward = rec.orbit % 2 == 1 ? -1.0 : 1.0;
            std::complex<double> h[3];
            for (int j = 0; j < 3; ++j)
                h[j] = sp.love[j] + sp.rayleigh[j];
            // h[1] is north and h[2] east in the frame at the source. The projection on the
            // azimuth gives the radial part along the direction of travel, and the perpendicular
            // one the transverse part.
            const std::complex<double> radial = h[1] * std::cos(phi) + h[2] * std::sin(phi);
            const std::complex<double> transverse = -h[1] * std::sin(phi) + h[2] * std::cos(phi);
            // The first axis points down, so up takes the opposite sign.
            sp.up = -h[0];
            sp.north = toward * (radial * std::cos(beta) - transverse * std::sin(beta));
            sp.east = toward * (radial * std::sin(beta) + transverse * std::cos(beta));
            line.stations.push_back(sp);
        }
        // The bins come in descending order, so inserting at the front leaves the lines in
        // ascending order: 100, 99, 98 end up as 98, 99, 100.
        result.lines.insert(result.lines.begin(), line);
    }

    // Record starts of the later orbits (orbit 1 starts at the origin
    // time): the wave train of a record lies between the arrivals at the
    // fastest and the slowest group velocity of the band, widened by the
    // longest period on either side, and is put in the middle of the record.
    double fastest = 0.0, slowest = 1e30;
    // If no bin falls inside the band there are no lines and fastest stays 0. The test below then
    // skips the record starts, which would divide by it, and the traces hold zeros.
    for (const FrequencyLine &line : result.lines)
        for (int wave = 0; wave < 2; ++wave) {
            fastest = std::max(fastest, line.pathGroupVelocity[wave]);
            slowest = std::min(slowest, line.pathGroupVelocity[wave]);
        }
    const double length = n * options.interval;
    for (Record &rec : result.records) {
        if (rec.orbit == 1 || !(fastest > 0.0))
            continue;
        // For 35000 km, group velocities from 3.5 to 4 km/s and a longest period of 200 s, the
        // train lasts from 8550 to 10200 s with its middle at 9375 s. A record of 4096 s then
        // starts at 7327 s. The start is rounded down to a whole sample and does not go before the
        // origin time.
        const double first = rec.distance / fastest - band[3], last = rec.distance / slowest + band[3];
        rec.start = std::max(0.0, std::floor((0.5 * (first + last) - 0.5 * length) / options.interval)) *
                    options.interval;
        // With the train centred, an end beyond the record means that the train is longer than the
        // record. In the example above a record of 1000 s would start at 8875 s and miss the last
        // 325 s.
        if (last - rec.start > length) {
            error = "Error: the wave train of orbit " + std::to_string(rec.orbit) + " at station " +
                    stations[rec.station].name + " lasts until " + format("%.0f", last) +
                    " s after the origin time, beyond the record of " + format("%.0f", length) +
                    " s (give more samples)";
            return false;
        }
    }

    // Traces: counts = displacement (m) * response / (calib * 1e-9), from
    // the record's start on.
    const double countsPerMetre = 1.0 / (options.instrument.calib * 1e-9);
    // One generator serves all records and channels in turn. The same seed and request repeat the
    // noise, while an added station or orbit shifts the numbers that the later traces receive.
    std::mt19937 random(options.seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    for (size_t s = 0; s < result.records.size(); ++s) {
        const double start = result.records[s].start;
        std::array<std::vector<float>, 3> traces;
        for (int c = 0; c < 3; ++c) {
            std::vector<std::complex<double>> X(static_cast<size_t>(n), 0.0);
            for (const FrequencyLine &line : result.lines) {
                const StationSpectrum &sp = line.stations[s];
                const std::complex<double> u = c == 0 ? sp.up : c == 1 ? sp.north : sp.east;
                std::complex<double> counts =
                    0.01 * u * options.instrument.displacementResponse(line.omega) * countsPerMetre;
                // Shifts the time origin so that sample 0 falls on the record's start. The sign
                // goes with the positive exponent of inverseFourier; the opposite one would move
                // the wave away from the record.
                if (start > 0.0)
                    counts *= std::polar(1.0, line.omega * start);
                X[static_cast<size_t>(line.bin)] = counts;
                // The conjugate in the mirror bin makes the transform real, so that taking the
                // real part below loses nothing. With n = 16, bin 3 is paired with bin 13.
                X[static_cast<size_t>(n - line.bin)] = std::conj(counts);
            }
            inverseFourier(X);
            std::vector<float> &t = traces[c];
            t.resize(static_cast<size_t>(n));
            double sum2 = 0.0;
            for (int j = 0; j < n; ++j) {
                const double v = X[static_cast<size_t>(j)].real() / options.interval;
                t[static_cast<size_t>(j)] = static_cast<float>(v);
                sum2 += v * v;
            }
            if (options.noise > 0.0) {
                // The noise is set relative to the root mean square of the clean trace, summed
                // before any noise is added. A level of 0.1 on a trace of 200 counts gives a
                // standard deviation of 20; a zero trace stays zero.
                const double sigma = options.noise * std::sqrt(sum2 / n);
                for (float &v : t)
                    v = static_cast<float>(v + sigma * gauss(random));
            }
        }
        result.traces.push_back(std::move(traces));
    }
    return true;
}

// ---------------------------------------------------------------- the database

bool write(const std::string &dir, const Event &event, const std::vector<Station> &stations,
           const Structure &structure, const Options &options, const Synthetic &synthetic, std::string &error)
{
    // The name is the stem to which suffixes such as .origin are added, and its file stands
    // directly in dir. A dot, slash or blank would change where the names or table fields divide.
    if (options.name.empty() || options.name.find_first_of("/. ") != std::string::npos) {
        error = "Error: database name '" + options.name + "' must not be empty nor hold '/', '.' or blanks";
        return false;
    }
    // The outer directory must exist before the ones inside it. The files that follow are written
    // one after another, and a failure stops there with the earlier ones left in place.
    if (!makeDir(dir, error) || !makeDir(dir + "/wf", error) || !makeDir(dir + "/response", error) ||
        !makeDir(dir + "/MODELS", error))
        return false;
    const std::string base = dir + "/" + options.name;
    const std::string time = format("%.5f", event.time);
    // The load date is the event's time, not the clock, so the same input writes the same tables.
    const std::string lddate = time;
    const std::string jdate = formatInt(julianDay(event.time));
    const Instrument &ins = options.instrument;

    if (!writeText(base, "css3.0\n", error))
        return false;

    // The event, then the further origin rows of the catalogue.
    auto originRow = [](double lat, double lon, double depth, double t, int orid) {
        const std::string time = format("%.5f", t);
        return record("origin", {{"lat", format("%.4f", lat)},
                                  {"lon", format("%.4f", lon)},
                                  {"depth", format("%.4f", depth)},
                                  {"time", time},
                                  {"orid", formatInt(orid)},
                                  {"evid", formatInt(orid)},
                                  {"jdate", formatInt(julianDay(t))},
                                  {"nass", "0"},
                                  {"ndef", "0"},
                                  {"ndp", "0"},
                                  {"grn", "-1"},
                                  {"srn", "-1"},
                                  {"etype", "-"},
                                  {"depdp", "-999.0000"},
                                  {"dtype", "f"},
                                  {"mb", "-999.00"},
                                  {"mbid", "-1"},
                                  {"ms", "-999.00"},
                                  {"msid", "-1"},
                                  {"ml", "-999.00"},
                                  {"mlid", "-1"},
                                  {"algorithm", "synthetic"},
                                  {"auth", "synthetic"},
                                  {"commid", "-1"},
                                  {"lddate", time}});
    };
    std::string origin = originRow(event.lat, event.lon, event.depth, event.time, 1);
    // The event itself holds orid 1, so further origins count from 2: entry 0 becomes orid 2.
    for (size_t k = 0; k < options.moreOrigins.size(); ++k) {
        const Options::Origin &o = options.moreOrigins[k];
        origin += originRow(o.lat, o.lon, o.depth, o.time, static_cast<int>(k) + 2);
    }

    if (!writeText(base + ".origin", origin, error))
        return false;

    // The instrument and its response file.
    const std::string type = "LP" + formatInt(std::lround(ins.period));
    // A free period of 15 s gives lp15.paz and the type LP15. The instrument table refers to this
    // name, so the file and the row must use the same string.
    const std::string responseName = "lp" + formatInt(std::lround(ins.period)) + ".paz";
    {
        std::ostringstream r;
        r << "# Long-period seismometer: velocity response with two poles of free period "
          << format("%g", ins.period) << " s,\n# damping " << format("%g", ins.damping)
          << ", and two zeros at 0; normalised to 1 at " << format("%g", ins.f0) << " Hz.\n";
        r << "theoretical 1 " << type << " paz velocity\n";
        // The normalisation and its frequency come first, then the count of poles with one line
        // each, then the zeros. There are two zeros and not the three of displacementResponse
        // because the file describes velocity, as the V in the instrument row says.
        r << format("%.9e", ins.a0()) << " " << format("%g", ins.f0) << "\n";
        r << "2\n";
        for (int i = 0; i < 2; ++i)
            r << format("%.9e", ins.pole(i).real()) << " " << format("%.9e", ins.pole(i).imag()) << " 0 0\n";
        r << "2\n0 0 0 0\n0 0 0 0\n";
        if (!writeText(dir + "/response/" + responseName, r.str(), error))
            return false;
    }
    const std::string instrument = record("instrument", {{"inid", "1"},
                                                         {"insname", "synthetic long-period seismometer"},
                                                         {"instype", type},
                                                         {"band", "l"},
                                                         {"digital", "d"},
                                                         {"samprate", format("%.7f", 1.0 / options.interval)},
                                                         {"ncalib", format("%.6f", ins.calib)},
                                                         {"ncalper", format("%.6f", ins.period)},
                                                         {"dir", "response"},
                                                         {"dfile", responseName},
                                                         {"rsptype", "V"},
                                                         {"lddate", lddate}});
    if (!writeText(base + ".instrument", instrument, error))
        return false;

    // Stations and channels.
    std::string site, sitechan, sensor, wfdisc;
    // Stations and sensors are in force from 365 days before the event, with -1 as the open end,
    // so the records, which start at the origin time or later, fall within their validity.
    const std::string onTime = format("%.5f", event.time - 86400.0 * 365.0);
    const std::string onDate = formatInt(julianDay(event.time - 86400.0 * 365.0));
    // Horizontal and vertical angle in the channel order up, north, east: a vertical angle of 0
    // points up and 90 is level, and the horizontal angle tells north from east.
    static const double hang[3] = {0.0, 0.0, 90.0}, vang[3] = {0.0, 90.0, 90.0};
    for (size_t s = 0; s < stations.size(); ++s) {
        const Station &st = stations[s];
        site += record("site", {{"sta", st.name},
                                {"ondate", onDate},
                                {"offdate", "-1"},
                                {"lat", format("%.4f", st.lat)},
                                {"lon", format("%.4f", st.lon)},
                                {"elev", "0.0000"},
                                {"staname", "synthetic station " + st.name},
                                {"statype", "ss"},
                                {"refsta", st.name},
                                {"dnorth", "0.0000"},
                                {"deast", "0.0000"},
                                {"lddate", lddate}});
        for (int c = 0; c < 3; ++c) {
            const std::string chan = channelName(c);
            // Channel numbers run from 1, three to a station: the second channel of the third
            // station gets 3 * 2 + 1 + 1 = 8. The wfdisc rows compute the number again from the
            // record's station, so the two formulas must change together.
            const std::string id = formatInt(static_cast<long>(3 * s) + c + 1);
            sitechan += record("sitechan", {{"sta", st.name},
                                            {"chan", chan},
                                            {"ondate", onDate},
                                            {"chanid", id},
                                            {"offdate", "-1"},
                                            {"ctype", "n"},
                                            {"edepth", "0.0000"},
                                            {"hang", format("%.1f", hang[c])},
                                            {"vang", format("%.1f", vang[c])},
                                            {"descrip", "synthetic " + chan},
                                            {"lddate", lddate}});
            sensor += record("sensor", {{"sta", st.name},
                                        {"chan", chan},
                                        {"time", onTime},
                                        {"endtime", "-1.00000"},
                                        {"inid", "1"},
                                        {"chanid", id},
                                        {"jdate", onDate},
                                        {"calratio", "1.000000"},
                                        {"calper", format("%.6f", ins.period)},
                                        {"tshift", "0.00"},
                                        {"instant", "y"},
                                        {"lddate", lddate}});
        }
    }

    // Waveforms, one row per record and channel.
    int wfid = 0;
    for (size_t r = 0; r < synthetic.records.size(); ++r) {
        const Record &rec = synthetic.records[r];
        const Station &st = stations[rec.station];
        const double start = event.time + rec.start;
        const std::string recordTime = format("%.5f", start);
        const std::string recordDay = formatInt(julianDay(start));
        // Time of the last sample, hence one interval less than the count: 4096 samples at 1 s end
        // 4095 s after the start.
        const std::string endtime = format("%.5f", start + (options.samples - 1) * options.interval);
        for (int c = 0; c < 3; ++c) {
            const std::string chan = channelName(c);
            // Later orbits carry their number, since a station has one record per orbit and the
            // files would otherwise collide: ST01.LHZ.w for orbit 1 and ST01.2.x.LHZ for orbit 2.
            const std::string dfile = rec.orbit == 1 ? st.name + "." + chan + ".w"
                                                     : st.name + "." + std::to_string(rec.orbit) + ".x." + chan;
            wfdisc += record("wfdisc", {{"sta", st.name},
                                        {"chan", chan},
                                        {"time", recordTime},
                                        {"wfid", formatInt(++wfid)},
                                        {"chanid", formatInt(static_cast<long>(3 * rec.station) + c + 1)},
                                        {"jdate", recordDay},
                                        {"endtime", endtime},
                                        {"nsamp", formatInt(options.samples)},
                                        {"samprate", format("%.7f", 1.0 / options.interval)},
                                        {"calib", format("%.6f", ins.calib)},
                                        {"calper", format("%.6f", ins.period)},
                                        {"instype", type},
                                        {"segtype", "o"},
                                        {"datatype", "t4"},
                                        {"clip", "-"},
                                        {"dir", "wf"},
                                        {"dfile", dfile},
                                        {"foff", "0"},
                                        {"commid", "-1"},
                                        {"lddate", lddate}});
            // 4-byte IEEE floats, most significant byte first.
            const std::vector<float> &trace = synthetic.traces[r][c];
            std::string bytes;
            bytes.reserve(trace.size() * 4);
            // memcpy takes the bit pattern of the float, and the shifts deliver it from the top
            // byte down whatever the machine's byte order. 1.0 has the pattern 3F800000 and is
            // written as 3F, 80, 00, 00, which datatype t4 announces.
            for (float v : trace) {
                std::uint32_t bits;
                std::memcpy(&bits, &v, 4);
                for (int b = 3; b >= 0; --b)
                    bytes.push_back(static_cast<char>((bits >> (8 * b)) & 0xff));
            }
            if (!writeText(dir + "/wf/" + dfile, bytes, error))
                return false;
        }
    }
    if (!writeText(base + ".site", site, error) || !writeText(base + ".sitechan", sitechan, error) ||
        !writeText(base + ".sensor", sensor, error) || !writeText(base + ".wfdisc", wfdisc, error))
        return false;

    // The structure for the analysis, in the MODELS layout.
    std::ostringstream m;
    // The count includes the half-space, whose line lacks the thickness. Four decimals are the
    // precision that excitationStructure rounds to, so the analysis sees the structure used for
    // the excitation. The quality factors are not written.
    const size_t n = structure.layers.size();
    m << n << "\n";
    for (size_t i = 0; i < n; ++i) {
        const Layer &l = structure.layers[i];
        char buf[128];
        if (i + 1 < n)
            std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f%10.4f\n", l.d, l.a, l.b, l.rho);
        else
            std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f\n", l.a, l.b, l.rho);
        m << buf;
    }
    return writeText(dir + "/MODELS/000.mod", m.str(), error);
}

// ---------------------------------------------------------------- P first motions

double pRadiation(double strike, double dip, double slip, double azimuth, double takeoff)
{
    // The result is the P amplitude relative to the moment, positive for a push away from the
    // source. For dip 45 and slip 90, a ray at take-off angle 0 gives 1, and a level ray at 90
    // degrees from the strike gives -1.
    const double d = dip * kDeg, l = slip * kDeg, i = takeoff * kDeg, f = (azimuth - strike) * kDeg;
    const double si = std::sin(i), sf = std::sin(f);
    return std::cos(l) * std::sin(d) * si * si * std::sin(2 * f) -
           std::cos(l) * std::cos(d) * std::sin(2 * i) * std::cos(f) +
           std::sin(l) * std::sin(2 * d) * (std::cos(i) * std::cos(i) - si * si * sf * sf) +
           std::sin(l) * std::cos(2 * d) * std::sin(2 * i) * sf;
}

// Finds the sign of the P wave at the stations. The working directory of the whole process is
// changed meanwhile, so relative paths elsewhere would be resolved wrongly until it returns. On
// failure motions may hold the stations handled before the error.
bool firstMotions(const Event &event, const std::vector<Station> &stations, std::vector<FirstMotion> &motions,
                  std::string &error)
{
    motions.clear();
    // With a null buffer getcwd allocates the text itself, whatever its length, and it must be
    // released with free. The paths after this point meet at the end, where the directory is
    // restored and the text freed.
    char *here = getcwd(nullptr, 0);
    if (!here) {
        error = "Error: cannot read the current directory";
        return false;
    }
    // The take-off routine opens the tables by their bare names.
    const std::string &tables = polarity::TableDirectory();
    bool ok = chdir(tables.c_str()) == 0;
    if (!ok)
        error = "Error: the travel-time table directory '" + tables + "' cannot be entered";
    for (size_t k = 0; ok && k < stations.size(); ++k) {
        const Geometry g = stationGeometry(event, stations[k]);
        float depth = static_cast<float>(event.depth), distance = static_cast<float>(g.delta);
        float velocity = 0.0f, takeoff = 0.0f;
        int status = 0;
        char message[81] = {};
        takeoff_(depth, distance, velocity, takeoff, status, message);
        if (status != 0) {
            // The message is a fixed field of 80 characters in which '@' ends the text. Without an
            // '@', find returns npos and substr keeps the whole field.
            std::string text(message, 80);
            text = text.substr(0, text.find('@'));
            error = "Error: no P take-off angle at station " + stations[k].name + " (" + format("%.2f", g.delta) +
                    " degrees, tables of " + tables + "):" + text;
            ok = false;
            break;
        }
        const double p = pRadiation(event.strike, event.dip, event.slip, g.azimuth, takeoff);
        // An amplitude of exactly zero has no sign, so that station is left out. The list can
        // therefore be shorter than the stations, and entries are matched by name instead of
        // position.
        if (p != 0.0)
            motions.push_back({stations[k].name, g.azimuth, takeoff, p > 0.0 ? 1 : -1});
    }
    // The return is tried first, even after an earlier error, because of the order of the two
    // conditions. A failure here is reported when nothing else went wrong, so it does not hide the
    // first cause.
    if (chdir(here) != 0 && ok) {
        error = std::string("Error: cannot enter ") + here + " again";
        ok = false;
    }
    std::free(here);
    return ok;
}

bool writePolarities(const std::string &dir, const std::vector<FirstMotion> &motions, std::string &error)
{
    if (!makeDir(dir, error) || !makeDir(dir + "/POLAR", error))
        return false;
    const std::string path = dir + "/POLAR/polarity.sup";
    FILE *out = std::fopen(path.c_str(), "w");
    if (!out) {
        error = "Error: cannot write " + path;
        return false;
    }
    for (const FirstMotion &m : motions)
        polarity::WritePolarityLine(out, static_cast<float>(m.azimuth), static_cast<float>(m.takeoff), m.sign > 0);
    // The error flag must be read before fclose, after which the stream no longer exists. fclose
    // itself can fail when it writes out the last buffer, so both results count.
    const bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) {
        error = "Error: cannot write " + path;
        return false;
    }
    return true;
}

// Runs compute and write as one step. compute writes no database files, so a refused request
// leaves no tables behind, just the directory, which has to exist beforehand for the scratch file.
bool generate(const std::string &dir, const Event &event, const std::vector<Station> &stations,
              const Structure &structure, const Options &options, std::string &error)
{
    if (!makeDir(dir, error))
        return false;
    // The root search writes its complaints on unit 2.
    const std::string scratch = dir + "/synthetic.err";
    f2cio::open(2, scratch);
    Synthetic synthetic;
    bool ok = compute(event, stations, structure, options, synthetic, error);
    // Closed before the file is read back, so that what was written on the unit is in it. Its
    // non-blank lines are added to the error of a failed run, and the file is removed in either
    // case.
    f2cio::close(2);
    if (!ok) {
        std::ifstream in(scratch);
        std::string line;
        while (std::getline(in, line))
            if (line.find_first_not_of(' ') != std::string::npos)
                error += "\n" + line;
    }
    std::remove(scratch.c_str());
    if (!ok)
        return false;
    return write(dir, event, stations, structure, options, synthetic, error);
}

} // namespace synthetic
