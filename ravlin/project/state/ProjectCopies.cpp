// The copies between the project state and the project object.
#include <ravlin/ProjectCopies.h>

#include <ravlin/ProjectState.h>
#include <ravlin/RvlSave.h>
#include <ravlin/record.h>

#include <cstdio>

namespace {

// Copies the project values between the state and a project object, in both directions. Towards
// the project, numbers and texts are copied but the lists are only pointed at, so the project
// shows later changes of the state's lists and must not use them after the state is gone. Towards
// the state, list entries are copied one by one. Both directions expand the same parameter table,
// so a parameter added there travels both ways.
template <size_t N>
void copyText(char (&to)[N], const char *from)
{
    // Text longer than N - 1 characters is cut, and null gives an empty text.
    std::snprintf(to, N, "%s", from ? from : "");
}

void copyList(const StringList *from, StringList &to)
{
    // Clearing comes before the null test, so a missing list leaves an empty one and not the old
    // entries. It also means that from must not be the list to itself, whose entries would be gone
    // before the loop.
    to.clear();
    if (!from)
        return;
    for (int i = 0; i < from->count(); ++i)
        to.append(from->entry(i));
}

} // namespace

void CopyStateToProject(RavlinProjectState &s, CRvlSave &p)
{
    copyText(p.Comment, s.Comment);
    copyText(p.Working_directory, s.Working_directory);
    // Without a database the three path names in p keep what they held.
    if (s.Database) {
        copyText(p.Db_Datascope_Wfdisc_Name, s.Database->WfdiscPath());
        copyText(p.Db_Datascope_Root_Name_for_Response, s.Database->RootPath());
        copyText(p.Db_Datascope_Origin_Name_for_Event, s.Database->OriginPath());
    }
    p.Model_Equivalence_Station_List = &s.Model_Equivalence_Station_List;
    p.Station_List = &s.Station_List;
    p.Model_List = &s.Model_List;
    p.Record_List = &s.Record_List;
    p.RecordInList = &s.RecordInList;
    p.Min_Max_Period_List = &s.Min_Max_Period_List;
    p.Min_Max_Discretization_List = &s.Min_Max_Discretization_List;
    p.N2N_FFT_List = &s.N2N_FFT_List;
#define RAVLIN_TO_PROJECT(name, stateType, fileType, value, section, line) p.name = s.name;
    RAVLIN_PROJECT_PARAMETERS(RAVLIN_TO_PROJECT)
#undef RAVLIN_TO_PROJECT
    p.Record_Lower_Frequency = s.Record_Lower_Frequency;
    p.Record_Upper_Frequency = s.Record_Upper_Frequency;
    p.Record_Minimum_Period = s.Record_Minimum_Period;
    p.Record_Maximum_Period = s.Record_Maximum_Period;
    p.Record_Frequency_Step = s.Record_Frequency_Step;
    p.Record_Number_Points = s.Record_Number_Points;
    p.Source_Models = s.Source_Models;
}

void CopyProjectToState(const CRvlSave &p, RavlinProjectState &s)
{
    copyText(s.Comment, p.Comment);
    copyText(s.Working_directory, p.Working_directory);
// The cast brings each value from the type it has in the project object to the type the state
// keeps.
#define RAVLIN_TO_STATE(name, stateType, fileType, value, section, line) s.name = static_cast<stateType>(p.name);
    RAVLIN_PROJECT_PARAMETERS(RAVLIN_TO_STATE)
#undef RAVLIN_TO_STATE
    s.Record_Lower_Frequency = p.Record_Lower_Frequency;
    s.Record_Upper_Frequency = p.Record_Upper_Frequency;
    s.Record_Minimum_Period = p.Record_Minimum_Period;
    s.Record_Maximum_Period = p.Record_Maximum_Period;
    s.Record_Frequency_Step = p.Record_Frequency_Step;
    s.Record_Number_Points = p.Record_Number_Points;
    // Fewer lists come back than went out: Model_List, Record_List, RecordInList and also
    // Source_Models of s are left as they are.
    copyList(p.Station_List, s.Station_List);
    copyList(p.Model_Equivalence_Station_List, s.Model_Equivalence_Station_List);
    copyList(p.Min_Max_Period_List, s.Min_Max_Period_List);
    copyList(p.Min_Max_Discretization_List, s.Min_Max_Discretization_List);
    copyList(p.N2N_FFT_List, s.N2N_FFT_List);
}
