// Save without its dialog: the project state written to a project file.
#pragma once

#include <string>

class RavlinProjectState;

// The values a build without the angle, P/T-axis and polarity-minimum
// settings (VERSIONKELVO 0) writes whatever the state held: Initial_Angle
// 0, Angle_Step 0, Amount_of_Angle_Step 1, PT_axes 0, PT_azimuth -1.0,
// PT_deviation 20.0, PT_minimum_Tension:Compression 1.0,
// Definition_Polary_Variant 0, Value_Polary_Minimum 0.1.  With VERSIONKELVO
// at 1 nothing changes.
void Reset_Unused_Settings(RavlinProjectState &state);

// Writes the project file path: the unused settings reset, the project
// object (made when there is none) takes the state's values and lists
// (CopyStateToProject) and writes itself, the model-station pairs that Open
// masked with the model names of the file (Model_Station_List_To_Save).  0;
// or 1 with the writer's message; or 1 with "Error: Project file '%s' not
// saved: %s\n" (the path, the text of Check_Project_Values) when a value is
// one that Open would refuse, and then nothing is written.
int Save_Project(RavlinProjectState &state, const char *path, std::string &message);

// True when path names a regular file whose lines 2 to 5 end in the key
// words that Save writes there (Working_directory,
// Db_Datascope_Wfdisc_Name, Db_Datascope_Root_Name_for_Response,
// Db_Datascope_Origin_Name_for_Event): a project file, which a new project
// of that name may replace.
bool Is_Project_File(const std::string &path);
