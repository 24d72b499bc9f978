// Attenuation correction program: the observed spectra of "qjwq.inp"'s
// recorders are multiplied by the attenuation factor of the whole path,
// frequency by frequency, with the phase velocities and attenuation
// coefficients of the modes in the source structure and in every path
// structure.
//
// Units: 1 "qjwq.inp", 2 "list.err", 11 the att1 spectra file being read,
// 21 the mod spectra file being written.  Every unit opened by a run is
// closed before the run returns.
#include <ravlin/numerics/attenuation.h>
#include <ravlin/numerics/spectrum.h>
#include <ravlin/numerics/structure_pass.h>
#include "structure_checks.h"

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using f2cio::array;
using f2cio::ReadFmt;
using f2cio::ReadList;
using f2cio::text;
using f2cio::WriteFmt;
using structure_pass::LayeredStructure;

namespace attenuation {

// The inverse quality factors add up, weighted by L = 4/3 (b/a)^2: 1/Q = (1 - L)/qkappa + L/qmu.
// With a = 6, b = 3, qmu = 100 and qkappa = 200, L is 1/3 and 1/Q is 0.003333 + 0.003333, so the
// result is 150. A layer with b = 0 gets qkappa itself.
float qAlpha(float a, float b, float qmu, float qkappa)
{
    // An a of 0 or less would divide by zero; the ratio then counts as 0 and the shear part drops
    // out.
    const float ratio = a > 0.0f ? (b / a) * (b / a) : 0.0f;
    const float shear = 4.0f / 3.0f * ratio;
    if (qkappa == 0.0f)
        return 0.0f;   // an infinite bulk term
    float inverse = (1.0f - shear) / qkappa;
    // A qmu of 0 adds no shear loss instead of dividing by zero.
    if (qmu > 0.0f)
        inverse += shear / qmu;
    if (inverse == 0.0f)
        return 0.0f;
    return 1.0f / inverse;
}

// Fills s from six columns of width ten in the order d, a, qa, b, qb, rho, which differs from the
// order of the free format layout. s.mmax must be set before the call. Returns 0, the read status,
// or 1 when the layer count is out of range.
int readTenColumnLayers(int unit, LayeredStructure &s)
{
    if (s.mmax < 2 || s.mmax > kModalLayers)
        return 1;
    const int n = s.mmax - 1;
    static float v[6 * kModalLayers];
    // The slash passes over one heading line; the inner group then repeats, so each layer takes
    // one line of six values. The buffer is static, so two calls must not run at the same time.
    if (int rc = (ReadFmt(unit, "(1x,/(6f10.4))") >> array(v, 6 * n)).finish())
        return rc;
    for (int i = 0; i < n; ++i) {
        s.d[i] = v[6 * i];
        s.a[i] = v[6 * i + 1];
        s.qa[i] = v[6 * i + 2];
        s.b[i] = v[6 * i + 3];
        s.qb[i] = v[6 * i + 4];
        s.rho[i] = v[6 * i + 5];
    }
    // The last layer is the half-space: its line has no thickness, so the first ten columns are
    // skipped and d is set to 0 below.
    if (int rc = (ReadFmt(unit, "(10x,5f10.4)") >> s.a[n] >> s.qa[n] >> s.b[n] >> s.qb[n] >> s.rho[n]).finish())
        return rc;
    s.d[n] = 0.0f;
    return 0;
}

float orbitDistance(int orbit, float ds)
{
    const float circumference = 40030.173592f;
    const float sign = orbit % 2 != 0 ? 1.0f : -1.0f;
    return static_cast<float>(orbit / 2) * circumference + sign * ds;
}

namespace {

constexpr int kInput = 1;
constexpr int kListing = 2;
constexpr int kAtt = 11;
constexpr int kMod = 21;

constexpr int kMaxStructures = 16;
constexpr int kMaxRecorders = 99;
constexpr int kMaxPath = 16;
constexpr int kMaxModes = kModalModes;
constexpr float kBandSet = 1e-6f;

const char kWaveLetter[2] = {'l', 'r'};
const char *const kWaveName[2] = {"Love", "Rayleigh"};

// A band of angular frequencies, rad/s; both 0 means none.
struct Band {
    // The upper edge comes first because the input lists each band that way, and the brace
    // initialisers below rely on this member order.
    float wmax, wmin;
    bool set() const { return wmin > kBandSet || wmax > kBandSet; }
    // Both edges belong to the band. A band of zeros holds no grid frequency, since the grid is
    // refused unless it stays above 0.
    bool holds(float w) const { return wmin <= w && w <= wmax; }
};

// ds is the length of the source structure's share of the path; runOnce replaces it by the
// distance along the requested orbit. dr and jstr hold nstr pairs of a path length and a structure
// number counted from 1, so every array access subtracts 1.
struct Recorder {
    float ds, fi;
    int modes[2];        // mode count per wave type
    int comp[2];         // component per wave type (not used)
    int nstr;
    float dr[kMaxPath];
    int jstr[kMaxPath];
    Band band[2][kMaxModes];
};

// The whole input, read anew by every run.
struct Input {
    // The grid has kmax frequencies and runs downward from wmax in steps of dw.
    int kstr, kmax;
    float wmax, dw;
    int maxModes[2];
    Band source[2][kMaxModes];
    // The first structure serves as the source structure, and a path may pass through it as well.
    LayeredStructure structure[kMaxStructures];
    int krec;
    Recorder recorder[kMaxRecorders];
    int qflag;
};

// Shared by the reader, the checks and the correction, so only one run can be active at a time.
Input in;

// Units opened by the current run.
bool gOpen[100];

// Closes just the units whose flag is set and clears the flag, so it works after a failure at any
// stage and does not close a unit twice. The results of closing are ignored here; correctWave
// closes the mod file itself to see a late write error.
void closeAll()
{
    for (int unit : {kAtt, kMod, kInput, kListing})
        if (gOpen[unit]) {
            f2cio::close(unit);
            gOpen[unit] = false;
        }
}

// Needs unit 2 to be open, so a failure before "list.err" is opened can be told only by the
// status.
void report(const std::string &line)
{
    WriteFmt(kListing, "(a)") << text(line);
}

// Recorder and mode count from 0 here and from 1 in the name: wave 1, recorder 11, "mod", mode 2
// gives "r12mod3". Two digits are enough because at most 99 recorders are accepted.
std::string spectraName(int wave, int recorder, const char *kind, int mode)
{
    char digits[3] = {static_cast<char>('0' + (recorder + 1) / 10 % 10), static_cast<char>('0' + (recorder + 1) % 10),
                      '\0'};
    return std::string(1, kWaveLetter[wave]) + digits + kind + static_cast<char>('1' + mode);
}

// ------------------------------------------------------------ reading

// The outcome of reading the input: the run goes on, ends silently with
// status 0, or is refused with status 4 and a line in "list.err".
enum class Read { Ok, Abandon, Refuse };

// Reads the input strictly from top to bottom, so the order of the calls must match the order of
// the sections in the file. The first problem stops the reading, and its text waits in problem
// until runOnce writes it.
struct Reader {
    std::string problem;   // the line for "list.err" when refused

