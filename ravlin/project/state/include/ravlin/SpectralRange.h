// The spectral range discretization without its dialog: the period list's
// "Set list", the grid computation of "Get" (the dialog's
// Fill_RecDescrList) and the limits that OK checks.
//
// The grid is one equally spaced set of angular frequencies on the lattice
// of the FFT (multiples of 2 pi / (dt N)); every record takes the part of it
// that falls inside its own period range.  2 pi is the single-precision
// 6.283185 and every value is single precision, as in the files the grid
// ends up in.
#pragma once

#include <ravlin/StringList.h>

#include <vector>

class CDbeSeis;

// Message buffers handed to the routines here hold at least this many
// characters.
constexpr int SPECTRAL_RANGE_MESSAGE_SIZE = 256;

// Limits that the dialog's OK enforces.
constexpr int SPECTRAL_RANGE_MAX_POINTS = 18;     // Nw
constexpr int SPECTRAL_RANGE_MAX_TOTAL = 900;     // points of all records

// The FFT lengths offered: powers of two from the first that holds the
// longest record, at least the smallest, up to the largest.
constexpr long SPECTRAL_RANGE_MIN_FFT = 4;
constexpr long SPECTRAL_RANGE_MAX_FFT = 32768;

// The values the grid computation reads and writes: the dialog's fields.
struct SpectralRange {
    // Handed in (not owned).
    const CDbeSeis *Database = nullptr;          // gives dt of the first record
    StringList *Period_List = nullptr;           // "NAME   TMIN   TMAX" per record
    StringList *Description_List = nullptr;      // rebuilt: "NAME   TMIN  NP   TMAX"

    // Typed by the analyst.
    long N2N_FFT = 0;                            // FFT length
    float Common_Minimum_Period = 0;             // s
    float Common_Maximum_Period = 0;             // s
    int Number_Points_for_every_Record = 0;      // Nw; replaced by the fitted count

    // Results.
    float Delta_t_in_records = 0;                // s
    float Delta_w_for_spectra = 0;               // rad/s, 2 pi / (dt N)
    int Number_Records_for_Spectra_Preparation = 0;
    float Correction_Common_Minimum_Period = 0;  // s, 2 pi / top of the grid
    float Correction_Common_Maximum_Period = 0;  // s, 2 pi / bottom of the grid
    int Total_Number_Points_for_all_of_Records = 0;
    std::vector<float> Record_Lower_Frequency;   // rad/s
    std::vector<float> Record_Upper_Frequency;   // rad/s
    std::vector<float> Record_Minimum_Period;    // s (0 outside the grid)
    std::vector<float> Record_Maximum_Period;    // s (0 outside the grid)
    std::vector<float> Record_Frequency_Step;    // rad/s
    std::vector<int> Record_Number_Points;
};

// Which form of the computation: the main program refuses a grid step below
// 0.0001 rad/s (code 4); the single-orbit build has no such check.
enum class SmallestStepCheck { On, Off };

// "Set list": every entry of the period list becomes its record name padded
// to the longest name of the list, then "   %6s   %6s" with the two period
// texts.
void Set_Period_List(StringList &periods, const char *minimumText, const char *maximumText);

// The grid computation of "Get".  Returns 0 with every result set and the
// description list rebuilt, or a code with its text in message (at least
// SPECTRAL_RANGE_MESSAGE_SIZE characters):
//   1 "Not input any DBWdisc": no database or no record in it;
//   2 "Number of frequencies for FTT should be %ld times bigger!": the FFT
//     step is above the requested step; where even the largest FFT length
//     offered (SPECTRAL_RANGE_MAX_FFT) is too coarse, "The range from %.3f
//     to %.3f s is too narrow for Nw %d even at the largest FFT length %ld,
//     which takes Nw %ld at most" instead (or, for fewer than two points
//     there, "... which has no two points in it: widen the range"); also
//     "The grid fitted to the FFT lattice has 1 point (%.3f s): its second
//     would lie below T_min %.3f s." followed by what gives two points (Nw
//     3, or the shortest period at the dropped point, rounded down), each
//     named only when Get accepts it ("Widen the range" when neither is);
//     and, with their own texts, Nw below 2, a
//     maximum period not above the minimum, an FFT length below 2 and a
//     sampling interval that is not above 0;
//   3 "T_min (%f) is too small!": the shortest period lies beyond half the
//     FFT length, or is not above 0;
//   4 "Omega step (%f) is too small!": the grid step is below 0.0001
//     (with SmallestStepCheck::On only);
//   5 the computation inputs cannot hold a line of the fitted grid or of a
//     record's band (with the build's COMPUTATION_BAND_MARGIN): the text of
//     Check_Grid_Lines (GridLines.h), which names the shortest or longest
//     usable period.
// The fitted grid's shortest and longest period are kept as the project
// file writes them ("%f") and reads them back, and checked as kept, so that
// a saved range is accepted again when opened.
// The inputs are checked before anything is converted to a whole number,
// and a refused input changes nothing; past those checks dt, the FFT step
// and the record count are kept even when codes 2 to 5 follow.
int Fill_RecDescrList(SpectralRange &range, SmallestStepCheck check, char *message);

// The limits of OK: 0, or 1 with "Nw > 18: the grid fitted to the FFT
// lattice has %d points" (the fitted Nw) or "Total > 900" in message.
int Check_Spectral_Range_Limits(const SpectralRange &range, char *message);

// The largest Nw from 2 to SPECTRAL_RANGE_MAX_POINTS with which Get and OK
// accept the range's periods at its FFT length, the number of points of
// its fitted grid in points; 0 when none does.  The range and its lists
// stay as they are.
int Largest_Accepted_Points(const SpectralRange &range, SmallestStepCheck check, int &points);

// For a range whose FFT lattice is coarser than the step its Nw asks for
// (Get's "Number of frequencies for FTT should be %ld times bigger!"): the
// shortest longer FFT length offered (a power of two not below the longest
// record, at most SPECTRAL_RANGE_MAX_FFT) with which Get and OK accept it, or,
// when none does, the shortest whose lattice is fine enough; 0 for a range
// whose lattice is fine enough already, or when no length offered is.  The
// range and its lists stay as they are.
long Longer_Fft_For_Range(const SpectralRange &range, SmallestStepCheck check);
