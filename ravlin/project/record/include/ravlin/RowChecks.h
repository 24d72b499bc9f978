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

// A record after its geometry and response are filled: station and event
// coordinates within the globe (latitude -90 to 90, longitude -360 to 360,
// event depth 0 to 800 km), finite distance and azimuths, finite response
// constant, poles and zeros (as kept, in single precision).  0, or 5 with a
// message naming the record, its response file and the value.
int Sei_Check_Filled_Record(const SeiRecord &rec, char *message);
