// Loading the record and origin table: the fixture databases, every refusal
// code with its message, and the matching rules of the fill.
#include <zelorigin/DbeSeis.h>

#include "SamplingEdits.h"
#include "TestSupport.h"
#include "ZelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace ravtest;
using zelfixture::Row;
using zelfixture::Tables;

namespace {

// What one load gives back: the return code, the text left in the message buffer and what was
// written to stderr meanwhile. The records themselves go into the caller's set.
struct Load {
    int code;
    std::string message;
    std::string err;
};

// Loads the databases of dir (quake.wfdisc, root.site, cat.origin) into set.
Load load(zel::set_sei &set, const std::string &wfdisc, const std::string &root, const std::string &origin)
{
    // Starts as an empty string, so a load that writes no message compares as "" and not as stray
    // bytes.
    char message[zel::ZEL_MESSAGE_SIZE] = "";
    StderrCapture capture;
    int code = zel::Get_Seiemograms_From_db(&set, wfdisc.c_str(), root.c_str(), origin.c_str(), message);
    // The load has to be finished before stop() ends the capture and hands over its text, which is
    // why the code is taken in a statement of its own.
    return {code, message, capture.stop()};
}

// Root is named by its site table, but sensor and instrument rows are loaded as well: the loader
// takes the database name from the path and finds the other tables itself.
Load loadDir(zel::set_sei &set, const std::string &dir)
{
    return load(set, dir + "/quake.wfdisc", dir + "/root.site", dir + "/cat.origin");
}

// Finds a record by exact, case-sensitive names as they stand in the wfdisc table, so "bhz" and
// "Bhz" differ here. Returns the first match, or null if there is none; the pointer refers into
// the set and is invalid after FreeSeiSet.
const zel::SeiRecord *record(const zel::set_sei &set, const char *sta, const char *chan)
{
    for (int i = 0; i < set.nsei; ++i)
        if (std::strcmp(set.sei[i]->sta, sta) == 0 && std::strcmp(set.sei[i]->chan, chan) == 0)
            return set.sei[i];
    return nullptr;
}

} // namespace

