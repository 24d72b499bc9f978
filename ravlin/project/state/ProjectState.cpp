// Project state: construction, teardown, the user-interface hook defaults
// and the project reset.
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include <cstdio>
#include <cstring>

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

    Polarity_Data_Sources = 1;
    P_Wave_Velocity_Value = 0;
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
    Initial_Depth = 0;
    Depth_Step = 1.0f;
    Amount_of_Depth_Step = 20;
    Initial_Dip = 15.0f;
    Dip_Step = 15.0f;
    Amount_of_Dip_Step = 6;
    Initial_Strik = 0;
    Strik_Step = 15.0f;
    Amount_of_Strik_Step = 12;
    Initial_Slip = 0;
    Slip_Step = 15.0f;
    Amount_of_Slip_Step = 12;
    Initial_Angle = 0;
    Angle_Step = VERSIONKELVO == 1 ? 10.0f : 0.0f;
    Amount_of_Angle_Step = VERSIONKELVO == 1 ? 10 : 1;
    PT_axes = 0;
    PT_azimuth = -1.0f;
    PT_deviation = 20.0f;
    PT_minimum_Tension_Compression = 1.0f;
    Definition_Polary_Variant = 0;
    Value_Polary_Minimum = 0.1f;

    Phase_Velocity_Minimum_Period = 0;
    Common_Minimum_Period = 0;
    Correction_Common_Minimum_Period = 0;
    Common_Maximum_Period = 0;
    Correction_Common_Maximum_Period = 0;
    Number_Points_for_every_Record = 0;
    Total_Number_Points_for_all_of_Records = 0;
    N2N_FFT = 0;
    Enable_Phase_Velocity_Model_correction = 0;

    Delta_t_in_records = 0;
    Delta_w_for_spectra = 0;
    Number_Records_for_Spectra_Preparation = 0;
    for (std::vector<float> *a : {&Record_Lower_Frequency, &Record_Upper_Frequency,
                                  &Record_Minimum_Period, &Record_Maximum_Period,
                                  &Record_Frequency_Step}) {
        a->clear();
        a->shrink_to_fit();
    }
    Record_Number_Points.clear();
    Record_Number_Points.shrink_to_fit();

    Enable_Polary = 0;
    Enable_Kelvo = 0;
    Polarity_Data_Sources = 1;
    P_Wave_Velocity_Value = 0;
    Comment[0] = '\0';
    Set_Text(COMMENT_LABEL_ID, Comment);
    std::strcpy(Source_Models, "000");
}

int RavlinProjectState::Fill_RecDescrList(char *)
{
    return 0;
}

const char *RavlinProjectState::Wfdisc_File_Name() const
{
    const char *path = Database ? Database->WfdiscPath() : "";
    if (!path)
        return "";
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}
