// The look-ups of sensor, instrument, site and sitechan rows while the record
// table is filled, against a plain scan of each table from its first row for
// every record, done here on the raw tables: the same rows found, the same
// refusal at the same record, whatever epochs, duplicates, unreadable rows
// or lines of another layout the tables hold.
#include <ravlin/record.h>

#include "RecordFixture.h"
#include "SyntheticEvent.h"
#include "TestSupport.h"

#include <ravlin/util.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using recordfixture::Row;
using recordfixture::Tables;

// What the root tables give one record, or the refusal.
struct RootAnswer {
    int code = 0;
    std::string message;
    std::string rsptype, respFile;
    float lat = 0, lon = 0, elev = 0, vang = 0, hang = 0;
};

std::string notInSensor(const std::string &sta, const std::string &chan, double t)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "Error: sta(%s),chan(%s),time(%g) are not found in DbSensor \n", sta.c_str(),
                  chan.c_str(), t);
    return buf;
}

std::string noInstrument(const std::string &sta, const std::string &chan, double t, int inid)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "Error: sta(%s),chan(%s),time(%g): the sensor row's inid %d has no row in the instrument table \n",
                  sta.c_str(), chan.c_str(), t, inid);
    return buf;
}

std::string notIn(const char *table, const std::string &sta, double t)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "Error:  sta(%s),time(%g) are not found in %s \n", sta.c_str(), t, table);
    return buf;
}

// Two rows, at lines a and b of the table file, that match one record (what)
// and differ in field.
std::string disagree(const std::string &file, int a, int b, const std::string &what, const char *field, double va,
                     double vb, const char *validity)
{
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "Error: %s lines %d and %d both hold %s and differ in %s: %g and %g; end the validity of one row "
                  "(%s) before the other begins, or give both rows the same %s \n",
                  file.c_str(), a, b, what.c_str(), field, va, vb, validity, field);
    return buf;
}

// The first field in which two rows' values differ (NaN equal to NaN), or
// -1.
int firstDifference(const std::vector<double> &a, const std::vector<double> &b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!(a[k] == b[k] || (std::isnan(a[k]) && std::isnan(b[k]))))
            return static_cast<int>(k);
    return -1;
}

