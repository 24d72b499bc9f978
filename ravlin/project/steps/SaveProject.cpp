// Save without its dialog.
#include <ravlin/SaveProject.h>

#include <ravlin/ProjectCopies.h>
#include <ravlin/ProjectLimits.h>
#include <ravlin/ProjectState.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>

void Reset_Unused_Settings(RavlinProjectState &state)
{
    if (VERSIONKELVO != 0)
        return;
    state.Initial_Angle = 0.0f;
    state.Angle_Step = 0.0f;
    state.Amount_of_Angle_Step = 1;
    state.PT_axes = 0;
    state.PT_azimuth = -1.0f;
    state.PT_deviation = 20.0f;
    state.PT_minimum_Tension_Compression = 1.0f;
    state.Definition_Polary_Variant = 0;
    state.Value_Polary_Minimum = 0.1f;
}

int Save_Project(RavlinProjectState &state, const char *path, std::string &message)
{
    Reset_Unused_Settings(state);
    if (!state.Project)
        state.Project = std::make_unique<CRvlSave>();
    CopyStateToProject(state, *state.Project);
    // A value that Open would refuse is not written: the file on disk, if
    // any, stays the last one that Open accepts.
    ProjectValueRefusal refusal;
    if (!Check_Project_Values(*state.Project, refusal)) {
        message = std::string("Error: Project file '") + path + "' not saved: " + refusal.Text + "\n";
        return 1;
    }
    // Pairs that Open masked keep the model names of the file.
    StringList pairs = state.Model_Station_List_To_Save();
    state.Project->Model_Equivalence_Station_List = &pairs;
    char text[PROJECT_MESSAGE_SIZE] = "";
    const int rc = state.Project->SaveAs(path, text);
    state.Project->Model_Equivalence_Station_List = &state.Model_Equivalence_Station_List;
    if (rc != 0) {
        message = text;
        return 1;
    }
    message.clear();
    return 0;
}

bool Is_Project_File(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::ifstream in(path);
    // The value of each line may hold blanks; the key word is its last word.
    static const char *const keys[] = {"  Working_directory", "  Db_Datascope_Wfdisc_Name",
                                       "  Db_Datascope_Root_Name_for_Response",
                                       "  Db_Datascope_Origin_Name_for_Event"};
    std::string line;
    if (!std::getline(in, line))
        return false;
    for (const char *key : keys) {
        if (!std::getline(in, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string k = key;
        if (line.size() < k.size() || line.compare(line.size() - k.size(), k.size(), k) != 0)
            return false;
    }
    return true;
}
