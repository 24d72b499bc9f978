// Synthetic earthquake: the long-period surface waves of a double couple
// recorded at a set of stations, written as a CSS 3.0 database.
//
// The waves are the Love and Rayleigh fundamental modes of a layered
// structure, computed frequency by frequency with the package's own mode
// routines and Green's function (green1_), contracted with the moment
// tensor of (strike, dip, slip, M0), damped along the path with the modal
// attenuation of the structure's Q, multiplied by the instrument response
// and brought to the time axis by an inverse Fourier transform.  The
// horizontal motion is projected on north and east with the station's back
// azimuth.
//
// Every station may be given the waves of several orbits, each as a record
// of its own (what an analyst's windowing of a long record gives): orbit 1
// is the minor arc, orbit 2 the major arc, orbit 3 the minor arc and one
// turn, and so on.  The wave of orbit n leaves the source at the station's
// azimuth for odd n and at azimuth + 180 degrees for even n, travels
// (n - 1)/2 turns and the minor arc d (odd n) or n/2 turns less d (even n),
// spreads as on a sphere (1 / sqrt|sin(distance / radius)|), is damped
// along its own path length and gains the polar phase shift of a quarter
// cycle, exp(+i pi/2), at each passage through the source's pole or
// antipode, (n - 1) passages in all.  At the station it arrives from the
// epicentre (odd n) or from the antipode's side (even n).
//
// Conventions of the package's analysis, which the generator follows:
// spectra are X(w) = integral x(t) exp(-i w t) dt with t counted from the
// origin time; the moment tensor frame is axis 1 down, 2 north, 3 east; the
// step source gives the displacement spectrum M0 * 1e-20 * sum G M / (i w)
// in cm s for M0 in dyne cm and G from the mode routines' units (km, km/s,
// g/cm^3).
#pragma once

#include <array>
#include <complex>
#include <string>
#include <vector>

