/*
 * Replaces five numerical routines with recording substitutes, so tests can see what the drivers
 * pass and can script failures. Each routine first appends a record of its arguments, or of the
 * input file it reads, to a global vector. It then returns or writes what its global script asks
 * for. The substitutes for ravlin and qmain also exchange files through the current directory, so
 * the working directory at the time of each call matters. Since install() resets records and
 * scripts, a test sets its script after calling it.
 */
#include "FakeRoutines.h"

#include <f2cio/f2cio.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fakes {

// Records stay in call order until install() clears them. obscal has no script because it hands
// nothing back.
std::vector<RavlinCall> ravlinCalls;
RavlinScript ravlinScript;
std::vector<QmainCall> qmainCalls;
QmainScript qmainScript;
std::vector<KelvoCall> kelvoCalls;
KelvoScript kelvoScript;
std::vector<GmtgraphCall> gmtgraphCalls;
GmtgraphScript gmtgraphScript;
std::vector<ObscalCall> obscalCalls;

namespace {

// Gives an empty string when getcwd fails, for instance when the path does not fit the buffer.
std::string cwd()
{
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// A missing file gives an empty vector, the same as an empty file; countLines() tells the two
// apart.
std::vector<std::string> lines(const std::string &path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

void writeText(const std::string &path, const std::string &text)
{
    // The temporary stream truncates the file and closes it at the end of the statement. An empty
    // text therefore still leaves an empty file, which ModFile::Empty relies on.
    std::ofstream(path) << text;
}

int countLines(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        return -1;
    return static_cast<int>(lines(path).size());
}

} // namespace

// The unnamed array parameters are ignored, so the caller's buffers come back untouched; results
// go only into the file and ierr.
void ravlin(const int *N, float *x, float *, float *, float *, float *, const int *kmax, float *, float *,
            const int *nsamp, const float *t0, const float *dt, const int *comp, const char *wave,
            const float *Tmin, const float *Tmax, const char *name, int *ierr, const float *AMP,
            const float *dist, const float *az, const int *nzeros, const int *npoles, const float *A0,
            const std::complex<float> *, const std::complex<float> *, const int *orbit, int wave_len,
            int name_len)
{
    RavlinCall c{};
    c.N = *N;
    c.kmax = *kmax;
    c.nsamp = *nsamp;
    c.comp = *comp;
    c.nzeros = *nzeros;
    c.npoles = *npoles;
    c.orbit = *orbit;
    c.wave_len = wave_len;
    c.name_len = name_len;
    c.t0 = *t0;
    c.dt = *dt;
    c.Tmin = *Tmin;
    c.Tmax = *Tmax;
    c.AMP = *AMP;
    c.dist = *dist;
    c.az = *az;
    c.A0 = *A0;
    c.wave = *wave;
    // The name is taken by its length, not up to a null byte, so any padding blanks stay in it and
    // count when it is compared with failOn.
    c.name.assign(name, static_cast<size_t>(name_len));
    // Clamped so that a negative nsamp gives an empty trace and one above N does not read past N
    // values.
    c.trace.assign(x, x + std::max(0, std::min(*nsamp, *N)));
    c.cwd = cwd();
    // Recorded before the script is applied, so failing calls show up too.
    ravlinCalls.push_back(c);

    // An empty failOn matches every call. With a name set, other calls succeed and write the full
    // kmax lines.
    const bool scripted = ravlinScript.failOn.empty() || ravlinScript.failOn == c.name;
    *ierr = scripted ? ravlinScript.ierr : 0;
    if (*ierr != 0 || (scripted && !ravlinScript.write))
        return;
    const int count = scripted && ravlinScript.lines >= 0 ? ravlinScript.lines : *kmax;
    const float wmax = 6.283185f / *Tmin;
    // Spaces the grid so that i = 1 falls on 2pi/Tmin and i = kmax on 2pi/Tmax. With Tmin 2, Tmax
    // 4 and kmax 3, the frequencies are about 3.14, 2.36 and 1.57.
    const float dw = (wmax - 6.283185f / *Tmax) / static_cast<float>(*kmax - 1);
    f2cio::open(11, c.name);
    // The largest magnitude is 2 kmax, from the imaginary part of the last line, so kmax 50 gives
    // 10.0. It follows kmax even when the script changes the line count.
    const f2cio::real sigma = 0.1f * 2.0f * static_cast<float>(*kmax), one = 1.0f, zero = 0.0f;
    (f2cio::WriteList(11) << sigma << one << zero).finish();
    for (int i = 1; i <= count; ++i) {
        const f2cio::real r = static_cast<float>(i), m = -2.0f * static_cast<float>(i);
        const f2cio::real w = wmax - static_cast<float>(i - 1) * dw;
        (f2cio::WriteList(11) << r << m << zero << f2cio::text("     w =", 8) << w).finish();
    }
    f2cio::close(11);
}

void qmain(int *status, int *orbit)
{
    QmainCall c{};
    c.orbit = *orbit;
    std::ifstream in("qjwq.inp");
    std::stringstream text;
    text << in.rdbuf();
    c.qjwq = text.str();
    qmainCalls.push_back(c);
    // This reference holds only while nothing more is appended to qmainCalls; the rest of the
    // function fills the record through it.
    QmainCall &call = qmainCalls.back();
    const int number = static_cast<int>(qmainCalls.size());

    *status = 0;
    // The number is taken after the append and so starts at 1: failOnCall 2 lets the first call
    // run normally. A failing call leaves activeRecorders and written empty.
    if (qmainScript.status != 0 && (qmainScript.failOnCall == 0 || qmainScript.failOnCall == number)) {
        if (qmainScript.writeListErr)
            writeText("list.err", qmainScript.listErr);
        else
            std::remove("list.err");
        *status = qmainScript.status;
        return;
    }

    const std::vector<std::string> input = lines("qjwq.inp");
    int kmax = 0;
    float wmax = 0.0f, dw = 0.0f;
    struct Recorder {
        int Lmod, Lcmp, Rmod, Rcmp;
    };
    std::vector<Recorder> recorders;
    std::vector<std::vector<float>> bands;
    for (size_t i = 0; i < input.size(); ++i) {
        const std::string &l = input[i];
        if (l.compare(0, 5, "kstr=") == 0)
            std::sscanf(l.c_str(), "kstr=%*d kmax=%d wmax=%f dw =%f", &kmax, &wmax, &dw);
        // The whole line must match, trailing blank included, and the values come from the line
        // after it. Fields that cannot be read stay 0, which counts as inactive.
        if (l == "      ds     fi   Lmod Lcmp Rmod Rcmp nstr " && i + 1 < input.size()) {
            Recorder r{};
            float ds, fi;
            int nstr;
            std::sscanf(input[i + 1].c_str(), "%f%f%d%d%d%d%d", &ds, &fi, &r.Lmod, &r.Lcmp, &r.Rmod, &r.Rcmp, &nstr);
            recorders.push_back(r);
        }
        if (l == "       1           2           3           1           2           3") {
            // One band line is read per recorder found so far, so the recorder blocks must come
            // before this heading for the indexes to agree.
            for (size_t q = 0; q < recorders.size() && i + 1 + q < input.size(); ++q) {
                std::vector<float> b(4, 0.0f);
                std::sscanf(input[i + 1 + q].c_str(), "%f%f%f%f", &b[0], &b[1], &b[2], &b[3]);
                bands.push_back(b);
            }
        }
    }
    for (size_t q = 0; q < recorders.size(); ++q) {
        const Recorder &r = recorders[q];
        if (r.Lmod <= 0 && r.Rmod <= 0)
            continue;
        call.activeRecorders.push_back(static_cast<int>(q) + 1);
        for (int w = 0; w < 2; ++w) {
            const char wave = w == 0 ? 'l' : 'r';
            if ((w == 0 ? r.Lmod : r.Rmod) <= 0)
                continue;
            char att[32], mod[32];
            std::snprintf(att, sizeof att, "%c%02datt1", wave, static_cast<int>(q) + 1);
            std::snprintf(mod, sizeof mod, "%c%02dmod1", wave, static_cast<int>(q) + 1);
            // Counted before the mod1 choice, so the entry exists even when no mod1 file is
            // written.
            call.att1Lines.push_back(countLines(att));
            if (qmainScript.mod == ModFile::Missing)
                continue;
            call.written.push_back(mod);
            if (qmainScript.mod == ModFile::Empty) {
                writeText(mod, "");
                continue;
            }
            // Each band line holds upper and lower limits for l, then for r. Without one, both
            // limits are 0 and positive frequencies are skipped.
            const float hi = q < bands.size() ? bands[q][2 * w] : 0.0f;
            const float lo = q < bands.size() ? bands[q][2 * w + 1] : 0.0f;
            f2cio::open(21, mod);
            (f2cio::WriteFmt(21, "(3e16.6)") << 0.5f << 1.0f << 0.0f).finish();
            int written = 0;
            for (int iw = 1; iw <= kmax; ++iw) {
                const f2cio::real om = wmax - dw * static_cast<float>(iw - 1);
                // Both limits are inclusive. With wmax 3.0, dw 0.5, kmax 5 and a band from 2.5
                // down to 1.5, iw 2, 3 and 4 are kept.
                if (om < lo || om > hi)
                    continue;
                if (qmainScript.mod == ModFile::Short && written >= qmainScript.shortLines)
                    break;
                // Values depend on the grid index, not on the count of lines written, so the first
                // line kept at iw = 2 has re 0.2 and im -0.6.
                const f2cio::real re = 0.1f * static_cast<float>(iw), im = -0.3f * static_cast<float>(iw);
                const f2cio::real c = 3.5f + 0.01f * static_cast<float>(iw), T = 2.0f * 3.14159f / om;
                (f2cio::WriteFmt(21, "(2(e15.6),3(f10.4))") << re << im << c << om << T).finish();
                ++written;
            }
            f2cio::close(21);
        }
    }
}

void kelvo(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes, float *PT_azimuth,
           float *PT_deviation, float *PT_minimum, int *polvar, float *polmin, int msg_len)
{
    // Initialised by position, so the order must follow the fields of KelvoCall.
    kelvoCalls.push_back(KelvoCall{*PT_axes, *polvar, msg_len, *PT_azimuth, *PT_deviation, *PT_minimum,
                                   *polmin, cwd()});
    *err = kelvoScript.err;
    *station = kelvoScript.station;
    *wave = kelvoScript.wave;
    *period = kelvoScript.period;
    f2cio::setMessage(msg, kelvoScript.message, msg_len);
    // Independent of err; unlike in qmain, an existing list.err is left alone when this is false.
    if (kelvoScript.writeListErr)
        writeText("list.err", kelvoScript.listErr);
}

void gmtgraph(f2cio::integer *variant, f2cio::real *range, f2cio::integer *colour, f2cio::integer *nbest,
              f2cio::integer *err, char *msg, char *s1, char *s2, char *s3, char *s4, f2cio::integer *PT_axes,
              f2cio::ftnlen msg_len, f2cio::ftnlen s1_len, f2cio::ftnlen s2_len, f2cio::ftnlen s3_len,
              f2cio::ftnlen s4_len)
{
    GmtgraphCall c{};
    c.variant = *variant;
    c.range = *range;
    c.colour = *colour;
    c.nbest = *nbest;
    c.PT_axes = *PT_axes;
    c.msg_len = msg_len;
    c.s_len[0] = s1_len;
    c.s_len[1] = s2_len;
    c.s_len[2] = s3_len;
    c.s_len[3] = s4_len;
    c.cwd = cwd();
    gmtgraphCalls.push_back(c);
    *err = gmtgraphScript.err;
    f2cio::setMessage(msg, gmtgraphScript.message, msg_len);
    char *s[4] = {s1, s2, s3, s4};
    // Pairs each string with its own length, in the same order as the array above.
    const f2cio::ftnlen len[4] = {s1_len, s2_len, s3_len, s4_len};
    for (int i = 0; i < 4; ++i)
        f2cio::toFixed(gmtgraphScript.lines[i], s[i], len[i]);
}

void obscal(float *depth, float *m0, float *strike, float *dip, float *slip, float *angle)
{
    obscalCalls.push_back(ObscalCall{*depth, *m0, *strike, *dip, *slip, *angle, cwd()});
}

void install()
{
    ravlinCalls.clear();
    ravlinScript = RavlinScript();
    qmainCalls.clear();
    qmainScript = QmainScript();
    kelvoCalls.clear();
    kelvoScript = KelvoScript();
    gmtgraphCalls.clear();
    gmtgraphScript = GmtgraphScript();
    obscalCalls.clear();
    // Held by reference, so the assignments change the table itself; nothing here restores the
    // previous entries.
    NumericRoutines &table = Numeric_Routines();
    table.ravlin = &ravlin;
    table.qmain = &qmain;
    table.kelvo = &kelvo;
    table.gmtgraph = &gmtgraph;
    table.obscal = &obscal;
}

} // namespace fakes