TEST(ZelLoader, LoadsFixtureDatabases)
{
    const std::string dir = dataPath("zel");
    zel::set_sei set;
    Load r = loadDir(set, dir);
    ASSERT_EQ(r.code, 0) << r.message;
    // The message names each database without its directory and gives the record count for wfdisc
    // only; the stderr text has full paths and the origin count instead.
    EXPECT_EQ(r.message, "Wfdisc Db: 'quake' 8 records\n Root Db for Instrument: 'root'\n Origin Db: 'cat'\n");
    EXPECT_EQ(r.err, "WFDisc :> '" + dir + "/quake'\nDbRoot :> '" + dir + "/root'\nDbOrigin :> '" + dir +
                         "/cat' - 4 Records\n");
    ASSERT_EQ(set.nsei, 8);
    ASSERT_EQ(set.nori, 4);

    // Station coordinates come from site; the channel stays as read.
    const zel::SeiRecord *kiev = record(set, "KIEV", "BHN");
    // The pointer is asserted before its fields are read, so a missing record ends the test with a
    // failure instead of a crash.
    ASSERT_TRUE(kiev);
    EXPECT_FLOAT_EQ(kiev->st_lat, 50.45f);
    EXPECT_FLOAT_EQ(kiev->st_lon, 30.5f);
    EXPECT_FLOAT_EQ(kiev->st_elev, 0.18f);
    EXPECT_STREQ(kiev->rsptype, "paz");
    EXPECT_STREQ(kiev->instfile, "sts2.resp");
    EXPECT_STREQ(kiev->instdir, "resp");
    EXPECT_EQ(kiev->nsamp, 72000);
    EXPECT_FLOAT_EQ(kiev->samprate, 20.0f);
    EXPECT_EQ(kiev->wfid, 2);
    EXPECT_STREQ(kiev->dfile, "KIEV.BHN.w");
    EXPECT_DOUBLE_EQ(kiev->time, 1433152900.0);
    // The time 1433152900 is 2015-06-01 10:01:40 UTC, day 31 + 28 + 31 + 30 + 31 + 1 = 152. The
    // refusal cases below shift times and days around these two values.
    EXPECT_EQ(kiev->jdate, 2015152);
    EXPECT_STREQ(kiev->segtype, "o");
    EXPECT_STREQ(kiev->datatype, "s4");

    const zel::SeiRecord *aru = record(set, "ARU", "bhz"); // looked up as Bhz
    ASSERT_TRUE(aru);
    EXPECT_STREQ(aru->instfile, "sts1.resp");
    EXPECT_FLOAT_EQ(aru->st_lat, 56.43f);
    const zel::SeiRecord *obn = record(set, "obn", "BHE"); // site offdate -1
    ASSERT_TRUE(obn);
    EXPECT_FLOAT_EQ(obn->st_lon, 36.57f);
    const zel::SeiRecord *lhz = record(set, "ANTO", "lhz"); // no 'b': looked up unchanged
    ASSERT_TRUE(lhz);
    EXPECT_STREQ(lhz->instfile, "lp.resp");

    // Origin rows: calendar fields, null magnitudes as 0, depth as stored.
    const zel::OriRecord *o = set.ori[0];
    EXPECT_EQ(o->year, 2015);
    EXPECT_EQ(o->month, 6);
    EXPECT_EQ(o->day, 1);
    EXPECT_EQ(o->doy, 31 + 28 + 31 + 30 + 31 + 1);
    EXPECT_EQ(o->hour, 10);
    EXPECT_EQ(o->minute, 0);
    EXPECT_FLOAT_EQ(o->lat, 42.5f);
    EXPECT_FLOAT_EQ(o->lon, -120.25f);
    EXPECT_FLOAT_EQ(o->mb, 5.1f);
    const zel::OriRecord *n = set.ori[1];
    EXPECT_EQ(n->mb, 0.0f);
    EXPECT_EQ(n->ml, 0.0f);
    EXPECT_FLOAT_EQ(n->ms, 4.0f);
    // In this row the null magnitudes became 0 while the null depth stays -999, so code that uses
    // depth has to expect that value.
    EXPECT_FLOAT_EQ(n->depth, -999.0f);
    const zel::OriRecord *leap = set.ori[3]; // 2016-06-01 12:00:00.5
    // The sum is 153, one more than for the same date in 2015, because February 2016 has 29 days.
    EXPECT_EQ(leap->doy, 31 + 29 + 31 + 30 + 31 + 1);
    EXPECT_FLOAT_EQ(leap->second, 0.5f);
    // A plain set does not release its records by itself here; the caller does it. CDbeSeis takes
    // over this duty for the set it holds.
    zel::FreeSeiSet(&set);
}

// A sensor row without end (-1) matches a record of 2015: the row stays
// valid until a later row closes it.
TEST(ZelLoader, SensorWithoutEndMatchesRecordOf2015)
{
    zel::set_sei set;
    Load r = loadDir(set, dataPath("zel"));
    ASSERT_EQ(r.code, 0) << r.message;
    const zel::SeiRecord *anto = record(set, "ANTO", "BHZ");
    ASSERT_TRUE(anto);
    // 1262304000 is 2010-01-01 00:00 UTC. The check keeps the test meaningful: the record must be
    // a late one. Read as an ordinary time, an end of -1 would lie before it and the sensor row
    // would not match.
    EXPECT_GT(anto->time, 1262304000.0);
    EXPECT_STREQ(anto->instfile, "sts2.resp");
    EXPECT_FLOAT_EQ(anto->st_lat, 39.87f);
    zel::FreeSeiSet(&set);
}

