// The computation drivers of the main program: spectra preparation
// (OnCalcSpe), inversion (KelvoCalc) and results (ResultVewWnd), and the
// pieces of them that every build shares: the result directory tree, the
// run protocol, the station-and-orbit pairs, the component table, the cut
// of the att1 spectra files, the rescaling of the mod1 spectra files and
// the phase-velocity correction.
//
// The drivers work on the project state and report through its hooks
// (notices, beeps, status text, controls).  Message buffers are supplied by
// the caller and hold at least DRIVER_MESSAGE_SIZE characters.
#pragma once

#include <ravlin/GridLines.h>
#include <ravlin/StringList.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class RavlinProjectState;
struct SeiRecord;

constexpr int DRIVER_MESSAGE_SIZE = 1024;

// Length of the plot command lines s1 .. s4.
constexpr int PLOT_LINE_LENGTH = 90;
// The plot command lines that the results driver fills (each ended by '@').
extern char s1[PLOT_LINE_LENGTH], s2[PLOT_LINE_LENGTH], s3[PLOT_LINE_LENGTH],
    s4[PLOT_LINE_LENGTH];

// Width of an entry of List_Mod_Phvel (characters including the terminator).
constexpr int MOD_PHVEL_WIDTH = 36;
// One entry "%3.3s %s" per record processed by the last spectra
// preparation: the first three characters of its att1 file name and its
// station-and-orbit key ("r01 KIEV:1").
extern StringList List_Mod_Phvel;
extern int Number_List_Mod_Phvel;

// ---- description list and pairs --------------------------------------------

// DescriptionEntry, one entry of the description list: GridLines.h.

// Scans an entry; false when it still holds a placeholder ("??"), does not
// give its four values or gives a number too large for its type (the point
// count for an int).
bool Scan_Description_Entry(const char *entry, DescriptionEntry &out);

// Entry i of the description list scanned; false with "Error: Spectral
// range of record '%s' is not defined" (the entry's first word), or with
// "Error: Spectral range of record '%s': %s is out of range" quoting a
// number too large for its type as written.
bool Scan_Description_Entry(const StringList &description, int i, DescriptionEntry &out, char *message);

// Every entry of the description list scanned, in list order; 0, or 7 with
// the message of the first entry that does not scan.
int Scan_Description_List(const StringList &description, std::vector<DescriptionEntry> &entries, char *message);

// The station-and-orbit key of a record name: the name up to its last
// colon ("KIEV:1:LHZ" -> "KIEV:1").
std::string Station_Orbit_Key(const std::string &recordName);

// The distinct keys of a description list, in list order.
std::vector<std::string> Station_Orbit_Keys(const StringList &description);

// The model of a station in a model-station list: the model part of the
// first entry whose station part (after its last blank) is the station;
// "3Smac" gives the station followed by '@'.  Empty when no entry pairs
// the station, or its model is still "????".
std::string Station_Model(const StringList &modelStation, const std::string &station);

// The file of a model (a name as Station_Model gives it, or the source
// region's model) in the project's model set: its directory and the file
// name that matches "<model>.mod" without regard to case, else
// "<working directory>/MODELS/<model>.mod".
std::string Model_File_Path(const RavlinProjectState &state, const std::string &model);

// ---- component table ---------------------------------------------------------

// Wave letter ('l' or 'r') and component code (1 to 3) of a record from its
// component letter (z, r or t) and its azimuth from the epicentre (degrees;
// 360 is added to a negative value).  North-south: az < 45, az > 315 or
// 135 < az < 225.  False for any other component letter.
bool Component_Code(char component, float azimuth, char &wave, int &code);

// The refusal of a record whose name ends in none of the component letters
// (a channel such as LH1), in message (DRIVER_MESSAGE_SIZE characters):
// "Error: 11 Not found Sei Record  for  All of Stations! Record 'ST01:1:LH1'
// has no component: the component is taken from the last letter of the
// channel, Z, N or E, and '1' is none of them; rename the channel, or leave
// the record out in the record selection".
void No_Component_Refusal(const std::string &record, char *message);

