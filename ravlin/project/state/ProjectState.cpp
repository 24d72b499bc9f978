// Project state: construction, teardown, the user-interface hook defaults
// and the project reset.
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include <cstdio>
#include <cstring>

// Sets up and tears down the project state, and gives the user-interface hooks defaults that work
// without a window: notices and questions go to stderr, the other hooks do nothing. The
// constructor empties the paths and spectrum values itself and leaves the project parameters to
// EmptyProject, which also serves as the reset of an existing state.
RavlinProjectState::RavlinProjectState()
{
    Path_Buffer[0] = Kel_Vo_Directory[0] = Results_Directory[0] = Obs_Calc_Directory[0] = '\0';
    Ang_Dc_Directory[0] = Maps_Directory[0] = Mecha_Directory[0] = Depth_Directory[0] = '\0';
    Obs_Calc_Ps_Directory[0] = Polarity_Directory[0] = '\0';
    Working_directory[0] = Result_Directory[0] = '\0';
    Result_Variant = 0;
    Spectrum_Sample_Count = 0;
    Spectrum_Relative_Start = 0;
    Spectrum_Interval = 0;
    Spectrum_Component_Code = 0;
    Spectrum_Wave_Letter = '\0';
    Spectrum_Error = 0;
    Spectrum_Minimum_Period = 0;
    Spectrum_Point_Count = 0;
    Spectrum_Maximum_Period = 0;

    // During construction Set_Text resolves to this class's empty version, so no derived window is
    // touched before it exists.
    EmptyProject();
    Double_Records = 0;
    Project_File_Path[0] = '\0';
    std::strcpy(Source_Models, "000");
}

RavlinProjectState::~RavlinProjectState()
{
    // The project object refers to the lists; it goes before them.
    Database.reset();
    Model_Set.reset();
    Project.reset();
    Model_Equivalence_Station_List.clear();
    Station_List.clear();
    Model_List.clear();
    Min_Max_Period_List.clear();
    Min_Max_Discretization_List.clear();
    N2N_FFT_List.clear();
    Record_List.clear();
    RecordInList.clear();
}

void RavlinProjectState::Show_Notice(const char *text)
{
    std::fprintf(stderr, "%s\n", text);
}

// Nobody can answer here, so the reply is no.
bool RavlinProjectState::Ask_Yes_No(const char *question)
{
    std::fprintf(stderr, "%s\n", question);
    return false;
}

void RavlinProjectState::Beep() {}

void RavlinProjectState::Set_Text(int, const char *) {}

void RavlinProjectState::Set_Control(int, int, int) {}

void RavlinProjectState::Report(const char *) {}

void RavlinProjectState::Append_Report(const char *) {}

void RavlinProjectState::Reset_Report() {}

void RavlinProjectState::EmptyProject()
{
// Expands to one assignment for each row of the parameter table, so a parameter added there gets
// its starting value here without a further edit.
#define RAVLIN_NEW_PROJECT_VALUE(name, stateType, fileType, value, section, line) name = value;
    RAVLIN_PROJECT_PARAMETERS(RAVLIN_NEW_PROJECT_VALUE)
#undef RAVLIN_NEW_PROJECT_VALUE

    for (std::vector<float> *a : {&Record_Lower_Frequency, &Record_Upper_Frequency,
                                  &Record_Minimum_Period, &Record_Maximum_Period,
                                  &Record_Frequency_Step}) {
        a->clear();
        // clear alone keeps the capacity; this asks for the memory back as well.
        a->shrink_to_fit();
    }
    Record_Number_Points.clear();
    Record_Number_Points.shrink_to_fit();

    Comment[0] = '\0';
    Set_Text(COMMENT_LABEL_ID, Comment);
    std::strcpy(Source_Models, "000");
    // Masks are keyed by station name only, so leftovers could put an old project's model into the
    // next project's saved pairs.
    Masked_Model_Names.clear();
}

int RavlinProjectState::Fill_RecDescrList(char *)
{
    return 0;
}

// Gives the part after the last '/', or the whole path if it has none, and an empty text without a
// database or path. The result points into the path's own text and is valid only as long as that
// is.
const char *RavlinProjectState::Wfdisc_File_Name() const
{
    const char *path = Database ? Database->WfdiscPath() : "";
    if (!path)
        return "";
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}
