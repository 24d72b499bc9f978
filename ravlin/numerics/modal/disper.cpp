// Dispersion root search: stepping for a sign change of the period
// equation, inverse Neville refinement, and the depth cut of the stack.
#include "modal.h"

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstdio>
#include <string>

using modal::sign1;

// The cut is remade only while c_.icut is 0. It sums the thickness of layers whose S velocity
// exceeds c until the sum passes fact wavelengths, and the layer where that happens becomes the
// half-space. With period 10, c 3 and fact 7 the limit is 210 km. If the sum never passes it, all
// m layers stay.
float dltar_(float &c, ModalSearch &rec, int &code)
{
    if (c_.icut == 0) {
        const float dmax = rec.tcur * c * c_.fact;
        c_.mmax = c_.m;
        float sum = 0.0f;
        for (int i = 0; i < c_.m; ++i) {
            if (c < d_.b[i])
                sum += d_.d[i];
            if (sum > dmax) {
                c_.mmax = i + 1;
                break;
            }
        }
        // Later evaluations keep this cut until the caller clears icut, so one refinement works on
        // a single stack; a layer count changing between points would make the function jump.
        c_.icut = 1;
        if (c_.mmax < 2)
            c_.mmax = 2;
    }
    int flag;
    switch (code) {
    case 2:
        flag = 1;
        return dltar4_(c, rec, flag);
    case 3:
        flag = 2;
        return dltar4_(c, rec, flag);
    case 4:
        flag = 3;
        return dltar4_(c, rec, flag);
    case 5:
        flag = 2;
        return dltar1_(c, rec, flag);
    default:
        flag = 1;
        return dltar1_(c, rec, flag);
    }
}

// Expects f1 and f2 of opposite sign at x1 and x2, which may come in either order, and overwrites
// all four as the bracket shrinks. Each cycle evaluates one new point, by bisection or by
// interpolating x as a function of f at f = 0.
int nevill_(ModalSearch &rec, float &x1, float &x2, float &f1, float &f2, int &ifunc, float &root)
{
    // Interpolation table, 1-based: at most 11 points.
    static float x[12];
    static float y[12];
    int m = 1;
    bool interpolating = false;

    float c3 = (x1 + x2) / 2.0f;
    float f3 = dltar_(c3, rec, ifunc);
    for (int cycle = 1;; ++cycle) {
        // On giving up, root is left untouched, so the caller must test nevfail before using it.
        if (cycle > 49) {
            rec.nevfail += 10;
            return 0;
        }
        bool interpolate = false;
        // An interpolated point may fall outside the bracket; it is then ignored and the next
        // point is the midpoint.
        if ((x1 <= c3 && c3 < x2) || (x2 < c3 && c3 < x1)) {
            // Both differences are taken before the bracket update below overwrites f1 or f2.
            const float s13 = f1 - f3;
            const float s32 = f3 - f2;
            if (sign1(f3) * sign1(f1) <= 0.0f) {
                x2 = c3;
                f2 = f3;
            } else {
                x1 = c3;
                f1 = f3;
            }
            if (std::fabs(x1 - x2) <= 1e-6f) {
                root = c3;
                return 0;
            }
            const bool monotonic = sign1(s13) == sign1(s32);
            // Interpolation is tried only when the three values run one way and the end values lie
            // within a factor of 10. With f1 = 0.5 and f2 = -0.02, 0.05 exceeds 0.02 and the step
            // is a bisection.
            if (monotonic && 0.1f * std::fabs(f1) <= std::fabs(f2) && 0.1f * std::fabs(f2) <= std::fabs(f1)) {
                if (!interpolating) {
                    x[1] = x1;
                    y[1] = f1;
                    x[2] = x2;
                    y[2] = f2;
                    m = 1;
                } else {
                    x[m + 1] = c3;
                    y[m + 1] = f3;
                }
                interpolate = true;
                // Going down from j = m, x[j] becomes the estimate at f = 0 from points j to m +
                // 1, so x[1] uses them all. Points (3.0, 2) and (3.1, -1) give 9.2 / 3 = 3.067.
                // Nearly equal ordinates would make the divisor vanish, so they force a bisection
                // and a fresh table.
                for (int kk = 1; kk <= m; ++kk) {
                    const int j = m - kk + 1;
                    if (std::fabs(y[m + 1] - y[j]) <= 1e-8f) {
                        interpolate = false;
                        break;
                    }
                    x[j] = (x[j] * y[m + 1] - x[j + 1] * y[j]) / (y[m + 1] - y[j]);
                }
            }
        }
        if (interpolate) {
            c3 = x[1];
            f3 = dltar_(c3, rec, ifunc);
            interpolating = true;
            // The cap keeps the index m + 1 within 11; once it is reached, each new point replaces
            // the last entry.
            m = m + 1 < 10 ? m + 1 : 10;
        } else {
            c3 = (x1 + x2) / 2.0f;
            f3 = dltar_(c3, rec, ifunc);
            interpolating = false;
            m = 1;
        }
    }
}

