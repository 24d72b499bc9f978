// Range checks of the database values that the record table takes over:
// times within the calendar, the event's place, a sampling rate and an
// endtime that agree, finite calibration.
#pragma once

#include <ravlin_db/dbl.h>

struct SeiEvent;
struct SeiRecord;

// Largest sampling rate accepted, Hz.
constexpr float SEI_MAX_SAMPRATE = 1.0e6f;

// The origin time of the event: 0, or 9 with the message.
int Sei_Check_Event_Time(double time, char *message);

// The event's place, from the first row of the origin table of db:
// latitude -90 to 90, longitude -360 to 360 degrees, depth 0 to 800 km.
// 0, or 9 with a message naming the table file, its first line, the field,
// its value and the range.
int Sei_Check_Event_Place(const SeiEvent &event, Dbptr *origin, char *message);

// The sampling of wfdisc row `row` of db, read into rec (its chan field
// holding the mapped channel): samprate above 0, and endtime CSS's empty
// value or time + (nsamp - 1)/samprate within one sampling interval and
// the rounding of the stored texts (Wfdisc_Sampling_Problem).  0, or 3
// with the message naming the row and its values.
int Sei_Check_Sampling(const SeiRecord &rec, Dbptr *wfdisc, int row, char *message);

// The values of wfdisc row `row` as read into rec: time, endtime and lddate
// within the years 1 to 9999, samprate at most SEI_MAX_SAMPRATE
// (infinity included), calib finite.  0, or 9 with a message naming the row,
// the station, the channel and the field.
int Sei_Check_Wfdisc_Row(const SeiRecord &rec, int row, char *message);

// A record after its geometry and response are filled: station
// coordinates within the globe (latitude -90 to 90, longitude -360 to 360),
// finite distance and azimuths, finite response constant, poles and zeros
// (as kept, in single precision).  0, or 5 with a message naming the
// record, its response file and the value.
int Sei_Check_Filled_Record(const SeiRecord &rec, char *message);