namespace synthetic {

// The earthquake.  Angles in degrees, depth in km, time in epoch seconds,
// moment in N m.
struct Event {
    double lat = 0.0, lon = 0.0, depth = 0.0, time = 0.0;
    double strike = 0.0, dip = 0.0, slip = 0.0, moment = 0.0;
};

struct Station {
    std::string name;
    double lat = 0.0, lon = 0.0;
};

// One layer; the last layer of a structure is the half-space (its
// thickness is not used).  qb is the Q of S waves, qk the bulk Q; a Q of 0
// or less does not attenuate.
struct Layer {
    double d = 0.0, a = 0.0, b = 0.0, rho = 0.0, qb = 0.0, qk = 0.0;
};

struct Structure {
    std::vector<Layer> layers;
    // The depth of the top of the half-space (km).
    double halfSpaceDepth() const;
};

// The thrust earthquake the tests and the bench build their databases
// around: 12 N 140 E at 30 km, strike 30, dip 45, slip 90, 1e20 N m, at
// 2010-01-01 00:00:00.
Event referenceThrust();

// The eight stations of the README's example around the reference thrust,
// ST01 to ST08.
std::vector<Station> readmeStations();

// The station named name at distance and azimuth (degrees, clockwise from
// north) from the event's epicentre, on a sphere.
Station stationAt(const std::string &name, const Event &event, double distance, double azimuth);

// n stations (n >= 2) all around the event's epicentre, named S001, S002,
// ... (S1000 and on past 999): station i lies at azimuth 360 i / n + 3
// degrees, its distance spread from 30 to 150 degrees by (7 i mod n).
std::vector<Station> stationsAround(const Event &event, int n);

// The reference structure of the attenuation input (PREM under 3 km of
// water, with its Q values).
Structure premStructure();

// Reads a model file of the MODELS layout: the line count N, N - 1 layer
// lines "d a b rho" and the half-space line "a b rho".  A layer line may
// carry Qmu and Qkappa after its four values (the half-space line after
// its three); without them the layer does not attenuate.  False with the
// reason in error.
bool readModelFile(const std::string &path, Structure &structure, std::string &error);

// Moment tensor (Aki and Richards) of a double couple in N m, in the frame
// axis 1 down, 2 north, 3 east: element [i][j] is M(i+1, j+1).
std::array<std::array<double, 3>, 3> momentTensor(double strike, double dip, double slip, double moment);

// Station-event geometry as the record loader has it (the package's
// azidmod_ on the ellipsoid): distance in km, azimuth at the epicentre
// towards the station and back azimuth at the station towards the
// epicentre (degrees, clockwise from north); and the epicentral distance in
// degrees on a sphere, which the request is checked against.
struct Geometry {
    double delta = 0.0, distance = 0.0, azimuth = 0.0, backAzimuth = 0.0;
    double distanceKm() const { return distance; }
};
Geometry stationGeometry(const Event &event, const Station &station);

// The seismometer of every channel: displacement response
// A0 * s^3 / ((s - p1)(s - p2)), written to its response file as a
// velocity response (two zeros at 0) of type V, and the calibration.
struct Instrument {
    double period = 20.0;     // free period of the two poles, s
    double damping = 0.707;
    double f0 = 1.0;          // normalisation frequency, Hz
    double calib = 1.0;       // nm/s per count (wfdisc calib, calper = period)
    std::complex<double> pole(int i) const;   // i = 0, 1; rad/s
    double a0() const;                         // |response| = 1 at f0
    // Displacement response at angular frequency w (three zeros at 0).
    std::complex<double> displacementResponse(double w) const;
};

struct Options {
    std::string name = "synth";   // database name
    int samples = 8192;           // samples per channel (a power of two)
    double interval = 1.0;        // sampling interval, s
    // Band of the synthetic: full between the periods band[1] and band[2],
    // cosine tapers down to zero at band[0] and band[3] (seconds).
    std::array<double, 4> band{{20.0, 30.0, 200.0, 300.0}};
    double noise = 0.0;           // white noise, fraction of each trace's rms
    unsigned seed = 1;
    Instrument instrument;
    // Orbits of every station, ascending and distinct, 1 to 9.
    std::vector<int> orbits{1};
    // Further origin rows after the event's own (orid 2, 3, ...): other
    // events of the catalogue, without waveforms.
    struct Origin {
        double lat = 0.0, lon = 0.0, depth = 0.0, time = 0.0;
    };
    std::vector<Origin> moreOrigins;
};

// One record of the database: the three channels of one station and orbit.
// Orbit 1 starts at the origin time; a later orbit starts so that the wave
// train between the fastest and the slowest group velocity of the band sits
// in the middle of the record.
struct Record {
    size_t station = 0;
    int orbit = 1;
    double distance = 0.0;   // path length of the orbit's wave, km
    double azimuth = 0.0;    // azimuth at which it leaves the source, degrees
    double start = 0.0;      // start of the record after the origin time, s
};

// The spectra of one record at one frequency of the FFT lattice, in cm s,
// damped along the path, before the instrument: ground motion of the Love
// and of the Rayleigh fundamental mode in the Green's function's frame
// (1 down, 2 and 3 the horizontal axes at the source with the shares cos
// and sin of the azimuth at which the wave leaves the source).
struct StationSpectrum {
    std::array<std::complex<double>, 3> love{}, rayleigh{};
    // Ground motion at the station: vertical (up), north and east.
    std::complex<double> up, north, east;
};

struct FrequencyLine {
    int bin = 0;            // FFT bin k: w = k * 2 pi / (samples * interval)
    double omega = 0.0;
    double weight = 0.0;    // band taper
    // Path: phase velocity, group velocity (km/s) and attenuation
    // coefficient (1/km) of the fundamental Love (0) and Rayleigh (1) mode.
    double pathVelocity[2] = {0.0, 0.0};
    double pathGroupVelocity[2] = {0.0, 0.0};
    double pathGamma[2] = {0.0, 0.0};
    std::vector<StationSpectrum> stations;   // one per record
};

struct Synthetic {
    std::vector<Geometry> geometry;      // per station
    // Station by station, each station's orbits in ascending order: with
    // orbit 1 alone record s is station s.
    std::vector<Record> records;
    std::vector<FrequencyLine> lines;   // ascending frequency, inside the band
    // Per record: the counts of the vertical, north and east channels.
    std::vector<std::array<std::vector<float>, 3>> traces;
};

// Whether name fits the 6-character sta field of the CSS 3.0 tables and the
// record names built from it: 1 to 6 characters, none of them a blank, a
// control character, '.', ':' or '/'.  When it does not, why tells the rule
// and shows the name with each unprintable byte as \xNN.
bool checkStationName(const std::string &name, std::string &why);

// Checks the request and computes the spectra and traces.  The excitation
// structure is the structure as it reaches the analysis (values rounded to
// four decimals), the path is the structure with its Q.  A record of orbit 2
// or later too short for its wave train (between the fastest and the
// slowest group velocity of the band, widened by its longest period) is
// refused.  Unit 2 of the
// Fortran run-time (where the root search writes its complaints) must be
// connected by the caller.  False with the reason in error.
bool compute(const Event &event, const std::vector<Station> &stations, const Structure &structure,
             const Options &options, Synthetic &result, std::string &error);

// Writes the database into directory dir (created when missing; nothing
// outside it is written): descriptor, wfdisc, origin, site, sitechan,
// sensor and instrument tables, the response file response/<type>.paz, the
// waveform files (big-endian 4-byte floats) wf/<STA>.<CHAN>.w of orbit 1 and
// wf/<STA>.<n>.x.<CHAN> of orbit n >= 2 (the record loader takes the orbit
// from such a name), and the structure as MODELS/000.mod.  False with the
// reason in error.
bool write(const std::string &dir, const Event &event, const std::vector<Station> &stations,
           const Structure &structure, const Options &options, const Synthetic &synthetic,
           std::string &error);

// compute and write, with unit 2 connected to a scratch file in dir
// that is removed again.
bool generate(const std::string &dir, const Event &event, const std::vector<Station> &stations,
              const Structure &structure, const Options &options, std::string &error);

// P radiation of the double couple (strike, dip, slip in degrees) along
// the ray that leaves the source at azimuth (degrees clockwise from north)
// and take-off angle (degrees from the downward vertical), for a unit
// moment (Aki and Richards, eq. 4.89): positive for a compression, negative
// for a dilatation, 0 on a nodal plane.
double pRadiation(double strike, double dip, double slip, double azimuth, double takeoff);

// The P first motion at one station, as a polarity line holds it: the
// azimuth of the station at the epicentre and the take-off angle of the
// ray (degrees from the downward vertical), and the sign, +1 compression
// or -1 dilatation.
struct FirstMotion {
    std::string station;
    double azimuth = 0.0, takeoff = 0.0;
    int sign = 0;
};

// The P first motions of the event at its stations: the azimuth of
// stationGeometry, the take-off angle of the earliest P arrival at the
// event's depth and distance from the travel-time tables of
// polarity::TableDirectory() through the package's take-off routine (with
// the P velocity of the tables at the source, as a new project has it),
// and the sign of pRadiation.  A station on a nodal plane has no first
// motion and is left out.  The current directory is the same on return.
// False with the reason in error (tables that cannot be read, a station
// without a P arrival or take-off angle).
bool firstMotions(const Event &event, const std::vector<Station> &stations, std::vector<FirstMotion> &motions,
                  std::string &error);

// Writes the first motions as dir/POLAR/polarity.sup, one line each in the
// layout of the polarity preparation: "%7.3f %7.3f  1.0" or
// "%7.3f %7.3f -1.0" (azimuth, take-off angle, sign).  False with the
// reason in error.
bool writePolarities(const std::string &dir, const std::vector<FirstMotion> &motions, std::string &error);

// Inverse of X_k = sum_j x_j exp(-2 pi i j k / n): x_j = (1/n) sum_k X_k
// exp(+2 pi i j k / n), n a power of two, in place.
void inverseFourier(std::vector<std::complex<double>> &values);

} // namespace synthetic