TEST(ZelLoader, HandleOwnsPathsAndRecords)
{
    const std::string dir = dataPath("zel");
    char message[zel::ZEL_MESSAGE_SIZE] = "";
    // Root is given by its sensor table here and by its site table elsewhere; either name leads to
    // the same database.
    zel::CDbeSeis good((dir + "/quake.wfdisc").c_str(), (dir + "/root.sensor").c_str(),
                       (dir + "/cat.origin").c_str());
    // The constructor only takes the paths. Until OpenDBase is called the set is empty, with a
    // null record array.
    EXPECT_EQ(good.set()->nsei, 0);
    EXPECT_EQ(good.set()->sei, nullptr);
    EXPECT_EQ(good.OpenDBase(message), 0);
    EXPECT_EQ(good.set()->nsei, 8);
    EXPECT_NE(std::string(message).find("'root'"), std::string::npos);

    // A load that stops at a bad record keeps what it made; the handle
    // releases it (the sanitizer build checks the release).
    TempDir tmp;
    Tables t = zelfixture::quake();
    t.site.erase(t.site.begin() + 2); // obn loses its site
    zelfixture::write(tmp.path(), t);
    zel::CDbeSeis bad(tmp.file("quake.wfdisc").c_str(), tmp.file("root.site").c_str(),
                      tmp.file("cat.origin").c_str());
    // The handle reports 1 for a failed load, where the loader's own code for a record without a
    // site row is 101.
    EXPECT_EQ(bad.OpenDBase(message), 1);
    EXPECT_EQ(bad.set()->nori, 4);
    // The counts are already complete although the fill failed, so nsei says nothing about how
    // many records hold usable station data.
    EXPECT_EQ(bad.set()->nsei, 8);
    // The strings passed to the constructor were temporaries and are gone by now, so this holds
    // only because the handle keeps its own copy of the path.
    EXPECT_STREQ(bad.wfdisc(), tmp.file("quake.wfdisc").c_str());
}

