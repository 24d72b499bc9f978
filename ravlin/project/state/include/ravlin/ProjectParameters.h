// The numerical parameters of a project, described once.
//
// Each list below holds one line per parameter:
//
//   X(name, window type, file type, default, file section, file line)
//
//   name         the member of the project state (RavlinProjectState) and of
//                the project object (CRvlSave)
//   window type  its type in the project state
//   file type    its type in the project object and the project file
//                (float, int or long)
//   default      its value in a new project
//   file section where its line lies in the project file (RvlFileSection)
//   file line    the printf format of its line (without the line end); the
//                value is read back with the scanf conversion of its file
//                type, after the ':' for the "Key:%x" lines
//
// Within a section the lines follow one another in the order of the lists
// (the lists are concatenated in the order of RAVLIN_PROJECT_PARAMETERS).
// From these lists come the members and the new-project values of the
// project state and of the project object, the value lines of the project
// file (written and read), the copies between state and project object
// (ProjectCopies.h) and the grid values of the computation inputs
// (CalcInput.h).  A new parameter is one more line here.
#pragma once

#include <ravlin/BuildSwitches.h>

// Where a parameter line lies in the project file.
enum class RvlFileSection {
    // After the source model line: the spectral values and the depth, dip,
    // strike and slip grid.
    Values,
    // After the three spectral lists.
    Sampling,
    // The count line of the per-record block (written with the block).
    RecordBlock,
    // "Key:value" lines; older files lack both, and the caller's values
    // stand.
    PolaritySource,
    // The two flags after them.
    Flags,
    // The optional tail (written when VERSIONKELVO is 1).  Each group is
    // read when its first line holds a number and every group before it was
    // read; a missing group leaves the values as they were.
    AngleTail,
    AxesTail,
    PolarityTail,
};

// Spectral discretization (periods in s, angular frequencies in rad/s).
#define RAVLIN_SPECTRAL_PARAMETERS(X) \
    X(Phase_Velocity_Minimum_Period, float, float, 0.0f, Values, "%f Phase_Velocity_Minimum_Period") \
    X(Enable_Phase_Velocity_Model_correction, int, int, 0, Values, "%d Enable_Phase_Velocity_Model_correction") \
    X(Common_Minimum_Period, float, float, 0.0f, Values, "%f Common_Minimum_Period") \
    X(Correction_Common_Minimum_Period, float, float, 0.0f, Values, "%f Correction_Common_Minimum_Period") \
    X(Common_Maximum_Period, float, float, 0.0f, Values, "%f Common_Maximum_Period") \
    X(Correction_Common_Maximum_Period, float, float, 0.0f, Values, "%f Correction_Common_Maximum_Period") \
    X(Number_Points_for_every_Record, int, int, 0, Values, "%d  Number_Points_for_every_Record") \
    X(Total_Number_Points_for_all_of_Records, int, int, 0, Values, "%d  Total_Number_Points_for_all_of_Records") \
    X(N2N_FFT, int, long, 0, Values, "%ld N2N_FFT") \
    X(Delta_t_in_records, float, float, 0.0f, Sampling, "%f Delta_t_in_records")          /* s */ \
    X(Delta_w_for_spectra, float, float, 0.0f, Sampling, "%f Delta_w_for_spectra")        /* rad/s */ \
    X(Number_Records_for_Spectra_Preparation, int, int, 0, RecordBlock, "%d Number_Records_for_Spectra_Preparation")

// Grid of trial source parameters (depth in km, angles in degrees).
#define RAVLIN_GRID_PARAMETERS(X) \
    X(Initial_Depth, float, float, 0.0f, Values, "%f  Initial_Depth") \
    X(Depth_Step, float, float, 1.0f, Values, "%f  Depth_Step") \
    X(Amount_of_Depth_Step, int, int, 20, Values, "%d  Amount_of_Depth_Step") \
    X(Initial_Dip, float, float, 15.0f, Values, "%f  Initial_Dip") \
    X(Dip_Step, float, float, 15.0f, Values, "%f  Dip_Step") \
    X(Amount_of_Dip_Step, int, int, 6, Values, "%d  Amount_of_Dip_Step") \
    X(Initial_Strik, float, float, 0.0f, Values, "%f  Initial_Strik") \
    X(Strik_Step, float, float, 15.0f, Values, "%f  Strik_Step") \
    X(Amount_of_Strik_Step, int, int, 12, Values, "%d  Amount_of_Strik_Step") \
    X(Initial_Slip, float, float, 0.0f, Values, "%f  Initial_Slip") \
    X(Slip_Step, float, float, 15.0f, Values, "%f  Slip_Step") \
    X(Amount_of_Slip_Step, int, int, 12, Values, "%d  Amount_of_Slip_Step") \
    X(Initial_Angle, float, float, 0.0f, AngleTail, "%f Initial_Angle") \
    X(Angle_Step, float, float, VERSIONKELVO == 1 ? 10.0f : 0.0f, AngleTail, "%f Angle_Step") \
    X(Amount_of_Angle_Step, int, int, VERSIONKELVO == 1 ? 10 : 1, AngleTail, "%d Amount_of_Angle_Step")

// P/T-axis constraint of the grid search (0 none, -1 P axis, 1 T axis;
// azimuth and deviation in degrees).
#define RAVLIN_AXES_PARAMETERS(X) \
    X(PT_axes, int, int, 0, AxesTail, "%d PT_axes") \
    X(PT_azimuth, float, float, -1.0f, AxesTail, "%f PT_azimuth") \
    X(PT_deviation, float, float, 20.0f, AxesTail, "%f PT_deviation") \
    X(PT_minimum_Tension_Compression, float, float, 1.0f, AxesTail, "%f PT_minimum_Tension:Compression")

// First-motion polarities (smoothing angle in degrees, P velocity in km/s).
#define RAVLIN_POLARITY_PARAMETERS(X) \
    X(Polarity_Data_Sources, int, int, 1, PolaritySource, "Polarity_Data_Sources:%d") \
    X(P_Wave_Velocity_Value, float, float, 0.0f, PolaritySource, "P_Wave_Velocity_Value:%f") \
    X(Enable_Polary, int, int, 0, Flags, "%d Enable_Polary") \
    X(Definition_Polary_Variant, int, int, 0, PolarityTail, "%d Definition_Polary_Variant") \
    X(Value_Polary_Minimum, float, float, 0.1f, PolarityTail, "%f Value_Polary_Minimum")

// Progress marks.
#define RAVLIN_PROGRESS_PARAMETERS(X) \
    X(Enable_Kelvo, int, int, 0, Flags, "%d Enable_Kelvo")

#define RAVLIN_PROJECT_PARAMETERS(X) \
    RAVLIN_SPECTRAL_PARAMETERS(X) \
    RAVLIN_GRID_PARAMETERS(X) \
    RAVLIN_AXES_PARAMETERS(X) \
    RAVLIN_POLARITY_PARAMETERS(X) \
    RAVLIN_PROGRESS_PARAMETERS(X)

// Member declarations with the new-project value.
#define RAVLIN_STATE_MEMBER(name, stateType, fileType, value, section, line) stateType name = value;
#define RAVLIN_FILE_MEMBER(name, stateType, fileType, value, section, line) fileType name = value;
