// Tau-p travel-time tables: shared storage, table reader and the small unit
// and console helpers of the table routines.
//
// The storage areas mirror Fortran common blocks.  Arrays are declared with
// their dimensions reversed so that their memory layout is the Fortran
// column-major one: a C member `double a[3][100]` is the Fortran array
// a(100,3) and a(i,j) is a[j-1][i-1].  Every index value held in the storage
// (sample ranges, record numbers, branch pointers) is 1-based, as in the
// files.
//
// All routines take their arguments by reference; character arguments are
// fixed-length blank-padded buffers whose lengths follow as trailing ftnlen
// arguments.
#pragma once

#include <f2cio/f2cio.h>

using f2cio::doublereal;
using f2cio::ftnlen;
using f2cio::integer;
using f2cio::logical;
using f2cio::real;

// Directory of the installed ak135 tables.  The build reads this line to
// place the generated files, so it must stay a plain string literal.
constexpr char kTableDirectory[] = "/opt/zel/MaldreTables";

// Capacities of the shared storage.
constexpr int kMaxSegments = 30;       // groups of branches of one ray type
constexpr int kMaxBranches = 100;
constexpr int kMaxSamples = 2500;      // slowness samples of all branches
constexpr int kMaxModelPoints = 150;   // per wave type
constexpr int kMaxUpTau = 350;         // up-going tau samples per wave type (+1 sentinel)
constexpr int kMaxUpDistance = 100;    // up-going distance samples per wave type
constexpr int kMaxSaved = 30;          // slowness values saved per depth
constexpr int kMaxRegrid = 100;        // samples of a re-gridded branch

// Byte sizes of the six header records.
constexpr int kHeaderRecordBytes[6] = {1256, 6000, 7216, 4800, 40000, 100000};

// Status values of the table reader (0 = success).
constexpr integer kTableOk = 0;
constexpr integer kHeaderMissing = 1;    // header file cannot be opened
constexpr integer kHeaderBad = 2;        // header short, badly framed or inconsistent
constexpr integer kTableMissing = 3;     // table file cannot be opened
constexpr integer kTableBad = 4;         // table file short or record unreadable

// Branch tables for the current source depth.
struct TabC {
    doublereal us[2];                     // slowness at the source, P and S
    doublereal pt[kMaxSamples];           // slowness samples
    doublereal tau[kMaxSamples][4];       // tau(4,2500): coefficients per sample; tau(1,.) holds tau before a fit
    doublereal xlim[kMaxSamples][2];      // xlim(2,2500): distance range of each interval
    doublereal xbrn[3][kMaxBranches];     // xbrn(100,3): minimum, maximum distance, slowness at the minimum
    doublereal dbrn[2][kMaxBranches];     // dbrn(100,2): diffraction range, -1 when none
    real xn, pn, tn, dn, hn;              // scale factors (tn inverted after reading)
    integer jndx[2][kMaxBranches];        // jndx(100,2): first and last sample of each branch
    integer idel[3][kMaxBranches];        // idel(100,3): distance windows and ray type
    integer mbr1, mbr2;                   // first and last branch with valid coefficients
};

// Surface-focus data and working data of the depth correction.
struct BrkC {
    doublereal zs;                        // normalised source depth
    doublereal pk[kMaxSaved];             // slowness values saved at the current depth
    doublereal pu[2][kMaxUpTau + 1];      // pu(351,2): up-going tau samples (+ sentinel)
    doublereal pux[2][kMaxUpDistance];    // pux(100,2): up-going distance samples
    doublereal tauu[2][kMaxUpTau];        // tauu(350,2): up-going tau at the current depth
    doublereal xu[2][kMaxUpDistance];     // xu(100,2): up-going distances at the current depth
    doublereal px[2][kMaxBranches];       // px(100,2): branch end slownesses
    doublereal xt[2][kMaxBranches];       // xt(100,2): branch end distances
    doublereal taut[kMaxSamples];         // surface-focus tau at each sample
    doublereal coef[kMaxSamples][5];      // coef(5,2500): tau-spline basis of each sample
    doublereal tauc[kMaxUpTau + kMaxUpDistance];  // buffer of one table record
    doublereal c1[kMaxRegrid][5];         // c1(5,100), c2(5,100): bases of re-gridded branches
    doublereal c2[kMaxRegrid][5];
    // Surface-focus slowness samples, a full-size copy of pt indexed like
    // it, so a branch of any length is restored by index.
    doublereal pts[kMaxSamples];
    real odep;                            // last depth, -1 = none
    real fcs[3][kMaxSegments];            // fcs(30,3): leg factors; the first multiplies the extra legs
    integer nin;                          // unit of the table file
    integer kph;                          // wave type corrected last
    integer isp[2];                       // spline type each basis buffer was built for
    integer nsp;                          // number of saved slowness values
    integer ipk[kMaxSaved];               // sample indices of the saved values
    integer msrcOld[2];                   // source layer index of the last correction, P and S
    integer msrc[2];                      // source layer index of the current depth, P and S
    integer nseg, nbrn;                   // numbers of segments and branches
    integer ku[2];                        // up-going tau sample counts, P and S
    integer km[2];                        // up-going distance sample counts, P and S
    // nafl(30,3): ray types.  nafl(.,1) is the signed wave type of the
    // source leg (1 P, 2 S); a positive value is a physically up-going
    // source leg, a negative one a down-going leg.  nafl(.,2) and nafl(.,3)
    // are the wave types of the extra legs between source and surface, 0
    // for none.
    integer nafl[3][kMaxSegments];
    integer indx[2][kMaxSegments];        // indx(30,2): sample range of each segment
    integer kndx[2][kMaxSegments];        // kndx(30,2): not used, 0 in the tables
    integer iidx[kMaxSegments];           // segment done at the current depth
    integer jidx[kMaxBranches];           // working copy of each branch's last sample
};