// Wave letter and component code of the project record `name` from its
// last letter (compared in lower case) and its azimuth from the epicentre,
// as Component_Code; false with No_Component_Refusal in message when the
// letter is none of z, r and t.
bool Record_Component(const std::string &name, float azimuth, char &wave, int &code, char *message);

// ---- result directory tree ---------------------------------------------------

// Enters or creates the result directory, KEL_VO (where the old ???mod1,
// ???_cal and ???_obs files are removed), RESULTS and its subdirectories,
// and keeps their paths in the state.  0; or 1 with "System Error: Cannot
// create directory\n   %s", or when the result directory's path is too
// long for the path buffers.
int Make_Result_Tree(RavlinProjectState &state, char *message);

// Enters or creates, in this order, root, root/KEL_VO, root/RESULTS,
// root/RESULTS/ANG_DC.PS (versionKelvo 1 only), and MAPS.PS, MECHA.PS,
// DEPTH.PS, OBS_CALC.PS and POLARITY.PS below RESULTS; afterKelVo, when set,
// runs once KEL_VO has been entered.  The current directory is left at the
// last directory entered.  0; or 1 with "System Error: Cannot create
// directory\n   %s" in message, stopping at that directory.
int Walk_Result_Tree(const std::string &root, int versionKelvo, char *message,
                     const std::function<void(const std::string &)> &afterKelVo = {});

// Removes the files of directory dir whose names are three characters
// followed by suffix ("mod1" removes "r01mod1", not "r001mod1").  The number
// of files removed.
int Remove_Spectra_Files(const std::string &dir, const char *suffix);

// ---- run protocol ------------------------------------------------------------

// The header line (without line end).
void Write_Protocol_Header(std::FILE *protocol);

// The block of one record.
struct ProtocolBlock {
    int Number = 0;            // running number from 0
    std::string Name;          // att1 file name
    std::string Model;         // model of the pair
    std::string Station;       // "STA:orbit"
    std::string Record;        // record name
    long N2n = 0;              // FFT length
    long Points = 0;           // the record's point count
    float Azimuth = 0.0f;      // from the epicentre, degrees (negative: + 360)
    char Wave = 'r';
    long Kmax = 0;
    float Tmin = 0.0f, Tmax = 0.0f;
    long Samples = 0;
    float Start = 0.0f;        // relative start, s
    float Interval = 0.0f;     // sampling interval, s
    long Component = 0;
    long Orbit = 0;
};
// Writes the four lines of the block and flushes the file.
void Write_Protocol_Block(std::FILE *protocol, const ProtocolBlock &block);

// ---- spectra files -----------------------------------------------------------

// Number of frequency lines dropped from the top of an att1 file so that it
// starts at the record's own shortest period tminRecord:
// floor((2pi/tmin - 2pi/tminRecord)/dw + 0.5), dw = (2pi/tmin - 2pi/tmax) /
// (kmax - 1), clamped to [0, kmax].
long Att1_Cut_Count(float tmin, float tmax, long kmax, float tminRecord);

// Rewrites the att1 file with its first line and frequency lines cut+1 ..
// kmax.  0; 12 (cannot open), 14 (empty), 15 (fewer than kmax frequency
// lines), 10 (cannot rewrite), each with its message; when the file cannot
// be opened the message ends in ": cannot open '<path>': <reason>".
int Cut_Att1_File(const char *name, long kmax, long cut, char *message);

// Replaces the first 16 characters of the mod1 file's first line by "%16.6e"
// of a tenth of the largest absolute value of the first two numbers of its
// next n lines; every line after the first is kept.  0; 22 (cannot open),
// 23 (empty), 24 (fewer than n further lines), 26 (cannot rewrite); when
// the file cannot be opened the message ends in ": cannot open '<path>':
// <reason>".
int Rescale_Mod1_File(const char *name, long n, char *message);