// Each case edits one table of the good databases (or names a path) and
// expects the loader's code and message.
TEST(ZelLoader, RefusalCodes)
{
    struct Case {
        const char *name;
        // Null for the cases that only change a path; the loop checks it before calling.
        std::function<void(Tables &)> edit;
        // Paths relative to the directory; empty: the fixture's names.
        std::string wfdisc, root, origin;
        // 1 stands for a name that leads to no database, 3 to 6 for an empty sensor, instrument,
        // site or origin table, and 101 for a row that cannot be read or used.
        int code;
        std::string message;
    };
    const std::string sensorText = " are not found in DbSensor \n";
    const Case cases[] = {
        {"wfdisc without extension", nullptr, "quake", "", "", 1, "Error:> quake isn't RootDBase Name \n"},
        {"root without extension", nullptr, "", "root", "", 1, "Error:> root isn't RootDBase Name\n"},
        {"origin without extension", nullptr, "", "", "cat", 1, "Error:> cat isn't RootDBase Name\n"},
        {"no waveform database", nullptr, "none.wfdisc", "", "", 1, "Error:> Name 'none' isn't RootDBase Name \n"},
        {"empty sensor table", [](Tables &t) { t.sensor.clear(); }, "", "", "", 3,
         "Error:> DBase 'root' doesn't contain DBSensor relation\n"},
        {"empty instrument table", [](Tables &t) { t.instrument.clear(); }, "", "", "", 4,
         "Error:> DBase 'root' doesn't contain Instrument relation\n"},
        {"empty site table", [](Tables &t) { t.site.clear(); }, "", "", "", 5,
         "Error:> DBase 'root' doesn't contain Site relation\n"},
        {"empty origin table", [](Tables &t) { t.origin.clear(); }, "", "", "", 6,
         "Error:> DBase 'cat' doesn't contain Origin relation\n"},
        {"unreadable origin row", [](Tables &t) { t.origin[2]["time"] = "noon"; }, "", "", "", 101,
         "Error: Origin relation. Attribute-valueField reading.\n"},
        {"unreadable wfdisc row", [](Tables &t) { t.wfdisc[3]["nsamp"] = "many"; }, "", "", "", 101,
         "Error: Wfdisc relation. Attribute-valueField reading.\n"},
        {"zero samprate", [](Tables &t) { t.wfdisc[2]["samprate"] = "0.0"; }, "", "", "", 101,
         "Error: Samprate for 'ARU:Bhz' is wrong: @/quake.wfdisc line 3 holds samprate 0; it must be positive, the "
         "number of samples per second \n"},
        {"sensor channel case differs", [](Tables &t) { t.sensor[2]["chan"] = "bhz"; }, "", "", "", 101,
         "Error: sta(ARU),chan(Bhz),time(1.43315e+09)" + sensorText},
        {"sensor ended before record", [](Tables &t) { t.sensor[0]["endtime"] = "1433152899.00000"; }, "", "", "",
         101, "Error: sta(KIEV),chan(BHZ),time(1.43315e+09)" + sensorText},
        {"sensor starts after record", [](Tables &t) { t.sensor[1]["time"] = "1433152901.00000"; }, "", "", "", 101,
         "Error: sta(KIEV),chan(BHN),time(1.43315e+09)" + sensorText},
        {"instrument missing", [](Tables &t) { t.sensor[4]["inid"] = "9"; }, "", "", "", 101,
         "Error: sta(obn),chan(BHZ),time(1.43315e+09): the sensor row's inid 9 has no row in the instrument table \n"},
        {"unreadable instrument row", [](Tables &t) { t.instrument[2]["ncalib"] = "one"; }, "", "", "", 101,
         "Error: Attribute-value Field reading for Instrument Relation \n"},
        {"site closed the day before", [](Tables &t) { t.site[1]["offdate"] = "2015151"; }, "", "", "", 101,
         "Error:  sta(ARU),time(1.43315e+09) are not found in DbSite \n"},
        {"site opens the day after", [](Tables &t) { t.site[0]["ondate"] = "2015153"; }, "", "", "", 101,
         "Error:  sta(KIEV),time(1.43315e+09) are not found in DbSite \n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        Tables t = zelfixture::quake();
        if (c.edit)
            c.edit(t);
        zelfixture::write(tmp.path(), t);
        zel::set_sei set;
        // An empty path in the case means the fixture's usual table, so a case spells out only the
        // name it changes.
        Load r = load(set, tmp.file(c.wfdisc.empty() ? "quake.wfdisc" : c.wfdisc),
                      tmp.file(c.root.empty() ? "root.site" : c.root),
                      tmp.file(c.origin.empty() ? "cat.origin" : c.origin));
        EXPECT_EQ(r.code, c.code);
        // "@" stands for the database's directory.
        std::string message = c.message;
        // Replaces one "@" only. The directory is new for each case, so the table above cannot
        // hold it.
        if (message.find('@') != std::string::npos)
            message.replace(message.find('@'), 1, tmp.path());
        EXPECT_EQ(r.message, message);
        // Needed after refusals too, since a load that stops early leaves in the set what it had
        // made.
        zel::FreeSeiSet(&set);
    }
}

// An empty wfdisc table in a database that holds other records is code 2;
// there is no sitechan check.
TEST(ZelLoader, EmptyWfdiscTableAndNoSitechan)
{
    TempDir tmp;
    Tables t = zelfixture::quake();
    zelfixture::write(tmp.path(), t);
    // Gives the quake database a table with rows, so that it still counts as a database once its
    // wfdisc is empty. Without it the name itself might be refused with code 1 instead.
    writeFile(tmp.file("quake.site"), zelfixture::tableText("site", t.site));
    // Has to come after the fixture's write, which fills this file with the good rows.
    writeFile(tmp.file("quake.wfdisc"), "");
    zel::set_sei set;
    Load r = loadDir(set, tmp.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.message, "Error:> DBase 'quake' doesn't contain WfDisc relation\n");
    EXPECT_FALSE(fileExists(tmp.file("root.sitechan")));
}

TEST(ZelLoader, FillMessagesGoToStderr)
{
    TempDir tmp;
    Tables t = zelfixture::quake();
    // Two faults at once: no site row is left for KIEV, and the second wfdisc row has a negative
    // samprate. The test asks for the site message; the next block has the samprate as its only
    // fault and asks for that message.
    t.site[0]["sta"] = "KIEW";
    t.wfdisc[1]["samprate"] = "-20.0";
    zelfixture::write(tmp.path(), t);
    zel::set_sei set;
    Load r = loadDir(set, tmp.path());
    EXPECT_EQ(r.code, 101);
    // Searched for rather than compared as a whole, because stderr may also carry the lines that
    // name the databases.
    EXPECT_NE(r.err.find("Error: sta(KIEV),time(1.43315e+09) are not found in DbSite \n"), std::string::npos);
    // The same set is loaded again below, so it has to be released first, and the release must
    // leave it fit for another load.
    zel::FreeSeiSet(&set);

    t = zelfixture::quake();
    t.wfdisc[1]["samprate"] = "-20.0";
    zelfixture::write(tmp.path(), t);
    r = loadDir(set, tmp.path());
    EXPECT_EQ(r.code, 101);
    // The rate appears as a number, -20, not as the text "-20.0" that the row holds.
    EXPECT_NE(r.err.find("Error: Samprate for 'KIEV:BHN' is wrong: " + tmp.path() +
                         "/quake.wfdisc line 2 holds samprate -20; it must be positive, the number of samples per "
                         "second \n"),
              std::string::npos);
    zel::FreeSeiSet(&set);

    t = zelfixture::quake();
    t.wfdisc[0]["foff"] = "start";
    zelfixture::write(tmp.path(), t);
    r = loadDir(set, tmp.path());
    // For an unreadable row the stderr text is worded differently from the message buffer, which
    // RefusalCodes checks. The path stands in angle brackets without its extension, and ".wfdisc"
    // follows outside them.
    EXPECT_NE(r.err.find("Error: Rvlcss: Attribute-valueField reading <" + tmp.path() + "/quake>.wfdisc \n"),
              std::string::npos);
    zel::FreeSeiSet(&set);
}

// Matching rules: both time bounds inclusive, a day equal to ondate or
// offdate matches, the first matching sensor row decides (a later one that
// matches too must agree with it), and only
// a lower-case 'b' is mapped (lbz is looked up as Bz).
TEST(ZelLoader, MatchingRules)
{
    struct Case {
        const char *name;
        std::function<void(Tables &)> edit;
        // The channel is given as in the wfdisc table, before any mapping for the sensor look-up,
        // because record() compares the names as read.
        const char *sta, *chan, *instfile;
        float lat = 0.0f; // station latitude, checked when not 0
    };
    // Each wrong choice is made visible: rows that must not decide lead to another response file
    // or latitude, so the expected value is reached only through the right row. The first cases
    // put a bound exactly on the record's time, 1433152900, or on its day, 2015152.
    const Case cases[] = {
        {"sensor starts at the record", [](Tables &t) { t.sensor[0]["time"] = "1433152900.00000"; }, "KIEV", "BHZ",
         "sts2.resp"},
        {"sensor ends at the record", [](Tables &t) { t.sensor[0]["endtime"] = "1433152900.00000"; }, "KIEV", "BHZ",
         "sts2.resp"},
        {"site opens on the day", [](Tables &t) { t.site[0]["ondate"] = "2015152"; }, "KIEV", "BHZ", "sts2.resp"},
        {"site closes on the day", [](Tables &t) { t.site[0]["offdate"] = "2015152"; }, "KIEV", "BHZ", "sts2.resp"},
        {"a closed sensor row in front passed over, the first matching one decides",
         [](Tables &t) {
             // Ends at 1433152899, one second before the record, so it is closed and must be
             // passed over although station and channel fit.
             t.sensor.insert(t.sensor.begin(),
                             zelfixture::sensor("KIEV", "BHZ", "1420070400.00000", "1433152899.00000", 1));
             // After the insert, index 1 is the original KIEV BHZ row. Its new inid 3 leads to
             // lp.resp instead of sts2.resp, which shows that this row was used and not the closed
             // one in front with inid 1.
             t.sensor[1]["inid"] = "3";
         },
         "KIEV", "BHZ", "lp.resp"},
        {"lbz looked up as Bz",
         [](Tables &t) {
             // The look-up name starts at the 'b', in upper case: bhz gives Bhz and lbz gives Bz.
             // The sensor row has to carry that form, while the record keeps lbz.
             t.wfdisc[6]["chan"] = "lbz";
             t.sensor[6]["chan"] = "Bz";
         },
         "ANTO", "lbz", "lp.resp"},
        {"closed and unreadable sensor rows in front are passed over",
         [](Tables &t) {
             Row unreadable = zelfixture::sensor("KIEV", "BHZ", "1420070400.00000", "1451606399.00000", 3);
             // Its endtime and inid are fine, and its original start would have covered the
             // record. Only the unreadable time takes it out of the search.
             unreadable["time"] = "soon";
             // The first of the two covers just the year 2000. Both carry inid 3, so using either
             // would give lp.resp.
             t.sensor.insert(t.sensor.begin(),
                             {zelfixture::sensor("KIEV", "BHZ", "946684800.00000", "978307199.00000", 3), unreadable});
         },
         "KIEV", "BHZ", "sts2.resp"},
        {"a later sensor duplicate of the same instrument loads",
         [](Tables &t) { t.sensor.push_back(zelfixture::sensor("KIEV", "BHZ", "1420070400.00000", "1451606399.00000", 1)); }, "KIEV", "BHZ",
         "sts2.resp"},
        {"first instrument of the inid wins, an unreadable row behind it is never reached",
         [](Tables &t) {
             // A second row for inid 1 behind the good one. Taking the last match instead of the
             // first would give other.resp.
             t.instrument.push_back(zelfixture::instrument(1, "paz", "other.resp"));
             Row bad = zelfixture::instrument(4, "paz", "bad.resp");
             // An unreadable instrument row is an error only when the search gets to it, as in
             // RefusalCodes. This one stands at the end, behind the rows that the records need.
             bad["ncalib"] = "n/a";
             t.instrument.push_back(bad);
         },
         "KIEV", "BHZ", "sts2.resp"},
        {"site epochs: the closed one and an unreadable one passed over, a later duplicate agrees",
         [](Tables &t) {
             Row bad = zelfixture::site("KIEV", "2000001", "-1", "1.0000", "30.5000", "0.1800");
             // The row is open from 2000 on and would cover the day, with latitude 1. The
             // unreadable elevation makes the search pass over it.
             bad["elev"] = "high";
             // The closed epoch has latitude 10 and the unreadable row latitude 1, so the check
             // for 50.45 tells which row was taken.
             t.site.insert(t.site.begin(),
                           {zelfixture::site("KIEV", "1990001", "1999365", "10.0000", "30.5000", "0.1800"), bad});
             // Valid on the record's day together with the original row. It loads because the
             // values agree; a different elevation would be refused, as the next test shows.
             t.site.push_back(zelfixture::site("KIEV", "2010001", "-1", "50.4500", "30.5000", "0.1800"));
         },
         "KIEV", "BHZ", "sts2.resp", 50.45f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        Tables t = zelfixture::quake();
        // Called without a null check, so each case in this table has to bring an edit.
        c.edit(t);
        zelfixture::write(tmp.path(), t);
        zel::set_sei set;
        Load r = loadDir(set, tmp.path());
        // Asserted before the look-up, since the fields of a record mean little after a failed
        // load.
        ASSERT_EQ(r.code, 0) << r.message;
        const zel::SeiRecord *rec = record(set, c.sta, c.chan);
        ASSERT_TRUE(rec);
        EXPECT_STREQ(rec->instfile, c.instfile);
        if (c.lat != 0.0f) {
            EXPECT_FLOAT_EQ(rec->st_lat, c.lat);
        }
        zel::FreeSeiSet(&set);
    }
}

// Two sensor rows valid at a record's time, or two site rows valid on its
// day, that give the record different values: the loader cannot tell which
// describes the station and refuses, naming the table file, both lines, the
// field and both values.  Rows that agree load (MatchingRules).
TEST(ZelLoader, RowsValidAtOnceThatDisagreeAreRefused)
{
    struct Case {
        const char *name;
        std::function<void(Tables &)> edit;
        // first and second are the two values as the message prints them, in the order of the
        // lines; validity names the two columns that bound the row's time.
        const char *table, *what, *field, *first, *second, *validity;
        int firstLine, secondLine, code;
    };
    const Case cases[] = {
        {"a sensor row of another instrument in front",
         [](Tables &t) {
             // Valid for all of 2015, so it overlaps the original row at the record's time and
             // differs from it in inid, 3 against 1.
             t.sensor.insert(t.sensor.begin(),
                             zelfixture::sensor("KIEV", "BHZ", "1420070400.00000", "1451606399.00000", 3));
         },
         "root.sensor", "KIEV BHZ at time 1433152900.000", "inid", "3", "1", "time, endtime", 1, 2, 101},
        {"a later sensor row of another calper",
         [](Tables &t) {
             Row later = zelfixture::sensor("obn", "BHE", "1420070400.00000", "-1", 1);
             later["calper"] = "1.000000";
             t.sensor.push_back(later);
         },
         "root.sensor", "obn BHE at time 1433152900.000", "calper", "20", "1", "time, endtime", 6, 9, 101},
        {"a later site row of another elevation",
         [](Tables &t) { t.site.push_back(zelfixture::site("KIEV", "2015001", "2015365", "50.4500", "30.5000", "0.2000")); },
         "root.site", "KIEV on day 2015152", "elev", "0.18", "0.2", "ondate, offdate", 1, 5, 101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        Tables t = zelfixture::quake();
        c.edit(t);
        zelfixture::write(tmp.path(), t);
        zel::set_sei set;
        Load r = loadDir(set, tmp.path());
        EXPECT_EQ(r.code, c.code);
        // Compared as a whole, so a change of wording in the loader has to be made here as well.
        // The field name appears twice, once for the difference and once in the advice.
        EXPECT_EQ(r.message, "Error: " + tmp.file(c.table) + " lines " + std::to_string(c.firstLine) + " and " +
                                 std::to_string(c.secondLine) + " both hold " + c.what + " and differ in " +
                                 c.field + ": " + c.first + " and " + c.second + "; end the validity of one row (" +
                                 c.validity + ") before the other begins, or give both rows the same " + c.field +
                                 " \n");
        zel::FreeSeiSet(&set);
    }
}

// Each edit of the sampling fields of one wfdisc row: a row whose endtime
// contradicts time + (nsamp - 1)/samprate is refused with code 101 naming
// the table file, the line and the values; the neighbours load.
TEST(ZelLoader, WfdiscRowWhoseEndtimeContradictsItsSampling)
{
    // The list of edits says for each one whether the loader must refuse it. The first sample lies
    // at time itself, hence nsamp - 1: 72000 samples at 20 per second from 1433152900 end 71999 /
    // 20 = 3599.95 seconds later, at 1433156499.95.
    for (const SamplingEdit &e : samplingEdits()) {
        SCOPED_TRACE(e.what);
        TempDir tmp;
        Tables t = zelfixture::quake();
        // The fourth row, ARU's bhn, named by its sensor look-up channel Bhn.
        Row &row = t.wfdisc.at(3);
        // row refers into t, so the edit is in the tables before they are written. The returned
        // fields go into the expected message.
        const SamplingFields fields = editSampling(row, e);
        zelfixture::write(tmp.path(), t);
        zel::set_sei set;
        const Load r = loadDir(set, tmp.path());
        if (e.refused) {
            EXPECT_EQ(r.code, 101);
            const std::string expected = endtimeRefusal(tmp.path() + "/quake.wfdisc line 4",
                                                        "ARU:Bhn", fields);
            EXPECT_EQ(r.message, expected);
            // The same text has to reach stderr as well as the message buffer.
            EXPECT_NE(r.err.find(expected), std::string::npos);
        } else {
            // Edits that do not count as a contradiction must load completely, so the check may
            // not be stricter than the list says.
            EXPECT_EQ(r.code, 0) << r.message;
        }
        zel::FreeSeiSet(&set);
    }
}
