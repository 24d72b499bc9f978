// Stand-ins for the five numerical routines of the drivers, for failure
// injection.  Each records the arguments of its calls and does what its
// script says; install() puts them into the drivers' routine table.
#pragma once

#include <ravlin/NumericRoutines.h>

#include <string>
#include <vector>

namespace fakes {

// ravlin_: writes the att1 file list-directed on unit 11 (as the Fortran
// run-time writes it): a header of 0.1 x the largest value, 1.0 and 0.0,
// then per grid point re = i, im = -2i, 0.0, "     w =", omega_i with
// omega_i = 2pi/Tmin - (i - 1) dw on the project grid, i = 1 .. lines.
struct RavlinCall {
    int N, kmax, nsamp, comp, ierr, nzeros, npoles, orbit, wave_len, name_len;
    float t0, dt, Tmin, Tmax, AMP, dist, az, A0;
    char wave;
    std::string name;
    std::vector<float> trace; // the first nsamp values of x
    std::string cwd;
};
struct RavlinScript {
    int ierr = 0;        // returned (no file written when not 0)
    int lines = -1;      // frequency lines written; -1: kmax
    bool write = true;   // false: no file at all
    std::string failOn;  // only the call for this file name follows the script
};
extern std::vector<RavlinCall> ravlinCalls;
extern RavlinScript ravlinScript;

// qmain_: reads "qjwq.inp" of the current directory, notes which recorder
// lines are active (a mode count above 0) and writes the mod1 file of each
// active wave of the active recorder: "(3e16.6)" header 0.5, 1.0, 0.0, then
// one "(2(e15.6),3(f10.4))" line per grid frequency inside the recorder's
// band: re = 0.1 iw, im = -0.3 iw, c = 3.5 + 0.01 iw, omega, 2 pi / omega.
// A scripted status is returned instead, with "list.err" written when
// listErr is not empty (and removed when it is).
struct QmainCall {
    int orbit;
    std::string qjwq;                 // the input as read
    std::vector<int> activeRecorders; // 1-based numbers of active recorder lines
    std::vector<std::string> written; // mod1 files written
    std::vector<int> att1Lines;       // lines of l/r att1 of the active recorder (-1 missing)
};
enum class ModFile { Normal, Missing, Empty, Short };
struct QmainScript {
    int status = 0;
    std::string listErr;
    bool writeListErr = false;
    ModFile mod = ModFile::Normal;
    int shortLines = 0;   // data lines written for ModFile::Short
    int failOnCall = 0;   // 0: every call; n: only call n (1-based) follows status
};
extern std::vector<QmainCall> qmainCalls;
extern QmainScript qmainScript;

// kelvo_: returns the scripted values; "list.err" written when listErr set.
struct KelvoCall {
    int PT_axes, polvar, msg_len;
    float PT_azimuth, PT_deviation, PT_minimum, polmin;
    std::string cwd;
};
struct KelvoScript {
    int err = 0, station = 0, wave = 0;
    float period = 0.0f;
    std::string message; // put into msg with its '@'
    bool writeListErr = false;
    std::string listErr;
};
extern std::vector<KelvoCall> kelvoCalls;
extern KelvoScript kelvoScript;

// gmtgraph_: returns the scripted error and message, fills s1 .. s4.
struct GmtgraphCall {
    int variant, colour, nbest, PT_axes, msg_len, s_len[4];
    float range;
    std::string cwd;
};
struct GmtgraphScript {
    int err = 0;
    std::string message;
    std::string lines[4] = {"maps.com am@", "mech.com am@", "@", "@"};
};
extern std::vector<GmtgraphCall> gmtgraphCalls;
extern GmtgraphScript gmtgraphScript;

// obscal_: records its six values.
struct ObscalCall {
    float depth, m0, strike, dip, slip, angle;
    std::string cwd;
};
extern std::vector<ObscalCall> obscalCalls;

void ravlin(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax, float *amp,
            float *phase, const int *nsamp, const float *t0, const float *dt, const int *comp, const char *wave,
            const float *Tmin, const float *Tmax, const char *name, int *ierr, const float *AMP,
            const float *dist, const float *az, const int *nzeros, const int *npoles, const float *A0,
            const std::complex<float> *zeros, const std::complex<float> *poles, const int *orbit,
            int wave_len, int name_len);
void qmain(int *status, int *orbit);
void kelvo(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes, float *PT_azimuth,
           float *PT_deviation, float *PT_minimum, int *polvar, float *polmin, int msg_len);
void gmtgraph(f2cio::integer *variant, f2cio::real *range, f2cio::integer *colour, f2cio::integer *nbest,
              f2cio::integer *err, char *msg, char *s1, char *s2, char *s3, char *s4, f2cio::integer *PT_axes,
              f2cio::ftnlen msg_len, f2cio::ftnlen s1_len, f2cio::ftnlen s2_len, f2cio::ftnlen s3_len,
              f2cio::ftnlen s4_len);
void obscal(float *depth, float *m0, float *strike, float *dip, float *slip, float *angle);

// Clears the records and scripts and fills the routine table with the
// stand-ins.
void install();

} // namespace fakes