// ---- phase-velocity correction -----------------------------------------------

// Rewrites the mode-1 spectra file of every entry of entries ("r01 KIEV:1")
// in the current directory with corrected phase velocities, using the tables
// of phvelDir ("<key>.<wave>" in lower case).  Velocities at periods up to
// minimumPeriod become 0.  Writes its section to the protocol.  0; 32 or 33
// when a mode-1 file cannot be read again or rewritten ("Fatal Error:
// Cannot open file \n'<file>': <reason>"); 34 for a table of more than 100
// pairs; 35 for a table that is no regular file (a FIFO, a device, a
// directory: "Fatal Error: Cannot open file \n'<table>': not a regular
// file").
int Phase_Velocity_Correction(std::FILE *protocol, const StringList &entries, float minimumPeriod,
                              const std::string &phvelDir, char *message);

// ---- steps of the spectra preparation taken alike by every build -------------

// What the spectra preparation needs before anything else: 0; 2 when the
// spectrum or the attenuation routine is not installed (Missing_Routine_Text),
// 5 "Error: Not found Sei Record  for  All of Stations!" without a database,
// 7 "Error: Spectral range of the project is not defined (%d points from %g
// s to %g s, FFT length %d)" without at least two points, 0 < tmin < tmax
// and an FFT length; 5 with the text of Check_Grid_Lines (GridLines.h) when
// the computation inputs cannot hold a line of that grid or of a record's
// band; 19 "Error: The parameter grid has %d %s; the inversion
// takes 1 to %d" when a count of the grid (source depths, dips, strikes,
// slips, angles) is below 1 or beyond what the inversion takes.  Nothing is
// touched.
int Check_Spectra_Start(const RavlinProjectState &state, char *message);

// Whether the inversion takes the station line `line` of `station` (a
// recorder line as AttRecorderText writes it; station "ST02 orbit 1", or
// "ST02" in the single-orbit build) for rec, the record whose distance and
// azimuth the line holds, with frequencies telling whether any record of
// the station has points to compute (Has_Frequencies).  Refused with 20 and
// "Error: Station %s ...", each text ending in that the station can be left
// out in the record selection:
// - a line whose distance cannot be read back as the inversion input will
//   hold it (inversion::stationLineDistance);
// - a station that azidmod_ took for the epicentre (distance 0) although
//   its position differs, and one with frequencies that azidmod_ would
//   move south far enough to change its distance (azidmod_misplaces): both
//   "lies %.2f km (%.4f degrees) from the epicentre, <why>", with the
//   great-circle distance of the station's own place (greatCircleDegrees
//   on a sphere of 6371 km);
// - a distance that is not positive (inversion::stationDistanceTaken), and
//   with frequencies one within 10 degrees of the antipode
//   (green::nearAntipode: the inversion computes no wave there), naming
//   the distance in degrees (green::guardDegrees).
int Check_Station_Line(const std::string &line, const SeiRecord &rec, const std::string &station, bool frequencies,
                       char *message);

// Enters dir; false with "System Error: Cannot change directory\n   %s".
bool Enter_Spectra_Directory(const std::string &dir, char *message);

// Drops a failure to open or write a file that the numerical code left and
// nobody took, so that it is not laid at the door of the next routine; the
// drivers call it before they call a routine.
void Forget_File_Failure();

// The outcome of the spectrum routine for record: 0; or 11 with its message
// (error 1 "Amplitude of respons for %s is 0!", any other error "Spectrum of
// %s not written (error %d)" followed, when the routine could not open or
// write its file, by ": " and that failure with the file and the reason).
int Spectrum_Run_Status(int ierr, const std::string &record, char *message);

// The outcome of the attenuation program of one pair: 0; -1 when it failed
// and its notice (the lines of "list.err") was shown, so the run goes on
// without rescaling that pair; 10 when it failed and "list.err" cannot be
// opened (notice shown; the message ends in ": cannot open '<path>':
// <reason>"), 26 when it could not open or write a file (the message names
// the file and the reason), each with its message.
int Attenuation_Run_Status(RavlinProjectState &state, int status, char *message);

