// Range checks of the database values that the record table takes over:
// times within the calendar, finite sampling rate and calibration.
#pragma once

struct SeiRecord;

// Largest sampling rate accepted, Hz.
constexpr float SEI_MAX_SAMPRATE = 1.0e6f;

// The origin time of the event: 0, or 9 with the message.
int Sei_Check_Event_Time(double time, char *message);

// The values of wfdisc row `row` as read into rec: time, endtime and lddate
// within the years 1 to 9999, samprate at most SEI_MAX_SAMPRATE
// (infinity included), calib finite.  0, or 9 with a message naming the row,
// the station, the channel and the field.
int Sei_Check_Wfdisc_Row(const SeiRecord &rec, int row, char *message);
