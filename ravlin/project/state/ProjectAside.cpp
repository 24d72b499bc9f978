// A project set aside while another is read, and given back when reading
// fails.
#include <ravlin/ProjectState.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <utility>
#include <vector>

// Exchanges the whole project between two state objects, and builds on that a guard for reading a
// new project. The guard's constructor notes the current directory and swaps the current project
// into a state of its own, so that the caller's state starts from the values of a newly built one.
// Unless Keep_New is called first, the destructor swaps the old project back, shows its comment
// again and returns to its directory.
void RavlinProjectState::Swap_Project(RavlinProjectState &other)
{
    using std::swap;
#define RAVLIN_SWAP(name, stateType, fileType, value, section, line) swap(name, other.name);
    RAVLIN_PROJECT_PARAMETERS(RAVLIN_SWAP)
#undef RAVLIN_SWAP
    swap(Source_Models, other.Source_Models);
    swap(Masked_Model_Names, other.Masked_Model_Names);
    swap(Database, other.Database);
    swap(Model_Set, other.Model_Set);
    swap(Project, other.Project);
    swap(Project_File_Path, other.Project_File_Path);
    swap(Comment, other.Comment);
    swap(Working_directory, other.Working_directory);
    swap(Result_Directory, other.Result_Directory);
    // The project object designates the lists of the state it belongs to
    // (after New and Save), so the lists change places by content: each
    // object keeps designating the same list objects.
    for (auto lists : {std::make_pair(&Model_Equivalence_Station_List, &other.Model_Equivalence_Station_List),
                       std::make_pair(&Station_List, &other.Station_List),
                       std::make_pair(&Model_List, &other.Model_List),
                       std::make_pair(&Record_List, &other.Record_List),
                       std::make_pair(&RecordInList, &other.RecordInList),
                       std::make_pair(&Min_Max_Period_List, &other.Min_Max_Period_List),
                       std::make_pair(&Min_Max_Discretization_List, &other.Min_Max_Discretization_List),
                       std::make_pair(&N2N_FFT_List, &other.N2N_FFT_List)})
        swap(*lists.first, *lists.second);
    swap(Record_Lower_Frequency, other.Record_Lower_Frequency);
    swap(Record_Upper_Frequency, other.Record_Upper_Frequency);
    swap(Record_Minimum_Period, other.Record_Minimum_Period);
    swap(Record_Maximum_Period, other.Record_Maximum_Period);
    swap(Record_Frequency_Step, other.Record_Frequency_Step);
    swap(Record_Number_Points, other.Record_Number_Points);
    swap(Record_Used, other.Record_Used);
}

CProjectAside::CProjectAside(RavlinProjectState &state)
    : state_(state), previous_(std::make_unique<RavlinProjectState>())
{
    // When getcwd fails, directory_ stays empty, and the destructor then changes directory only if
    // the old project names one.
    std::vector<char> here(PATH_MAX + 1, '\0');
    if (getcwd(here.data(), here.size()))
        directory_ = here.data();
    state_.Swap_Project(*previous_);
}

CProjectAside::~CProjectAside()
{
    // Keep_New has given up the old project, so the new one stays and the directory is left alone.
    if (!previous_)
        return;
    // The swap comes first: the Comment and Working_directory read below must be those of the old
    // project.
    state_.Swap_Project(*previous_);
    state_.Set_Text(COMMENT_LABEL_ID, state_.Comment);
    // The old project's own working directory goes before the one noted at construction, which
    // serves only when the project names none.
    const std::string dir = state_.Working_directory[0] ? state_.Working_directory : directory_;
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        std::fprintf(stderr, "Can't change directory %s\n", dir.c_str());
}

void CProjectAside::Keep_New()
{
    // This destroys the old project; the null pointer it leaves is what the destructor tests.
    previous_.reset();
}
