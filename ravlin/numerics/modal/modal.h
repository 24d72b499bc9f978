// Layered-model records and routines of the surface-wave mode computation.
//
// The mode routines exchange their inputs and results with the callers and
// with each other through the process-wide records below (one instance of
// each).  Every routine takes its arguments by reference and keeps its
// working storage static, so one structure is worked on at a time.
//
// Index convention: the routines count layers, periods and modes from 1.
// Layer j is element j-1 of the layer arrays, period k element k-1 of
// o_.t, and the table entry (mode j, period k) is ctab[j-1][k-1] (likewise
// etab); kmx[j-1] belongs to mode j.  Node l of rar_ is element l-1, and the
// partial derivative of layer j is dcda[j-1] / dcdb[j-1].
//
// Wave type `ifunc`: 1 Love, 2 Rayleigh.  Units: km, km/s, g/cm^3, s.
#pragma once

#include <ravlin/numerics/modal_limits.h>

// d_: the layered model; the last layer is the half-space (thickness 0).
struct ModalLayers {
    float a[kModalLayers];     // P velocity
    float b[kModalLayers];     // S velocity; 0 marks a liquid layer
    float rho[kModalLayers];   // density
    float d[kModalLayers];     // thickness
};

// q_: layer quality factors (attenuation program only); <= 0 attenuates not.
struct ModalQ {
    float qa[kModalLayers];
    float qb[kModalLayers];
};

// c_: counts and switches.
struct ModalCounts {
    int m;       // working layer count (the sublayer count once subdivided)
    int mmax;    // layer count; during the root search the cut half-space
    int kmax;    // number of periods in o_.t
    int icut;    // 0: the next period-equation evaluation remakes its depth cut
    int isrc;    // 2: eigenfunction routines also give source-depth values
    int ndiv;    // sublayers per layer (1 = none)
    int nmode;   // modes wanted, 1..3
    float fact;  // depth factor in wavelengths
};

// o_: dispersion tables.
struct ModalTables {
    float ctab[kModalModes][kModalPeriods];   // phase velocity, 0 when not found
    float t[kModalPeriods];                   // periods
    float etab[kModalModes][kModalPeriods];   // Rayleigh surface ratio ur/uz
};

// new_: root-search state.
struct ModalSearch {
    float tcur;     // period of the current evaluation
    float c1;       // start velocity (restored when the search returns)
    float dc;       // search step; its sign is the search direction
    int nevfail;    // refinement failure count
    int jmode;      // current mode
    int kmx[10];    // per mode: index of the last period with a root, 0 none
};

// rco_: results of the current mode.
struct ModalMode {
    float c;      // phase velocity
    float u;      // group velocity
    float wvno;   // wavenumber 2 pi / (c T)
    float ell;    // Rayleigh surface ratio ur/uz
};

// rco1_: energy integrals of the current mode.
struct ModalEnergy {
    float sumi0, sumi1, sumi2, sumi3;
};

// rar1_: phase-velocity partials per (sub)layer.
struct ModalPartials {
    double dcda[kModalLayers];
    double dcdb[kModalLayers];
};

// rar_: eigenfunction nodes.  Without a liquid top layer node 1 is the
// free surface and layer l has node l+1, so a mode reaching the half-space
// of a 100-layer model needs 101 nodes.
constexpr int kModalNodes = kModalLayers + 1;
struct ModalNodes {
    float z[kModalNodes];
    float ur[kModalNodes];
    float uz[kModalNodes];
    float tz[kModalNodes];
    float tr[kModalNodes];
    int nnode;
};

// deriv_: source-depth request and values.
struct ModalSource {
    int nder;      // highest depth-derivative order wanted (<= 4)
    int nsrc;      // number of source depths (1)
    float zsrc;    // source depth, km
    float vz, vr;
    float dvz[4], dvr[4];
};

extern ModalLayers d_;
extern ModalQ q_;
extern ModalCounts c_;
extern ModalTables o_;
extern ModalSearch new_;
extern ModalMode rco_;
extern ModalEnergy rco1_;
extern ModalPartials rar1_;
extern ModalNodes rar_;
extern ModalSource deriv_;

