// The limits of the project values, kept once: the dialogs refuse a typed
// value outside them, and the project file reader refuses a file that holds
// one (Check_Project_Values), so that no command starts on a value that no
// dialog would have let through.  The spectral limits (Nw, total, FFT
// lengths) are those of SpectralRange.h.
#pragma once

#include <ravlin/SpectralRange.h>

#include <string>
#include <vector>

class CRvlSave;

// Parameter-space grid: counts of values, and the largest dip (degrees) that
// start + step * (count - 1) may reach; the angle between moment tensor and
// double couple has the same largest value.  Depth and dip starts and steps
// are typed without a sign (0 or more); strike, slip and angle ones may be
// negative.
constexpr int GRID_MIN_COUNT = 1;
constexpr int GRID_MAX_DEPTH_COUNT = 100;
constexpr int GRID_MAX_DIP_COUNT = 6;
constexpr int GRID_MAX_STRIKE_COUNT = 12;
constexpr int GRID_MAX_SLIP_COUNT = 12;
constexpr int GRID_MAX_ANGLE_COUNT = 100;
constexpr float GRID_MAX_DIP = 90.0f;

// The P/T-axis constraint (PT_axes -1, 0 or 1): azimuth and admitted
// deviation in degrees; the minimum ratio is 0 or more.
constexpr float PT_MAX_AZIMUTH = 360.0f;
constexpr float PT_MAX_DEVIATION = 90.0f;

// Polarities: P velocity at the source in km/s (0: the ak135 value), the
// minimum amplitude value, and the smoothing angles (degrees) the polarity
// dialog offers; Enable_Polary is 0 or one of them.
constexpr float POLARITY_MAX_P_VELOCITY = 20.0f;
constexpr float POLARITY_MAX_MINIMUM = 1.0f;
constexpr int POLARITY_SMOOTHING_ANGLES[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                             12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 30};

// The entry of POLARITY_SMOOTHING_ANGLES that a project's Enable_Polary
// stands for: its own angle, or the first entry for any other value (0, the
// new project's, included), as the polarity dialog preselects it.
int Smoothing_Angle_Index(int degrees);

// A value of a project that its dialog would not accept.
struct ProjectValueRefusal {
    // The key word of the value's line; "record" for the per-record block.
    std::string Key;
    // The entry of the per-record block (from 0), or -1.
    int Entry = -1;
    // What is wrong, naming the value and its range, e.g.
    // "Amount_of_Depth_Step 150 is outside 1 <= Amount_of_Depth_Step <= 100".
    std::string Text;
};

// What the six values of a line of the per-record block are, in the line's
// order, as refusals name them.
extern const char *const PROJECT_RECORD_VALUES[6];

// A value as a project file wrote it, kept where no number of the value's
// type holds it (a whole number beyond the range of an int or long, a real
// beyond that of a float): the reader puts the type's largest number of the
// same sign in its place, which every limit refuses, and the refusal quotes
// Text instead of that number.
struct ProjectValueText {
    // The key word of the value's line; for the per-record block what the
    // value is (PROJECT_RECORD_VALUES).
    std::string Key;
    // The entry of the per-record block (from 0), or -1.
    int Entry = -1;
    std::string Text;
};

// Whether n is an FFT length the spectral range offers: a power of two
// from SPECTRAL_RANGE_MIN_FFT to SPECTRAL_RANGE_MAX_FFT.
bool Fft_Length_Allowed(long n);

// Largest FFT length a project file may hold for records too long for the
// spectral range: the largest power of two of an int.
constexpr long PROJECT_LONGEST_RECORD_FFT = 1L << 30;

// Whether n is the FFT length that New gives for records longer than
// SPECTRAL_RANGE_MAX_FFT samples: a power of two above it, at most
// PROJECT_LONGEST_RECORD_FFT.  A project keeps it only while its FFT list is
// empty and its range is not discretized.
bool Fft_Length_For_Long_Records(long n);

// Checks every value of the project against the limits above and those of
// SpectralRange.h.  Every real value must be finite.  A project whose
// spectral range is not yet discretized (Nw 0) may hold 0 for the FFT
// length, the sampling interval, the frequency step and the periods, and,
// with an empty FFT list, an FFT length for long records
// (Fft_Length_For_Long_Records); once
// Nw is above 0 the FFT length is a power of two, the sampling interval and
// the frequency step are above 0 and 0 < Common_Minimum_Period <
// Common_Maximum_Period.  True, or false with the first value refused; a
// refused value that written holds is shown as its Text.
bool Check_Project_Values(const CRvlSave &project, ProjectValueRefusal &refusal,
                          const std::vector<ProjectValueText> &written = {});
