// Reading the root tables once and looking rows up by key.
#include <ravlin/RootTables.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Text fields are read into buffers wider than any field of the schema.
using Text = char[256];

std::string keyOf(const std::string &sta, const std::string &chan)
{
    // The zero character keeps the two parts apart: without it, "AB" with "C" and "A" with "BC"
    // would share one key. It cannot occur in the names themselves, which come from terminated
    // buffers.
    std::string key = sta;
    key += '\0';
    key += chan;
    return key;
}

// Is value within [from, to], an end of -1 meaning no end?
template <class T> bool within(T value, T from, T to)
{
    // Both ends belong to the range. within(2010001, 2009001, -1) is true, and within(2010001,
    // 2009001, 2009365) is false. Only to has the special meaning for -1.
    return from <= value && (value <= to || to == static_cast<T>(-1));
}

// Reads rows 0, 1, ... of the table until the first row a scan stops at.
// read(j, row) reads row j: 1 when it was read, otherwise the layer's result.
// Unreadable rows stop the scan when stopUnreadable, else they are passed
// (and handed to unread, when given, with what made them fail).
template <class Row>
void readTable(Dbptr *root, const char *table, bool checkLayout, bool stopUnreadable, RootTable<Row> &out,
               const std::function<int(int, Row &)> &read, const std::function<std::string(const Row &)> &key,
               const std::function<void(int, const std::string &)> &unread = nullptr)
{
    out.file = DBL_table_file(root, table);
    const int n = DBL_get_ntuples(root, table);
    for (int j = 0; j < n; ++j) {
        // The layout is checked before any field is taken, and a misfit ends the scan whatever
        // stopUnreadable says. Rows read before it stay in the table and can still be found.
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
            if (!stopUnreadable) {
                // The problem text is fetched as a copy before unread runs. This matters because
                // unread may call DBL_get_attrs itself, which clears the stored text.
                if (unread)
                    unread(j, DBL_last_problem());
                continue;
            }
            out.stop = RootFind<Row>::Unreadable;
            out.stopProblem = DBL_last_problem();
            return;
        }
        // The line in the file, not the position in rows: the two drift apart as soon as an
        // unreadable row is passed over.
        row.line = j + 1;
        out.rows.push_back(row);
        // Positions are stored instead of pointers because rows may move in memory as it grows.
        // They are added in file order, so the first candidate of a key is its earliest row.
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
                // Points into the table's own rows, so the result must not outlive the RootTables
                // object it came from.
                find.row = &table.rows[k];
                return find;
            }
    // A miss carries the reason the scan ended, because the wanted row may lie at or beyond the
    // place where reading stopped. The caller can thus tell that case from a table that was read
    // to its end.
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
    // An unreadable sensor row is passed over without a record of it, so a lookup behaves as if
    // the row were not in the table.
    readTable<RootSensor>(
        root, "sensor", checkLayout, false, sensor_,
        [root](int j, RootSensor &r) {
            Text sta = "", chan = "";
            const int rc = DBL_get_attrs(root, "sensor", j, "sta", sta, "chan", chan, "time", &r.time, "endtime",
                                         &r.endtime, "inid", &r.inid, nullptr);
            r.sta = sta;
            r.chan = chan;
            // calper and calratio are read in a second call so that a bad value there does not
            // lose the whole row. If either fails, both become NaN, and rc stays 1 so that the row
            // is kept and can still be matched by station, channel and time.
            if (rc == 1 && DBL_get_attrs(root, "sensor", j, "calper", &r.calper, "calratio", &r.calratio, nullptr) != 1)
                r.calper = r.calratio = std::numeric_limits<float>::quiet_NaN();
            return rc;
        },
        [](const RootSensor &r) { return keyOf(r.sta, r.chan); });

    // An unreadable instrument row ends the scan, unlike in the other tables. Later rows are then
    // not loaded, and a lookup that misses returns the reason. No text key is given because these
    // rows are found by inid, through the index built next.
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
    // emplace leaves an existing entry alone, so when rows 2 and 5 have the same inid, row 2 is
    // the one found.
    for (std::size_t k = 0; k < instrument_.rows.size(); ++k)
        instrumentById_.emplace(instrument_.rows[k].inid, static_cast<int>(k)); // keeps the first

    // Keyed by station alone; the days on which a row is valid are tested at lookup, since one
    // station may have several rows.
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

    // When the table is not wanted it is left unread, and Sitechan then finds no rows.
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
            [](const RootSitechan &r) { return keyOf(r.sta, r.chan); },
            [this, root](int j, const std::string &problem) {
                Text sta = "", chan = "";
                RootUnreadSitechan u;
                // Reads the failed row again without vang and hang. Success means that the
                // station, channel and days are good and the trouble lies in one of the two
                // angles, which is what Root_Unread_Sitechan_Text tells the user. A row that fails
                // here too is dropped, as it could not be matched to any request.
                if (DBL_get_attrs(root, "sitechan", j, "sta", sta, "chan", chan, "ondate", &u.ondate, "offdate",
                                  &u.offdate, nullptr) != 1)
                    return;
                u.sta = sta;
                u.chan = chan;
                u.problem = problem;
                unreadSitechan_.push_back(u);
            });
}

