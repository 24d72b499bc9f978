// Save's and Open's copies between the project state and the project
// object, through the project file: every parameter of the description
// comes back.
#include <ravlin/ProjectCopies.h>
#include <ravlin/ProjectParameters.h>
#include <ravlin/ProjectState.h>
#include <ravlin/RvlSave.h>

#include "ListEntries.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The file keeps six decimals: every value is a whole number plus a
// quarter, distinct for each parameter and unlike its new-project value.
constexpr bool kTailWritten = VERSIONKELVO == 1;

bool inTail(RvlFileSection s)
{
    return s == RvlFileSection::AngleTail || s == RvlFileSection::AxesTail || s == RvlFileSection::PolarityTail;
}

void setDistinctValues(RavlinProjectState &s)
{
    int k = 0;
#define SET_VALUE(name, stateType, fileType, value, section, line) \
    ++k;                                                           \
    s.name = static_cast<stateType>(100 * k + 1) + static_cast<stateType>(0.25);
    RAVLIN_PROJECT_PARAMETERS(SET_VALUE)
#undef SET_VALUE
    // A P/T constraint, so that the file keeps the other axis values.
    s.PT_axes = 1;
    // Values that the reader takes only within the limits of their dialogs
    // (ProjectLimits.h): still unlike the new-project ones and each other
    // where the range leaves room.
    s.Enable_Phase_Velocity_Model_correction = 1;
    s.Number_Points_for_every_Record = 17;
    s.N2N_FFT = 16384;
    s.Amount_of_Depth_Step = 99;
    s.Initial_Dip = 10.25f;
    s.Dip_Step = 15.5f;
    s.Amount_of_Dip_Step = 5;
    s.Amount_of_Strik_Step = 11;
    s.Amount_of_Slip_Step = 10;
    s.Initial_Angle = 5.25f;
    s.Angle_Step = 20.5f;
    s.Amount_of_Angle_Step = 3;
    s.PT_azimuth = 290.25f;
    s.PT_deviation = 30.5f;
    s.Polarity_Data_Sources = 2;
    s.P_Wave_Velocity_Value = 6.25f;
    s.Enable_Polary = 25;
    s.Definition_Polary_Variant = 1;
    s.Value_Polary_Minimum = 0.75f;
    s.Enable_Kelvo = 1;
}

using ravtest::entries;

TEST(ProjectCopies, StateThroughProjectFileBackToStateKeepsEveryParameter)
{
    ravtest::TempDir tmp;
    RavlinProjectState before;
    setDistinctValues(before);
    before.Number_Records_for_Spectra_Preparation = 2;
    before.Record_Lower_Frequency = {0.25f, 0.5f};
    before.Record_Upper_Frequency = {1.25f, 1.5f};
    before.Record_Minimum_Period = {20.5f, 25.0f};
    before.Record_Maximum_Period = {99.5f, 80.0f};
    before.Record_Frequency_Step = {0.125f, 0.0625f};
    before.Record_Number_Points = {16, 17};
    std::strcpy(before.Comment, "round trip");
    std::strcpy(before.Working_directory, "/data/kiev");
    std::strcpy(before.Source_Models, "ARU");
    before.Station_List.append("ABC");
    before.Station_List.append("ABCD");
    before.Model_Equivalence_Station_List.append("ARU     ABC");
    before.Min_Max_Period_List.append("ABC:1:BHZ    20.50    99.50");
    before.Min_Max_Discretization_List.append("ABC:1:BHZ    20.500  32   99.500");
    before.N2N_FFT_List.append("    8192");

    CRvlSave saved;
    CopyStateToProject(before, saved);
    char message[PROJECT_MESSAGE_SIZE] = "";
    const std::string path = tmp.file("round.rvl");
    ASSERT_EQ(saved.SaveAs(path.c_str(), message), 0) << message;

    RavlinProjectState after;
    CRvlSave read(path.c_str(), message, after.Source_Models, after.Polarity_Data_Sources,
                  after.P_Wave_Velocity_Value);
    ASSERT_STREQ(message, "");
    CopyProjectToState(read, after);

    const RavlinProjectState fresh;
    int compared = 0;
#define EXPECT_SAME(name, stateType, fileType, value, section, line)                                          \
    ++compared;                                                                                               \
    if (kTailWritten || !inTail(RvlFileSection::section))                                                     \
        EXPECT_EQ(after.name, before.name) << #name;                                                          \
    else                                                                                                      \
        EXPECT_EQ(after.name, fresh.name) << #name << " is not written without the tail";
    RAVLIN_PROJECT_PARAMETERS(EXPECT_SAME)
#undef EXPECT_SAME
    EXPECT_GT(compared, 30);

    EXPECT_STREQ(after.Comment, "round trip");
    EXPECT_STREQ(after.Working_directory, "/data/kiev");
    EXPECT_STREQ(after.Source_Models, "ARU");
    EXPECT_EQ(after.Record_Lower_Frequency, before.Record_Lower_Frequency);
    EXPECT_EQ(after.Record_Upper_Frequency, before.Record_Upper_Frequency);
    EXPECT_EQ(after.Record_Minimum_Period, before.Record_Minimum_Period);
    EXPECT_EQ(after.Record_Maximum_Period, before.Record_Maximum_Period);
    EXPECT_EQ(after.Record_Frequency_Step, before.Record_Frequency_Step);
    EXPECT_EQ(after.Record_Number_Points, before.Record_Number_Points);
    EXPECT_EQ(entries(after.Station_List), entries(before.Station_List));
    EXPECT_EQ(entries(after.Model_Equivalence_Station_List), entries(before.Model_Equivalence_Station_List));
    EXPECT_EQ(entries(after.Min_Max_Period_List), entries(before.Min_Max_Period_List));
    EXPECT_EQ(entries(after.Min_Max_Discretization_List), entries(before.Min_Max_Discretization_List));
    // The file keeps the first word of an FFT length entry.
    EXPECT_EQ(entries(after.N2N_FFT_List), std::vector<std::string>{"8192"});
}

TEST(ProjectCopies, TheProjectObjectPointsAtTheStatesListsAndSourceModel)
{
    RavlinProjectState s;
    CRvlSave p;
    CopyStateToProject(s, p);
    EXPECT_EQ(p.Station_List, &s.Station_List);
    EXPECT_EQ(p.RecordInList, &s.RecordInList);
    EXPECT_EQ(p.N2N_FFT_List, &s.N2N_FFT_List);
    EXPECT_EQ(p.Source_Models, s.Source_Models);
    // Without a database the names stay as they were.
    EXPECT_STREQ(p.Db_Datascope_Wfdisc_Name, "");
}

// A new project's values are the description's, in state and object alike.
TEST(ProjectCopies, NewStateAndNewProjectObjectAgreeOnEveryValue)
{
    const RavlinProjectState s;
    const CRvlSave p;
#define EXPECT_DEFAULT(name, stateType, fileType, value, section, line) \
    EXPECT_EQ(s.name, static_cast<stateType>(value)) << #name;          \
    EXPECT_EQ(p.name, static_cast<fileType>(value)) << #name;
    RAVLIN_PROJECT_PARAMETERS(EXPECT_DEFAULT)
#undef EXPECT_DEFAULT
}

} // namespace
