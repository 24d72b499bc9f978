// The waveform reader and the writers of the computation input files.  The
// reader, the torvix.inp and paldin.inp writers and the reference structure
// have a form in each build (records named "sta:orbit:chan" in the main
// program, "sta:chan" in the single-orbit build).
#pragma once

#include <ravlin/CalcInput.h>

#include <string>
#include <vector>

struct set_sei;

// ---- waveform reading and rotation -------------------------------------------

// What the reader works on and what it reports: the record table, the
// project record list (entries "name  mm/dd/yyyy hh:mm:ss") and, after a
// successful read, the sample count and relative start of the record that
// holds the samples.
struct SeismogramSource {
    set_sei *Table = nullptr;
    const char *const *RecordList = nullptr;
    int RecordCount = 0;
    int Sample_Count = 0;
    float Relative_Start = 0.0f;
};

// What the two builds' forms of Read_Seismogram do differently.
struct SeismogramPolicy {
    // Untyped samples are byte-swapped when ZEL_ARCHITECTURE_ contains this
    // text: "linux" in the main program, "linuxelf" in the single-orbit build.
    const char *Swap_Token;
    // The main program negates a rotated trace whose record has an even
    // orbit; the single-orbit build hands it on as computed.
    bool Sign_By_Orbit;
};

// Read_Seismogram (below) with the build's settings; records are found by
// the build's record key (RecordName).
int Read_Seismogram_With(SeismogramSource &source, const SeismogramPolicy &policy, int &indexOut,
                         int listPosition, const char *recordName, char *message);
int Read_Seismogram_With(RavlinProjectState &state, const SeismogramPolicy &policy, int &indexOut,
                         int listPosition, const char *recordName, char *message);

// The samples of the records that hold the project record recordName at
// listPosition, as stored in their files and decoded by the build's
// settings, neither scaled nor rotated: in the record of that name (a
// horizontal one's north record) and, for a horizontal name, ie its east
// record (-1 for a vertical name), each with its sample buffer filled (the
// caller frees them).  0; otherwise 2, 5, 16 or 17 with the text in message,
// and no buffer left filled.
int Read_Stored_Samples_With(SeismogramSource &source, const SeismogramPolicy &policy, int listPosition,
                             const char *recordName, int &in, int &ie, char *message);
// The same with the build's settings.
int Read_Stored_Samples(SeismogramSource &source, int listPosition, const char *recordName, int &in, int &ie,
                        char *message);

// Loads the samples of the project record named recordName (the
// description-list name, last letter Z, R or T) whose entry in the project
// record list is at listPosition.  A vertical record is scaled by the
// cosine of its vertical angle; a radial or transverse record is made from
// the north and east records by rotation.  0 with indexOut set to the
// record that holds the samples; otherwise 2, 5, 16, 17 or 18 with the text
// in message.  Waveform paths are relative to the current directory.
int Read_Seismogram(SeismogramSource &source, int &indexOut, int listPosition,
                    const char *recordName, char *message);

// ---- attenuation input --------------------------------------------------------

// The reference structure (71 lines and the end mark "#").
extern const char *const Att_Prem_structure[];

// One record of a station and orbit, as the recorder values need it.
struct AttRecord {
    char Wave = 'r';        // 'l' Love, 'r' Rayleigh
    int Component = 0;      // component code
    long Points = 0;        // number of points of the record's range
    float Minimum_Period = 0.0f;
    float Maximum_Period = 0.0f;
    float Distance = 0.0f;  // km
    float Azimuth = 0.0f;   // degrees, from the epicentre
};

// A station and orbit (one recorder): its orbit text and its records.
struct AttPair {
    std::string Orbit;
    std::vector<AttRecord> Records;
};

