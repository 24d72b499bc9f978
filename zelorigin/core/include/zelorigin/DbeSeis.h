// ZelOrigin's record and origin table: one record per wfdisc row (no
// samples) and one row per origin of the project's three databases.
//
// A database is named by the path of one of its table files (for example
// /data/quake.wfdisc); its descriptor path is that path without the extension
// of the last component, its name the last component without the extension.
//
// Message buffers passed in here must hold ZEL_MESSAGE_SIZE characters;
// longer texts are cut.
#pragma once

#include <ravlin_db/dbl.h>

namespace zel {

constexpr int ZEL_MESSAGE_SIZE = 4096;

// One origin row.
struct OriRecord {
    int doy = 0;        // day of year of time, 1 .. 366
    double time = 0.0;  // origin time, epoch seconds (UTC)
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0;
    float second = 0.0f; // seconds within the minute
    float lat = 0.0f, lon = 0.0f; // epicentre, degrees
    float depth = 0.0f;           // km, as stored (-999 = unknown)
    float mb = 0.0f, ms = 0.0f, ml = 0.0f; // magnitudes, 0 where the table holds a null
};

// One wfdisc row, completed from the root database.
struct SeiRecord {
    float st_lat = 0.0f, st_lon = 0.0f; // station, degrees (site)
    float st_elev = 0.0f;               // station elevation, km (site)
    char rsptype[7] = "";               // instrument response type
    // wfdisc fields as read
    char sta[7] = "";
    char chan[9] = ""; // the channel code as read (not the sensor look-up code)
    int chanid = 0;
    double time = 0.0, endtime = 0.0; // epoch seconds
    int jdate = 0;
    int nsamp = 0;
    float calib = 0.0f, calper = 0.0f, samprate = 0.0f;
    char segtype[2] = "";
    char dir[65] = "";
    char dfile[33] = "";
    int wfid = 0;
    char instype[7] = "";
    char datatype[3] = "";
    char clip[2] = "";
    int foff = 0;
    int commid = 0;
    double lddate = 0.0;
    // instrument row
    char instdir[200] = "";
    char instfile[200] = "";
};

// The record set: nsei wfdisc records and nori origin rows, each separately
// allocated and owned by the set; a slot that was never filled is null.
struct set_sei {
    int nsei = 0;
    SeiRecord **sei = nullptr;
    int nori = 0;
    OriRecord **ori = nullptr;
};

// Releases every record and both arrays and resets the counts.
void FreeSeiSet(set_sei *ps);

// Fills the already created ori and sei records of ps from the origin,
// wfdisc and root databases.  0 on success; 1 unreadable origin row, 2
// unreadable wfdisc row, 3 samprate <= 0 or an endtime that contradicts
// time, nsamp and samprate (Wfdisc_Sampling_Problem), 4 no sensor row, 5
// unreadable instrument row, 6 no instrument row, 7 no site row (message
// in message, a line on stderr).  A sensor endtime of -1 and a site
// offdate of -1 mean "no end".
int Fill_Db2Sei_1(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin, char *message);

// Opens the three databases, checks their tables, creates the records and
// fills them.  Codes: 0 success (summary in message), 1 a path that names no
// database or a waveform database without records, 2 no wfdisc rows, 3 no
// sensor rows, 4 no instrument rows, 5 no site rows, 6 no origin rows, 7-10
// out of memory, 101 the fill failed (its message kept).  Earlier contents
// of ps are released first.
int Get_Seiemograms_From_db(set_sei *ps, const char *wfdisc, const char *root, const char *origin,
                            char *message);

// The database handle of one open project.
class CDbeSeis {
public:
    // Copies the three table paths; no database is touched.
    CDbeSeis(const char *wfdisc, const char *root, const char *origin);
    virtual ~CDbeSeis();
    CDbeSeis(const CDbeSeis &) = delete;
    CDbeSeis &operator=(const CDbeSeis &) = delete;

    // 0 when the load succeeded, else 1; message keeps the loader's text.
    int OpenDBase(char *message);

    const set_sei *set() const { return sei_; }
    const char *wfdisc() const { return wfdisc_; }
    const char *root() const { return root_; }
    const char *origin() const { return origin_; }

private:
    char *wfdisc_;
    char *root_;
    char *origin_;
    set_sei *sei_;
};

} // namespace zel
