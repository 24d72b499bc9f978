// Loading the record and origin table from the project's three databases.
#include <zelorigin/DbeSeis.h>

#include "Message.h"

#include <ravlin/DbLoad.h>
#include <ravlin/RootTables.h>
#include <ravlin/WfdiscSampling.h>

#include <seiskit/seiskit.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace zel {

namespace {

// A null text becomes an empty string, so the members of CDbeSeis are never null. The caller owns
// the result and must release it with delete[].
char *copyText(const char *text)
{
    const char *t = text ? text : "";
    char *c = new char[std::strlen(t) + 1];
    std::strcpy(c, t);
    return c;
}

void copyField(char *to, std::size_t size, const char *from)
{
    // Text longer than the field is cut to size - 1 characters and still terminated. The source
    // must not be null.
    std::snprintf(to, size, "%s", from);
}

// Day number yyyyddd of an epoch time, as the site table's dates.
int dayNumber(double epoch)
{
    // For 1 February 1997 the day of the year is 32, so the result is 1997 * 1000 + 32 = 1997032.
    EpochFields f = etoh(epoch);
    return f.year * 1000 + mday2doy(f.year, f.month, f.day);
}

// The channel the sensor table is searched with: "B" and the text after the
// first lower-case 'b', or the channel unchanged when it holds none.
std::string lookupChannel(const char *chan)
{
    // "bhz" gives "Bhz" and "sbz" gives "Bz", because everything before the first 'b' is dropped.
    // "shz" holds no 'b' and comes back as it is.
    const char *b = std::strchr(chan, 'b');
    if (!b)
        return chan;
    return std::string("B") + (b + 1);
}

// Row i of the origin table fills ps->ori[i], so the records must already exist and nori must not
// exceed the row count. The first unreadable row ends the loop with 1 and leaves the later records
// unfilled.
int readOrigins(set_sei *ps, Dbptr *origin, char *message)
{
    for (int i = 0; i < ps->nori; ++i) {
        OriRecord *o = ps->ori[i];
        if (DBL_get_attrs(origin, "origin", i, "time", &o->time, "lat", &o->lat, "lon", &o->lon, "depth",
                          &o->depth, "mb", &o->mb, "ms", &o->ms, "ml", &o->ml, nullptr) != 1) {
            std::fprintf(stderr, "Error: Rvlcss: Attribute-valueField reading in origin relation\n");
            SetMessage(message, "Error: Origin relation. Attribute-valueField reading.\n");
            return 1;
        }
        // The calendar fields are derived from the epoch time here, so they agree with o->time as
        // long as nobody changes one without the other.
        EpochFields f = etoh(o->time);
        o->year = f.year;
        o->month = f.month;
        o->day = f.day;
        o->hour = f.hour;
        o->minute = f.minute;
        o->second = static_cast<float>(f.second);
        // Negative magnitudes, which the tables use for a value that was not measured, are stored
        // as zero. A stored -999.0 therefore reads as 0.0, and code using the record can't tell
        // the two apart.
        if (o->mb < 0.0f)
            o->mb = 0.0f;
        if (o->ms < 0.0f)
            o->ms = 0.0f;
        if (o->ml < 0.0f)
            o->ml = 0.0f;
        o->doy = mday2doy(o->year, o->month, o->day);
    }
    return 0;
}

} // namespace

// Deletes the records, then the pointer arrays, and resets the set to its default state. That
// reset makes a second call harmless and lets the same set be loaded again. The set object itself
// is not deleted.
void FreeSeiSet(set_sei *ps)
{
    if (!ps)
        return;
    if (ps->sei) {
        for (int i = 0; i < ps->nsei; ++i)
            delete ps->sei[i];
        delete[] ps->sei;
    }
    if (ps->ori) {
        for (int i = 0; i < ps->nori; ++i)
            delete ps->ori[i];
        delete[] ps->ori;
    }
    *ps = set_sei();
}

