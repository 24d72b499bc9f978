// Shared pieces of the computation input files "qjwq.inp", "torvix.inp"
// and "paldin.inp": the short number fields, the angular-frequency grid of
// the project, the built-in template lines and the normalisation values
// that a rotation of a horizontal pair leaves for the spectra driver.
#pragma once

#include <ravlin/GridLines.h>
#include <ravlin/ProjectParameters.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Message buffers handed to the routines of the computation input files
// (and to Read_Seismogram) hold at least this many characters; longer
// messages are cut.
constexpr int CALC_MESSAGE_SIZE = 1024;

class CSet_Models;
class RavlinProjectState;

// Normalisation of the east (AMPe) and the north (AMPn) record before their
// last rotation; the driver gives them back to the records it took the
// samples of.
extern float AMPe;
extern float AMPn;

// ---- short number fields and the grid ----------------------------------------
// FormatF7, FormatF6, ComputeAttGrid, RecordBand and TWO_PI_F: GridLines.h.

// The grid line "kstr=%2d  kmax=%3ld  wmax=%s  dw  =%s  maxLmodes= 1  maxRmodes= 1"
// and the head's band line " %s %s" (w1, w2) of the attenuation and
// inversion inputs.  0 on success; 5 with "Error: angular frequency %f
// cannot be written to %s" (the value, fileName) when a value does not fit
// its short field.
int FormatGridLines(int kstr, long kmax, float tmin, float tmax, const char *fileName,
                    std::string &gridLine, std::string &bandLine, char *message);

// The head that the inversion and PALDIN inputs share after their title:
// lines 1-2 of the attenuation line array, the grid line, lines 4-5, the
// band line, lines 7-8, the band line again and an empty line.
void WriteInputHead(std::FILE *f, const std::vector<std::string> &lines, const std::string &gridLine,
                    const std::string &bandLine);

// The message of a value that does not fit a short field.
void ShortFieldMessage(float value, const char *fileName, char *message);

// ---- template lines --------------------------------------------------------
// Each table ends with the entry "#", which is never written.
extern const char *const Att_String_List1[];
extern const char *const Att_String_List2[];
extern const char *const Att_String_List3[];
extern const char *const Att_String_List4[];
extern const char *const Att_String_List5[];
// Number of entries of a template table before its "#".
int TemplateLineCount(const char *const *table);

// ---- structure block ---------------------------------------------------------
// Writes the structure block of the model of the set whose name equals
// fileName ignoring case ("ARU.mod"): "mmax =%3d  ndiv =  2", the column
// head, the layers "%10.4f" x 4, the half-space, "fact=  4" and
// "c1  =%6.2f  dc  =  0.01" (c1 = 0.81 x the first S velocity, or the first
// P velocity when that S velocity is not above 1e-6).  0 when written; 1,
// with nothing written, when the set holds no such model (or is null).
int Write_structure(const CSet_Models *models, const char *fileName, std::FILE *file);
// True when Write_structure would find the model.
bool HasStructureModel(const CSet_Models *models, const char *fileName);
// The same over the project's model set.
int Write_structure(RavlinProjectState &state, const char *fileName, std::FILE *file);

// ---- project values of the inversion inputs --------------------------------

// The project values that "torvix.inp" and "paldin.inp" are written from.
struct CalcFileInput {
    long Kmax = 0;                 // Number_Points_for_every_Record
    float Tmin = 0.0f, Tmax = 0.0f; // Correction_Common_Minimum/Maximum_Period
    // The grid of trial source parameters (ProjectParameters.h), 0 until set.
#define RAVLIN_CALC_MEMBER(name, stateType, fileType, value, section, line) fileType name = fileType();
    RAVLIN_GRID_PARAMETERS(RAVLIN_CALC_MEMBER)
#undef RAVLIN_CALC_MEMBER
    std::string Source_Model;               // source model name ("000", "ARU", "3Smac...")
    std::vector<std::string> Model_Station; // model-station entries "MODEL    STA"
    const CSet_Models *Models = nullptr;
    float Event_Depth = 0.0f;               // of the first record (paldin.inp)
    std::string Directory;                  // where the file is written; "" = here
};

// The values of the project state (files go to its KEL_VO directory).
CalcFileInput CalcFileInputFrom(RavlinProjectState &state);

// The station structures of a model-station list.  Going through the list
// with the previous model starting as "000", every change of model opens a
// structure numbered from 2 (1 being the source structure); "3Smac" stands
// for the station's own model, station + '@'.  kstr is 1 + the number of
// structures written (the source structure and the station structures),
// 2 for an empty list.  For a list with its "000" entries first this is 1 +
// the number of changes between consecutive entries, plus 1 unless a model
// name is "000".
struct StructurePlan {
    std::vector<std::string> Models;   // resolved model of each entry
    std::vector<std::string> Stations; // station of each entry
    std::vector<int> Numbers;          // structure number of each entry
    std::vector<std::string> Written;  // models of structures 2, 3, ... in order
    int Kstr = 2;
};
StructurePlan PlanStructures(const std::vector<std::string> &modelStation);

// The structure number of a station, or 0 when the list does not pair it.
int StructureOfStation(const StructurePlan &plan, const std::string &station);

// Checks that the set holds every model a file needs ("<name>.mod"), the
// source file first.  0, or 5 after writing "Fatal Error:(<routine>) Model
// '%s' of station '%s' is not in MODELS" to the error stream and into
// message.
int CheckStructureModels(const CSet_Models *models, const char *routine,
                         const std::string &sourceFile, const StructurePlan &plan, char *message);

// Writes "paldin.inp" at path, as every build writes it: title, head
// (WriteInputHead), source depth, source and station structures, the
// build's recorder block (writeRecorders) and the fixed tail of the
// program's search settings.  The models are checked first (5, see
// CheckStructureModels); 5 with "Fatal Error:(Prepare_Paldin) ..." when the
// file cannot be opened or written.
int WritePaldinFile(const CalcFileInput &input, const std::string &path, const std::vector<std::string> &lines,
                    const std::string &gridLine, const std::string &bandLine, const StructurePlan &plan,
                    const std::function<void(std::FILE *)> &writeRecorders, char *message);

// Writes the station structures: per structure an empty line, "Station %s"
// and its structure block.
void WriteStationStructures(std::FILE *file, const CSet_Models *models, const StructurePlan &plan);
