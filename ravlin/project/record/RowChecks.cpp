// Range checks of the values read from the database tables.
#include "record_internal.h"

#include <ravlin/RowChecks.h>
#include <seiskit/seiskit.h>

#include <cmath>
#include <cstdio>

int Sei_Check_Event_Time(double time, char *message)
{
    if (epoch_in_calendar(time))
        return 0;
    SeiMessage(message, "Error: Origin relation: time %g is not a date within the years 1 to 9999. \n", time);
    std::fputs(message, stderr);
    return 9;
}

int Sei_Check_Wfdisc_Row(const SeiRecord &rec, int row, char *message)
{
    const char *field = nullptr;
    double value = 0.0;
    if (!epoch_in_calendar(rec.time)) {
        field = "time";
        value = rec.time;
    } else if (!epoch_in_calendar(rec.endtime)) {
        field = "endtime";
        value = rec.endtime;
    } else if (!epoch_in_calendar(rec.lddate)) {
        field = "lddate";
        value = rec.lddate;
    }
    if (field) {
        SeiMessage(message,
                   "Error: Wfdisc relation, row %d (%s:%s): %s %g is not a date within the years 1 to 9999. \n",
                   row + 1, rec.sta, rec.chan, field, value);
        std::fputs(message, stderr);
        return 9;
    }
    // A samprate that is not positive (or NaN) is refused later with the
    // loader's own message.
    if (rec.samprate > SEI_MAX_SAMPRATE) {
        SeiMessage(message, "Error: Wfdisc relation, row %d (%s:%s): samprate %g is outside 0 < samprate <= %g. \n",
                   row + 1, rec.sta, rec.chan, static_cast<double>(rec.samprate),
                   static_cast<double>(SEI_MAX_SAMPRATE));
        std::fputs(message, stderr);
        return 9;
    }
    if (!std::isfinite(rec.calib)) {
        SeiMessage(message, "Error: Wfdisc relation, row %d (%s:%s): calib %g is not a finite number. \n", row + 1,
                   rec.sta, rec.chan, static_cast<double>(rec.calib));
        std::fputs(message, stderr);
        return 9;
    }
    return 0;
}
