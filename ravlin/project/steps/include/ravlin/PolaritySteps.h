// The polarity preparation's view of the project state.
#pragma once

#include <ravlin/polarity/PolarityPreparation.h>

class RavlinProjectState;

// Polarity_Data_Sources, P_Wave_Velocity_Value, Working_directory and the
// event depth of the first record of the record table (none without
// records).
polarity::PolarityContext Polarity_Context(const RavlinProjectState &state);