// Earth flattening of n layers (double arrays, changed in place).  Returns 0.
int flat_(double *d, double *rho, double *a, double *b, int &n, int &ifunc);

// Period equations on layers 1..c_.mmax of d_ at the period rec.tcur.
// dltar1_: Love; flag 2 gives the surface displacement, any other -tau.
float dltar1_(float &c, ModalSearch &rec, int &flag);
// dltar4_: Rayleigh; flag 1 -D, 2 the surface ratio ur/uz, 3 |D|.
float dltar4_(float &c, ModalSearch &rec, int &flag);
// The search's entry: remakes the depth cut when c_.icut is 0, then code
// 1 Love, 2 Rayleigh, 3 Rayleigh ratio, 4 |D|, 5 Love displacement.
float dltar_(float &c, ModalSearch &rec, int &code);

// Root search of the requested modes at the periods of o_; ierr 0 or 3.
int disper_(int &ifunc, int &ierr);
// Inverse Neville refinement of the root bracketed by x1, x2.
int nevill_(ModalSearch &rec, float &x1, float &x2, float &f1, float &f2, int &ifunc, float &root);

// Eigenfunctions of mode jmode at period k of o_, after disper_.  The first
// call of a structure (numbel < 1) subdivides d_ with c_.ndiv and sets c_.m;
// later modes of the same structure pass numbel >= 1 and reuse it.  Results
// go to rco_, rco1_, rar_, rar1_ and, with c_.isrc = 2, deriv_.
// leigen_: Love modes; rar_.ur is the displacement, rar_.tr the stress.
int leigen_(int &numbel, int &k, int &jmode);
// reigen_: Rayleigh modes; number -1 is a first call on a model that is
// already subdivided.
int reigen_(int &number, int &k, int &jmode);

// Attenuation coefficient (1/km) of the mode just computed by leigen_ or
// reigen_, from the layer Q values of q_ (unchanged) and the partials of
// rar1_.  ifunc 2 takes P and S terms, any other value S terms only.
int qatt_(int &ifunc, float &gamma);

// Helpers shared by the eigenfunction and attenuation routines.
namespace modal {

// Subdivision plan for M layers with ndiv sublayers each.  ndiv is lowered
// to 99 div (M-1) when larger; layers before the first divided one (layer 2
// under a liquid top, else 1) and the half-space stay whole.  Fills src[i]
// with the original (0-based) layer of sublayer i and split[i] with whether
// its thickness is divided; returns the sublayer count.  M outside 2..100
// is left whole.
int subdivisionPlan(int M, int &ndiv, bool liquidTop, int src[kModalLayers], bool split[kModalLayers]);

// Subdivides the first M layers of d_ in place with c_.ndiv (lowered as
// above); sets c_.m and returns the new count.
int subdivideModel(int M);

// Subdivides the first M layers' Q values of q_ into qa, qb (q_ stays as it
// is), with the liquid test and c_.ndiv as for d_; sets c_.m and returns
// the count.
int subdivideQ(int M, float qa[kModalLayers], float qb[kModalLayers]);

// The start of every eigenfunction computation: the node values of rar_
// (ur and tr; with `rayleigh` also uz and tz) and the partial derivatives
// of rar1_ become 0.
void clearModeRecords(bool rayleigh);

// Depth limit K (1-based) of a mode of phase velocity c among the first n
// layers of d_: thickness of layers with c < beta summed until it exceeds
// dmax, then the next velocity contrast (P first when pFirst).
int depthLimit(int n, float c, float dmax, bool pFirst);

// Displacement of the current mode at deriv_.zsrc and its depth derivatives
// up to deriv_.nder, continued from the finished nodes of rar_ within the
// layer that holds the source.  mu holds the shear moduli of the layers of
// d_ (0-based); ifunc 1 fills vr/dvr, 2 also vz/dvz.
void sourceValues(int ifunc, const float *mu);

// Fortran SIGN(1., x): +1 for x >= 0 (zero counts as positive), else -1.
inline float sign1(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

} // namespace modal
