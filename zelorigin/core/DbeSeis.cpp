// Loading the record and origin table from the project's three databases.
#include <zelorigin/DbeSeis.h>

#include "Message.h"

#include <seiskit/seiskit.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace zel {

namespace {

char *copyText(const char *text)
{
    const char *t = text ? text : "";
    char *c = new char[std::strlen(t) + 1];
    std::strcpy(c, t);
    return c;
}

void copyField(char *to, std::size_t size, const char *from)
{
    std::snprintf(to, size, "%s", from);
}

// Day number yyyyddd of an epoch time, as the site table's dates.
int dayNumber(double epoch)
{
    EpochFields f = etoh(epoch);
    return f.year * 1000 + mday2doy(f.year, f.month, f.day);
}

// The channel the sensor table is searched with: "B" and the text after the
// first lower-case 'b', or the channel unchanged when it holds none.
std::string lookupChannel(const char *chan)
{
    const char *b = std::strchr(chan, 'b');
    if (!b)
        return chan;
    return std::string("B") + (b + 1);
}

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
        EpochFields f = etoh(o->time);
        o->year = f.year;
        o->month = f.month;
        o->day = f.day;
        o->hour = f.hour;
        o->minute = f.minute;
        o->second = static_cast<float>(f.second);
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

// Sensor row of the record (first match); false when none matches.
bool findSensor(Dbptr *root, const SeiRecord *rec, const std::string &chan, int *inid)
{
    const int rows = DBL_get_ntuples(root, "sensor");
    for (int j = 0; j < rows; ++j) {
        char sta[7] = "", ch[9] = "";
        double t0 = 0.0, t1 = 0.0;
        int id = 0;
        if (DBL_get_attrs(root, "sensor", j, "sta", sta, "chan", ch, "inid", &id, "time", &t0, "endtime", &t1,
                          nullptr) != 1)
            continue;
        if (std::strcmp(sta, rec->sta) != 0 || chan != ch)
            continue;
        // An endtime of -1 is the table's "still running".
        if (t0 <= rec->time && (t1 == -1.0 || rec->time <= t1)) {
            *inid = id;
            return true;
        }
    }
    return false;
}

} // namespace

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
    int rc = readOrigins(ps, origin, message);
    if (rc != 0)
        return rc;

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
        const std::string chan = lookupChannel(rec->chan);
        if (!(rec->samprate > 0.0f)) {
            std::fprintf(stderr, "Error: Rvlcss: samprate for '%s:%s'is wrong. \n", rec->sta, chan.c_str());
            SetMessage(message, "Error: Samprate for '%s:%s'is wrong. \n", rec->sta, chan.c_str());
            return 3;
        }
        const int day = dayNumber(rec->time);

        int inid = 0;
        if (!findSensor(root, rec, chan, &inid)) {
            SetMessage(message, "Error: sta(%s),chan(%s),time(%g) are not found in DbSensor \n", rec->sta,
                       chan.c_str(), rec->time);
            std::fputs(message, stderr);
            return 4;
        }

        bool found = false;
        const int instruments = DBL_get_ntuples(root, "instrument");
        for (int j = 0; j < instruments && !found; ++j) {
            int id = 0;
            float ncalib = 0.0f;
            char rsptype[7] = "", dir[65] = "", dfile[33] = "";
            if (DBL_get_attrs(root, "instrument", j, "inid", &id, "ncalib", &ncalib, "rsptype", rsptype, "dir", dir,
                              "dfile", dfile, nullptr) != 1) {
                std::fprintf(stderr, "Error (Station_Fft): Attribute-value Field reading for Instrument Relation \n");
                SetMessage(message, "Error: Attribute-value Field reading for Instrument Relation \n");
                return 5;
            }
            if (id != inid)
                continue;
            copyField(rec->rsptype, sizeof rec->rsptype, rsptype);
            copyField(rec->instdir, sizeof rec->instdir, dir);
            copyField(rec->instfile, sizeof rec->instfile, dfile);
            found = true;
        }
        if (!found) {
            SetMessage(message, "Error: sta(%s),chan(%s),time(%g) are not found in DbSensor \n", rec->sta,
                       chan.c_str(), rec->time);
            std::fputs(message, stderr);
            return 6;
        }

        found = false;
        const int sites = DBL_get_ntuples(root, "site");
        for (int j = 0; j < sites && !found; ++j) {
            char sta[7] = "";
            float lat = 0.0f, lon = 0.0f, elev = 0.0f;
            int on = 0, off = 0;
            if (DBL_get_attrs(root, "site", j, "sta", sta, "lat", &lat, "lon", &lon, "elev", &elev, "ondate", &on,
                              "offdate", &off, nullptr) != 1)
                continue;
            if (std::strcmp(sta, rec->sta) != 0 || day < on || (off != -1 && day > off))
                continue;
            rec->st_lat = lat;
            rec->st_lon = lon;
            rec->st_elev = elev;
            found = true;
        }
        if (!found) {
            std::fprintf(stderr, "Error: sta(%s),time(%g) are not found in DbSite \n", rec->sta, rec->time);
            SetMessage(message, "Error:  sta(%s),time(%g) are not found in DbSite \n", rec->sta, rec->time);
            return 7;
        }
    }
    return 0;
}

