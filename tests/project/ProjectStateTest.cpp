/*
 * Checks the life of a project state: the values it is built with, what EmptyProject puts back and
 * what it leaves alone, and whether owned objects go before the lists they point to. One helper
 * holds the expected values of a new project, and both the construction test and the reset test
 * compare against it, so the two paths have to agree. The reset test first moves the fields away
 * from those values, because a field still at its default would pass without being reset.
 */
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include "RecordingState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The values of a new project.
void expectNewProjectValues(const RavlinProjectState &s)
{
    EXPECT_FLOAT_EQ(s.Initial_Depth, 0);
    EXPECT_FLOAT_EQ(s.Depth_Step, 1.0f);
    EXPECT_EQ(s.Amount_of_Depth_Step, 20);
    EXPECT_FLOAT_EQ(s.Initial_Dip, 15);
    EXPECT_FLOAT_EQ(s.Dip_Step, 15);
    // The dip grid ends at 15 + 15 * (6 - 1) = 90, exactly the upper limit the project file check
    // allows, so neither start, step nor count can grow alone.
    EXPECT_EQ(s.Amount_of_Dip_Step, 6);
    EXPECT_FLOAT_EQ(s.Initial_Strik, 0);
    EXPECT_FLOAT_EQ(s.Strik_Step, 15);
    EXPECT_EQ(s.Amount_of_Strik_Step, 12);
    EXPECT_FLOAT_EQ(s.Initial_Slip, 0);
    EXPECT_FLOAT_EQ(s.Slip_Step, 15);
    EXPECT_EQ(s.Amount_of_Slip_Step, 12);
    EXPECT_FLOAT_EQ(s.Initial_Angle, 0);
    EXPECT_FLOAT_EQ(s.Angle_Step, 0);
    // With a step of 0 the count is still 1: the grid holds the single angle 0, not none.
    EXPECT_EQ(s.Amount_of_Angle_Step, 1);
    EXPECT_EQ(s.PT_axes, 0);
    // -1 lies outside the 0 to 360 accepted for a file with P/T axes switched on, so it cannot be
    // taken for a chosen azimuth.
    EXPECT_FLOAT_EQ(s.PT_azimuth, -1);
    EXPECT_FLOAT_EQ(s.PT_deviation, 20);
    EXPECT_FLOAT_EQ(s.PT_minimum_Tension_Compression, 1);
    EXPECT_EQ(s.Definition_Polary_Variant, 0);
    EXPECT_FLOAT_EQ(s.Value_Polary_Minimum, 0.1f);
    // These are compared exactly, without the rounding tolerance of EXPECT_FLOAT_EQ, because a
    // plain zero has no rounding to forgive.
    for (float v : {s.Phase_Velocity_Minimum_Period, s.Common_Minimum_Period,
                    s.Correction_Common_Minimum_Period, s.Common_Maximum_Period,
                    s.Correction_Common_Maximum_Period, s.Delta_t_in_records,
                    s.Delta_w_for_spectra})
        EXPECT_EQ(v, 0.0f);
    for (int v : {s.Number_Points_for_every_Record, s.Total_Number_Points_for_all_of_Records,
                  s.N2N_FFT, s.Enable_Phase_Velocity_Model_correction,
                  s.Number_Records_for_Spectra_Preparation, s.Enable_Polary, s.Enable_Kelvo})
        EXPECT_EQ(v, 0);
    // Pointers are listed because an initializer list of vectors would copy them.
    for (const std::vector<float> *a :
         {&s.Record_Lower_Frequency, &s.Record_Upper_Frequency, &s.Record_Minimum_Period,
          &s.Record_Maximum_Period, &s.Record_Frequency_Step})
        EXPECT_TRUE(a->empty());
    EXPECT_TRUE(s.Record_Number_Points.empty());
    EXPECT_EQ(s.Polarity_Data_Sources, 1);
    EXPECT_FLOAT_EQ(s.P_Wave_Velocity_Value, 0);
    EXPECT_STREQ(s.Comment, "");
    EXPECT_STREQ(s.Source_Models, "000");
}

} // namespace

TEST(ProjectState, ConstructionGivesTheNewProject)
{
    RecordingState s;
    expectNewProjectValues(s);
    // The three owning pointers are null in a new state, so code that runs before New or Open has
    // to test them.
    EXPECT_FALSE(s.Database);
    EXPECT_FALSE(s.Model_Set);
    EXPECT_FALSE(s.Project);
    EXPECT_TRUE(s.Record_Used.empty());
    for (const StringList *l :
         {&s.Model_Equivalence_Station_List, &s.Station_List, &s.Model_List, &s.Record_List,
          &s.RecordInList, &s.Min_Max_Period_List, &s.Min_Max_Discretization_List,
          &s.N2N_FFT_List}) {
        EXPECT_EQ(l->count(), 0);
        // entries() cannot be called through a pointer to const, hence the cast; it is legal
        // because the lists belong to the non-const s. A list without entries gives null, not an
        // array of length 0.
        EXPECT_EQ(const_cast<StringList *>(l)->entries(), nullptr);
    }
    // A width counts the terminating zero, so width 8 leaves room for 7 characters of a station
    // name.
    EXPECT_EQ(s.Model_Equivalence_Station_List.width(), 24);
    EXPECT_EQ(s.Station_List.width(), 8);
    EXPECT_EQ(s.Model_List.width(), 8);
    EXPECT_EQ(s.Record_List.width(), 53);
    EXPECT_EQ(s.RecordInList.width(), 53);
    EXPECT_EQ(s.Min_Max_Period_List.width(), 53);
    EXPECT_EQ(s.Min_Max_Discretization_List.width(), 53);
    EXPECT_EQ(s.N2N_FFT_List.width(), 9);
    EXPECT_EQ(s.Double_Records, 0);
    EXPECT_STREQ(s.Project_File_Path, "");
}