// Positions in the line array.
constexpr int ATT_PREM_FIRST_LINE = 11;
constexpr int ATT_RECORDER_COUNT_LINE = 86;
constexpr int ATT_FIRST_RECORDER_BLOCK = 87;
// Index of the recorder line of pair q (from 0).
inline int AttRecorderLine(int q) { return ATT_FIRST_RECORDER_BLOCK + 4 * q + 1; }
// Index of the band line of pair q of n.
inline int AttBandLine(int q, int n) { return ATT_FIRST_RECORDER_BLOCK + 4 * n + 4 + q; }
// Number of lines for n pairs.
inline int AttLineCount(int n) { return ATT_FIRST_RECORDER_BLOCK + 5 * n + 6; }

// The four comment lines that head the recorder lines of the inversion and
// PALDIN inputs, followed by the recorder-count line of the line array (at
// countLine; the single-orbit array has it elsewhere).
void WriteRecorderHead(std::FILE *f, const std::vector<std::string> &lines,
                       int countLine = ATT_RECORDER_COUNT_LINE);

// The frequency-band block of the inversion and PALDIN inputs: its title,
// the two head lines and the band line of each of the n recorders, for a
// line array whose first recorder block is at firstBlock.
void WriteBandBlock(std::FILE *f, const std::vector<std::string> &lines, int n,
                    int firstBlock = ATT_FIRST_RECORDER_BLOCK);

// ---- pieces of the attenuation line array, shared by both builds ------------

// Lmod, Lcmp, Rmod, Rcmp of a recorder from its records (anything with Wave
// 'l' or 'r' and Component): a wave's mode field is 1 and its component
// field the component of its (last) record when the recorder has one.
template <class Records> void AttModeFields(const Records &records, int fields[4])
{
    fields[0] = fields[1] = fields[2] = fields[3] = 0;
    for (const auto &r : records) {
        const int at = r.Wave == 'l' ? 0 : 2;
        fields[at] = 1;
        fields[at + 1] = r.Component;
    }
}

// Whether any of a recorder's records (anything with Points) has points in
// the common grid, that is frequencies for the inversion to compute.
template <class Records> bool Has_Frequencies(const Records &records)
{
    for (const auto &r : records)
        if (r.Points > 0)
            return true;
    return false;
}

// The recorder line "%8.1f%8.4f %4d %4d %4d %4d %4d": distance (km), azimuth
// (given in degrees, written in radians), the four mode fields and nstr 1.
std::string AttRecorderText(float distance, float azimuth, const int fields[4]);

// The line array from its pieces: the head with the grid and band lines,
// the band line again followed by an empty line (an entry of its own with
// blankEntry, else a line end inside the band entry), the reference
// structure, the recorder count, one four-line block per recorder line,
// the band lines and the tail.
std::vector<std::string> AssembleAttLines(const std::string &grid, const std::string &band, bool blankEntry,
                                          const std::vector<std::string> &recorders,
                                          const std::vector<std::string> &bands);

// Writes the first count entries of the line array to path, each as a line;
// the recorder lines (the second line of each of the n blocks from
// firstBlock) replaced: pair p's by own, every other one by the first 16
// characters of own (distance and azimuth) and "    0    0    0    0    1".
// 0, or 22 with "Fatal Error: RveCalcw: Cannot open file (r:22) %s: cannot
// open '%s': <reason>" or "Fatal Error: RveCalcw: %s" (a failed write).
int WriteAttInput(const char *path, const std::vector<std::string> &lines, int count, int firstBlock, int n,
                  int p, const std::string &own, char *message);

// ---- pieces of the inversion input, shared by both builds --------------------

// The source structure's file: "000@.mod" for a 3SMAC source, else the
// source model + ".mod".
std::string TorvixSourceFile(const CalcFileInput &input);

// The start of "torvix.inp": title, head (WriteInputHead), source depths,
// the source structure and the station structures.
void WriteTorvixHead(std::FILE *f, const CalcFileInput &input, const std::vector<std::string> &lines,
                     const std::string &grid, const std::string &band, const std::string &sourceFile,
                     const StructurePlan &plan);

