// The polarity preparation's view of the project state, and the work of
// Build > Polarity once its values are chosen.
#pragma once

#include <ravlin/polarity/PolarityPreparation.h>

#include <string>

class RavlinProjectState;

// Enters the result directory's KEL_VO, creating the result directory and
// KEL_VO where they are missing.  false with "System Error: Cannot create
// directory\n   %s" (KEL_VO's path) in message, also written to the
// standard error stream.
bool Enter_Kel_Vo_Directory(const RavlinProjectState &state, std::string &message);

// Polarity_Data_Sources, P_Wave_Velocity_Value, Working_directory and the
// event depth of the first record of the record table (none without
// records).
polarity::PolarityContext Polarity_Context(const RavlinProjectState &state);

// Whether directory/POLAR/polarity.sup and directory/POLAR/bulletin (a
// project's working directory) open for reading as regular files.
void Polarity_Files(const std::string &directory, bool &supplementary, bool &bulletin);

// The polarity source the files present allow without a choice: the
// supplementary file alone 1, the bulletin alone 0, both 2 (bulletin plus
// supplementary file); -1 when neither is there.
int Polarity_Source_Of_Files(bool supplementary, bool bulletin);

// The original polarity file from the state's Polarity_Data_Sources and
// P_Wave_Velocity_Value (Polarity_Context), then its smoothing into
// "polari" with the cone angle (degrees), both in the result directory's
// KEL_VO, which is entered or created first.  The current directory is
// left in KEL_VO, or where the failing step left it.  0; or 1 with the
// reason in message ("System Error: Cannot create directory\n   %s" for
// KEL_VO, the preparation's text, or the smoothing's when its files
// cannot be written).
int Prepare_Polarities(const RavlinProjectState &state, int angle, std::string &message);