// Scans the tables from their first row: a line of another layout refuses
// at once, an unreadable sensor, site or sitechan row is passed over, an
// unreadable instrument row refuses.  Behind the first match of a sensor,
// site or sitechan scan, up to a line of another layout, a later row that
// matches too and differs in a field the record takes refuses.
RootAnswer plainScan(Dbptr *root, const std::string &sta, const std::string &mapped, const std::string &chan,
                     double time, int day)
{
    RootAnswer a;
    auto refuse = [&](int code, const std::string &m) {
        a.code = code;
        a.message = m;
        return a;
    };
    auto layout = [&](const char *table, int j, std::string *m) {
        *m = DBL_layout_problem(root, table, j);
        return !m->empty();
    };
    std::string problem;
    int inid = 0;
    bool found = false;
    std::vector<double> firstSensor;
    int firstLine = 0;
    for (int j = 0; j < DBL_get_ntuples(root, "sensor"); ++j) {
        if (layout("sensor", j, &problem)) {
            if (found)
                break;
            return refuse(4, "Error: " + problem + "\n");
        }
        char s[64], c[64];
        double t0, t1;
        int id;
        if (DBL_get_attrs(root, "sensor", j, "sta", s, "chan", c, "time", &t0, "endtime", &t1, "inid", &id,
                          nullptr) == 1 &&
            sta == s && mapped == c && t0 <= time && (time <= t1 || t1 == -1.0)) {
            float calper = std::nanf(""), calratio = std::nanf("");
            float cp = 0, cr = 0;
            if (DBL_get_attrs(root, "sensor", j, "calper", &cp, "calratio", &cr, nullptr) == 1) {
                calper = cp;
                calratio = cr;
            }
            const std::vector<double> values = {static_cast<double>(id), calper, calratio};
            if (!found) {
                inid = id;
                found = true;
                firstSensor = values;
                firstLine = j + 1;
                continue;
            }
            const int f = firstDifference(firstSensor, values);
            if (f >= 0) {
                static const char *const names[] = {"inid", "calper", "calratio"};
                char what[128];
                std::snprintf(what, sizeof what, "%s %s at time %.3f", sta.c_str(), mapped.c_str(), time);
                return refuse(4, disagree(DBL_table_file(root, "sensor"), firstLine, j + 1, what, names[f],
                                          firstSensor[f], values[f], "time, endtime"));
            }
        }
    }
    if (!found)
        return refuse(4, notInSensor(sta, mapped, time));
    found = false;
    for (int j = 0; j < DBL_get_ntuples(root, "instrument") && !found; ++j) {
        if (layout("instrument", j, &problem))
            return refuse(5, "Error: " + problem + "\n");
        char rsptype[64], dir[128], dfile[128];
        int id;
        float ncalib;
        if (DBL_get_attrs(root, "instrument", j, "inid", &id, "ncalib", &ncalib, "rsptype", rsptype, "dir", dir,
                          "dfile", dfile, nullptr) != 1) {
            const std::string why = DBL_last_problem();
            return refuse(5, "Error: Attribute-value Field reading for Instrument Relation \n" +
                                 (why.empty() ? "" : why + "\n"));
        }
        if (id == inid) {
            a.rsptype = rsptype;
            a.respFile = dfile;
            found = true;
        }
    }
    if (!found)
        return refuse(6, noInstrument(sta, mapped, time, inid));
    found = false;
    for (int j = 0; j < DBL_get_ntuples(root, "site"); ++j) {
        if (layout("site", j, &problem)) {
            if (found)
                break;
            return refuse(7, "Error: " + problem + "\n");
        }
        char s[64];
        int on, off;
        float lat, lon, elev;
        if (DBL_get_attrs(root, "site", j, "sta", s, "ondate", &on, "offdate", &off, "lat", &lat, "lon", &lon,
                          "elev", &elev, nullptr) == 1 &&
            sta == s && on <= day && (day <= off || off == -1)) {
            if (!found) {
                a.lat = lat;
                a.lon = lon;
                a.elev = elev;
                found = true;
                firstLine = j + 1;
                continue;
            }
            const std::vector<double> first = {a.lat, a.lon, a.elev}, values = {lat, lon, elev};
            const int f = firstDifference(first, values);
            if (f >= 0) {
                static const char *const names[] = {"lat", "lon", "elev"};
                return refuse(7, disagree(DBL_table_file(root, "site"), firstLine, j + 1,
                                          sta + " on day " + std::to_string(day), names[f], first[f], values[f],
                                          "ondate, offdate"));
            }
        }
    }
    if (!found)
        return refuse(7, notIn("DbSite", sta, time));
    found = false;
    for (int j = 0; j < DBL_get_ntuples(root, "sitechan"); ++j) {
        if (layout("sitechan", j, &problem)) {
            if (found)
                break;
            return refuse(7, "Error: " + problem + "\n");
        }
        char s[64], c[64];
        int on, off;
        float vang, hang;
        if (DBL_get_attrs(root, "sitechan", j, "sta", s, "chan", c, "ondate", &on, "offdate", &off, "vang", &vang,
                          "hang", &hang, nullptr) == 1 &&
            sta == s && chan == c && on <= day && (day <= off || off == -1)) {
            if (!found) {
                a.vang = vang;
                a.hang = hang;
                found = true;
                firstLine = j + 1;
                continue;
            }
            const std::vector<double> first = {a.vang, a.hang}, values = {vang, hang};
            const int f = firstDifference(first, values);
            if (f >= 0) {
                static const char *const names[] = {"vang", "hang"};
                return refuse(7, disagree(DBL_table_file(root, "sitechan"), firstLine, j + 1,
                                          sta + " " + chan + " on day " + std::to_string(day), names[f], first[f],
                                          values[f], "ondate, offdate"));
            }
        }
    }
    if (!found)
        return refuse(7, notIn("DbSitechan", sta, time));
    return a;
}

