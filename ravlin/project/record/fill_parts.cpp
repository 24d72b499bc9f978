// The pieces of filling a record from the database tables.
#include "record_internal.h"

#include <ravlin/RootTables.h>
#include <ravlin/util.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Formats in printf style into a buffer that must hold SEI_MESSAGE_SIZE characters; longer text is
// cut, still terminated. The message buffer must not also be one of the arguments, since vsnprintf
// does not allow its output to overlap its input.
void SeiMessage(char *message, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(message, SEI_MESSAGE_SIZE, format, ap);
    va_end(ap);
}

// A null src counts as empty text. Text that is too long is cut without notice: "ABCDEFGHIJ" into
// a char[9] leaves "ABCDEFGH". The two buffers must not overlap, because the bytes go through
// memcpy.
void SeiCopyText(char *dst, std::size_t size, const char *src)
{
    // With size 0 the unsigned size - 1 below would wrap to a huge limit, and the terminator would
    // land outside the buffer.
    if (size == 0)
        return;
    std::size_t n = src ? std::strlen(src) : 0;
    if (n > size - 1)
        n = size - 1;
    // memcpy may not be given a null pointer even for zero bytes, and src may be null here.
    if (n)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Each letter works on the result of the one before, so the order of letters matters. With "bml",
// "bhz" becomes "Bhz", while "blz" becomes "Blz" and then "Lz". A code that is not empty stays so,
// which Fill_Db2Sei_With relies on when it takes the last character.
void SeiMapChannel(const char *chan, const char *letters, char *out, std::size_t size)
{
    std::string code = chan;
    for (const char *l = letters; *l; ++l) {
        // The search is case-sensitive, so a letter already in upper case is left alone.
        std::size_t at = code.find(*l);
        if (at != std::string::npos)
            code = std::string(1, static_cast<char>(*l - 'a' + 'A')) + code.substr(at + 1);
    }
    SeiCopyText(out, size, code.c_str());
}

// "a.b.c" gives "c"; both "name" and "name." give an empty text.
std::string SeiFileSuffix(const char *dfile)
{
    const char *dot = std::strrchr(dfile, '.');
    return dot ? std::string(dot + 1) : std::string();
}

// The loader's line naming the table file, line and field of the last
// failed read ("" when there is none).
static std::string problemLine()
{
    // The line break is added here so that callers can append the result to their own message,
    // with nothing extra when it is empty.
    const std::string problem = DBL_last_problem();
    return problem.empty() ? std::string() : problem + "\n";
}

// A line of another layout in a table the loader reads: code with the
// message naming the table file, the line and the field; else 0.
static int layoutRefused(Dbptr *db, const char *table, int record, int code, char *message)
{
    const std::string problem = DBL_layout_problem(db, table, record);
    if (problem.empty())
        return 0;
    SeiMessage(message, "Error: %s\n", problem.c_str());
    std::fputs(message, stderr);
    return code;
}

// The event is zeroed first, so a layout refusal leaves no stale values in it. The layout check
// comes before the read because its message can name the line and field at fault.
int SeiReadEvent(Dbptr *origin, SeiEvent *ev, char *message)
{
    *ev = SeiEvent{};
    if (int rc = layoutRefused(origin, "origin", 0, 1, message))
        return rc;
    // The arguments are pairs of field name and address, ended by nullptr. The compiler cannot
    // check them, so each address must keep the type the loader writes: double for time, float for
    // the others. A result of 1 is success.
    if (DBL_get_attrs(origin, "origin", 0, "time", &ev->time, "lat", &ev->lat, "lon", &ev->lon,
                      "depth", &ev->depth, "mb", &ev->mb, "ms", &ev->ms, nullptr) != 1) {
        std::fprintf(stderr, "Error: Rvlcss: Attribute-valueField reading in origin relation\n");
        SeiMessage(message, "Error: Origin relation. Attribute-valueField reading.\n%s", problemLine().c_str());
        return 1;
    }
    // A negative magnitude such as -999 is taken as missing, and so is a genuine one below zero.
    if (ev->mb < 0.0f)
        ev->mb = 0.0f;
    if (ev->ms < 0.0f)
        ev->ms = 0.0f;
    zeletoh(ev->time, &ev->year, &ev->month, &ev->day, &ev->doy, &ev->hour, &ev->minute, &ev->second);
    std::fprintf(stderr, "Event:>  year = %d month = %d day = %d\nEvent:>  hour = %d minute = %d second = %g\n",
                 ev->year, ev->month, ev->day, ev->hour, ev->minute, ev->second);
    std::fprintf(stderr, "Event:>  lat = %g lon = %g depth = %g\n", ev->lat, ev->lon, ev->depth);
    return 0;
}

// The same event goes into every record. Its epoch time is not copied; a record keeps only the
// calendar fields here and gets rel_start in SeiFillFromRoot.
void SeiSetEvent(SeiRecord *rec, const SeiEvent &ev)
{
    rec->ev_year = ev.year;
    rec->ev_month = ev.month;
    rec->ev_day = ev.day;
    rec->ev_hour = ev.hour;
    rec->ev_minute = ev.minute;
    rec->ev_second = ev.second;
    rec->ev_lat = ev.lat;
    rec->ev_lon = ev.lon;
    rec->ev_depth = ev.depth;
    rec->ev_doy = ev.doy;
    rec->mb = ev.mb;
    rec->ms = ev.ms;
}

// Numbers go straight into the record, texts only after the whole read succeeded. The chan stored
// here is the unmapped one, which the caller saves in chan_saved before it overwrites the field.
int SeiReadWfdisc(SeiRecord *rec, Dbptr *wfdisc, int i, char *message)
{
    // Text fields are read into buffers wider than any field of the schema
    // and then cut to the record's widths.
    char sta[256] = "", chan[256] = "", segtype[256] = "", dir[256] = "", dfile[256] = "";
    char instype[256] = "", datatype[256] = "", clip[256] = "";
    if (int refused = layoutRefused(wfdisc, "wfdisc", i, 2, message))
        return refused;
    int rc = DBL_get_attrs(wfdisc, "wfdisc", i, "sta", sta, "chan", chan, "chanid", &rec->chanid,
                           "time", &rec->time, "endtime", &rec->endtime, "jdate", &rec->jdate,
                           "nsamp", &rec->nsamp, "calib", &rec->calib, "calper", &rec->calper,
                           "samprate", &rec->samprate, "segtype", segtype, "dir", dir, "dfile", dfile,
                           "wfid", &rec->wfid, "instype", instype, "datatype", datatype, "clip", clip,
                           "foff", &rec->foff, "commid", &rec->commid, "lddate", &rec->lddate, nullptr);
    if (rc != 1) {
        SeiMessage(message, "Error: Wfdisc relation. Attribute-valueField reading.\n%s", problemLine().c_str());
        std::fputs(message, stderr);
        return 2;
    }
    SeiCopyText(rec->sta, sizeof rec->sta, sta);
    // This field is narrower than sta: a 15-character station stays whole in sta but is cut to 11
    // characters here.
    SeiCopyText(rec->sta_copy, sizeof rec->sta_copy, sta);
    SeiCopyText(rec->chan, sizeof rec->chan, chan);
    // Only the first character is kept; an empty field gives the null character.
    rec->segtype = segtype[0];
    SeiCopyText(rec->dir, sizeof rec->dir, dir);
    SeiCopyText(rec->dfile, sizeof rec->dfile, dfile);
    SeiCopyText(rec->instype, sizeof rec->instype, instype);
    SeiCopyText(rec->datatype, sizeof rec->datatype, datatype);
    SeiCopyText(rec->clip, sizeof rec->clip, clip);
    return 0;
}

namespace {

// The response directory as it is opened later: an absolute dir unchanged,
// a relative one below the instrument table's directory.  False, with the
// whole path in resolved, when it does not fit the record's field.
bool resolveResponseDir(SeiRecord *rec, Dbptr *root, const char *dir, const char *dfile, std::string &resolved)
{
    if (dir[0] == '/') {
        resolved = dir;
    } else {
        // The loader composes the path of the response file, and the file name is then taken off
        // again. For example "/db/resp/bhz.pz" has 15 characters; without the 7 of "/bhz.pz" it
        // leaves "/db/resp".
        const char *path = DBL_compose_filename(root, dir, dfile);
        if (!path)
            return false;
        resolved = path;
        std::size_t tail = std::strlen(dfile) + 1; // "/" + dfile
        // Without this test the unsigned subtraction below would wrap. The text is cleared because
        // the caller reads an empty one as "no path to show".
        if (resolved.size() < tail) {
            resolved.clear();
            return false;
        }
        resolved.resize(resolved.size() - tail);
    }
    // Refused rather than cut, since a shortened directory would name another place. The full path
    // stays in resolved for the caller's message.
    if (resolved.size() >= sizeof rec->resp_dir)
        return false;
    SeiCopyText(rec->resp_dir, sizeof rec->resp_dir, resolved.c_str());
    return true;
}

} // namespace

// The look-up of a root table refused the record: the row it stopped at,
// or none matched.  Returns the code with the message.
template <class Row>
int refusedFind(const RootFind<Row> &find, int code, char *message)
{
    SeiMessage(message, "Error: %s\n", find.problem.c_str());
    std::fputs(message, stderr);
    return code;
}

// A refusal text of the root tables (empty: none): code with the message.
static int refusedText(const std::string &text, int code, char *message)
{
    if (text.empty())
        return 0;
    // The text is passed as an argument, not as the format, so a '%' inside it is printed as it
    // stands.
    SeiMessage(message, "%s", text.c_str());
    std::fputs(message, stderr);
    return code;
}

// The sensor row supplies the inid that leads to the instrument; site and sitechan go by station
// and day. For each table a layout refusal is handled first, then any other failure to find a row.
// Sensor, site and sitechan rows can still be refused after a match, when the disagreement check
// returns a text. Fields filled before an error keep their new values.
int SeiFillFromRoot(SeiRecord *rec, Dbptr *root, const RootTables &tables, double eventTime, char *message)
{
    rec->nsample = rec->nsamp;
    // Needs a samprate above 0, which the caller has checked with Sei_Check_Sampling; 20 Hz gives
    // 0.05 s.
    rec->dt = 1.0f / rec->samprate;
    // Subtracted in double and only then narrowed: near 1e9 seconds a float moves in steps of 64
    // s. Positive when the record starts after the event.
    rec->rel_start = static_cast<float>(rec->time - eventTime);

    int year, month, day, doy, hour, minute;
    float second;
    zeletoh(rec->time, &year, &month, &day, &doy, &hour, &minute, &second);
    // Year and day of year in one number, so day 45 of 1996 is 1996045. It is the day on which the
    // record starts.
    const int dayNumber = year * 1000 + doy;

    // Sensor: station, mapped channel and a time span holding the record's.
    const RootFind<RootSensor> sensor = tables.Sensor(rec->sta, rec->chan, rec->time);
    if (sensor.kind == RootFind<RootSensor>::Layout)
        return refusedFind(sensor, 4, message);
    if (sensor.kind != RootFind<RootSensor>::Found) {
        SeiMessage(message, "Error: sta(%s),chan(%s),time(%g) are not found in DbSensor \n", rec->sta,
                   rec->chan, rec->time);
        std::fputs(message, stderr);
        return 4;
    }
    if (int rc = refusedText(tables.Sensor_Disagreement(rec->sta, rec->chan, rec->time), 4, message))
        return rc;

    // Instrument of the sensor.
    const RootFind<RootInstrument> instrument = tables.Instrument(sensor.row->inid);
    if (instrument.kind == RootFind<RootInstrument>::Layout)
        return refusedFind(instrument, 5, message);
    // An instrument row that cannot be read is code 5, one that is missing is code 6.
    if (instrument.kind == RootFind<RootInstrument>::Unreadable) {
        std::fprintf(stderr, "Error (Station_Fft): Attribute-value Field reading for Instrument Relation \n");
        // The joined text is a temporary that lives until the end of this call, so its c_str()
        // must not be kept in a variable first.
        SeiMessage(message, "Error: Attribute-value Field reading for Instrument Relation \n%s",
                   instrument.problem.empty() ? "" : (instrument.problem + "\n").c_str());
        return 5;
    }
    if (instrument.kind != RootFind<RootInstrument>::Found) {
        SeiMessage(message, "%s",
                   Root_Missing_Instrument_Text(rec->sta, rec->chan, rec->time, sensor.row->inid).c_str());
        std::fputs(message, stderr);
        return 6;
    }
    const RootInstrument &inst = *instrument.row;
    SeiCopyText(rec->rsptype, sizeof rec->rsptype, inst.rsptype.c_str());
    SeiCopyText(rec->resp_file, sizeof rec->resp_file, inst.dfile.c_str());
    std::string responseDir;
    if (!resolveResponseDir(rec, root, inst.dir.c_str(), inst.dfile.c_str(), responseDir)) {
        // An empty path means none could be composed, so the message shows the table's own dir;
        // otherwise it gives the full path and its length against the limit of 199 bytes.
        if (responseDir.empty())
            SeiMessage(message, "Error: Response directory '%s' of '%s:%s' is too long \n", inst.dir.c_str(),
                       rec->sta, rec->chan);
        else
            SeiMessage(message,
                       "Error: Response directory '%s' of '%s:%s' is %zu bytes long, more than %zu \n",
                       responseDir.c_str(), rec->sta, rec->chan, responseDir.size(), sizeof rec->resp_dir - 1);
        std::fputs(message, stderr);
        return 5;
    }

    // Site valid on the record's day.
    const RootFind<RootSite> site = tables.Site(rec->sta, dayNumber);
    if (site.kind == RootFind<RootSite>::Layout)
        return refusedFind(site, 7, message);
    if (site.kind != RootFind<RootSite>::Found) {
        SeiMessage(message, "Error:  sta(%s),time(%g) are not found in DbSite \n", rec->sta, rec->time);
        std::fputs(message, stderr);
        return 7;
    }
    if (int rc = refusedText(tables.Site_Disagreement(rec->sta, dayNumber), 7, message))
        return rc;
    rec->st_lat = site.row->lat;
    rec->st_lon = site.row->lon;
    rec->st_elev = site.row->elev;

    // The sensor was looked up by the mapped code, sitechan goes by the stored one: "Bhz" there,
    // "bhz" here. This must stay between the two look-ups. An error return above leaves the mapped
    // code in chan.
    SeiCopyText(rec->chan, sizeof rec->chan, rec->chan_saved);

    // Sitechan of the channel as stored in wfdisc.
    const RootFind<RootSitechan> sitechan = tables.Sitechan(rec->sta, rec->chan, dayNumber);
    if (sitechan.kind == RootFind<RootSitechan>::Layout)
        return refusedFind(sitechan, 7, message);
    if (sitechan.kind != RootFind<RootSitechan>::Found) {
        // Asked before reporting a missing row, so that a sitechan row that is there but could not
        // be read gets its own message; the code is 7 for both.
        if (const RootUnreadSitechan *unread = tables.Unread_Sitechan(rec->sta, rec->chan, dayNumber))
            return refusedText(Root_Unread_Sitechan_Text(rec->sta, rec->chan, rec->time, *unread), 7, message);
        SeiMessage(message, "Error:  sta(%s),time(%g) are not found in DbSitechan \n", rec->sta, rec->time);
        std::fputs(message, stderr);
        return 7;
    }
    if (int rc = refusedText(tables.Sitechan_Disagreement(rec->sta, rec->chan, dayNumber), 7, message))
        return rc;
    rec->vang = sitechan.row->vang;
    rec->hang = sitechan.row->hang;
    // Kept so that later messages about vang or hang can point to the row they came from.
    rec->sitechan_line = sitechan.row->line;
    return 0;
}
