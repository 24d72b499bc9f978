// The list widths are supplied at link time: this program links the
// single-orbit build's widths (50 for the record lists, 48 for the period
// and description lists) in place of the main program's, and New builds
// its lists with them.
#include <ravlin/ListWidths.h>
#include <ravlin/NewProject.h>
#include <ravlin/ProjectState.h>

#include "QuakeProject.h"
#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

const int PROJECT_RECORD_WIDTH = 50;
const int PROJECT_PERIOD_WIDTH = 48;

TEST(SingleOrbitWidths, NewBuildsItsListsWithTheLinkedWidths)
{
    ravtest::TempDir dir;
    RecordingState s;
    std::string message;
    ASSERT_EQ(NewOnTheQuakeDatabase(s, dir, message), 0) << message;

    for (const StringList *l : {&s.Record_List, &s.RecordInList})
        EXPECT_EQ(l->width(), 50);
    for (const StringList *l : {&s.Min_Max_Period_List, &s.Min_Max_Discretization_List})
        EXPECT_EQ(l->width(), 48);
    ASSERT_GT(s.Record_List.count(), 0);
    for (int i = 0; i < s.Record_List.count(); ++i)
        EXPECT_LT(std::strlen(s.Record_List.entry(i)), 50u);
    // The widths every build shares stay.
    EXPECT_EQ(s.Station_List.width(), PROJECT_STATION_WIDTH);
    EXPECT_EQ(s.Model_Equivalence_Station_List.width(), PROJECT_MODEL_STATION_WIDTH);
}