    // A negative read status means the end of the file; other nonzero values mean a field that
    // could not be converted.
    Read failed(int iostat, const std::string &what)
    {
        problem = iostat < 0 ? "Error: qjwq.inp ends early (" + what + ")"
                             : "Error: qjwq.inp holds an unreadable value (" + what + ")";
        return Read::Refuse;
    }
    Read refuse(const std::string &line)
    {
        problem = "Error: qjwq.inp: " + line;
        return Read::Refuse;
    }

    // Passes over heading lines: each read takes one character and with it uses up the whole line.
    int skip(int lines)
    {
        char dummy[1];
        for (int i = 0; i < lines; ++i)
            if (int rc = (ReadFmt(kInput, "(a1)") >> f2cio::chars(dummy)).finish())
                return rc;
        return 0;
    }

    // Reads modes pairs of upper and lower edge after two heading lines. The caller keeps modes
    // between 0 and kMaxModes, which is what keeps the local array large enough.
    Read bands(Band *band, int modes, const std::string &what)
    {
        float w[2 * kMaxModes] = {};
        if (int rc = skip(2))
            return failed(rc, what);
        if (int rc = (ReadFmt(kInput, "(6f6.0)") >> array(w, 2 * modes)).finish())
            return failed(rc, what);
        for (int m = 0; m < modes; ++m)
            band[m] = Band{w[2 * m], w[2 * m + 1]};
        return Read::Ok;
    }

