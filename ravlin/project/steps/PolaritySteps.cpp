// The polarity preparation's view of the project state, and the work of
// Build > Polarity once its values are chosen.
#include <ravlin/PolaritySteps.h>

#include <ravlin/ProjectState.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/polarity/polsmu.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <cstdio>

namespace {

// Whether the file opens for reading; a FIFO or a device in its place is
// not waited on and counts as no file.
bool opensForReading(const std::string &path)
{
    std::string kind;
    std::FILE *f = Open_Regular_File(path.c_str(), kind);
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

} // namespace

bool Enter_Kel_Vo_Directory(const RavlinProjectState &state, std::string &message)
{
    const std::string kelvo = std::string(state.Result_Directory) + "/KEL_VO";
    char text[UTIL_MESSAGE_SIZE] = "";
    if (state.Result_Directory[0] && CheckDirAndEnter(state.Result_Directory, text) == 0 &&
        CheckDirAndEnter(kelvo.c_str(), text) == 0)
        return true;
    message = "System Error: Cannot create directory\n   " + kelvo;
    std::fprintf(stderr, "%s\n", message.c_str());
    return false;
}

polarity::PolarityContext Polarity_Context(const RavlinProjectState &state)
{
    polarity::PolarityContext context;
    context.source = state.Polarity_Data_Sources;
    context.velocity = state.P_Wave_Velocity_Value;
    context.workingDirectory = state.Working_directory;
    const set_sei *records = state.Database ? state.Database->Sei() : nullptr;
    if (records && records->nsei > 0 && records->sei && records->sei[0]) {
        context.haveSourceDepth = true;
        context.sourceDepth = records->sei[0]->ev_depth;
    }
    return context;
}

void Polarity_Files(const std::string &directory, bool &supplementary, bool &bulletin)
{
    const std::string polar = directory + "/POLAR/";
    supplementary = opensForReading(polar + "polarity.sup");
    bulletin = opensForReading(polar + "bulletin");
}

int Polarity_Source_Of_Files(bool supplementary, bool bulletin)
{
    if (supplementary && bulletin)
        return polarity::kSourceBulletinAndSupplementary;
    if (supplementary)
        return polarity::kSourceSupplementary;
    if (bulletin)
        return polarity::kSourceBulletin;
    return -1;
}

int Prepare_Polarities(const RavlinProjectState &state, int angle, std::string &message)
{
    // The preparation reads and writes by paths relative to KEL_VO.
    if (!Enter_Kel_Vo_Directory(state, message))
        return 1;
    char text[polarity::kPolarityMessageSize] = "";
    if (polarity::OnCreatePolarityData(Polarity_Context(state), text) != 0) {
        message = text;
        return 1;
    }
    // A bulletin conversion leaves the working directory current.
    if (!Enter_Kel_Vo_Directory(state, message))
        return 1;
    float cone = static_cast<float>(angle);
    if (polsmu_(cone) != 0) {
        message = "Fatal Error: The smoothed polarities 'polari' were not written in\n   " +
                  std::string(state.Result_Directory) + "/KEL_VO";
        return 1;
    }
    return 0;
}
