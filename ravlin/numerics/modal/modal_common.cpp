// The mode records, layer subdivision and the depth limit of a mode.
#include "modal.h"

// Defines the global records that the mode routines share, and the helpers that divide layers,
// clear the results of the last mode and cut the model at depth. One plan maps each sublayer to
// its source layer; subdivideModel rewrites d_ by it and subdivideQ spreads the Q values by it.
// The two sets line up only if both start from the same layer count, division number and top-layer
// test. The plan may lower c_.ndiv through its reference argument.
ModalLayers d_;
ModalQ q_;
ModalCounts c_;
ModalTables o_;
ModalSearch new_;
ModalMode rco_;
ModalEnergy rco1_;
ModalPartials rar1_;
ModalNodes rar_;
ModalSource deriv_;

namespace modal {

namespace {
constexpr float kLiquidTop = 1e-11f;
}

int subdivisionPlan(int M, int &ndiv, bool liquidTop, int src[kModalLayers], bool split[kModalLayers])
{
    if (M < 2 || M > kModalLayers) {
        const int n = M < 0 ? 0 : (M > kModalLayers ? kModalLayers : M);
        for (int i = 0; i < n; ++i) {
            src[i] = i;
            split[i] = false;
        }
        return M;
    }
    // Keeps (M - 1) * N + 1 within 100 entries: M = 12 gives 99 / 11 = 9, hence 11 * 9 + 1 = 100.
    const int most = 99 / (M - 1);
    if (most < ndiv)
        ndiv = most;
    const int N = ndiv;
    if (N <= 1) {
        for (int i = 0; i < M; ++i) {
            src[i] = i;
            split[i] = false;
        }
        return M;
    }
    const int j0 = liquidTop ? 2 : 1;   // first divided layer, 1-based
    int n = 0;
    for (int j = 1; j < j0; ++j) {
        src[n] = j - 1;
        split[n++] = false;
    }
    for (int j = j0; j <= M - 1; ++j)
        for (int s = 0; s < N; ++s) {
            src[n] = j - 1;
            split[n++] = true;
        }
    src[n] = M - 1;
    split[n++] = false;
    return n;   // (M - j0) * N + j0
}

void clearModeRecords(bool rayleigh)
{
    for (int i = 0; i < kModalNodes; ++i) {
        rar_.ur[i] = 0.0f;
        if (rayleigh) {
            rar_.uz[i] = 0.0f;
            rar_.tz[i] = 0.0f;
        }
        rar_.tr[i] = 0.0f;
    }
    for (int i = 0; i < kModalLayers; ++i) {
        rar1_.dcda[i] = 0.0;
        rar1_.dcdb[i] = 0.0;
    }
}

int subdivideModel(int M)
{
    int src[kModalLayers];
    bool split[kModalLayers];
    const int n = subdivisionPlan(M, c_.ndiv, d_.b[0] <= kLiquidTop, src, split);
    if (M < 2 || M > kModalLayers) {
        c_.m = M;
        return M;
    }
    // Reading d_ in place would fail, since with N = 2 sublayer 1 overwrites layer 1 before it has
    // been read.
    const ModalLayers old = d_;
    const float N = static_cast<float>(c_.ndiv);
    for (int i = 0; i < n; ++i) {
        const int j = src[i];
        d_.a[i] = old.a[j];
        d_.b[i] = old.b[j];
        d_.rho[i] = old.rho[j];
        d_.d[i] = split[i] ? old.d[j] / N : old.d[j];
    }
    d_.d[n - 1] = 0.0f;
    c_.m = n;
    return n;
}

int subdivideQ(int M, float qa[kModalLayers], float qb[kModalLayers])
{
    int src[kModalLayers];
    bool split[kModalLayers];
    const int n = subdivisionPlan(M, c_.ndiv, d_.b[0] <= kLiquidTop, src, split);
    // The plan can return a count outside the arrays when M is out of range, so only the copy is
    // clamped.
    const int fill = n < 0 ? 0 : (n > kModalLayers ? kModalLayers : n);
    for (int i = 0; i < fill; ++i) {
        qa[i] = q_.qa[src[i]];
        qb[i] = q_.qb[src[i]];
    }
    c_.m = n;
    return n;
}

int depthLimit(int n, float c, float dmax, bool pFirst)
{
    if (n > kModalLayers)
        n = kModalLayers;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        // Only layers faster than c add to the depth, because there the S wave decays.
        if (!(c < d_.b[i]))
            continue;
        if (i == n - 1)
            return n;
        sum += d_.d[i];
        if (!(sum > dmax))
            continue;
        // A velocity drop makes layer i the last one kept, a rise keeps the faster layer below as
        // well. Equal velocities go on, so no cut falls between sublayers of one layer.
        if (pFirst) {
            if (d_.a[i + 1] < d_.a[i])
                return i + 1;
            if (d_.a[i + 1] > d_.a[i])
                return i + 2;
        }
        if (d_.b[i + 1] < d_.b[i])
            return i + 1;
        if (d_.b[i + 1] > d_.b[i])
            return i + 2;
    }
    return n;
}

} // namespace modal