// The descriptor path of the waveform database only serves the standard
// error line of an unreadable wfdisc row.
static int fillRecords(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin, char *message,
                       const char *wfDescriptor)
{
    // Origins come first, so a bad origin table is reported before the longer pass over the
    // waveform records.
    int rc = readOrigins(ps, origin, message);
    if (rc != 0)
        return rc;

    // The root tables are read once (no layout checks, no sitechan); the
    // look-ups of every record then go by key.
    const RootTables tables(root, false, false);

    // Each record passes the same chain: its wfdisc row, the sampling check, the sensor, the
    // instrument named by that sensor, and the site. The first failure stops the whole load with a
    // code from 2 to 7 that tells the stage, and records already filled stay in the set.
    for (int k = 0; k < ps->nsei; ++k) {
        SeiRecord *rec = ps->sei[k];
        if (DBL_get_attrs(wfdisc, "wfdisc", k, "sta", rec->sta, "chan", rec->chan, "chanid", &rec->chanid, "time",
                          &rec->time, "endtime", &rec->endtime, "jdate", &rec->jdate, "nsamp", &rec->nsamp, "calib",
                          &rec->calib, "calper", &rec->calper, "samprate", &rec->samprate, "segtype", rec->segtype,
                          "dir", rec->dir, "dfile", rec->dfile, "wfid", &rec->wfid, "instype", rec->instype,
                          "datatype", rec->datatype, "clip", rec->clip, "foff", &rec->foff, "commid", &rec->commid,
                          "lddate", &rec->lddate, nullptr) != 1) {
            std::fprintf(stderr, "Error: Rvlcss: Attribute-valueField reading <%s>.wfdisc \n", wfDescriptor);
            SetMessage(message, "Error: Wfdisc relation. Attribute-valueField reading.\n");
            return 2;
        }
        // The converted channel name is used just for the checks and look-ups. rec->chan keeps the
        // name as it stands in the wfdisc row.
        const std::string chan = lookupChannel(rec->chan);
        const std::string sampling = Wfdisc_Sampling_Problem(wfdisc, k, rec->sta, chan.c_str(), rec->time,
                                                             rec->endtime, rec->nsamp, rec->samprate);
        if (!sampling.empty()) {
            // The text goes through "%s" because it is built from table contents, and a percent
            // sign in it must not be taken as a format.
            SetMessage(message, "%s", sampling.c_str());
            std::fputs(message, stderr);
            return 3;
        }
        // The site look-up works with day numbers, whereas the sensor look-up takes the epoch time
        // itself.
        const int day = dayNumber(rec->time);

        const RootFind<RootSensor> sensor = tables.Sensor(rec->sta, chan.c_str(), rec->time);
        if (sensor.kind != RootFind<RootSensor>::Found) {
            SetMessage(message, "Error: sta(%s),chan(%s),time(%g) are not found in DbSensor \n", rec->sta,
                       chan.c_str(), rec->time);
            std::fputs(message, stderr);
            return 4;
        }
        // Two sensor rows valid at the record's time must name one instrument.
        const std::string sensorConflict = tables.Sensor_Disagreement(rec->sta, chan.c_str(), rec->time);
        if (!sensorConflict.empty()) {
            SetMessage(message, "%s", sensorConflict.c_str());
            std::fputs(message, stderr);
            return 4;
        }

        // The sensor row supplies the instrument id, so this look-up has to follow the sensor
        // checks. An unreadable instrument table gives 5 and an id without a row gives 6.
        const RootFind<RootInstrument> instrument = tables.Instrument(sensor.row->inid);
        if (instrument.kind == RootFind<RootInstrument>::Unreadable) {
            std::fprintf(stderr, "Error (Station_Fft): Attribute-value Field reading for Instrument Relation \n");
            SetMessage(message, "Error: Attribute-value Field reading for Instrument Relation \n");
            return 5;
        }
        if (instrument.kind != RootFind<RootInstrument>::Found) {
            SetMessage(message, "%s",
                       Root_Missing_Instrument_Text(rec->sta, chan.c_str(), rec->time, sensor.row->inid).c_str());
            std::fputs(message, stderr);
            return 6;
        }
        copyField(rec->rsptype, sizeof rec->rsptype, instrument.row->rsptype.c_str());
        copyField(rec->instdir, sizeof rec->instdir, instrument.row->dir.c_str());
        copyField(rec->instfile, sizeof rec->instfile, instrument.row->dfile.c_str());

        const RootFind<RootSite> site = tables.Site(rec->sta, day);
        if (site.kind != RootFind<RootSite>::Found) {
            std::fprintf(stderr, "Error: sta(%s),time(%g) are not found in DbSite \n", rec->sta, rec->time);
            SetMessage(message, "Error:  sta(%s),time(%g) are not found in DbSite \n", rec->sta, rec->time);
            return 7;
        }
        // Finding a site row is not enough: rows that disagree for the same station and day are
        // refused with the same code as a missing site, and only the message tells them apart.
        const std::string siteConflict = tables.Site_Disagreement(rec->sta, day);
        if (!siteConflict.empty()) {
            SetMessage(message, "%s", siteConflict.c_str());
            std::fputs(message, stderr);
            return 7;
        }
        rec->st_lat = site.row->lat;
        rec->st_lon = site.row->lon;
        rec->st_elev = site.row->elev;
    }
    return 0;
}

