// Reader of the inversion input "torvix.inp", the polarity file "polari"
// and the mode spectra files.
#include "inversion_input.h"

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace inversion {

namespace {

// torvix.inp and polari are both read on this unit, so the first must be closed before
// readPolarities opens the second.
constexpr int kInputUnit = 1;
constexpr int kListUnit = 2;
constexpr int kSpectraUnit = 11;
// Used for degree-to-radian conversion. linePeriodFrequencies keeps its own 2 * 3.14159 because
// the periods it inverts were written with that factor, so the two values are not interchangeable.
constexpr float kPi2 = 6.283184f;
const char *const kInputFile = "torvix.inp";

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...)
{
    // vsnprintf cuts a longer message to 159 characters and still terminates it.
    char buf[160];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Sequential reading of one formatted file with a count of the lines
// consumed, for the messages.
class LineReader {
public:
    LineReader(int unit, std::string name, char *msg) : unit_(unit), name_(std::move(name)), msg_(msg) {}

    // Passes over n whole lines.
    bool skip(int n)
    {
        for (int i = 0; i < n; ++i) {
            // One character is enough to consume a record, since a formatted read moves on to the
            // next line when it finishes.
            const int rc = f2cio::ReadFmt(unit_, "(a1)").finish();
            ++line_;
            if (rc != 0)
                return fail(rc);
        }
        return true;
    }

    // Ends a statement that consumed `lines` lines.
    bool done(f2cio::Statement &st, int lines = 1)
    {
        // Finishing the statement yields the status of its whole list of items, so values just
        // read may be used only after this returns true. The caller passes lines = 2 where a
        // list-directed read also runs over an empty line; otherwise later messages would name the
        // wrong line.
        const int rc = st.finish();
        line_ += lines;
        return rc == 0 || fail(rc);
    }

    // Follows the Fortran status convention: negative is the end of the file, positive a line that
    // cannot be converted. Returning false lets callers write the failure as a single return
    // statement.
    bool fail(int rc)
    {
        if (rc < 0)
            f2cio::setMessage(msg_, format("Error: %s ends early at line %d", name_.c_str(), line_));
        else
            f2cio::setMessage(msg_, format("Error: %s line %d cannot be read", name_.c_str(), line_));
        return false;
    }

    // A value outside its limits.
    bool refuse(const std::string &what)
    {
        // Carries no line number, because limits are tested after the line was read successfully;
        // the text itself names the item and its limit.
        f2cio::setMessage(msg_, format("Error: %s: %s", name_.c_str(), what.c_str()));
        return false;
    }

    int line() const { return line_; }
    int unit() const { return unit_; }

private:
    int unit_;
    std::string name_;
    char *msg_;
    int line_ = 0;
};

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Reads one structure block, leaving the reader at the start of the next one. The argument k is
// the 1-based number used in the message, while s is already the element to fill.
bool readStructure(LineReader &rd, Structure &s, int k)
{
    if (!rd.skip(2))
        return false;
    {
        f2cio::ReadFmt st(rd.unit(), "(6x,i3,8x,i3)");
        st >> s.mmax1 >> s.ndiv1;
        if (!rd.done(st))
            return false;
    }
    // Tested before the layer loop, because mmax1 bounds the writes into the fixed arrays. The
    // minimum of 2 means one layer above the half-space.
    if (!inRange(s.mmax1, 2, kMaxLayers))
        return rd.refuse(format("structure %d has %d layers, at most %d and at least 2", k, s.mmax1, kMaxLayers));
    if (!rd.skip(1))
        return false;
    for (int i = 0; i < s.mmax1 - 1; ++i) {
        f2cio::ReadFmt st(rd.unit(), "(4f10.4)");
        st >> s.d1[i] >> s.a1[i] >> s.b1[i] >> s.rho1[i];
        if (!rd.done(st))
            return false;
    }
    // The last element is the half-space. Its line has no thickness, so the format passes over the
    // first ten columns and the thickness is set to 0 below. With mmax1 = 4, three layer lines
    // fill elements 0 to 2 and this line fills element 3.
    const int h = s.mmax1 - 1;
    {
        f2cio::ReadFmt st(rd.unit(), "(10x,3f10.4)");
        st >> s.a1[h] >> s.b1[h] >> s.rho1[h];
        if (!rd.done(st))
            return false;
    }
    s.d1[h] = 0.0f;
    {
        f2cio::ReadFmt st(rd.unit(), "(5x,f3.0)");
        st >> s.fact1;
        if (!rd.done(st))
            return false;
    }
    if (s.fact1 <= 0.0f)
        s.fact1 = 4.0f;
    f2cio::ReadFmt st(rd.unit(), "(5x,f6.0,7x,f6.0)");
    st >> s.c11 >> s.dc1;
    return rd.done(st);
}

// Steps of the "torvix.inp" layout; unit 1 is open.
bool readInputFile(InversionInput &in, const ReadOptions &options, LineReader &rd)
{
    if (!rd.skip(3))
        return false;
    {
        f2cio::ReadFmt st(kInputUnit, "(5x,i2,7x,i3,7x,f6.0,7x,f6.0,12x,i2,12x,i2)");
        st >> in.kstr >> in.iwmax >> in.wmax >> in.dw >> in.mode0[0] >> in.mode0[1];
        if (!rd.done(st))
            return false;
    }
    if (!inRange(in.kstr, 1, kMaxStructures))
        return rd.refuse(format("%d structures, at least 1 and at most %d", in.kstr, kMaxStructures));
    if (!inRange(in.iwmax, 1, kMaxFrequencies))
        return rd.refuse(format("%d frequencies, at least 1 and at most %d", in.iwmax, kMaxFrequencies));
    // The last grid frequency must stay above zero because periods are formed by dividing by it.
    // With wmax = 1 and dw = 0.25, iwmax = 4 ends at 0.25 and passes, while 5 ends at 0 and is
    // refused. The negated comparison also refuses a NaN.
    if (!(in.wmax - in.dw * static_cast<float>(in.iwmax - 1) > 0.0f))
        return rd.refuse(format("the lowest frequency of the grid is not positive"));
    for (int w = 0; w < kWaves; ++w)
        if (!inRange(in.mode0[w], 0, kMaxModes))
            return rd.refuse(format("%d source modes, at most %d", in.mode0[w], kMaxModes));

    for (int w = 0; w < kWaves; ++w) {
        if (!rd.skip(2))
            return false;
        // Each wave has one line of maximum and minimum pairs. The statement is finished even when
        // the mode count is 0, so that the line is still consumed and the layout stays in step.
        f2cio::ReadFmt st(kInputUnit, "(6f6.0)");
        for (int m = 0; m < in.mode0[w]; ++m)
            st >> in.wmxsor[w][m] >> in.wmnsor[w][m];
        if (!rd.done(st))
            return false;
    }

    if (!rd.skip(1))
        return false;
    // The depth line is present in both cases. Without the grid it still has to be passed over, or
    // the structures would be read one line too early.
    if (options.grid) {
        f2cio::ReadList st(kInputUnit);
        st >> in.grid.z00 >> in.grid.dz >> in.grid.nz;
        if (!rd.done(st))
            return false;
        if (!inRange(in.grid.nz, 0, kMaxDepths))
            return rd.refuse(format("%d depths, at most %d", in.grid.nz, kMaxDepths));
    } else if (!rd.skip(1)) {
        return false;
    }

    for (int k = 0; k < in.kstr; ++k)
        if (!readStructure(rd, in.str[k], k + 1))
            return false;

    if (!rd.skip(5))
        return false;
    {
        f2cio::ReadFmt st(kInputUnit, "(i3)");
        st >> in.krec;
        if (!rd.done(st))
            return false;
    }
    if (!inRange(in.krec, 0, kMaxStations))
        return rd.refuse(format("%d stations, at most %d", in.krec, kMaxStations));

    if (!rd.skip(1))
        return false;
    for (int j = 0; j < in.krec; ++j) {
        // Set before the read, so that the value stands when the station lines carry no orbit
        // column.
        in.norb[j] = 1;
        f2cio::ReadFmt st(kInputUnit, options.stationOrbit ? "(2f8.0,5i5,i6)" : "(2f8.0,5i5)");
        st >> in.dist[j] >> in.fi[j] >> in.mode1[0][j] >> in.ncomp[0][j] >> in.mode1[1][j] >> in.ncomp[1][j]
           >> in.nstr[j];
        if (options.stationOrbit)
            st >> in.norb[j];
        if (!rd.done(st))
            return false;
        if (!stationDistanceTaken(in.dist[j]))
            return rd.refuse(format("station %d has a distance that is not positive", j + 1));
        // Compared with the number of structures actually read, not with the storage limit, since
        // a higher number would select an element that this input did not fill.
        if (!inRange(in.nstr[j], 1, in.kstr))
            return rd.refuse(format("station %d has structure %d of %d", j + 1, in.nstr[j], in.kstr));
        if (in.norb[j] < 1)
            return rd.refuse(format("station %d has orbit %d", j + 1, in.norb[j]));
        for (int w = 0; w < kWaves; ++w) {
            if (!inRange(in.mode1[w][j], 0, kMaxModes))
                return rd.refuse(format("station %d has %d modes, at most %d", j + 1, in.mode1[w][j], kMaxModes));
            // The component matters only for a wave with modes at this station, so a 0 or blank
            // column is accepted where the mode count is 0.
            if (in.mode1[w][j] > 0 && !inRange(in.ncomp[w][j], 1, 3))
                return rd.refuse(format("station %d has component %d, not 1 to 3", j + 1, in.ncomp[w][j]));
        }
    }

    if (!rd.skip(4))
        return false;
    for (int j = 0; j < in.krec; ++j) {
        // Twelve fields per station: two waves, three modes, and a maximum and minimum for each.
        // The order of the loops is the order of the columns, and unused modes are read too.
        f2cio::ReadFmt st(kInputUnit, "(12f6.0)");
        for (int w = 0; w < kWaves; ++w)
            for (int m = 0; m < kMaxModes; ++m)
                st >> in.wmxrec[w][j][m] >> in.wmnrec[w][j][m];
        if (!rd.done(st))
            return false;
    }
    if (!options.grid)
        return true;

    // The grid lines are each preceded by an empty line, which the
    // list-directed reads pass over.
    {
        f2cio::ReadList st(kInputUnit);
        st >> in.grid.dip0 >> in.grid.ddip >> in.grid.ndip;
        if (!rd.done(st, 2))
            return false;
    }
    {
        f2cio::ReadList st(kInputUnit);
        st >> in.grid.strik0 >> in.grid.dstrik >> in.grid.nstrik;
        if (!rd.done(st, 2))
            return false;
    }
    {
        f2cio::ReadList st(kInputUnit);
        st >> in.grid.slip0 >> in.grid.dslip >> in.grid.nslip;
        if (!rd.done(st, 2))
            return false;
    }
    // The slip is held as 180 minus the given angle, so the step changes sign with it. A start of
    // 0 and step of 10 become 180 and -10, and the third node is 160, which is 180 - 20.
    in.grid.slip0 = 180.0f - in.grid.slip0;
    in.grid.dslip = -in.grid.dslip;
    // The line before the angle line is passed over explicitly here, so the read that follows
    // counts one line and not two.
    if (!rd.skip(1))
        return false;
    {
        f2cio::ReadList st(kInputUnit);
        st >> in.grid.ang_dc_0 >> in.grid.d_ang_dc >> in.grid.n_ang_dc;
        if (!rd.done(st))
            return false;
    }
    in.grid.ang_dc_0 = in.grid.ang_dc_0 * kPi2 / 360.0f;
    in.grid.d_ang_dc = in.grid.d_ang_dc * kPi2 / 360.0f;

    // The grid counts are limits for loops and tables. Zero is accepted and gives an empty grid;
    // negative counts are refused.
    if (!inRange(in.grid.ndip, 0, kMaxDips))
        return rd.refuse(format("%d dips, at most %d", in.grid.ndip, kMaxDips));
    if (!inRange(in.grid.nstrik, 0, kMaxStrikes))
        return rd.refuse(format("%d strikes, at most %d", in.grid.nstrik, kMaxStrikes));
    if (!inRange(in.grid.nslip, 0, kMaxSlips))
        return rd.refuse(format("%d slips, at most %d", in.grid.nslip, kMaxSlips));
    if (!inRange(in.grid.n_ang_dc, 0, kMaxAngles))
        return rd.refuse(format("%d angles, at most %d", in.grid.n_ang_dc, kMaxAngles));
    return true;
}

} // namespace

// Reads the first eight columns with the same f8.0 field as the station lines in readInputFile, so
// a single line gives the same distance as the full read. The value may be used only when the
// result is true.
bool stationLineDistance(const std::string &line, float &distance)
{
    f2cio::ReadInternal st(line.data(), static_cast<f2cio::ftnlen>(line.size()), "(f8.0)");
    st >> distance;
    return st.finish() == 0;
}

// Shared test for a usable distance, also applied by readInputFile to its stations. Zero, negative
// values and NaN are refused.
bool stationDistanceTaken(float distance)
{
    return distance > 0.0f;
}

namespace {

// Up to 500 polarities of "polari" on unit 1; none without the file.
bool readPolarities(InversionInput &in, char *msg)
{
    in.npsg = 0;
    // The file is optional: failing to open it counts as success with no polarities.
    if (f2cio::open(kInputUnit, "polari", f2cio::Status::Old) != 0)
        return true;
    while (in.npsg < kMaxPolarities) {
        float az = 0, toa = 0, sign = 0;
        f2cio::ReadList st(kInputUnit);
        st >> az >> toa >> sign;
        const int rc = st.finish();
        // The end of the file is the normal end of the list here, unlike in LineReader, where it
        // is an error.
        if (rc < 0)
            break;
        if (rc > 0) {
            f2cio::setMessage(msg, format("Error: polari line %d cannot be read", in.npsg + 1));
            f2cio::close(kInputUnit);
            return false;
        }
        // The count goes up only after a complete read, so entries below npsg are filled in full.
        const int k = in.npsg++;
        in.polAzimuth[k] = az * kPi2 / 360.0f;
        in.polTakeoff[k] = toa * kPi2 / 360.0f;
        in.psg[k] = sign;
        // The components are in the order vertical, then the two horizontal ones, and their
        // squares add up to 1. A take-off angle of 90 degrees with azimuth 0 gives about (0, 1,
        // 0).
        in.ray[k][0] = std::cos(in.polTakeoff[k]);
        in.ray[k][1] = std::sin(in.polTakeoff[k]) * std::cos(in.polAzimuth[k]);
        in.ray[k][2] = std::sin(in.polTakeoff[k]) * std::sin(in.polAzimuth[k]);
    }
    f2cio::close(kInputUnit);
    return true;
}

// The frequency of every line after the first of a mod spectra file as
// the attenuation program writes it (five numbers, the last the period
// 2 * 3.14159 / w of the spectrum's own lattice frequency w); 0 for a line
// of another form, such as the six numbers of a phase-velocity corrected
// file, whose period comes from the four-decimal frequency column.
std::vector<float> linePeriodFrequencies(const char *name)
{
    std::vector<float> out;
    std::ifstream file(name);
    std::string line;
    // The first line is dropped here just as readSpectra skips it on the unit, so element 0
    // belongs to the first data line in both readings.
    if (!std::getline(file, line))
        return out;
    while (std::getline(file, line)) {
        float v[6];
        int n = 0;
        const char *p = line.c_str();
        // strtof leaves end at p when no number follows, which stops the loop with p just behind
        // the last number. Reading up to six values is what tells a six-number line from one with
        // five.
        for (char *end = nullptr; n < 6; p = end) {
            const float x = std::strtof(p, &end);
            if (end == p)
                break;
            v[n++] = x;
        }
        const bool whole = line.find_first_not_of(" \t\r", static_cast<size_t>(p - line.c_str())) == std::string::npos;
        // A line of another form still adds an entry, 0, because the position in the vector is the
        // line index. A fifth number of 20 gives 6.28318 / 20 = 0.314159.
        out.push_back(n == 5 && whole && v[4] > 0.0f ? 2.0f * 3.14159f / v[4] : 0.0f);
    }
    return out;
}

// The lines of every existing spectra file inside its station window.
bool readSpectra(InversionInput &in, char *msg)
{
    for (int w = 0; w < kWaves; ++w)
        for (int m = 0; m < kMaxModes; ++m)
            for (int j = 0; j < kMaxStations; ++j) {
                // The names and windows are indexed wave, station, mode, but the spectra wave,
                // mode, station; the order must be kept apart in the accesses below.
                const char *name = in.spectraName[w][j][m];
                if (f2cio::open(kSpectraUnit, name, f2cio::Status::Old) != 0)
                    continue;
                LineReader rd(kSpectraUnit, name, msg);
                const std::vector<float> lattice = linePeriodFrequencies(name);
                size_t linesRead = 0;
                bool ok = rd.skip(1);
                for (int iw = 1; ok && iw <= kMaxFrequencies; ++iw) {
                    const float omega = in.wmax - in.dw * static_cast<float>(iw - 1);
                    // The file holds lines only for grid frequencies inside the window, so a
                    // frequency above it is passed without reading. For wmax = 1, dw = 0.25 and a
                    // window of 0.75 to 0.5, index 1 reads nothing, indices 2 and 3 take the first
                    // two data lines, and index 4 ends the loop.
                    if (omega < in.wmnrec[w][j][m])
                        break;
                    if (omega > in.wmxrec[w][j][m])
                        continue;
                    float re = 0, im = 0, c = 0;
                    f2cio::ReadList st(kSpectraUnit);
                    st >> re >> im >> c;
                    if (!rd.done(st))
                        ok = false;
                    in.com_spe[w][m][j][iw - 1] = std::complex<float>(re, im);
                    in.caver0[w][m][j][iw - 1] = c;
                    // The line's lattice frequency when it is this grid
                    // frequency to within half a step.
                    const size_t line = linesRead++;
                    // With dw = 0.25 a lattice frequency may differ from the grid by up to 0.125.
                    // Otherwise omega0 keeps its 0 and the grid frequency holds.
                    if (line < lattice.size() && std::fabs(lattice[line] - omega) <= 0.5f * std::fabs(in.dw))
                        in.omega0[w][m][j][iw - 1] = lattice[line];
                }
                f2cio::close(kSpectraUnit);
                if (!ok)
                    return false;
            }
    return true;
}

} // namespace

InversionInput &inversionInput()
{
    // Constructed at the first call and kept for the life of the program, so each load overwrites
    // the values of the previous one.
    static InversionInput record;
    return record;
}

// Clears first, because the record still holds the previous run, then reads torvix.inp, whose
// windows decide which spectra lines readSpectra takes. The error listing comes last.
int loadInversionInput(InversionInput &in, EquationSystem &eqs, const ReadOptions &options, char *msg)
{
    for (int w = 0; w < kWaves; ++w)
        for (int j = 0; j < kMaxStations; ++j)
            for (int m = 0; m < kMaxModes; ++m) {
                std::snprintf(in.spectraName[w][j][m], sizeof in.spectraName[w][j][m], "%c%02dmod%d",
                              w == 0 ? 'l' : 'r', j + 1, m + 1);
                // Cleared for the full station range, not just krec, since readSpectra visits each
                // possible station. A zero window makes it take no line at a positive frequency.
                in.wmxrec[w][j][m] = 0.0f;
                in.wmnrec[w][j][m] = 0.0f;
                for (int iw = 0; iw < kMaxFrequencies; ++iw) {
                    in.com_spe[w][m][j][iw] = 0.0f;
                    in.caver0[w][m][j][iw] = 0.0f;
                    in.omega0[w][m][j][iw] = 0.0f;
                }
            }
    for (int w = 0; w < kWaves; ++w) {
        in.mode0[w] = 0;
        for (int m = 0; m < kMaxModes; ++m)
            in.wmxsor[w][m] = in.wmnsor[w][m] = 0.0f;
        for (int j = 0; j < kMaxStations; ++j)
            in.mode1[w][j] = in.mode1_in[w][j] = in.ncomp[w][j] = 0;
    }
    in.krec = 0;
    in.npsg = 0;
    // Without the grid these counts are not read, so counts left by an earlier run have to be
    // removed here.
    if (!options.grid) {
        in.grid.nz = in.grid.ndip = in.grid.nstrik = in.grid.nslip = in.grid.n_ang_dc = 0;
    }

    if (f2cio::open(kInputUnit, kInputFile, f2cio::Status::Old) != 0) {
        f2cio::setMessage(msg, "Error: torvix.inp cannot be opened");
        return kInputError;
    }
    LineReader rd(kInputUnit, kInputFile, msg);
    const bool ok = readInputFile(in, options, rd);
    // Closed before the result is examined, which covers the failure path and frees the unit for
    // polari.
    f2cio::close(kInputUnit);
    if (!ok || !readPolarities(in, msg))
        return kInputError;
    // Keeps the counts as read, since mode1 is the working copy.
    for (int w = 0; w < kWaves; ++w)
        for (int j = 0; j < in.krec; ++j)
            in.mode1_in[w][j] = in.mode1[w][j];
    eqs.clearIndex();
    if (!readSpectra(in, msg))
        return kInputError;
    // The root search writes its messages to the error listing; it is
    // opened only once the whole input has been accepted.
    if (f2cio::open(kListUnit, "list.err") != 0) {
        f2cio::setMessage(msg, "Error: list.err cannot be opened");
        return kInputError;
    }
    return 0;
}

} // namespace inversion

void charka_(const int &n, char *text, int &count, int text_len)
{
    // Large enough for a 32-bit integer, which needs at most 11 characters and the terminator.
    char digits[16];
    const int len = std::snprintf(digits, sizeof digits, "%d", n);
    // A number that is too long loses its last digits: 1234 in a text of 3 becomes "123" with
    // count 3, while -5 in a text of 4 becomes "-5" and two blanks with count 2.
    count = len < text_len ? len : text_len;
    for (int i = 0; i < text_len; ++i)
        text[i] = i < count ? digits[i] : ' ';
}