namespace {

using f2cio::array;
using f2cio::text;
using f2cio::WriteFmt;

void writeLine(const std::string &s)
{
    WriteFmt(2, "(a)") << text(s);
}

void writeNoZero()
{
    writeLine(" ");
    WriteFmt(2, "(22x,a)") << text("Improper initial value. No zero found");
}

void writeTooManyCycles(int mode, float period)
{
    writeLine(" ");
    WriteFmt(2, "(11x,a,i2,a,f6.2,a)") << text("Mode ") << mode << text(",  period") << period
                                      << text("sec.  Subroutine Nevill. Too many cycles.");
}

// The roots found before the failure at period k, mode j.
void writeRootTable(int k, int j)
{
    writeLine(" ");
    writeLine("  t / mode   1      2      3      4      5      6      7      8      9      10");
    writeLine("");
    float row[kModalModes];
    for (int i = 1; i <= k - 1; ++i) {
        // A row ends before the first mode whose last root lies at an earlier period: with kmx 5,
        // 3, 0, row 4 shows mode 1 only.
        int J = c_.nmode;
        for (int jj = 1; jj <= c_.nmode; ++jj)
            if (new_.kmx[jj - 1] < i) {
                J = jj - 1;
                break;
            }
        for (int jj = 0; jj < J; ++jj)
            row[jj] = o_.ctab[jj][i - 1];
        WriteFmt(2, "(1x,f6.2,3x,10f7.3)") << o_.t[i - 1] << array(row, J);
    }
    if (j != 1) {
        for (int jj = 0; jj < j - 1; ++jj)
            row[jj] = o_.ctab[jj][k - 1];
        WriteFmt(2, "(1x,f6.2,3x,10f7.3)") << o_.t[k - 1] << array(row, j - 1);
    }
}

// The structure and request checks made before the search; returns the
// message of the first fault, empty when the input is usable.
std::string badInput()
{
    char buf[120];
    const int M = c_.m;
    if (M < 2 || M > kModalLayers) {
        std::snprintf(buf, sizeof buf, "Error: structure of %d layers; 2 to %d are needed", M, kModalLayers);
        return buf;
    }
    // The negated comparisons also reject NaN.
    for (int i = 0; i < M; ++i)
        if (!(d_.a[i] > 0.0f) || !(d_.rho[i] > 0.0f)) {
            std::snprintf(buf, sizeof buf, "Error: P velocity or density not positive in layer %d", i + 1);
            return buf;
        }
    if (!(d_.b[M - 1] > 1e-8f))
        return "Error: the half-space is liquid";
    if (new_.dc == 0.0f || !std::isfinite(new_.dc))
        return "Error: the velocity step dc is 0";
    if (!(new_.c1 > 0.0f) || !std::isfinite(new_.c1))
        return "Error: the start velocity c1 is not positive";
    if (c_.nmode > kModalModes || c_.kmax > kModalPeriods) {
        std::snprintf(buf, sizeof buf, "Error: %d modes and %d periods asked; at most %d and %d", c_.nmode,
                      c_.kmax, kModalModes, kModalPeriods);
        return buf;
    }
    for (int k = 0; k < c_.kmax; ++k)
        if (!(o_.t[k] > 0.0f)) {
            std::snprintf(buf, sizeof buf, "Error: period %d is not positive", k + 1);
            return buf;
        }
    return std::string();
}

} // namespace