// The end of "torvix.inp": the dip, strike, slip and angle steps.
void WriteMechanismSteps(std::FILE *f, const CalcFileInput &input);

// Builds the line array of the attenuation input for the project grid
// (kmax points from Tmin to Tmax) and the pairs in order: the head, the
// reference structure, the recorder blocks (recorder lines
// "%8.1f%8.4f %4d %4d %4d %4d %4d @orbit"), the band lines (each record's
// band bounded by the head's band line, Record_Band_Line in GridLines.h)
// and the tail.  0, or 5 with "Error: angular frequency %f cannot be
// written to qjwq.inp" when a value does not fit its short field.
int Build_Att_Lines(long kmax, float tmin, float tmax, const std::vector<AttPair> &pairs,
                    std::vector<std::string> &lines, char *message);

// Writes the attenuation input at path for pair p (from 0) of the line
// array: every recorder line carries pair p's distance and azimuth, only
// pair p's line its mode fields, nstr 1 throughout.  0, or 22 with
// "Fatal Error: RveCalcw: Cannot open file (r:22) %s: cannot open '%s':
// <reason>" (or a failed write, WriteAttInput).
int Write_Qjwq(const char *path, const std::vector<std::string> &lines, int p, char *message);

// ---- inversion input ----------------------------------------------------------

// The structure number of every pair ("MODEL STA:orbit") in "torvix.inp",
// once the set was found to hold the source model and every station model
// of input's model-station list (CheckStructureModels).  0; or 5 with
// "Fatal Error:(Prepare_Torvix) Model '%s' of station '%s' is not in
// MODELS" (also on the error stream) for a missing model or a pair whose
// station the list does not pair.  Nothing is written.
int Torvix_Structures(const CalcFileInput &input, const std::vector<std::string> &pairs, std::vector<int> &nstr,
                      char *message);

// Writes "torvix.inp" (in input.Directory) from the line array and the pair
// list ("MODEL STA:orbit" per station and orbit, in the order of the line
// array's recorders): head and grid lines with kstr, the source depths, the
// source structure (source model + ".mod", "000@.mod" for a 3SMAC source),
// the station structures, the recorders with their structure numbers and
// orbits, the bands and the four grid lines.  0; or 5 with "Fatal
// Error:(Prepare_Torvix) Cannot open file  %s: cannot open '%s': <reason>"
// or "Fatal Error:(Prepare_Torvix) cannot write %s: <reason>", with a model
// missing from the set, or with a value that does not fit its short field.
// When the file itself failed, fileFailure (if given) receives "cannot open
// '%s': <reason>" or "cannot write %s: <reason>"; otherwise it is left
// empty.
int Prepare_Torvix(const CalcFileInput &input, const std::vector<std::string> &lines,
                   const std::vector<std::string> &pairs, char *message, std::string *fileFailure = nullptr);
// The same from the project state (file in its KEL_VO directory).
int Prepare_Torvix(RavlinProjectState &state, const std::vector<std::string> &lines,
                   const std::vector<std::string> &pairs, char *message, std::string *fileFailure = nullptr);

// Writes "paldin.inp" for the outside program PALDIN from the line array:
// the head of "torvix.inp" with its own title, the event depth, the source
// structure of "model.000", the station structures, the recorders (the
// structure number of recorder q is that of model-station entry q), the
// bands and fixed parameter lines.  0; or 5 with "Fatal
// Error:(Prepare_Paldin) Cannot open file  %s" or a missing model.
int Prepare_Paldin(const CalcFileInput &input, const std::vector<std::string> &lines,
                   char *message);
int Prepare_Paldin(RavlinProjectState &state, const std::vector<std::string> &lines,
                   char *message);

// Reading with the project state: its record table and project record
// list; the sample count and relative start go to Spectrum_Sample_Count
// and Spectrum_Relative_Start.
int Read_Seismogram(RavlinProjectState &state, int &indexOut, int listPosition,
                    const char *recordName, char *message);