RootFind<RootSensor> RootTables::Sensor(const char *sta, const char *chan, double t) const
{
    // Of several rows valid at t, the earliest in the file is returned without notice;
    // Sensor_Disagreement is the check that tells whether the others hold different values.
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
    // As in firstOf, a miss says whether the table was cut short by a bad row.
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

namespace {

// A field of a row that the record takes, with its value.
struct UsedField {
    const char *name;
    double value;
};

std::vector<UsedField> usedFields(const RootSensor &r)
{
    // Only the values a record takes are listed; time and endtime are left out because rows may
    // differ in them freely. A field added to a record from this table needs an entry here, or
    // disagreement will not notice it. An int fits a double exactly.
    return {{"inid", static_cast<double>(r.inid)}, {"calper", r.calper}, {"calratio", r.calratio}};
}

std::vector<UsedField> usedFields(const RootSite &r)
{
    return {{"lat", r.lat}, {"lon", r.lon}, {"elev", r.elev}};
}

std::vector<UsedField> usedFields(const RootSitechan &r)
{
    return {{"vang", r.vang}, {"hang", r.hang}};
}

bool sameValue(double a, double b)
{
    // NaN is unequal even to itself, so without the second test two rows whose calper could not be
    // read would be reported as differing.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Two values as the table holds them: the shortest form (%g) unless it
// shows both alike.
void valueTexts(double a, double b, char *ta, char *tb, std::size_t size)
{
    std::snprintf(ta, size, "%g", a);
    std::snprintf(tb, size, "%g", b);
    // For inid 1234567 and 1234568, %g gives 1.23457e+06 twice, which would make the message
    // useless; %.9g shows both in full. Nine digits are also enough to tell any two different
    // floats apart.
    if (std::string(ta) == tb) {
        std::snprintf(ta, size, "%.9g", a);
        std::snprintf(tb, size, "%.9g", b);
    }
}

// The first matching candidate row against every later one: the refusal
// for the first field in which one differs, else "".  what names the
// record the rows match ("ST02 LHZ on day 2010001"), validity the fields
// that bound a row's time.
template <class Row>
std::string disagreement(const RootTable<Row> &table, const std::vector<int> *candidates,
                         const std::function<bool(const Row &)> &matches, const std::string &what,
                         const char *validity)
{
    if (!candidates)
        return std::string();
    const Row *first = nullptr;
    for (int k : *candidates) {
        const Row &row = table.rows[k];
        if (!matches(row))
            continue;
        // The first match is the row that the lookup itself returns, since both walk the same
        // candidates in the same order. Comparing each later match with it alone is enough: rows
        // that all equal the first also equal one another.
        if (!first) {
            first = &row;
            continue;
        }
        const std::vector<UsedField> a = usedFields(*first), b = usedFields(row);
        // Both lists come from the same usedFields overload, so position f is the same field in
        // each. The first difference ends the search, and one call reports one field of one pair
        // of rows.
        for (std::size_t f = 0; f < a.size(); ++f) {
            if (sameValue(a[f].value, b[f].value))
                continue;
            char va[40], vb[40];
            valueTexts(a[f].value, b[f].value, va, vb, sizeof va);
            char text[1024];
            std::snprintf(text, sizeof text,
                          "Error: %s lines %d and %d both hold %s and differ in %s: %s and %s; end the validity "
                          "of one row (%s) before the other begins, or give both rows the same %s \n",
                          table.file.c_str(), first->line, row.line, what.c_str(), a[f].name, va, vb, validity,
                          a[f].name);
            return text;
        }
    }
    return std::string();
}

std::string dayText(const char *sta, const char *chan, int day)
{
    // A null chan, as Site_Disagreement passes, leaves the channel and its blank out: "ST02 on day
    // 2010001".
    return std::string(sta) + (chan ? std::string(" ") + chan : std::string()) + " on day " + std::to_string(day);
}

} // namespace

std::string RootTables::Sensor_Disagreement(const char *sta, const char *chan, double t) const
{
    char when[64];
    // %.3f keeps a large time whole: 1262304000 is shown as 1262304000.000, where %g would round
    // it to 1.2623e+09.
    std::snprintf(when, sizeof when, " at time %.3f", t);
    return disagreement<RootSensor>(sensor_, candidatesOf(sensor_, keyOf(sta, chan)),
                                    [t](const RootSensor &r) { return within(t, r.time, r.endtime); },
                                    std::string(sta) + " " + chan + when, "time, endtime");
}

std::string RootTables::Site_Disagreement(const char *sta, int day) const
{
    return disagreement<RootSite>(site_, candidatesOf(site_, sta),
                                  [day](const RootSite &r) { return within(day, r.ondate, r.offdate); },
                                  dayText(sta, nullptr, day), "ondate, offdate");
}

std::string RootTables::Sitechan_Disagreement(const char *sta, const char *chan, int day) const
{
    return disagreement<RootSitechan>(sitechan_, candidatesOf(sitechan_, keyOf(sta, chan)),
                                      [day](const RootSitechan &r) { return within(day, r.ondate, r.offdate); },
                                      dayText(sta, chan, day), "ondate, offdate");
}

// Meant for explaining a Sitechan miss: it searches the rows the constructor set aside, with the
// same test of days. The first match in file order is returned, or null; the pointer refers to
// this object's own list.
const RootUnreadSitechan *RootTables::Unread_Sitechan(const char *sta, const char *chan, int day) const
{
    for (const RootUnreadSitechan &u : unreadSitechan_)
        if (u.sta == sta && u.chan == chan && within(day, u.ondate, u.offdate))
            return &u;
    return nullptr;
}

std::string Root_Unread_Sitechan_Text(const char *sta, const char *chan, double time, const RootUnreadSitechan &u)
{
    char text[1024];
    // u.problem is the text DBL_last_problem gave when the row was first read, so it already names
    // the table file, the line, the field and the value found there. A longer text is cut to fit
    // the buffer.
    std::snprintf(text, sizeof text,
                  "Error: sta(%s),chan(%s),time(%g): the sitechan row valid then does not read: %s; write vang "
                  "and hang as numbers of degrees \n",
                  sta, chan, time, u.problem.c_str());
    return text;
}

std::string Root_Missing_Instrument_Text(const char *sta, const char *chan, double time, int inid)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Error: sta(%s),chan(%s),time(%g): the sensor row's inid %d has no row in the instrument table \n",
                  sta, chan, time, inid);
    return text;
}