int Fill_Db2Sei_1(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin, char *message)
{
    return fillRecords(ps, wfdisc, root, origin, message, "");
}

int Get_Seiemograms_From_db(set_sei *ps, const char *wfdisc, const char *root, const char *origin,
                            char *message)
{
    FreeSeiSet(ps);

    std::string wfDesc, wfName;
    if (!SplitTablePath(wfdisc, &wfDesc, &wfName)) {
        SetMessage(message, "Error:> %s isn't RootDBase Name \n", PathLastComponent(wfdisc).c_str());
        return 1;
    }
    std::fprintf(stderr, "WFDisc :> '%s'\n", wfDesc.c_str());
    Dbptr *wfDb = db30_create(wfDesc.c_str());
    if (!DBL_exist_db(wfDb)) {
        SetMessage(message, "Error:> Name '%s' isn't RootDBase Name \n", wfName.c_str());
        return 1;
    }
    if (!DBL_exist_rel(wfDb, "wfdisc")) {
        SetMessage(message, "Error:> DBase '%s' doesn't contain WfDisc relation\n", wfName.c_str());
        return 2;
    }

    std::string rootDesc, rootName;
    if (!SplitTablePath(root, &rootDesc, &rootName)) {
        SetMessage(message, "Error:> %s isn't RootDBase Name\n", PathLastComponent(root).c_str());
        return 1;
    }
    std::fprintf(stderr, "DbRoot :> '%s'\n", rootDesc.c_str());
    Dbptr *rootDb = db30_create(rootDesc.c_str());
    static const struct {
        const char *table;
        const char *text;
        int code;
    } rootTables[] = {
        {"sensor", "DBSensor", 3},
        {"instrument", "Instrument", 4},
        {"site", "Site", 5},
    };
    for (const auto &t : rootTables) {
        if (!DBL_exist_rel(rootDb, t.table)) {
            SetMessage(message, "Error:> DBase '%s' doesn't contain %s relation\n", rootName.c_str(), t.text);
            return t.code;
        }
    }

    std::string oriDesc, oriName;
    if (!SplitTablePath(origin, &oriDesc, &oriName)) {
        SetMessage(message, "Error:> %s isn't RootDBase Name\n", PathLastComponent(origin).c_str());
        return 1;
    }
    Dbptr *oriDb = db30_create(oriDesc.c_str());
    if (!DBL_exist_rel(oriDb, "origin")) {
        SetMessage(message, "Error:> DBase '%s' doesn't contain Origin relation\n", oriName.c_str());
        return 6;
    }

    const int nsei = DBL_get_ntuples(wfDb, "wfdisc");
    const int nori = DBL_get_ntuples(oriDb, "origin");
    std::fprintf(stderr, "DbOrigin :> '%s' - %d Records\n", oriDesc.c_str(), nori);

    ps->sei = new (std::nothrow) SeiRecord *[nsei]();
    if (!ps->sei) {
        std::fprintf(stderr, "Syst:Rvlcss: Not free memory for              ps->sei\n");
        SetMessage(message, "Error:> Syst:Rvlcss: Not free memory for              ps->sei\n");
        return 7;
    }
    ps->nsei = nsei;
    for (int i = 0; i < nsei; ++i) {
        ps->sei[i] = new (std::nothrow) SeiRecord();
        if (!ps->sei[i]) {
            std::fprintf(stderr, "Syst: Rvlcss: Not free memory for ps->sei[%d]\n", i);
            SetMessage(message, "Error:> Syst:Rvlcss: Not free memory for              ps->sei[%d]\n", i);
            return 8;
        }
    }
    ps->ori = new (std::nothrow) OriRecord *[nori]();
    if (!ps->ori) {
        std::fprintf(stderr, "Syst:Rvlcss: Not free memory for              ps->ori\n");
        SetMessage(message, "Error:> Syst:Rvlcss: Not free memory for              ps->ori\n");
        return 9;
    }
    ps->nori = nori;
    for (int i = 0; i < nori; ++i) {
        ps->ori[i] = new (std::nothrow) OriRecord();
        if (!ps->ori[i]) {
            std::fprintf(stderr, "Syst: Rvlcss: Not free memory for ps->ori[%d]\n", i);
            SetMessage(message, "Error:> Syst:Rvlcss: Not free memory for              ps->ori[%d]\n", i);
            return 10;
        }
    }

    if (fillRecords(ps, wfDb, rootDb, oriDb, message, wfDesc.c_str()) != 0)
        return 101;

    SetMessage(message, "Wfdisc Db: '%s' %d records\n Root Db for Instrument: '%s'\n Origin Db: '%s'\n",
               wfName.c_str(), nsei, rootName.c_str(), oriName.c_str());
    return 0;
}

CDbeSeis::CDbeSeis(const char *wfdisc, const char *root, const char *origin)
    : wfdisc_(copyText(wfdisc)), root_(copyText(root)), origin_(copyText(origin)), sei_(new set_sei())
{
}

CDbeSeis::~CDbeSeis()
{
    FreeSeiSet(sei_);
    delete sei_;
    delete[] wfdisc_;
    delete[] root_;
    delete[] origin_;
}

int CDbeSeis::OpenDBase(char *message)
{
    return Get_Seiemograms_From_db(sei_, wfdisc_, root_, origin_, message) == 0 ? 0 : 1;
}

} // namespace zel
