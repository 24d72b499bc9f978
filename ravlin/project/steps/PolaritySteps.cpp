// The polarity preparation's view of the project state.
#include <ravlin/PolaritySteps.h>

#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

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
