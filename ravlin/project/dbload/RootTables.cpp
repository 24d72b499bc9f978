// Reading the root tables once and looking rows up by key.
#include <ravlin/RootTables.h>

#include <cstdio>
#include <functional>

namespace {

// Text fields are read into buffers wider than any field of the schema.
using Text = char[256];

std::string keyOf(const std::string &sta, const std::string &chan)
{
    std::string key = sta;
    key += '\0';
    key += chan;
    return key;
}

// Is value within [from, to], an end of -1 meaning no end?
template <class T> bool within(T value, T from, T to)
{
    return from <= value && (value <= to || to == static_cast<T>(-1));
}

// Reads rows 0, 1, ... of the table until the first row a scan stops at.
// read(j, row) reads row j: 1 when it was read, otherwise the layer's result.
// Unreadable rows stop the scan when stopUnreadable, else they are passed.
template <class Row>
void readTable(Dbptr *root, const char *table, bool checkLayout, bool stopUnreadable, RootTable<Row> &out,
               const std::function<int(int, Row &)> &read, const std::function<std::string(const Row &)> &key)
{
    const int n = DBL_get_ntuples(root, table);
    for (int j = 0; j < n; ++j) {
        if (checkLayout) {
            std::string problem = DBL_layout_problem(root, table, j);
            if (!problem.empty()) {
                out.stop = RootFind<Row>::Layout;
                out.stopProblem = problem;
                return;
            }
        }
        Row row;
        if (read(j, row) != 1) {
            if (!stopUnreadable)
                continue;
            out.stop = RootFind<Row>::Unreadable;
            out.stopProblem = DBL_last_problem();
            return;
        }
        out.rows.push_back(row);
        if (key)
            out.byKey[key(row)].push_back(static_cast<int>(out.rows.size()) - 1);
    }
}

// The first candidate row that matches, else where the scan stopped.
template <class Row>
RootFind<Row> firstOf(const RootTable<Row> &table, const std::vector<int> *candidates,
                      const std::function<bool(const Row &)> &matches)
{
    RootFind<Row> find;
    if (candidates)
        for (int k : *candidates)
            if (matches(table.rows[k])) {
                find.kind = RootFind<Row>::Found;
                find.row = &table.rows[k];
                return find;
            }
    find.kind = table.stop;
    find.problem = table.stopProblem;
    return find;
}

template <class Row> const std::vector<int> *candidatesOf(const RootTable<Row> &table, const std::string &key)
{
    auto at = table.byKey.find(key);
    return at == table.byKey.end() ? nullptr : &at->second;
}

} // namespace

RootTables::RootTables(Dbptr *root, bool checkLayout, bool withSitechan)
{
    readTable<RootSensor>(
        root, "sensor", checkLayout, false, sensor_,
        [root](int j, RootSensor &r) {
            Text sta = "", chan = "";
            const int rc = DBL_get_attrs(root, "sensor", j, "sta", sta, "chan", chan, "time", &r.time, "endtime",
                                         &r.endtime, "inid", &r.inid, nullptr);
            r.sta = sta;
            r.chan = chan;
            return rc;
        },
        [](const RootSensor &r) { return keyOf(r.sta, r.chan); });

    readTable<RootInstrument>(
        root, "instrument", checkLayout, true, instrument_,
        [root](int j, RootInstrument &r) {
            Text rsptype = "", dir = "", dfile = "";
            const int rc = DBL_get_attrs(root, "instrument", j, "inid", &r.inid, "ncalib", &r.ncalib, "rsptype",
                                         rsptype, "dir", dir, "dfile", dfile, nullptr);
            r.rsptype = rsptype;
            r.dir = dir;
            r.dfile = dfile;
            return rc;
        },
        nullptr);
    for (std::size_t k = 0; k < instrument_.rows.size(); ++k)
        instrumentById_.emplace(instrument_.rows[k].inid, static_cast<int>(k)); // keeps the first

    readTable<RootSite>(
        root, "site", checkLayout, false, site_,
        [root](int j, RootSite &r) {
            Text sta = "";
            const int rc = DBL_get_attrs(root, "site", j, "sta", sta, "ondate", &r.ondate, "offdate", &r.offdate,
                                         "lat", &r.lat, "lon", &r.lon, "elev", &r.elev, nullptr);
            r.sta = sta;
            return rc;
        },
        [](const RootSite &r) { return r.sta; });

    if (withSitechan)
        readTable<RootSitechan>(
            root, "sitechan", checkLayout, false, sitechan_,
            [root](int j, RootSitechan &r) {
                Text sta = "", chan = "";
                const int rc = DBL_get_attrs(root, "sitechan", j, "sta", sta, "chan", chan, "ondate", &r.ondate,
                                             "offdate", &r.offdate, "vang", &r.vang, "hang", &r.hang, nullptr);
                r.sta = sta;
                r.chan = chan;
                return rc;
            },
            [](const RootSitechan &r) { return keyOf(r.sta, r.chan); });
}

RootFind<RootSensor> RootTables::Sensor(const char *sta, const char *chan, double t) const
{
    return firstOf<RootSensor>(sensor_, candidatesOf(sensor_, keyOf(sta, chan)),
                               [t](const RootSensor &r) { return within(t, r.time, r.endtime); });
}

RootFind<RootInstrument> RootTables::Instrument(int inid) const
{
    RootFind<RootInstrument> find;
    auto at = instrumentById_.find(inid);
    if (at != instrumentById_.end()) {
        find.kind = RootFind<RootInstrument>::Found;
        find.row = &instrument_.rows[at->second];
        return find;
    }
    find.kind = instrument_.stop;
    find.problem = instrument_.stopProblem;
    return find;
}

RootFind<RootSite> RootTables::Site(const char *sta, int day) const
{
    return firstOf<RootSite>(site_, candidatesOf(site_, sta),
                             [day](const RootSite &r) { return within(day, r.ondate, r.offdate); });
}

RootFind<RootSitechan> RootTables::Sitechan(const char *sta, const char *chan, int day) const
{
    return firstOf<RootSitechan>(sitechan_, candidatesOf(sitechan_, keyOf(sta, chan)),
                                 [day](const RootSitechan &r) { return within(day, r.ondate, r.offdate); });
}

std::string Root_Missing_Instrument_Text(const char *sta, const char *chan, double time, int inid)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Error: sta(%s),chan(%s),time(%g): the sensor row's inid %d has no row in the instrument table \n",
                  sta, chan, time, inid);
    return text;
}
