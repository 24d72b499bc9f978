// The single-orbit spectra preparation: the walk over the model-station
// pairs (one recorder per station, no orbit anywhere), the recorder lines
// of the attenuation input kept in memory, the per-pair "qjwq.inp" and the
// inversion input "torvix.inp".
#pragma once

#include <ravlin/CalcInput.h>

#include <string>
#include <vector>

class RavlinProjectState;
class StringList;

// Largest number of model-station pairs: the inversion's recorder limit
// (file names carry the pair number in two digits).
constexpr int SINGLE_MAX_PAIRS = 45;
// Fixed widening of every band value of the single-orbit inputs.
constexpr float SINGLE_BAND_MARGIN = 0.0003f;

// One record of a pair's run (a discretization-list entry).
struct SingleRecord {
    std::string Name;            // "KIV:LHT"
    float Minimum_Period = 0.0f;
    long Points = 0;
    float Maximum_Period = 0.0f;
    int Position = 0;            // in the discretization list
    // Filled once the samples were read:
    char Wave = 'r';             // 'l' Love (component letter t), 'r' Rayleigh
    int Component = 0;
    float Distance = 0.0f;       // km
    float Azimuth = 0.0f;        // degrees
};

// One model-station pair and its run.
struct SinglePair {
    std::string Model;           // "ARU", "KIV@" for "3Smac"
    std::string Station;         // "KIV"
    bool Own_Model = false;      // the model was "3Smac"
    std::vector<SingleRecord> Records;
};

// Whether a record name is of a Love record (last letter t or T).
bool Single_Is_Love(const std::string &name);

// The pairs of a model-station list with their runs from the
// discretization list (whole station names compared).  0; or 3 with a
// message naming the station for a pair without a record, with more than
// two or two of one wave, or whose model is not chosen; 2 for more than
// SINGLE_MAX_PAIRS pairs; 7 for an entry without its spectral range; 4 with
// No_Component_Refusal for a record of a pair whose last letter is none of
// z, r and t.
int Plan_Single_Pairs(const StringList &modelStation, const StringList &description,
                      std::vector<SinglePair> &pairs, char *message);

// The band text " wmax wmin" pieces: "%6.4f" without its first character of
// 2pi/tmin + margin and 2pi/tmax - margin, both "0" form ".0000" when the
// record has no frequencies.  False with the message (code 5 texts) when a
// value is outside [0, 1).
bool Single_Band(float tmin, float tmax, long points, std::string &wmax, std::string &wmin,
                 const char *fileName, char *message);

// The line array: 5G + 96 entries, the last one empty.  Layout positions:
struct SingleLayout {
    int Pairs = 0;
    int Prem = 10;                 // first reference-structure line
    int Count;                     // the krec line
    int FirstBlock;                // column header of the first pair
    int Recorder(int p) const { return FirstBlock + 4 * p + 1; }
    int BandHead() const { return FirstBlock + 4 * Pairs; }
    int Band(int p) const { return BandHead() + 4 + p; }
    int Filled() const { return BandHead() + 4 + Pairs + 2; }
    int Total() const { return Filled() + 1; }
    explicit SingleLayout(int pairs);
};

// Builds the recorder lines for the project grid (kmax points from tmin to
// tmax) and the pairs whose records carry wave, component, distance and
// azimuth; each record's band line is bounded by the head's band line
// (Record_Band_Line, GridLines.h).  0, or 5 with the message of a band value
// that cannot be written.
int Build_Single_Lines(long kmax, float tmin, float tmax, const std::vector<SinglePair> &pairs,
                       std::vector<std::string> &lines, char *message);

// Writes the attenuation input at path for pair cB (from 0).  0, or 22 with
// "Fatal Error: RveCalcw: Cannot open file (r:22) %s: cannot open '%s':
// <reason>" (or a failed write, WriteAttInput).
int Write_Single_Qjwq(const char *path, const std::vector<std::string> &lines, int count, int cB,
                      char *message);

// Writes "torvix.inp" from the recorder lines (count entries): the head and
// structures as the main program, the single-orbit station block
// ("%s%2d %8.4f   %4.1f": the recorder line's first 39 columns, structure
// number, take-off angle 0, P sign 0), the bands and the grid lines.  0, or 5
// with "Fatal Error:(Prepare_Torvix) Cannot open file  %s: cannot open '%s':
// <reason>", a failed write or a model missing from the set; fileFailure as
// in the main program's form.
int Prepare_Torvix(const CalcFileInput &input, const std::vector<std::string> &lines, int count, char *message,
                   std::string *fileFailure = nullptr);
int Prepare_Torvix(RavlinProjectState &state, const std::vector<std::string> &lines, int count, char *message,
                   std::string *fileFailure = nullptr);

// The grid line "kstr=%2d  kmax=%3ld  wmax=%s  dw  =%s  maxLmodes= 1
// maxRmodes= 1" and the head's band line with the fixed margins.  0, or 5
// with the message of a value that does not fit its short field.
int Single_Grid_Lines(int kstr, long kmax, float tmin, float tmax, const char *fileName, std::string &grid,
                      std::string &band, char *message);

// The recorder block of "torvix.inp" and "paldin.inp": the explanation
// lines, the krec line, the station lines with the plan's structure numbers
// and the band block.
void Write_Single_Recorders(std::FILE *f, const std::vector<std::string> &lines, int count,
                            const StructurePlan &plan);

// Writes "paldin.inp" for the outside program PALDIN (no command calls it):
// the main program's file from the single-orbit recorder lines, its bands
// with the fixed margins.  0, or 5 with "Fatal Error:(Prepare_Paldin) Cannot
// open file  %s" or a missing model.
int Prepare_Paldin(const CalcFileInput &input, const std::vector<std::string> &lines, int count, char *message);
int Prepare_Paldin(RavlinProjectState &state, const std::vector<std::string> &lines, int count, char *message);