// Walks the periods in order and, within each, the modes upward, since each start velocity comes
// from roots already stored in ctab.
int disper_(int &ifunc, int &ierr)
{
    ierr = 0;
    const std::string fault = badInput();
    if (!fault.empty()) {
        writeLine(" " + fault);
        ierr = 3;
        return 0;
    }

    const float c1Entry = new_.c1;
    int nmode = c_.nmode;
    for (int j = 0; j < 10; ++j)
        new_.kmx[j] = 0;
    for (int j = 0; j < kModalModes; ++j)
        for (int k = 0; k < c_.kmax; ++k) {
            o_.ctab[j][k] = 0.0f;
            o_.etab[j][k] = 0.0f;
        }
    const float dc = new_.dc;
    int code = ifunc;
    int ratio = 3;

    for (int k = 1; k <= c_.kmax; ++k) {
        new_.tcur = o_.t[k - 1];
        for (int j = 1; j <= nmode; ++j) {
            new_.jmode = j;
            // Mode 1 starts 0.1 below its root at the previous period. So does a higher mode,
            // unless that root is not beyond the lower mode's present root in the direction of dc;
            // it then starts just past the lower root. At the first period, the start is where the
            // previous mode stopped.
            if (k > 1) {
                if (j == 1)
                    new_.c1 = o_.ctab[0][k - 2] - 0.1f;
                else if ((o_.ctab[j - 1][k - 2] - o_.ctab[j - 2][k - 1]) * dc <= 0.0f)
                    new_.c1 = o_.ctab[j - 2][k - 1] + 0.01f * dc;
                else
                    new_.c1 = o_.ctab[j - 1][k - 2] - 0.1f;
            }
            float c1 = new_.c1;
            c_.icut = 0;
            float f1 = dltar_(c1, new_, code);
            bool found = false;
            for (;;) {
                float c2 = c1 + dc;
                if (!(c2 > 0.0f))   // below the lower bound 0 of a liquid top
                    break;
                c_.icut = 0;
                float f2 = dltar_(c2, new_, code);
                // An exact zero counts as positive, so it still gives a sign change next to a
                // negative value.
                if (sign1(f1) != sign1(f2)) {
                    float cn = 0.0f;
                    new_.c1 = c1;
                    nevill_(new_, c1, c2, f1, f2, code, cn);
                    if (new_.nevfail != 0) {
                        new_.nevfail = 0;
                        if (!(j == 1 && k == 1))
                            writeRootTable(k, j);
                        writeTooManyCycles(j, new_.tcur);
                        ierr = 3;
                        return 0;
                    }
                    c1 = cn;
                    // A root above the S velocity of the cut half-space is not stored, and the
                    // mode counts as not found.
                    if (!(cn > d_.b[c_.mmax - 1])) {
                        o_.ctab[j - 1][k - 1] = cn;
                        if (ifunc == 2)
                            o_.etab[j - 1][k - 1] = dltar_(c1, new_, ratio);
                        // Moves off this root so that the next mode at the first period does not
                        // find it again.
                        c1 = c1 + 0.01f * dc;
                        new_.kmx[j - 1] = k;
                        found = true;
                    }
                    break;
                }
                // A step too small to move c1 would never end the search.
                const bool stalled = c2 == c1;
                c1 = c2;
                f1 = f2;
                if (stalled || c2 < 0.8f * d_.b[0] || c2 >= d_.b[c_.mmax - 1] + 0.3f)
                    break;
            }
            new_.c1 = c1;
            if (found)
                continue;

            if (j == 1 && k == 1) {
                writeNoZero();
                ierr = 3;
                return 0;
            }
            // A missing mode ends the search for itself and all higher modes at later periods too;
            // their table entries stay 0. When mode 1 is lost after the first period, the search
            // ends with ierr 0 and the earlier roots kept.
            nmode = j - 1;
            if (nmode < 1) {
                new_.c1 = c1Entry;
                c_.mmax = c_.m;
                return 0;
            }
            break;
        }
    }
    new_.c1 = c1Entry;
    // dltar_ left the cut count here; leigen_ subdivides c_.mmax layers and needs the full stack.
    c_.mmax = c_.m;
    return 0;
}