// Fills the record table of the databases in dir (descriptors given) and
// compares every record with the plain scan; returns the fill's code.
int compareWithPlainScan(const std::string &wfdisc, const std::string &root, const std::string &origin)
{
    Dbptr *wf = db30_create(wfdisc.c_str());
    Dbptr *rt = db30_create(root.c_str());
    Dbptr *ori = db30_create(origin.c_str());
    set_sei ps{};
    const int n = DBL_get_ntuples(wf, "wfdisc");
    ps.sei = new SeiRecord *[n];
    ps.nsei = n;
    for (int i = 0; i < n; ++i)
        ps.sei[i] = new SeiRecord();
    char message[SEI_MESSAGE_SIZE] = "";
    ravtest::StderrCapture err;
    const int code = Fill_Db2Sei_1(&ps, wf, rt, ori, message);
    err.stop();

    int expected = 0;
    for (int i = 0; i < n && expected == 0; ++i) {
        SCOPED_TRACE("wfdisc row " + std::to_string(i + 1));
        char sta[64] = "", chan[64] = "", mapped[64] = "";
        double time = 0.0;
        EXPECT_EQ(DBL_get_attrs(wf, "wfdisc", i, "sta", sta, "chan", chan, "time", &time, nullptr), 1);
        SeiMapChannel(chan, "bml", mapped, sizeof mapped);
        int year, month, day, doy, hour, minute;
        float second;
        zeletoh(time, &year, &month, &day, &doy, &hour, &minute, &second);
        const RootAnswer a = plainScan(rt, sta, mapped, chan, time, year * 1000 + doy);
        expected = a.code;
        if (a.code != 0) {
            EXPECT_EQ(code, a.code);
            EXPECT_EQ(message, a.message);
            break;
        }
        const SeiRecord &r = *ps.sei[i];
        EXPECT_STREQ(r.rsptype, a.rsptype.c_str());
        EXPECT_STREQ(r.resp_file, a.respFile.c_str());
        // Bit for bit: the same row, not a row with close values.
        EXPECT_EQ(std::memcmp(&r.st_lat, &a.lat, sizeof a.lat), 0);
        EXPECT_EQ(std::memcmp(&r.st_lon, &a.lon, sizeof a.lon), 0);
        EXPECT_EQ(std::memcmp(&r.st_elev, &a.elev, sizeof a.elev), 0);
        EXPECT_EQ(std::memcmp(&r.vang, &a.vang, sizeof a.vang), 0);
        EXPECT_EQ(std::memcmp(&r.hang, &a.hang, sizeof a.hang), 0);
    }
    if (expected == 0) {
        EXPECT_EQ(code, 0) << message;
    }
    FreeSeiTable(&ps);
    return code;
}

// The quake fixture with several epochs per station: closed epochs before
// the records, later ones after them, overlapping duplicates further down
// that agree with the first match in what the record takes (another
// lddate), unreadable rows in front, and a second instrument row with the
// same inid.
Tables epochs()
{
    Tables t = recordfixture::quake();
    std::vector<Row> sensor, site, sitechan;
    for (Row r : t.sensor) {
        Row before = r, unreadable = r;
        before["time"] = "946684800.00000";   // 2000 .. 2001
        before["endtime"] = "978307199.00000";
        before["inid"] = "3";
        unreadable["time"] = "soon";
        sensor.push_back(before);
        sensor.push_back(unreadable);
    }
    for (const Row &r : t.sensor)
        sensor.push_back(r);
    for (Row r : t.sensor) {
        r["lddate"] = "1195700000.00000"; // the same span again, the same instrument
        sensor.push_back(r);
    }
    for (Row r : t.site) {
        Row old = r;
        old["ondate"] = "1990001";
        old["offdate"] = "1999365";
        old["lat"] = "10.0000";
        site.push_back(old);
        Row bad = r;
        bad["elev"] = "high";
        site.push_back(bad);
    }
    for (const Row &r : t.site)
        site.push_back(r);
    for (Row r : t.site) {
        r["lddate"] = "1195700000.00000";
        site.push_back(r);
    }
    for (Row r : t.sitechan) {
        Row old = r;
        old["ondate"] = "1990001";
        old["offdate"] = "1999365";
        old["hang"] = "45.0";
        sitechan.push_back(old);
    }
    for (const Row &r : t.sitechan)
        sitechan.push_back(r);
    for (Row r : t.sitechan) {
        r["lddate"] = "1195700000.00000";
        sitechan.push_back(r);
    }
    t.sensor = sensor;
    t.site = site;
    t.sitechan = sitechan;
    Row again = t.instrument.back();
    again["dfile"] = "other.resp";
    t.instrument.push_back(again);
    return t;
}

// Turns line `line` (from 1; 0 = the last) of a table file into one of
// another layout.
void breakLine(const std::string &file, std::size_t line)
{
    std::vector<std::string> lines = ravtest::readLines(file);
    ASSERT_FALSE(lines.empty());
    std::string &l = lines[line == 0 ? lines.size() - 1 : line - 1];
    l += "x";
    std::string all;
    for (const std::string &s : lines)
        all += s + "\n";
    ravtest::writeFile(file, all);
}

} // namespace

TEST(RootLookup, ReadmeExampleAsAPlainScan)
{
    ravtest::TempDir dir;
    const std::vector<synthetic::Station> stations = synthetic::readmeStations();
    synthetic::Options o;
    o.samples = 256;
    std::string error;
    ravtest::StderrCapture quiet;
    ASSERT_TRUE(synthetic::generate(dir.path() + "/quake", synthetic::referenceThrust(), stations,
                                    synthetic::premStructure(), o, error))
        << error;
    quiet.stop();
    const std::string db = dir.path() + "/quake/synth";
    EXPECT_EQ(compareWithPlainScan(db, db, db), 0);
}

