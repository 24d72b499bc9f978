// Save without its dialog.
#include <ravlin/SaveProject.h>

#include <ravlin/ProjectCopies.h>
#include <ravlin/ProjectState.h>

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