// The work arrays of one spectra preparation, sized by the project's FFT
// length and point count, and the spectral range they are computed over.
struct Spectrum_Work {
    explicit Spectrum_Work(const RavlinProjectState &state);
    int N;       // FFT length
    int Kmax;    // points of every spectrum
    float Tmin, Tmax; // common period range, s
    std::vector<float> Trace, Work;              // N each
    std::vector<float> Re, Im, Omega, Amp, Phase; // Kmax each
};

// The start of the spectra preparation: the result tree made, its KEL_VO
// entered, "protocol.txt" there opened with the header line and the
// phase-velocity list emptied.  0 with the KEL_VO path, the protocol and its
// path; or 1 with the message of the tree or "OnCalcSpe()\nCannot open file
// \n'%s': cannot open '%s': <reason>".
int Begin_Spectra_Preparation(RavlinProjectState &state, std::string &kelvo, std::FILE *&protocol,
                              std::string &protocolPath, char *message);

// One record of the spectra preparation: its place in the discretization
// list, its name and its spectral band.
struct Spectrum_Request {
    int Position = 0;
    std::string Record;
    float Minimum_Period = 0.0f;
    long Points = 0;
    float Maximum_Period = 0.0f;
};

// A record's trace in Spectrum_Work::Trace, ready for the spectrum routine.
struct Spectrum_Trace {
    SeiRecord *Rec = nullptr;
    float Norm = 0.0f;  // the normalisation the trace was read with
    int Samples = 0;    // samples in the trace (not below 0)
    char Wave = 'r';    // 'r' Rayleigh, 'l' Love
    int Component = 0;
    char Name[24] = ""; // spectra file name "<wave><pair>att1", pair counted from 1
};

// Whether the record's sampling interval is the project's dt within 0.1 %;
// false with "Error: Sampling interval %g s of record '%s' differs from the
// project's %g s" (the record's interval, record, dt).
bool Same_Sampling_Interval(const SeiRecord &rec, float dt, const std::string &record, char *message);

// Reads the record's samples (from the wfdisc directory, back to kelvo) into
// the zero-padded trace and frees them; a rotated record gets its own
// normalisation back at once.  Sets the state's spectrum values, names the
// spectra file of pair `pair` (from 0) and appends "%3.3s %s" with that name
// and `key` to the phase-velocity list.  A record whose sampling interval
// differs from the project's by more than 0.1 % is refused: its spectrum
// would be taken on the wrong frequency lattice.  0; 1 when kelvo cannot be entered again; 5 when the record
// cannot be read, its interval differs, it holds more samples than the FFT
// length or its component is none of z, r and t; each with its message.
int Load_Spectrum_Trace(RavlinProjectState &state, Spectrum_Work &work, const Spectrum_Request &request,
                        const std::string &kelvo, int pair, const std::string &key, Spectrum_Trace &trace, char *message);

// The spectrum routine on a loaded trace with the orbit number, its
// outcome (Spectrum_Run_Status) and, for a record with its own points, the
// cut of its att1 file.  0 or the code of the failed step with its message.
int Compute_Spectrum(RavlinProjectState &state, Spectrum_Work &work, const Spectrum_Request &request,
                     Spectrum_Trace &trace, int orbit, char *message);

// The attenuation program on the "qjwq.inp" of pair `pair` (from 0) and
// orbit, then the rescaling of the mod1 file "<wave><pair>mod1" of each of
// its spectra that has points of its own (wave letter and point count).
// 0, also when the program failed and its notice was shown (the pair's
// spectra stay as they are); else the code of Attenuation_Run_Status or
// Rescale_Mod1_File with its message.
int Attenuate_Pair(RavlinProjectState &state, int pair, int orbit,
                   const std::vector<std::pair<char, long>> &spectra, char *message);