// The model: slowness u = pn*(r/R)/v and depth variable z = ln(r/R).
struct UmdC {
    doublereal pm[2][kMaxModelPoints];    // pm(150,2)
    doublereal zm[2][kMaxModelPoints];    // zm(150,2)
    integer ndex[2][kMaxModelPoints];     // ndex(150,2): table record of each point
    integer mt[2];                        // number of points per wave type
};

struct PcdC {
    char phcd[kMaxBranches][8];           // branch phase codes
};

// Near-surface correction.
struct PdeC {
    doublereal ua[2][5];                  // ua(5,2): sample slownesses
    doublereal taua[2][5];                // taua(5,2): their tau
    real deplim;                          // depth limit (km) below which it applies
    integer ka;                           // number of sample slownesses
};

struct PrtflC {
    logical segmsk[kMaxSegments];         // segment selected
    logical prnt[2];                      // print flags 1 and 2
};

extern TabC tabc_;
extern BrkC brkc_;
extern UmdC umdc_;
extern PcdC pcdc_;
extern PdeC pdec_;
extern PrtflC prtflc_;

// Reads the tables of the model (name up to its first blank) on the unit
// and leaves the table file open on it.  ierr: one of the status values.
void tabin_(integer &unit, const char *modelName, integer &ierr, ftnlen modelNameLength);

// Reads n doubles of a table record into buffer; a record number of 0 or
// below gives n zeros.
void bkin_(integer &unit, integer &record, integer &n, doublereal *buffer, integer &ierr);

// Obtains a file name (command line, then answer, then console) and opens
// "<name>.hed" with assign_.  ierr 0 on success.
void asnag1_(integer &unit, integer &mode, integer &argumentIndex, const char *prompt, char *answer,
             integer &ierr, ftnlen promptLength, ftnlen answerLength);

// Attaches a sequential file: mode >= 0 formatted, < 0 unformatted; |mode| 1
// an existing file, 2 an existing file or else a new one, otherwise a new
// file.  ierr 0 on success.
void assign_(integer &unit, integer &mode, const char *fileName, integer &ierr, ftnlen fileNameLength);

// The same for direct access with the record length in bytes.
void dasign_(integer &unit, integer &mode, const char *fileName, integer &recordLength, integer &ierr,
             ftnlen fileNameLength);

// Closes whatever is attached to the unit.
void retrns_(integer &unit);

// Console prompt; see the table routines' documentation in the source.
void query_(const char *prompt, logical &answer, ftnlen promptLength);

// Upper to lower case; with mode >= 0 text between apostrophes is kept
// (the apostrophe state persists between calls).
void uctolc_(char *text, integer &mode, ftnlen textLength);

// Writes the first n characters to standard output without a line end.
void tnoua_(const char *text, integer &n, ftnlen textLength);

// Writes a blank and the text as one line to standard output.
void warn_(const char *text, ftnlen textLength);

// A table routine's request to stop with the status: the status is kept
// for the caller (Tau_Exit_Status) and the routine returns; a library never
// ends the program.
void vexit_(integer &status);

// The status of the last vexit_ since the previous call (0: none), cleared.
integer Tau_Exit_Status();
