// Range checks of the values read from the database tables.
#include "record_internal.h"

#include <ravlin/RowChecks.h>
#include <ravlin/WfdiscSampling.h>
#include <seiskit/seiskit.h>

#include <cmath>
#include <cstdio>

// Returns 0, or 9 with the text both in message and on stderr; the other checks below report in
// the same two places.
int Sei_Check_Event_Time(double time, char *message)
{
    if (epoch_in_calendar(time))
        return 0;
    SeiMessage(message, "Error: Origin relation: time %g is not a date within the years 1 to 9999. \n", time);
    std::fputs(message, stderr);
    return 9;
}

// Tests the event's coordinates in the order of the table below and stops at the first bad one, so
// a row with several faults names only one of them. The origin pointer serves only to say where
// the row stands.
int Sei_Check_Event_Place(const SeiEvent &event, Dbptr *origin, char *message)
{
    struct Field {
        const char *name;
        float value, low, high;
        const char *unit;
    };
    // The longitude range admits both the -180 to 180 and the 0 to 360 convention. Limits are
    // inclusive, so a depth of exactly 0 or 800 km passes.
    const Field fields[] = {{"lat", event.lat, -90.0f, 90.0f, "degrees"},
                            {"lon", event.lon, -360.0f, 360.0f, "degrees"},
                            {"depth", event.depth, 0.0f, 800.0f, "km"}};
    for (const Field &f : fields) {
        if (std::isfinite(f.value) && f.value >= f.low && f.value <= f.high)
            continue;
        SeiMessage(message,
                   "Error: %s, the origin table's first row, which gives the event: %s %.4f is outside %g to %g "
                   "%s; mend it, or put the event's origin in the first row \n",
                   DBL_row_place(origin, "origin", 0).c_str(), f.name, static_cast<double>(f.value),
                   static_cast<double>(f.low), static_cast<double>(f.high), f.unit);
        std::fputs(message, stderr);
        return 9;
    }
    return 0;
}

int Sei_Check_Sampling(const SeiRecord &rec, Dbptr *wfdisc, int row, char *message)
{
    const std::string problem =
        Wfdisc_Sampling_Problem(wfdisc, row, rec.sta, rec.chan, rec.time, rec.endtime, rec.nsamp, rec.samprate);
    // An empty string means that the sampling values were accepted.
    if (problem.empty())
        return 0;
    // The finished text goes through "%s", so a percent sign inside it, from a station name for
    // instance, is not read as a format.
    SeiMessage(message, "%s", problem.c_str());
    std::fputs(message, stderr);
    return 3;
}

// Checks one wfdisc row in a fixed order: dates, sampling rate, calib. The first failure ends the
// check with code 9. row counts from 0 and is printed from 1.
int Sei_Check_Wfdisc_Row(const SeiRecord &rec, int row, char *message)
{
    const char *field = nullptr;
    double value = 0.0;
    // The else-if chain keeps the first bad date only; field stays null when all three are
    // accepted, and that is what the test below relies on.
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

// Checks a record once its station coordinates, path values and instrument response are filled in.
// Code 5 sets these refusals apart from the 9 of the raw table rows.
int Sei_Check_Filled_Record(const SeiRecord &rec, char *message)
{
    const auto inside = [](float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; };
    const char *bad = nullptr;
    double value = 0.0;
    if (!inside(rec.st_lat, -90.0f, 90.0f) || !inside(rec.st_lon, -360.0f, 360.0f)) {
        bad = "station coordinates";
        // Latitude is tested again to quote the coordinate at fault; if both are bad, latitude is
        // the one shown.
        value = !inside(rec.st_lat, -90.0f, 90.0f) ? rec.st_lat : rec.st_lon;
    } else if (!std::isfinite(rec.distance) || !std::isfinite(rec.azimuth) || !std::isfinite(rec.back_azimuth)) {
        bad = "distance or azimuth";
        value = rec.distance;
    }
    if (bad) {
        SeiMessage(message, "Error: Record '%s:%s': %s out of range (%g). \n", rec.sta, rec.chan, bad, value);
        std::fputs(message, stderr);
        return 5;
    }
    const auto finite = [](const f2cio::complex &c) { return std::isfinite(c.r) && std::isfinite(c.i); };
    const char *what = nullptr;
    // Stays 0 for A0, which has no number; a pole or zero sets it to its position counted from 1.
    // The choice between the two messages below depends on this.
    int index = 0;
    if (!std::isfinite(rec.a0)) {
        what = "normalisation constant A0";
    } else {
        // The !what condition stops at the first bad pole and also keeps the loop over the zeros
        // from starting, so the earlier finding is not overwritten. With three poles and poles[1]
        // NaN, the message says "pole 2". A count of 0 skips its loop.
        for (int k = 0; k < rec.npoles && !what; ++k)
            if (!finite(rec.poles[k])) {
                what = "pole";
                index = k + 1;
            }
        for (int k = 0; k < rec.nzeros && !what; ++k)
            if (!finite(rec.zeros[k])) {
                what = "zero";
                index = k + 1;
            }
    }
    if (what) {
        if (index > 0)
            SeiMessage(message, "Error: Response file '%s/%s' of '%s:%s': %s %d is not a finite number. \n",
                       rec.resp_dir, rec.resp_file, rec.sta, rec.chan, what, index);
        else
            SeiMessage(message, "Error: Response file '%s/%s' of '%s:%s': %s is not a finite number. \n",
                       rec.resp_dir, rec.resp_file, rec.sta, rec.chan, what);
        std::fputs(message, stderr);
        return 5;
    }
    return 0;
}