TEST(ProjectState, EmptyProjectResetsValuesButNotLists)
{
    RecordingState s;
    // Each value from here to Source_Models differs from the one expectNewProjectValues wants. A
    // field added to the state needs a line in both places.
    s.Initial_Depth = 7;
    s.Depth_Step = 3;
    s.Amount_of_Depth_Step = 4;
    s.Initial_Dip = 1;
    s.Dip_Step = 2;
    s.Amount_of_Dip_Step = 3;
    s.Initial_Strik = 4;
    s.Strik_Step = 5;
    s.Amount_of_Strik_Step = 6;
    s.Initial_Slip = 7;
    s.Slip_Step = 8;
    s.Amount_of_Slip_Step = 9;
    s.Initial_Angle = 10;
    s.Angle_Step = 11;
    s.Amount_of_Angle_Step = 12;
    s.PT_axes = 1;
    s.PT_azimuth = 30;
    s.PT_deviation = 10;
    s.PT_minimum_Tension_Compression = 2;
    s.Definition_Polary_Variant = 1;
    s.Value_Polary_Minimum = 0.5f;
    s.Phase_Velocity_Minimum_Period = 1;
    s.Common_Minimum_Period = 1;
    s.Correction_Common_Minimum_Period = 1;
    s.Common_Maximum_Period = 1;
    s.Correction_Common_Maximum_Period = 1;
    s.Number_Points_for_every_Record = 1;
    s.Total_Number_Points_for_all_of_Records = 1;
    s.N2N_FFT = 1;
    s.Enable_Phase_Velocity_Model_correction = 1;
    s.Delta_t_in_records = 1;
    s.Delta_w_for_spectra = 1;
    s.Number_Records_for_Spectra_Preparation = 2;
    s.Record_Lower_Frequency = {1, 2};
    s.Record_Upper_Frequency = {1, 2};
    s.Record_Minimum_Period = {1, 2};
    s.Record_Maximum_Period = {1, 2};
    s.Record_Frequency_Step = {1, 2};
    s.Record_Number_Points = {1, 2};
    s.Enable_Polary = 15;
    s.Enable_Kelvo = 1;
    s.Polarity_Data_Sources = 2;
    s.P_Wave_Velocity_Value = 6;
    std::strcpy(s.Comment, "old comment");
    std::strcpy(s.Source_Models, "KIEV");
    // These last three belong to the part that EmptyProject must leave as it is; they are checked
    // after the reset.
    s.Station_List.append("KIEV");
    s.Double_Records = 1;
    std::strcpy(s.Project_File_Path, "/w/p.rvl");

    // Drops what was recorded so far, so that the comparison below sees only the calls
    // EmptyProject makes.
    s.events.clear();
    s.EmptyProject();
    expectNewProjectValues(s);
    // The comment label shows the empty comment.
    EXPECT_EQ(s.events, std::vector<std::string>{"text:116:"});
    // Lists, flags and paths belong to New and Open.
    EXPECT_EQ(s.Station_List.count(), 1);
    EXPECT_EQ(s.Double_Records, 1);
    EXPECT_STREQ(s.Project_File_Path, "/w/p.rvl");
}

// A project object that looks, as it goes, at the list it was handed.
struct WatchingProject : CRvlSave {
    // Static, because the object is gone by the time the test reads what it saw.
    static std::string seen;
    // Looking at the list from the destructor makes the order of release visible: entries already
    // cleared would give "(empty)", and a list already destroyed would be a read of freed memory.
    ~WatchingProject() override { seen = Station_List->count() > 0 ? Station_List->entry(0) : "(empty)"; }
};
std::string WatchingProject::seen;

TEST(ProjectState, OwnedObjectsAreReleasedBeforeTheLists)
{
    // The project object refers to the state's lists; tearing the state
    // down releases it while they still hold their entries (and touches
    // nothing freed, checked under the sanitizers).
    auto *s = new RecordingState;
    // The state owns the project object, while the object only borrows the address of the state's
    // list, set two lines below.
    s->Project.reset(new WatchingProject);
    s->Station_List.append("KIEV");
    s->Project->Station_List = &s->Station_List;
    s->Model_Set.reset(new _MLTM(1, "/w/MODELS ARU.mod "));
    s->Database.reset(new CDbeSeis("/w/quake.wfdisc", "/w/root.site", "/w/cat.origin"));
    s->Record_Used.assign(3, 0);
    // An old value must not satisfy the check if the destructor never runs.
    WatchingProject::seen.clear();
    delete s;
    EXPECT_EQ(WatchingProject::seen, "KIEV");
}