// Fills a set whose records already exist and returns the stage code unchanged. The empty
// descriptor only leaves the name blank in the error line for an unreadable wfdisc row.
int Fill_Db2Sei_1(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin, char *message)
{
    return fillRecords(ps, wfdisc, root, origin, message, "");
}

int Get_Seiemograms_From_db(set_sei *ps, const char *wfdisc, const char *root, const char *origin,
                            char *message)
{
    // Releases the former contents first, so a repeated load doesn't leak. After a failure the set
    // may hold partly filled records, which the next load or FreeSeiSet removes.
    FreeSeiSet(ps);

    // Only the waveform database is asked for records, the root one has no
    // sitechan table to hold, and the origin database's line comes with its
    // row count below.
    static const LoadRules rules{false, false, false, false};
    LoadDatabases dbs;
    if (int rc = Load_Open_Databases(wfdisc, root, origin, rules, dbs, message, ZEL_MESSAGE_SIZE))
        return rc;

    const int nsei = DBL_get_ntuples(dbs.Wfdisc.Db, "wfdisc");
    const int nori = DBL_get_ntuples(dbs.Origin.Db, "origin");
    std::fprintf(stderr, "DbOrigin :> '%s' - %d Records\n", dbs.Origin.Descriptor.c_str(), nori);

    const char *gap = "              ";
    // Both record arrays must exist before fillRecords runs, since it writes through the pointers
    // in ps->sei and ps->ori.
    if (int rc = Load_Create_Records(ps->sei, ps->nsei, nsei, "sei", gap, 7, message, ZEL_MESSAGE_SIZE))
        return rc;
    if (int rc = Load_Create_Records(ps->ori, ps->nori, nori, "ori", gap, 9, message, ZEL_MESSAGE_SIZE))
        return rc;

    // The stage codes 1 to 7 are folded into 101 here. The detail survives only in the message and
    // on standard error.
    if (fillRecords(ps, dbs.Wfdisc.Db, dbs.Root.Db, dbs.Origin.Db, message, dbs.Wfdisc.Descriptor.c_str()) != 0)
        return 101;

    Load_Summary(dbs, nsei, message, ZEL_MESSAGE_SIZE);
    return 0;
}

// Opens nothing: the names are copied and an empty set is made, and the databases are read when
// OpenDBase is called.
CDbeSeis::CDbeSeis(const char *wfdisc, const char *root, const char *origin)
    : wfdisc_(copyText(wfdisc)), root_(copyText(root)), origin_(copyText(origin)), sei_(new set_sei())
{
}

CDbeSeis::~CDbeSeis()
{
    // FreeSeiSet empties the set but leaves the object, so it is deleted separately afterwards.
    FreeSeiSet(sei_);
    delete sei_;
    delete[] wfdisc_;
    delete[] root_;
    delete[] origin_;
}

// Every load failure becomes 1, and the message carries the reason. It may be called again,
// because each load starts by emptying the set.
int CDbeSeis::OpenDBase(char *message)
{
    return Get_Seiemograms_From_db(sei_, wfdisc_, root_, origin_, message) == 0 ? 0 : 1;
}

} // namespace zel
