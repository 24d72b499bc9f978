// The project object and its project file (extension ".rvl").
//
// The file is a line-oriented text: the comment, the working directory, the
// three database names, the string lists of the project, the spectral
// discretization, the grid of source parameters and the polarity settings,
// one value or list per line, each value followed by its key word.
#pragma once

#include <ravlin/ProjectParameters.h>
#include <ravlin/StringList.h>

#include <vector>

// Widths (characters including the terminator) of the lists as they are
// read from a project file.
enum RvlListWidth {
    RVL_RECORD_WIDTH = 50,
    RVL_PERIOD_WIDTH = 48,
    RVL_MODEL_STATION_WIDTH = 24,
    RVL_STATION_WIDTH = 8,
    RVL_FFT_WIDTH = 9,
};

// Size of the message buffers that callers hand to the project object and
// to the project operations.
constexpr unsigned PROJECT_MESSAGE_SIZE = 4096;

// Size of the caller's source model buffer (up to 11 characters).
constexpr int RVL_SOURCE_MODELS_SIZE = 12;

class CRvlSave {
public:
    // An empty project object for a new project; its lists are its own
    // empty lists until the window hands it the window's.
    CRvlSave();
    // Reads the project file path.  sourceModels is the caller's buffer of
    // RVL_SOURCE_MODELS_SIZE characters: it receives the source model text
    // and keeps its content when the file has none; polaritySource and
    // pVelocity are the defaults of Polarity_Data_Sources and
    // P_Wave_Velocity_Value for files without them.  message becomes the
    // empty text on success; a non-empty message means the object holds
    // nothing usable and must be discarded: "Fatal Error: Input file %s is
    // not available for riding." with the reason (a path that names no
    // regular file, such as a FIFO or a device, is refused without reading
    // it), "Fatal Error: Project file %s is damaged
    // at line %d." when an item is missing or does not scan, or "Error:
    // Project file '%s' line %d: %s" naming a value outside the limits its
    // dialog enforces and that range (Check_Project_Values).
    CRvlSave(const char *path, char *message, char *sourceModels, int polaritySource,
             float pVelocity);
    virtual ~CRvlSave();

    CRvlSave(const CRvlSave &) = delete;
    CRvlSave &operator=(const CRvlSave &) = delete;

    // Writes the project file (created or replaced).  0 on success; 1 with
    // the message "Fatal Error: OutPut file %s is not available for
    // writing." and the reason when the file cannot be written, or when the
    // existing file is no regular file or one the user may not write; the
    // old file is then left as it was.
    int SaveAs(const char *path, char *message);

    char Comment[128];
    char Working_directory[200];
    char Db_Datascope_Wfdisc_Name[200];
    char Db_Datascope_Root_Name_for_Response[200];
    char Db_Datascope_Origin_Name_for_Event[200];

    // The lists.  They designate the lists read from the file (owned by the
    // object) until the window points them at its own lists; the object
    // never frees a list it was handed.  Counts are the lists' own.
    StringList *Model_Equivalence_Station_List;
    StringList *Station_List;
    StringList *Model_List;
    StringList *Record_List;
    StringList *RecordInList;
    StringList *Min_Max_Period_List;
    StringList *Min_Max_Discretization_List;
    StringList *N2N_FFT_List;

    // The numerical parameters (ProjectParameters.h).
    RAVLIN_PROJECT_PARAMETERS(RAVLIN_FILE_MEMBER)

    // The six per-record arrays, Number_Records_for_Spectra_Preparation
    // entries each.
    std::vector<float> Record_Lower_Frequency;
    std::vector<float> Record_Upper_Frequency;
    std::vector<float> Record_Minimum_Period;
    std::vector<float> Record_Maximum_Period;
    std::vector<float> Record_Frequency_Step;
    std::vector<int> Record_Number_Points;

    // The caller's source model buffer (may be null: saved as empty).
    char *Source_Models = nullptr;

private:
    void initialise();
    void read(const char *path, char *message, int polaritySource, float pVelocity);

    // The lists read from the file.
    StringList Own_Model_Equivalence_Station_List{RVL_MODEL_STATION_WIDTH};
    StringList Own_Station_List{RVL_STATION_WIDTH};
    StringList Own_Model_List{RVL_STATION_WIDTH};
    StringList Own_Record_List{RVL_RECORD_WIDTH};
    StringList Own_RecordInList{RVL_RECORD_WIDTH};
    StringList Own_Min_Max_Period_List{RVL_PERIOD_WIDTH};
    StringList Own_Min_Max_Discretization_List{RVL_PERIOD_WIDTH};
    StringList Own_N2N_FFT_List{RVL_FFT_WIDTH};
};