// The end of the spectra preparation in KEL_VO: the att1 files go, the
// build's inversion input (prepareTorvix, which leaves the failure of its
// file, if that was the cause, in its second argument; failure: its text on
// stderr, 11 "Error: Prepare_Torvix Modul Stop!.See console.  ", whose
// trailing blanks give way to ": " and the file's failure when there is
// one), the optional phase-velocity correction, the protocol closed (its
// failure: 1) and the working directory entered again (1).  The protocol is
// closed on every path.
int Finish_Spectra_Preparation(RavlinProjectState &state, const std::string &kelvo, std::FILE *protocol,
                               const std::string &protocolPath,
                               const std::function<int(char *, std::string &)> &prepareTorvix, char *message);

// ---- the drivers -------------------------------------------------------------

// Every refusal of the spectra preparation that needs no spectrum, in the
// order the run meets them: Check_Spectra_Start, the station-and-orbit pairs
// (6 more than 99 pairs, 8 a station without a structural model, 9 below),
// Check_Spectra_Records and the recorder blocks and band lines of the
// attenuation input (3 "Error: 00 Not found Sei Record  for  All of
// Stations!" for a record missing from the record table, 4
// No_Component_Refusal for a record whose last letter is none of z, r and
// t, 5 a band value its field cannot hold), then what the inversion
// input's writer and the inversion would refuse after the spectra (8 a
// model of the structures not in MODELS, Torvix_Structures; 6 more pairs
// than inversion::kMaxStations; 20 a station line of Check_Station_Line).
// 0 or the code with its message.  No file is written or removed and the
// current directory stays; the callers run it before they turn Results off.
int Check_Spectra_Preparation(RavlinProjectState &state, char *message);

// Spectra preparation: the checks of Check_Spectra_Preparation, then the
// result tree, protocol, one spectrum per record of the description list,
// attenuation per station-and-orbit pair, "torvix.inp" and the optional
// phase-velocity correction.  0 (back in the working directory) or an error
// code with its message.  Code 9: two records of one station and orbit give
// the same wave type (z and r Rayleigh, t Love), so they would share one
// spectrum file; "Error: Records '%s' and '%s' give the same %s wave
// spectrum of '%s'; keep one of them" (the two records in list order,
// "Rayleigh" or "Love", the station-and-orbit key).  A refusal of the
// checks leaves every file as it was (the old spectra files are removed
// only after them).  A failed run leaves the record table's normalisation
// values as they were before it.
int OnCalcSpe(RavlinProjectState &state, char *message);

// Inversion in the result directory's KEL_VO.  Reports by notices; returns
// kelvo_'s error code, or -1 when the inversion could not be started.
int KelvoCalc(RavlinProjectState &state);

// What the results view dialog hands to the results driver.
struct ResultViewValues {
    int Variant = 1;              // 1 amplitudes, 2 with P polarities, 3 with phases
    float Residual_Range = 0.0f;  // maximum shown - minimum residual
    int Colour = 0;               // 0 colour, 1 black and white
    long Best_Solutions = 0;      // number of best solutions listed
};

// Result files of one inversion variant in the current directory (KEL_VO):
// gmtgraph_ fills s1 .. s4, the best solution is read back and obscal_
// writes the observed and calculated spectra.  Result_Variant := variant - 1.
// 0; 1 when gmtgraph_ failed (or is missing); 2 when the best solution
// cannot be read.
int ResultVewWnd(RavlinProjectState &state, const ResultViewValues &values);

// The best solution of variant k (0 to 2) from the residual and mechanism
// files in the current directory.  0; or, after a beep and a notice, 1 (a
// file cannot be opened), 2 (no "Mo="), 3 (no N after it, or a missing
// backslash), 4 (no "P1:" or a missing comma).
int Get_RvFitParametrs(RavlinProjectState &state, long k, float &depth, float &moment,
                       float &strike, float &dip, float &slip, float &angle);