    Read structure(LayeredStructure &s, int k, StructureLayout layout)
    {
        const std::string what = "structure " + std::to_string(k + 1);
        if (int rc = skip(2))
            return failed(rc, what);
        if (int rc = (ReadFmt(kInput, "(6x,i3,8x,i3)") >> s.mmax >> s.ndiv).finish())
            return failed(rc, what);
        // This must come before any layer is read, because the count sets how far the layer arrays
        // are written.
        if (s.mmax < 2 || s.mmax > kModalLayers)
            return refuse(what + " has " + std::to_string(s.mmax) + " layers; 2 to " +
                          std::to_string(kModalLayers) + " are possible");
        const int n = s.mmax - 1;
        if (layout == StructureLayout::FreeFormat) {
            if (int rc = skip(1))
                return failed(rc, what);
            // The free format order is d, a, b, rho, qb, qa; the half-space line after the loop
            // leaves out d.
            for (int i = 0; i < n; ++i)
                if (int rc = (ReadList(kInput) >> s.d[i] >> s.a[i] >> s.b[i] >> s.rho[i] >> s.qb[i] >> s.qa[i])
                                 .finish())
                    return failed(rc, what);
            if (int rc = (ReadList(kInput) >> s.a[n] >> s.b[n] >> s.rho[n] >> s.qb[n] >> s.qa[n]).finish())
                return failed(rc, what);
        } else if (int rc = readTenColumnLayers(kInput, s)) {
            return failed(rc, what);
        }
        // Both layouts meet here, so the layer values pass the same check whichever way they were
        // read.
        const std::string bad = structure_checks::layerProblem(n + 1, s.d, s.a, s.b, s.rho, s.qb, s.qa);
        if (!bad.empty())
            return refuse(what + ", " + bad);
        s.d[n] = 0.0f;
        if (int rc = (ReadFmt(kInput, "(5x,f3.0)") >> s.fact).finish())
            return failed(rc, what);
        // A blank or zero field is read as 0 and takes the default of 4.
        if (s.fact <= 0.0f)
            s.fact = 4.0f;
        if (int rc = (ReadFmt(kInput, "(5x,f6.0,7x,f6.0)") >> s.c1 >> s.dc).finish())
            return failed(rc, what);
        return Read::Ok;
    }

    Read recorder(Recorder &r, int i, int kstr)
    {
        const std::string what = "recorder " + std::to_string(i + 1);
        if (int rc = skip(1))
            return failed(rc, what);
        if (int rc = (ReadFmt(kInput, "(2f8.0,5i5)") >> r.ds >> r.fi >> r.modes[0] >> r.comp[0] >> r.modes[1] >>
                      r.comp[1] >> r.nstr)
                         .finish())
            return failed(rc, what);
        // Only the upper limit is checked: a negative count makes the later loops over the modes
        // run zero times.
        for (int wave = 0; wave < 2; ++wave)
            if (r.modes[wave] > kMaxModes)
                return refuse(what + " asks for " + std::to_string(r.modes[wave]) + " " + kWaveName[wave] +
                              " modes; at most 3 are possible");
        if (r.nstr < 0 || r.nstr > kMaxPath)
            return refuse(what + " has " + std::to_string(r.nstr) + " path structures; at most " +
                          std::to_string(kMaxPath) + " are possible");
        if (int rc = skip(1))
            return failed(rc, what);
        for (int j = 0; j < r.nstr; ++j) {
            if (int rc = (ReadFmt(kInput, "(f10.0,2x,i2)") >> r.dr[j] >> r.jstr[j]).finish())
                return failed(rc, what);
            // The number becomes an array index minus 1 in correctWave, so it has to name one of
            // the structures read.
            if (r.jstr[j] < 1 || r.jstr[j] > kstr)
                return refuse(what + " passes through structure " + std::to_string(r.jstr[j]) + " of " +
                              std::to_string(kstr));
        }
        return Read::Ok;
    }