// The main program's form on the fixtures of tests/data: the quake
// database loads; the single-orbit build's database and the mini database
// (sensor channels of other names) are refused at the same record.
TEST(RootLookup, FixturesAsAPlainScan)
{
    const struct {
        std::string wfdisc, root, origin;
        int code;
    } fixtures[] = {
        {ravtest::dataPath("css/quake"), ravtest::dataPath("css/root"), ravtest::dataPath("css/cat"), 0},
        {ravtest::dataPath("single/css/quake"), ravtest::dataPath("single/css/root"),
         ravtest::dataPath("single/css/cat"), 4},
        {ravtest::dataPath("css/mini/mini"), ravtest::dataPath("css/mini/mini"), ravtest::dataPath("css/mini/mini"),
         4},
    };
    for (const auto &f : fixtures) {
        SCOPED_TRACE(f.wfdisc);
        EXPECT_EQ(compareWithPlainScan(f.wfdisc, f.root, f.origin), f.code);
    }
}

// Every refusal of the look-ups, and lines of another layout that no scan
// reaches (behind every match), which must stay unreported.
TEST(RootLookup, EpochsAndRefusalsAsAPlainScan)
{
    struct Case {
        const char *name;
        std::function<void(Tables &)> change;
        const char *brokenFile; // a line of another layout in this file
        std::size_t brokenLine;  // from 1, 0 the last
        int code;
    };
    const Case cases[] = {
        {"several epochs", [](Tables &) {}, nullptr, 0, 0},
        {"first epoch of OBN gone: its later duplicate decides",
         [](Tables &t) { t.sensor.erase(t.sensor.begin() + 17); }, nullptr, 0, 0},
        {"no sensor at all for OBN",
         [](Tables &t) {
             for (Row &r : t.sensor)
                 if (r["sta"] == "OBN")
                     r["sta"] = "OBX";
         },
         nullptr, 0, 4},
        {"sensor line of another layout reached", [](Tables &) {}, "root.sensor", 1, 4},
        {"sensor line of another layout behind every match", [](Tables &) {}, "root.sensor", 0, 0},
        {"instrument line of another layout reached", [](Tables &) {}, "root.instrument", 2, 5},
        {"instrument line of another layout behind every match", [](Tables &) {}, "root.instrument", 0, 0},
        {"instrument row unreadable in front", [](Tables &t) { t.instrument[1]["ncalib"] = "n/a"; }, nullptr, 0, 5},
        {"instrument row unreadable behind every match", [](Tables &t) { t.instrument.back()["ncalib"] = "n/a"; },
         nullptr, 0, 0},
        {"no instrument of the inid",
         [](Tables &t) {
             for (Row &r : t.instrument)
                 if (r["inid"] == "3")
                     r["inid"] = "8";
         },
         nullptr, 0, 6},
        {"no site of the day",
         [](Tables &t) {
             for (Row &r : t.site)
                 if (r["sta"] == "ARU" && r["ondate"] != "1990001")
                     r["offdate"] = "2007323";
         },
         nullptr, 0, 7},
        {"site line of another layout reached", [](Tables &) {}, "root.site", 1, 7},
        {"site line of another layout behind every match", [](Tables &) {}, "root.site", 0, 0},
        {"no sitechan of the channel",
         [](Tables &t) {
             for (Row &r : t.sitechan)
                 if (r["chan"] == "BHE")
                     r["chan"] = "BH2";
         },
         nullptr, 0, 7},
        {"a later sensor duplicate of another instrument", [](Tables &t) { t.sensor.back()["inid"] = "2"; },
         nullptr, 0, 4},
        {"a later sensor duplicate of another calper", [](Tables &t) { t.sensor.back()["calper"] = "25.000000"; },
         nullptr, 0, 4},
        {"a later site duplicate at another latitude", [](Tables &t) { t.site.back()["lat"] = "-10.0000"; }, nullptr,
         0, 7},
        {"a later sitechan duplicate of another hang", [](Tables &t) { t.sitechan.back()["hang"] = "135.0"; },
         nullptr, 0, 7},
        {"a disagreeing sitechan duplicate behind a line of another layout",
         [](Tables &t) { t.sitechan.back()["hang"] = "135.0"; }, "root.sitechan", 0, 0},
        {"sitechan line of another layout reached", [](Tables &) {}, "root.sitechan", 1, 7},
        {"sitechan line of another layout behind every match", [](Tables &) {}, "root.sitechan", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ravtest::TempDir dir;
        Tables t = epochs();
        c.change(t);
        recordfixture::write(dir.path(), t);
        if (c.brokenFile)
            breakLine(c.brokenFile, c.brokenLine);
        EXPECT_EQ(compareWithPlainScan("quake", "root", "cat"), c.code);
    }
}