    Read all(StructureLayout layout)
    {
        // The grid line: anything wrong up to here ends the run silently.
        if (skip(3) != 0)
            return Read::Abandon;
        if ((ReadFmt(kInput, "(5x,i2,7x,i3,2(7x,f6.0),2(12x,i2))") >> in.kstr >> in.kmax >> in.wmax >> in.dw >>
             in.maxModes[0] >> in.maxModes[1])
                .finish() != 0)
            return Read::Abandon;

        if (in.kstr < 1 || in.kstr > kMaxStructures)
            return refuse(std::to_string(in.kstr) + " structures; 1 to " + std::to_string(kMaxStructures) +
                          " are possible");
        for (int wave = 0; wave < 2; ++wave)
            if (in.maxModes[wave] > kMaxModes)
                return refuse(std::to_string(in.maxModes[wave]) + " " + kWaveName[wave] +
                              " modes; at most 3 are possible");
        // The last frequency is the lowest, and the period is found by dividing by it. With wmax =
        // 1 and dw = 0.25, kmax = 4 ends at 0.25 and is accepted, while kmax = 5 ends at 0 and is
        // refused. Written with a negation, the test also refuses a value that is not a number.
        if (in.kmax > 0 && !(in.wmax - in.dw * static_cast<float>(in.kmax - 1) > 0.0f))
            return refuse("the frequency grid does not stay above 0");

        for (int wave = 0; wave < 2; ++wave) {
            // A negative mode count is treated as none, so that it cannot become a negative array
            // length.
            const int modes = in.maxModes[wave] > 0 ? in.maxModes[wave] : 0;
            Read r = bands(in.source[wave], modes, std::string(kWaveName[wave]) + " source bands");
            if (r != Read::Ok)
                return r;
        }
        for (int k = 0; k < in.kstr; ++k) {
            Read r = structure(in.structure[k], k, layout);
            if (r != Read::Ok)
                return r;
        }

        if (int rc = skip(5))
            return failed(rc, "recorder count");
        if (int rc = (ReadFmt(kInput, "(i3)") >> in.krec).finish())
            return failed(rc, "recorder count");
        if (in.krec < 0 || in.krec > kMaxRecorders)
            return refuse(std::to_string(in.krec) + " recorders; at most " + std::to_string(kMaxRecorders) +
                          " are possible");
        for (int i = 0; i < in.krec; ++i) {
            Read r = recorder(in.recorder[i], i, in.kstr);
            if (r != Read::Ok)
                return r;
        }

        if (int rc = skip(4))
            return failed(rc, "recorder bands");
        for (int i = 0; i < in.krec; ++i) {
            float w[4 * kMaxModes];
            if (int rc = (ReadFmt(kInput, "(12f6.0)") >> array(w, 4 * kMaxModes)).finish())
                return failed(rc, "bands of recorder " + std::to_string(i + 1));
            // Each line holds six numbers for Love and then six for Rayleigh, as three pairs of
            // upper and lower edge. The first Rayleigh mode is therefore w[6] and w[7]. The format
            // and this index both depend on three modes per wave type.
            for (int wave = 0; wave < 2; ++wave)
                for (int m = 0; m < kMaxModes; ++m)
                    in.recorder[i].band[wave][m] = Band{w[6 * wave + 2 * m], w[6 * wave + 2 * m + 1]};
        }
        if (int rc = (ReadFmt(kInput, "(34x,i1)") >> in.qflag).finish())
            return failed(rc, "Q flag");
        return Read::Ok;
    }
};

// ------------------------------------------------------------ checks

// The first recorder band outside the source band of its mode.
bool bandsInsideSource()
{
    for (int wave = 0; wave < 2; ++wave)
        for (int i = 0; i < in.krec; ++i) {
            const Recorder &r = in.recorder[i];
            for (int m = 0; m < r.modes[wave]; ++m) {
                const Band &b = r.band[wave][m];
                const Band &s = in.source[wave][m];
                // Recorder bands that are not set are passed over. A mode beyond the source's mode
                // count has a source band of zeros, so a recorder band with an upper edge above 0
                // fails there. Because recorder bands lie inside source bands, cs and as are fresh
                // at every frequency that correctWave corrects.
                if (b.set() && (b.wmin < s.wmin || b.wmax > s.wmax))
                    return false;
            }
        }
    return true;
}

// The spectrum of a wave type: the one recorder and mode with a band.
struct Spectrum {
    // -1 means that the wave type has no spectrum to correct.
    int recorder = -1;
    int mode = -1;
};

// ------------------------------------------------------------ the run

// Per frequency: source and structure results.
float cs[kMaxModes], as[kMaxModes];
// Indexed by structure and mode, both from 0. Only the first structureModes[k] entries of row k
// belong to the current frequency; the rest may be left from an earlier one.
float cr[kMaxStructures][kMaxModes], ar[kMaxStructures][kMaxModes];
int structureModes[kMaxStructures];

// Opens the att1 spectra file of a spectrum and starts its mod spectra
// file with the att1 header; returns the status.
int openSpectrum(int wave, const Spectrum &spectrum, std::string &att, std::string &mod)
{
    att = spectraName(wave, spectrum.recorder, "att", spectrum.mode);
    mod = spectraName(wave, spectrum.recorder, "mod", spectrum.mode);
    // The att1 file is opened and its first line read before the mod file is replaced, so a
    // missing or unreadable spectrum leaves an existing mod file as it was.
    if (f2cio::open(kAtt, att, f2cio::Status::Old) != 0) {
        report("Error: Cannot open spectra file " + att);
        return 4;
    }
    gOpen[kAtt] = true;
    float header[3];
    if ((ReadList(kAtt) >> array(header, 3)).finish() != 0) {
        report("Error: Spectra file " + att + " has no readable first line");
        return 4;
    }
    if (f2cio::open(kMod, mod, f2cio::Status::Replace) != 0) {
        report("Error: Cannot open spectra file " + mod);
        return 4;
    }
    // The flag is set right after opening, so that closeAll closes the unit when a later step
    // fails.
    gOpen[kMod] = true;
    if ((WriteFmt(kMod, "(3e16.6)") << array(header, 3)).finish() != 0) {
        report("Error: Cannot write spectra file " + mod);
        return 4;
    }
    return 0;
}

// The angular frequency at the end of every line after the first of an
// att1 spectra file (the number after its "w ="), 0 where a line has none.
// The grid of "qjwq.inp" holds its frequencies to five decimals only, the
// spectrum lies on the exact lattice of its transform; the mod spectra
// file hands that frequency on to the inversion, whose phases need it.
std::vector<float> latticeFrequencies(const std::string &att)
{
    std::vector<float> out;
    std::ifstream file(att);
    std::string line;
    // The first line is the header and gets no entry, so entry 0 belongs to the first line of
    // spectrum values.
    if (!std::getline(file, line))
        return out;
    while (std::getline(file, line)) {
        // The last '=' of the line is taken and the number after it must end the line. "w = 0.25"
        // with trailing blanks gives 0.25, while "w = 0.25 x" gives 0.
        const size_t at = line.rfind('=');
        float w = 0.0f;
        if (at != std::string::npos) {
            const char *start = line.c_str() + at + 1;
            char *end = nullptr;
            const double v = std::strtod(start, &end);
            if (end != start && line.find_first_not_of(" \t\r", static_cast<size_t>(end - line.c_str())) == std::string::npos)
                w = static_cast<float>(v);
        }
        // Lines without a frequency are stored too, as 0, so that the index stays equal to the
        // line number that linesRead counts.
        out.push_back(w);
    }
    return out;
}

// One wave type over the whole grid, with the spectrum of one recorder and
// mode or none (recorder < 0); returns the status.
int correctWave(int wave, const Spectrum &spectrum, float qscale)
{
    const int ifunc = wave + 1;
    int sourceModes = in.maxModes[wave];
    const bool corrected = spectrum.recorder >= 0;
    // A reference must refer to something, so recorder 0 stands in when there is no spectrum; its
    // values are then not used.
    const Recorder &rec = in.recorder[corrected ? spectrum.recorder : 0];
    const int mode = spectrum.mode;
    std::string att, mod;
    std::vector<float> lattice;
    // Counts the att1 lines already used, which makes it also the index of the next unread line in
    // lattice.
    size_t linesRead = 0;
    if (corrected) {
        if (int status = openSpectrum(wave, spectrum, att, mod))
            return status;
        lattice = latticeFrequencies(att);
    }

    const Band band = corrected ? rec.band[wave][mode] : Band{0.0f, 0.0f};
    structure_pass::PassSettings settings;
    settings.ifunc = ifunc;
    settings.qscale = qscale;
    settings.isrc = 1;
    for (int iw = 1; iw <= in.kmax; ++iw) {
        const float w = in.wmax - in.dw * static_cast<float>(iw - 1);
        // The modes at the frequency of the spectrum line that this grid
        // frequency reads: its own lattice frequency when it is this grid
        // frequency to within half a step (the grid's rounding).
        float wl = w;
        // With dw = 0.01 and w = 0.5, a line at 0.500003 is accepted, being within 0.005, and
        // replaces w. A line at 0.51 belongs to another step and w stays. The band tests go on
        // using w, so the rounding does not move a frequency across a band edge.
        if (corrected && band.holds(w) && linesRead < lattice.size() && lattice[linesRead] > 0.0f &&
            std::fabs(lattice[linesRead] - w) <= 0.5f * std::fabs(in.dw))
            wl = lattice[linesRead];
        settings.period = 6.283184f / wl;

        // Source structure: the mode count only decreases over the grid.
        settings.nmode = sourceModes;
        int found = 0;
        if (sourceModes > 0) {
            // passMode names no structure: its values belong to the pass begun last, so each
            // beginPass must be followed by its own passMode calls before the next one. A nonzero
            // return ends the run and becomes its status.
            if (int ierr = structure_pass::beginPass(in.structure[0], settings, found))
                return ierr;
            // A mode lost at this frequency is no longer asked for at the lower frequencies that
            // follow.
            sourceModes = found;
            for (int m = 0; m < sourceModes; ++m)
                if (in.source[wave][m].holds(w)) {
                    const structure_pass::ModeValues v = structure_pass::passMode(m + 1, true);
                    cs[m] = v.c;
                    as[m] = v.gamma;
                }
        }

        // Path structures, all modes still found in the source structure.
        for (int k = 0; k < in.kstr; ++k) {
            structureModes[k] = 0;
            if (sourceModes < 1)
                continue;
            // These passes run even when the wave type has no spectrum, so an error in a path
            // structure still ends the run.
            if (int ierr = structure_pass::beginPass(in.structure[k], settings, found))
                return ierr;
            structureModes[k] = found;
            for (int m = 0; m < found; ++m) {
                const structure_pass::ModeValues v = structure_pass::passMode(m + 1, true);
                cr[k][m] = v.c;
                ar[k][m] = v.gamma;
            }
        }

        // The correction of the recorder's spectrum.
        if (!corrected)
            continue;
        // The mode must exist along the whole way: the limit is the smallest of the recorder's
        // count, the source's count and the count of each path structure. With a limit of 1, mode
        // 1, the second, is skipped.
        int limit = rec.modes[wave] < sourceModes ? rec.modes[wave] : sourceModes;
        for (int j = 0; j < rec.nstr; ++j)
            if (structureModes[rec.jstr[j] - 1] < limit)
                limit = structureModes[rec.jstr[j] - 1];
        // A skipped frequency reads no att1 line and writes no mod line; the next unread line
        // waits for the next frequency that passes this test.
        if (mode >= limit || !band.holds(w))
            continue;
        float re = 0.0f, im = 0.0f, c = 0.0f;
        ++linesRead;
        // Takes the first three numbers of the line; the frequency at its end has already been
        // taken by latticeFrequencies.
        if (int rc = (ReadList(kAtt) >> re >> im >> c).finish()) {
            report("Error: Spectra file " + att + (rc < 0 ? " ends" : " has an unreadable line") +
                   " before frequency " + std::to_string(iw) + " of the grid");
            return 4;
        }
        // S sums the travel time, A the attenuation exponent and D the distance. With one path
        // structure of dr = 1000 and velocity 5, and ds = 3000 with velocity 4, S is 200 + 750 =
        // 950, D is 4000 and the mean velocity cav is about 4.21. With both coefficients at
        // 0.0001, A is 0.4.
        float S = 0.0f, A = 0.0f, D = 0.0f;
        for (int j = 0; j < rec.nstr; ++j) {
            const int k = rec.jstr[j] - 1;
            S += rec.dr[j] / cr[k][mode];
            A += rec.dr[j] * ar[k][mode];
            D += rec.dr[j];
        }
        S += rec.ds / cs[mode];
        A += rec.ds * as[mode];
        D += rec.ds;
        const float cav = D * (1.0f / S);
        // An exponent of 0.4 gives a factor of about 1.49. Both parts of the spectrum take the
        // same real factor, so the amplitude changes and the phase stays.
        const float f = static_cast<float>(std::exp(static_cast<double>(A)));
        re = f * re;
        im = f * im;
        // A phase velocity given in the spectra file is kept; only a missing one, written as 0,
        // takes the mean velocity of the path.
        if (c <= 1e-6f)
            c = cav;
        float omega = wl;
        float T = 2.0f * 3.14159f / omega;
        if ((WriteFmt(kMod, "(2(e15.6),3(f10.4))") << re << im << c << omega << T).finish() != 0) {
            report("Error: Cannot write spectra file " + mod);
            return 4;
        }
    }
    if (corrected) {
        f2cio::close(kAtt);
        gOpen[kAtt] = false;
        // Buffered output can fail as late as the closing, so the result is checked here. Both
        // units must also be free again before the other wave type uses them.
        if (f2cio::close(kMod) != 0) {
            gOpen[kMod] = false;
            report("Error: Cannot write spectra file " + mod);
            return 4;
        }
        gOpen[kMod] = false;
    }
    return 0;
}

// The input is read and checked as a whole before any spectrum is touched, then each wave type is
// corrected in turn. A missing "qjwq.inp", an unreadable grid line and a recorder band outside its
// source band end the run with status 0 and no message.
int runOnce(int orbit, StructureLayout layout)
{
    in = Input{};
    if (f2cio::open(kInput, "qjwq.inp", f2cio::Status::Old) != 0)
        return 0;
    gOpen[kInput] = true;
    if (f2cio::open(kListing, "list.err", f2cio::Status::Unknown) != 0)
        return 4;
    gOpen[kListing] = true;

    Reader reader;
    switch (reader.all(layout)) {
    case Read::Abandon:
        return 0;
    case Read::Refuse:
        report(reader.problem);
        return 4;
    case Read::Ok:
        break;
    }
    // Orbit 0 would turn the distance into -ds. The test comes after "list.err" is opened so that
    // the refusal can be written there.
    if (orbit < 1) {
        report("Error: orbit number " + std::to_string(orbit) + "; the orbits are counted from 1");
        return 4;
    }
    for (int i = 0; i < in.krec; ++i)
        in.recorder[i].ds = orbitDistance(orbit, in.recorder[i].ds);

    float qscale = 100.0f;
    if (in.qflag == 1) {
        qscale = 1.0f;
        for (int k = 0; k < in.kstr; ++k) {
            LayeredStructure &s = in.structure[k];
            // With the flag at 1 the qa column holds the bulk quality factor, and each layer, the
            // half-space included, gets the compressional one in its place. This must happen once
            // per reading, since the bulk value is overwritten.
            for (int i = 0; i < s.mmax; ++i)
                s.qa[i] = qAlpha(s.a[i], s.b[i], s.qb[i], s.qa[i]);
        }
    }

    if (!bandsInsideSource())
        return 0;

    // One spectrum per wave type: the att1 and mod files of a wave type
    // are read and written one at a time.
    Spectrum spectrum[2];
    // Both wave types are searched before either is corrected, so a refusal for a second spectrum
    // comes before any mod file is written. Bands of a wave type without modes are ignored.
    for (int wave = 0; wave < 2; ++wave) {
        if (in.maxModes[wave] < 1)
            continue;
        for (int i = 0; i < in.krec; ++i)
            for (int m = 0; m < in.recorder[i].modes[wave]; ++m) {
                if (!in.recorder[i].band[wave][m].set())
                    continue;
                if (spectrum[wave].recorder >= 0) {
                    report(std::string("Error: qjwq.inp: ") + kWaveName[wave] +
                           " spectra of more than one recorder or mode; one per wave type is possible");
                    return 4;
                }
                spectrum[wave].recorder = i;
                spectrum[wave].mode = m;
            }
    }

    for (int wave = 0; wave < 2; ++wave) {
        if (in.maxModes[wave] < 1)
            continue;
        // A failure in the Love pass stops the run before Rayleigh; a failure in the Rayleigh pass
        // leaves the finished Love file in place.
        if (int status = correctWave(wave, spectrum[wave], qscale))
            return status;
    }
    return 0;
}

} // namespace

// Sets status to 0 on success or a silent end, 4 for a refusal or file error, or the code of a
// failed structure pass. All returns of runOnce lead through closeAll, so the next run finds the
// units free.
void run(int &status, int orbit, StructureLayout layout)
{
    status = 0;
    status = runOnce(orbit, layout);
    closeAll();
}

} // namespace attenuation
