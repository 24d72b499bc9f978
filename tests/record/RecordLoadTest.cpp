// Loading the record table from the "quake" databases.
#include <ravlin/record.h>

#include "RecordFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using recordfixture::Row;
using recordfixture::Tables;

// This must stay equal to the fixture's record time, 100 s after the event.
const double kRecordTime = 1195539430.25;

// Azimuth in degrees folded into -180 .. 180.
double fold(double deg)
{
    // fmod keeps the sign of its argument and leaves a value between -360 and 360, so one
    // correction by 360 is enough: 200 becomes -160, and -200 becomes 160.
    double d = std::fmod(deg, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

// The calib is in nanometres per count, so 1.5 gives 1.5e-9 metres per count. A calib of 0 gives
// 1, as for the ARU row. This helper is for the quake rows, none of which has a negative calib.
double normalisationOf(double calib) { return calib > 0.0 ? 1.0 / ((1.0 / calib) * 1e9) : 1.0; }

// Returns the first match, so with several rows of one station the table order decides. The
// callers use the pointer at once without a null check, so the value must exist in the fixture. A
// row lacking the key gains an empty field through operator[].
Row *findRow(std::vector<Row> &rows, const std::string &key, const std::string &value)
{
    for (Row &r : rows)
        if (r[key] == value)
            return &r;
    return nullptr;
}

} // namespace

// Loads the stored database through absolute paths and checks the messages, then every record
// against a table of expected values. A change to the quake fixture has to be matched both in the
// stored files and in that table.
TEST(RecordLoad, QuakeDatabaseFillsEveryRecord)
{
    ravtest::TempDir elsewhere; // response dirs must not depend on the current directory
    const std::string base = ravtest::dataPath("css");
    CDbeSeis db((base + "/quake.wfdisc").c_str(), (base + "/root.site").c_str(), (base + "/cat.origin").c_str());
    char message[SEI_MESSAGE_SIZE] = "";
    // The capture has to start before the load, since the loader writes its progress to stderr
    // while it runs.
    ravtest::StderrCapture err;
    ASSERT_EQ(db.OpenDBase(message), 0) << message;
    const std::string stderrText = err.stop();

    // The returned message and the stderr text are separate outputs, and both are compared in
    // full, including the spaces and line ends.
    EXPECT_STREQ(message, "Wfdisc Db: 'quake' 5 records\n Root Db for Instrument: 'root'\n Origin Db: 'cat'\n");
    EXPECT_EQ(stderrText, "WFDisc :> '" + base + "/quake'\n"
                          "DbRoot :> '" + base + "/root'\n"
                          "DbOrigin :> '" + base + "/cat'\n"
                          "Event:>  year = 2007 month = 11 day = 20\n"
                          "Event:>  hour = 6 minute = 15 second = 30.25\n"
                          "Event:>  lat = 38.3 lon = 142.4 depth = 25\n");

    // The table is read through the database object, which must therefore outlive the checks.
    // Nothing is freed here, unlike in the tests that fill a set_sei of their own.
    const set_sei *ps = db.Sei();
    ASSERT_EQ(ps->nsei, 5);
    // The longest record is KIEV BHN with 72000 samples, one more than BHE, and it is not the
    // first row.
    EXPECT_EQ(ps->max_nsamp, 72000);

    // Distances and azimuths: geodesics on the Clarke 1866 ellipsoid from
    // GeodSolve -i -e 6378206.4 1/294.9786982, station first (forward
    // azimuth at the station, forward azimuth at the event, metres).
    struct Geodesic {
        double azi1, azi2, metres;
    };
    const Geodesic kiev{49.53181244, 141.85080028, 8144368.485};
    const Geodesic aru{70.69377498, 138.26548556, 6213908.133};
    const Geodesic obn{54.88341220, 143.35957261, 7503261.161};

    // One row per record, in wfdisc order. orVang and orHang follow from the component letter,
    // while vang and hang come from the sitechan row, which is why BHN expects 0 in one and 2.5 in
    // the other.
    struct Expect {
        const char *name, *mapped, *comp, *orbit, *suffix;
        float orVang, orHang, vang, hang;
        // nzeros includes the added ones: the velocity response has 2 zeros in its file and gains
        // 1, which gives 3. The acceleration response has none and gains 2.
        int nzeros, npoles, added;
        double calib, stLat;
        Geodesic geo;
        const char *respFile;
        float a0;
    } expect[] = {
        {"KIEV:1:BHZ", "BHZ", "Z", "1", "BHZ", 0, 0, 0, 0, 3, 2, 1, 1.5, 50.45, kiev, "sts1.resp", 3948.58f},
        {"KIEV:1:BHN", "BHN", "N", "1", "BHN", 90, 0, 90, 2.5, 3, 2, 1, 0.75, 50.45, kiev, "sts1.resp", 3948.58f},
        {"KIEV:1:BHE", "BHE", "E", "1", "rbhe", 90, 90, 90, 92.5, 3, 2, 1, 0.75, 50.45, kiev, "sts1.resp", 3948.58f},
        {"ARU:2:bhz", "Bhz", "z", "2", "BHZ", 0, 0, 0, 0, 3, 2, 0, 0.0, 56.43, aru, "aru.resp", 1.0f},
        {"OBN:1:LHZ", "LHZ", "Z", "1", "LHZ", 0, 0, 0, 0, 2, 5, 2, 2.0, 55.11, obn, "obn.resp", 0.5f},
    };
    // The earlier assertion that there are 5 records also keeps this index inside the expectation
    // table.
    for (int i = 0; i < ps->nsei; ++i) {
        const SeiRecord &r = *ps->sei[i];
        const Expect &e = expect[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(RecordName(r), e.name);
        // The mapped name has its first letter in upper case, so bhz becomes Bhz, while chan
        // itself keeps the spelling of the wfdisc row.
        EXPECT_STREQ(r.chan_mapped, e.mapped);
        // The component is the last letter of the channel with its case kept, hence z for ARU.
        EXPECT_STREQ(r.comp, e.comp);
        // OBN.LHZ has no orbit part in its file name and falls back to orbit 1.
        EXPECT_STREQ(r.orbit, e.orbit);
        EXPECT_STREQ(r.suffix, e.suffix);
        EXPECT_STREQ(r.chan_saved, r.chan);
        EXPECT_STREQ(r.sta_copy, r.sta);
        EXPECT_EQ(r.or_vang, e.orVang);
        EXPECT_EQ(r.or_hang, e.orHang);
        EXPECT_EQ(r.vang, e.vang);
        EXPECT_EQ(r.hang, e.hang);
        EXPECT_FLOAT_EQ(r.st_lat, static_cast<float>(e.stLat)); // the site row valid on the day

        // Event, wfdisc copies and timing.
        EXPECT_EQ(r.ev_year, 2007);
        EXPECT_EQ(r.ev_month, 11);
        EXPECT_EQ(r.ev_day, 20);
        EXPECT_EQ(r.ev_doy, 324);
        EXPECT_EQ(r.ev_hour, 6);
        EXPECT_EQ(r.ev_minute, 15);
        EXPECT_FLOAT_EQ(r.ev_second, 30.25f);
        EXPECT_EQ(r.mb, 0.0f); // -999 in the table
        EXPECT_FLOAT_EQ(r.ms, 6.5f);
        EXPECT_FLOAT_EQ(r.ev_depth, 25.0f);
        EXPECT_EQ(r.time, kRecordTime);
        // The start is relative to the event: 1195539430.25 - 1195539330.25 = 100 s.
        EXPECT_FLOAT_EQ(r.rel_start, 100.0f);
        EXPECT_FLOAT_EQ(r.dt, 1.0f / r.samprate);
        EXPECT_EQ(r.nsample, r.nsamp);
        EXPECT_EQ(r.jdate, 2007324);
        // wfid and lddate both count up with the row, so these two checks prove that the records
        // keep the order of the table.
        EXPECT_EQ(r.wfid, i + 1);
        EXPECT_EQ(r.lddate, 1195600000.0 + i + 1);
        EXPECT_EQ(r.segtype, 'o');
        EXPECT_STREQ(r.dir, "wf");
        EXPECT_STREQ(r.datatype, "s4");
        // Loading fills the descriptions of the records and leaves the samples unread.
        EXPECT_EQ(r.samples, nullptr);

        // Response: the first paz stage, displacement zeros added at the origin.
        EXPECT_EQ(std::string(r.resp_dir), base + "/resp");
        EXPECT_STREQ(r.resp_file, e.respFile);
        EXPECT_FLOAT_EQ(r.a0, e.a0);
        EXPECT_EQ(r.nzeros, e.nzeros);
        EXPECT_EQ(r.npoles, e.npoles);
        // The added zeros sit behind those from the file, so the last e.added entries are checked.
        // For KIEV that is index 2 of 3, for OBN indices 0 and 1, and for ARU the loop does not
        // run.
        for (int k = r.nzeros - e.added; k < r.nzeros; ++k) {
            EXPECT_EQ(r.zeros[k].r, 0.0f) << "zero " << k;
            EXPECT_EQ(r.zeros[k].i, 0.0f) << "zero " << k;
        }
        // The tolerance is relative, because the values are near 1e-9 and a fixed one would accept
        // almost anything.
        EXPECT_NEAR(r.norm, normalisationOf(e.calib), 1e-6 * normalisationOf(e.calib));

        // Azimuth from the event to the station, back azimuth from the
        // station to the event.
        EXPECT_NEAR(r.distance, e.geo.metres / 1000.0, 2.0);
        // The difference is folded, not the angles, so that two headings on either side of the
        // -180/180 seam still count as close.
        EXPECT_NEAR(fold(r.back_azimuth - e.geo.azi1), 0.0, 0.5);
        // azi2 is the heading of the path as it runs on past the event, so the way back to the
        // station is 180 degrees from it. For KIEV that is 321.85, which the record may hold as
        // -38.15; the difference of -360 folds to 0.
        EXPECT_NEAR(fold(r.azimuth - (e.geo.azi2 + 180.0)), 0.0, 0.5);
        EXPECT_GE(r.azimuth, -180.0f);
        EXPECT_LE(r.azimuth, 180.0f);
    }

    // Poles and zeros of the velocity response, narrowed to float.
    const SeiRecord &z = *ps->sei[0];
    // Exact comparison works because the literals are floats too, and the same decimal value is
    // narrowed on both sides.
    EXPECT_EQ(z.poles[1].r, -0.01234f);
    EXPECT_EQ(z.poles[1].i, -0.01234f);
    // The file's own zeros come first and keep their order, with the added one after them.
    EXPECT_EQ(z.zeros[0].r, -10.5f);
    EXPECT_EQ(z.zeros[1].r, -20.25f);
    EXPECT_EQ(z.zeros[1].i, 3.5f);
    EXPECT_STREQ(z.rsptype, "V");
    const SeiRecord &aruRec = *ps->sei[3];
    EXPECT_STREQ(aruRec.chan, "bhz");
    // The third zero of the file is still third, so nothing was put in front of it or merged with
    // the two at the origin.
    EXPECT_EQ(aruRec.zeros[2].r, -4.5f); // type D keeps the file's zeros
}

// Orientation of every component letter, with the record's own back azimuth
// of about 30 degrees for the rotated components.
TEST(RecordLoad, OrientationByComponent)
{
    // The second filling step is called here without any database. The test sets the fields it
    // needs by hand, and the response file is the one thing read from disk.
    ravtest::TempDir dir;
    // The smallest useful response: a constant of 2, one pole and one zero. With type D the counts
    // must stay at 1 and 1.
    ravtest::writeFile(dir.file("d.resp"), "theoretical 1 s paz\n2.0\n1\n-1 0 0 0\n1\n-2 0 0 0\n");
    const char *comps = "enzrtxENZRT";
    // The letters, n and the cases table further down go by the same index, so a new letter has to
    // be added in all three.
    const int n = 11;
    set_sei ps{};
    // The array and each record are allocated with new because FreeSeiTable is given the whole
    // table at the end.
    ps.sei = new SeiRecord *[n];
    ps.nsei = n;
    for (int i = 0; i < n; ++i) {
        // The parentheses start the record from zeroed fields. The test relies on that for the
        // station at 0 N 0 E, the calib of 0 and the end of the one-letter comp string.
        SeiRecord *r = ps.sei[i] = new SeiRecord();
        r->comp[0] = comps[i];
        std::snprintf(r->sta, sizeof r->sta, "S%d", i);
        r->samprate = 1.0f;
        // The lengths rise from 10 to 110, so the maximum is in the last record and a search that
        // stopped early would miss it.
        r->nsamp = 10 * (i + 1);
        std::snprintf(r->rsptype, sizeof r->rsptype, "D");
        std::snprintf(r->resp_dir, sizeof r->resp_dir, "%s", dir.path().c_str());
        std::snprintf(r->resp_file, sizeof r->resp_file, "d.resp");
        // Event 1 degree away from the station in the direction 30 degrees
        // east of north.
        r->ev_lat = static_cast<float>(std::cos(30.0 * M_PI / 180.0));
        // Near the equator a degree of latitude and one of longitude are almost equally long, so
        // steps of 0.866 north and 0.5 east make a direction of about 30 degrees. The small
        // inequality is why the checks allow 0.3.
        r->ev_lon = static_cast<float>(std::sin(30.0 * M_PI / 180.0));
    }
    char message[SEI_MESSAGE_SIZE] = "";
    ASSERT_EQ(Fill_Db2Sei_2(&ps, message), 0) << message;
    EXPECT_EQ(ps.max_nsamp, 10 * n);

    // A hang of NAN marks the rotated components, whose angle depends on the back azimuth. With 30
    // degrees, r points away from the event at 30 + 180 = 210, and t lies at 30 + 270 = 300. The
    // unknown letter x gets 0 for both angles.
    struct Case {
        char comp;
        float vang;
        double hang; // NAN: 30 degrees of back azimuth give the value below
        double hangNear;
        double fromBaz;
    } cases[] = {
        {'e', 90, 90, 0, 0},         {'n', 90, 0, 0, 0},          {'z', 0, 0, 0, 0},
        {'r', 90, NAN, 210, 180},    {'t', 90, NAN, 300, 270},    {'x', 0, 0, 0, 0},
        {'E', 90, 90, 0, 0},         {'N', 90, 0, 0, 0},          {'Z', 0, 0, 0, 0},
        {'R', 90, NAN, 210, 180},    {'T', 90, NAN, 300, 270},
    };
    for (int i = 0; i < n; ++i) {
        const SeiRecord &r = *ps.sei[i];
        const Case &c = cases[i];
        SCOPED_TRACE(testing::Message() << "component " << c.comp);
        ASSERT_EQ(r.comp[0], c.comp);
        EXPECT_NEAR(r.back_azimuth, 30.0, 0.3);
        EXPECT_EQ(r.or_vang, c.vang);
        // NAN compares unequal even to itself, so it has to be tested with isnan.
        if (std::isnan(c.hang)) {
            EXPECT_NEAR(r.or_hang, c.hangNear, 0.3);
            // The first check fixes the rough direction, this one the exact relation to the
            // record's own back azimuth. The sum is not folded into -180 to 180.
            EXPECT_FLOAT_EQ(r.or_hang, r.back_azimuth + static_cast<float>(c.fromBaz));
        } else {
            EXPECT_EQ(r.or_hang, c.hang);
        }
        EXPECT_EQ(r.nzeros, 1);
        EXPECT_EQ(r.npoles, 1);
        EXPECT_EQ(r.norm, 1.0f); // calib 0
    }
    FreeSeiTable(&ps);
}

// The normalisation of a record is its calib in m per count, the sign kept:
// a negative calib is a channel of reversed polarity, in the same units as
// a positive one, so that negating a channel's samples and its calib
// describes the same ground motion, bit for bit.  A calib of 0 (either
// sign) takes the counts as metres.
TEST(RecordLoad, NormalisationIsCalibInMetresWithItsSign)
{
    struct Case {
        const char *calib;
        double metresPerCount; // 0: the counts are metres
    };
    // The first two cases must remain a value and its negation, since they are compared with each
    // other after the loop.
    const Case cases[] = {
        {"1.500000", 1.5e-9},  {"-1.500000", -1.5e-9}, {"0.000010", 1e-14}, {"-250000.000000", -2.5e-4},
        {"0.000000", 0.0},     {"-0.000000", 0.0},
    };
    std::vector<float> loaded;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.calib);
        ravtest::TempDir dir;
        Tables t = recordfixture::quake();
        // The first BHZ row is KIEV's, which becomes record 0, the one whose norm is read below.
        findRow(t.wfdisc, "chan", "BHZ")->at("calib") = c.calib;
        recordfixture::write(dir.path(), t);
        char message[SEI_MESSAGE_SIZE] = "";
        set_sei ps{};
        ravtest::StderrCapture quiet;
        ASSERT_EQ(Get_Seiemograms_From_db(&ps, "quake.wfdisc", "root.site", "cat.origin", message), 0) << message;
        quiet.stop();
        // The value is copied before the table is freed, because the record is gone afterwards.
        const float norm = ps.sei[0]->norm;
        FreeSeiTable(&ps);
        if (c.metresPerCount == 0.0)
            EXPECT_EQ(norm, 1.0f);
        else
            EXPECT_NEAR(norm, c.metresPerCount, 1e-6 * std::fabs(c.metresPerCount));
        // The function is also called directly, and must agree with the loaded value to the last
        // bit. strtof gives it the calib in single precision.
        EXPECT_EQ(Record_Normalisation(std::strtof(c.calib, nullptr)), norm);
        loaded.push_back(norm);
    }
    // A negated calib gives exactly the negated normalisation.
    EXPECT_EQ(loaded[1], -loaded[0]);
    // These values have no short binary form or are very small or very large, where a separate
    // path for negative values would round differently.
    for (float calib : {1.0f, 0.3f, 7e-7f, 3.1e12f})
        EXPECT_EQ(Record_Normalisation(-calib), -Record_Normalisation(calib)) << calib;
}

namespace {

// One way to spoil the good database and what should come of it. The change is applied to the
// tables before they are written, and the three paths can point the loader at a wrong database
// without any change.
struct Failure {
    const char *name;
    std::function<void(Tables &)> change;
    std::string wfdisc, root, origin; // paths given to the loader
    int code;                          // of Get_Seiemograms_From_db
    // A case with 0 fails before the filling starts, so only the full loader can show it.
    int fill;                          // 1 or 2: the filling step that fails, 0 none
    int fillCode;
    std::string message;
};

// Runs the filling steps directly on the databases of the current directory.
void runFill(int stage, int *code, std::string *message)
{
    // The names have no directory, so the test's database must be in the current directory when
    // this is called.
    Dbptr *wf = db30_create("quake");
    Dbptr *root = db30_create("root");
    Dbptr *ori = db30_create("cat");
    set_sei ps{};
    int n = DBL_get_ntuples(wf, "wfdisc");
    ps.sei = new SeiRecord *[n];
    ps.nsei = n;
    // Every slot gets a record before the filling starts, so the table can be freed even when the
    // first step fails at once.
    for (int i = 0; i < n; ++i)
        ps.sei[i] = new SeiRecord();
    char m[SEI_MESSAGE_SIZE] = "";
    *code = Fill_Db2Sei_1(&ps, wf, root, ori, m);
    // The second step works on what the first has filled in, so it runs after it on the same
    // records. For such a case the first step must succeed, or the code seen would belong to the
    // wrong step.
    if (stage == 2) {
        EXPECT_EQ(*code, 0) << m;
        *code = Fill_Db2Sei_2(&ps, m);
    }
    *message = m;
    FreeSeiTable(&ps);
}

} // namespace

// Each case breaks one thing in the good database and expects one exact code and message. The full
// loader runs first, then the filling step alone if the failure lies there. In the table, code 101
// goes with the first step and 102 with the second, while smaller codes mean a bad name or a
// missing relation.
TEST(RecordLoad, FailuresGiveTheirCodesAndMessages)
{
    const std::string wf = "quake.wfdisc", root = "root.site", ori = "cat.origin";
    auto none = [](Tables &) {};
    // Makes a change that sets one field in every row matching sta and chan, where null matches
    // any. The pointers are captured, not the text, so the arguments have to outlive the case
    // table, as string literals do.
    auto setField = [](const char *table, const char *sta, const char *chan, const char *field, const char *value) {
        return [=](Tables &t) {
            // Any name other than wfdisc or instrument selects the sensor table, so a further
            // table needs a branch of its own.
            std::vector<Row> &rows = std::string(table) == "wfdisc"       ? t.wfdisc
                                     : std::string(table) == "instrument" ? t.instrument
                                                                          : t.sensor;
            // The null tests come first for a reason: r["chan"] on an instrument row would add a
            // field that the table does not have.
            for (Row &r : rows)
                if ((!sta || r["sta"] == sta) && (!chan || r["chan"] == chan))
                    r[field] = value;
        };
    };
    const Failure cases[] = {
        {"wfdisc path without a dot", none, "quakewfdisc", root, ori, 1, 0, 0,
         "Error:> quakewfdisc isn't RootDBase Name \n"},
        {"wfdisc database empty", none, "nothing.wfdisc", root, ori, 1, 0, 0,
         "Error:> Name 'nothing' isn't RootDBase Name \n"},
        {"no wfdisc rows", none, "root.wfdisc", root, ori, 2, 0, 0,
         "Error:> DBase 'root' doesn't contain WfDisc relation\n"},
        {"root path without a dot", none, wf, "sub.dir/root", ori, 1, 0, 0, "Error:> root isn't RootDBase Name\n"},
        {"no sensor table", [](Tables &t) { t.sensor.clear(); }, wf, root, ori, 3, 0, 0,
         "Error:> DBase 'root' doesn't contain DBSensor relation\n"},
        {"no instrument table", [](Tables &t) { t.instrument.clear(); }, wf, root, ori, 4, 0, 0,
         "Error:> DBase 'root' doesn't contain Instrument relation\n"},
        {"no site table", [](Tables &t) { t.site.clear(); }, wf, root, ori, 5, 0, 0,
         "Error:> DBase 'root' doesn't contain Site relation\n"},
        {"no sitechan table", [](Tables &t) { t.sitechan.clear(); }, wf, root, ori, 5, 0, 0,
         "Error:> DBase 'root' doesn't contain Sitechan relation\n"},
        {"no origin rows", none, wf, root, "root.origin", 6, 0, 0,
         "Error:> DBase 'root' doesn't contain Origin relation\n"},
        {"origin row unreadable", [](Tables &t) { t.origin[0]["time"] = "soon"; }, wf, root, ori, 101, 1, 1,
         "Error: Origin relation. Attribute-valueField reading.\n"
         "cat.origin line 1: field 'time' holds 'soon', not a value of its type\n"},
        {"wfdisc row unreadable", setField("wfdisc", "ARU", nullptr, "nsamp", "many"), wf, root, ori, 101, 1, 2,
         "Error: Wfdisc relation. Attribute-valueField reading.\n"
         "quake.wfdisc line 4: field 'nsamp' holds 'many', not a value of its type\n"},
        {"samprate 0", setField("wfdisc", "KIEV", "BHZ", "samprate", "0.0"), wf, root, ori, 101, 1, 3,
         "Error: Samprate for 'KIEV:BHZ' is wrong: quake.wfdisc line 1 holds samprate 0; it must be positive, the "
         "number of samples per second \n"},
        {"samprate -1", setField("wfdisc", "OBN", nullptr, "samprate", "-1.0"), wf, root, ori, 101, 1, 3,
         "Error: Samprate for 'OBN:LHZ' is wrong: quake.wfdisc line 5 holds samprate -1; it must be positive, the "
         "number of samples per second \n"},
        {"wfdisc time past the calendar", setField("wfdisc", "KIEV", "BHZ", "time", "100000000000000.0"), wf,
         root, ori, 101, 1, 9,
         "Error: Wfdisc relation, row 1 (KIEV:BHZ): time 1e+14 is not a date within the years 1 to 9999. \n"},
        {"wfdisc lddate before the calendar", setField("wfdisc", "OBN", nullptr, "lddate", "-10000000000000.0"),
         wf, root, ori, 101, 1, 9,
         "Error: Wfdisc relation, row 5 (OBN:LHZ): lddate -1e+13 is not a date within the years 1 to 9999. \n"},
        {"samprate infinite", setField("wfdisc", "KIEV", "BHZ", "samprate", "1e99"), wf, root, ori, 101, 1, 9,
         "Error: Wfdisc relation, row 1 (KIEV:BHZ): samprate inf is outside 0 < samprate <= 1e+06. \n"},
        {"calib infinite", setField("wfdisc", "KIEV", "BHZ", "calib", "1e99"), wf, root, ori, 101, 1, 9,
         "Error: Wfdisc relation, row 1 (KIEV:BHZ): calib inf is not a finite number. \n"},
        {"origin time past the calendar", [](Tables &t) { t.origin[0]["time"] = "-1e14"; }, wf, root, ori, 101, 1,
         9, "Error: Origin relation: time -1e+14 is not a date within the years 1 to 9999. \n"},
        {"no sensor row", [](Tables &t) { t.sensor.pop_back(); }, wf, root, ori, 101, 1, 4,
         "Error: sta(OBN),chan(LHZ),time(1.19554e+09) are not found in DbSensor \n"},
        {"sensor row for the unmapped channel only", setField("sensor", "ARU", nullptr, "chan", "bhz"), wf, root,
         ori, 101, 1, 4, "Error: sta(ARU),chan(Bhz),time(1.19554e+09) are not found in DbSensor \n"},
        {"instrument row unreadable", setField("instrument", nullptr, nullptr, "ncalib", "n/a"), wf, root, ori, 101,
         1, 5, "Error: Attribute-value Field reading for Instrument Relation \n"
         "root.instrument line 1: field 'ncalib' holds 'n/a', not a value of its type\n"},
        {"no instrument with the inid", [](Tables &t) { findRow(t.instrument, "inid", "3")->at("inid") = "4"; },
         wf, root, ori, 101, 1, 6,
         "Error: sta(OBN),chan(LHZ),time(1.19554e+09): the sensor row's inid 3 has no row in the instrument table \n"},
        {"no site row", [](Tables &t) { findRow(t.site, "sta", "ARU")->at("offdate") = "2007323"; }, wf, root, ori,
         101, 1, 7, "Error:  sta(ARU),time(1.19554e+09) are not found in DbSite \n"},
        {"no sitechan row", [](Tables &t) { findRow(t.sitechan, "chan", "BHE")->at("chan") = "BH2"; }, wf, root,
         ori, 101, 1, 7, "Error:  sta(KIEV),time(1.19554e+09) are not found in DbSitechan \n"},
        {"orbit of three characters", setField("wfdisc", "ARU", nullptr, "dfile", "ARU.123.x.BHZ"), wf, root, ori,
         101, 1, 8, "Error: Orbit '123' of 'ARU:bhz' (dfile 'ARU.123.x.BHZ') has more than 2 characters. \n"},
        {"empty channel", setField("wfdisc", "ARU", nullptr, "chan", ""), wf, root, ori, 101, 1, 8,
         "Error: Wfdisc record 3 of 'ARU' has no channel code. \n"},
        {"missing response file", [](Tables &t) { t.responses.erase("obn.resp"); }, wf, root, ori, 102, 2, 3,
         "Error: Cannot read response file './resp/obn.resp' for 'OBN:LHZ' \n   (" + std::string(std::strerror(ENOENT)) +
             ")\n"},
        {"malformed response file", [](Tables &t) { t.responses["obn.resp"] = "measured 1 x paz\n1.0\n5\n"; }, wf,
         root, ori, 102, 2, 3,
         "Error: Cannot read response file './resp/obn.resp' for 'OBN:LHZ' \n"
         "   (End of file after line 3; expected pole 1 of 5)\n"},
        {"response file of a bad source word after comments",
         [](Tables &t) { t.responses["obn.resp"] = "# made by hand\n\ngarbage here\n"; }, wf, root, ori, 102, 2, 3,
         "Error: Cannot read response file './resp/obn.resp' for 'OBN:LHZ' \n"
         "   (Bad source = 'garbage' in file line 3; expected theoretical, measured or unknown)\n"},
        {"response without poles and zeros",
         [](Tables &t) { t.responses["aru.resp"] = "measured 1 x fap\n1\n1 1 0 0 0\n"; }, wf, root, ori, 102, 2, 4,
         "Error: Response file './resp/aru.resp' has no poles-and-zeros stage ('ARU:bhz') \n"},
        {"response type not D, V or A", setField("instrument", nullptr, nullptr, "rsptype", "paz"), wf, root, ori,
         102, 2, 2, "Error: Insrument table does not contain  'response type:(D,V,A)' for 'KIEV:BHZ' \n"},
        {"too many poles",
         [](Tables &t) {
             // The file is well formed and its count matches its lines, so reading succeeds and
             // the refusal comes from the number of poles. That is why code 5 is expected and not
             // 3.
             std::string text = "theoretical 1 x paz\n1.0\n54\n";
             for (int k = 0; k < 54; ++k)
                 text += "-1 0 0 0\n";
             t.responses["obn.resp"] = text + "0\n";
         },
         wf, root, ori, 102, 2, 5, "Error: Response of 'OBN:LHZ' has too many poles or zeros \n"},
        {"pole beyond single precision",
         [](Tables &t) { t.responses["obn.resp"] = "theoretical 1 x paz\n1.0\n1\n-1e300 0 0 0\n0\n"; }, wf, root,
         ori, 102, 2, 5, "Error: Response file './resp/obn.resp' of 'OBN:LHZ': pole 1 is not a finite number. \n"},
        {"event below 800 km", [](Tables &t) { t.origin[0]["depth"] = "2000.0000"; }, wf, root, ori, 101, 1, 9,
         "Error: cat.origin line 1, the origin table's first row, which gives the event: depth 2000.0000 is outside "
         "0 to 800 km; mend it, or put the event's origin in the first row \n"},
        {"event latitude beyond the pole", [](Tables &t) { t.origin[0]["lat"] = "-90.5000"; }, wf, root, ori, 101,
         1, 9,
         "Error: cat.origin line 1, the origin table's first row, which gives the event: lat -90.5000 is outside "
         "-90 to 90 degrees; mend it, or put the event's origin in the first row \n"},
        {"too many zeros with the added ones",
         [](Tables &t) {
             // The list has no poles, so the zeros alone cause the refusal, and the two added ones
             // have to be counted before anything is stored.
             std::string text = "theoretical 1 x paz\n1.0\n0\n19\n";
             for (int k = 0; k < 19; ++k)
                 text += "-1 0 0 0\n";
             t.responses["obn.resp"] = text; // 19 + 2 for type A
         },
         wf, root, ori, 102, 2, 5, "Error: Response of 'OBN:LHZ' has too many poles or zeros \n"},
    };
    for (const Failure &c : cases) {
        SCOPED_TRACE(c.name);
        ravtest::TempDir dir;
        // The path sub.dir/root has its dot in the directory and none in the file name. The
        // directory exists, so the refusal can come from the name alone.
        ravtest::makeDirs(dir.file("sub.dir"));
        Tables t = recordfixture::quake();
        c.change(t);
        recordfixture::write(dir.path(), t);

        char message[SEI_MESSAGE_SIZE] = "";
        ravtest::StderrCapture err;
        // The same broken files are loaded twice, through the class and through the plain
        // function. Both write to the same message buffer, so the text compared below is that of
        // the second call.
        CDbeSeis db(c.wfdisc.c_str(), c.root.c_str(), c.origin.c_str());
        int open = db.OpenDBase(message);
        set_sei ps{};
        int code = Get_Seiemograms_From_db(&ps, c.wfdisc.c_str(), c.root.c_str(), c.origin.c_str(), message);
        std::string stderrText = err.stop();
        // The class reports 1 for each of these failures, whatever the detailed code is. The code
        // itself comes from the function.
        EXPECT_EQ(open, 1);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, c.message);
        // Step 2 with code 3 is a response file that could not be read, which is also announced on
        // stderr.
        if (c.fill == 2 && c.fillCode == 3) {
            EXPECT_NE(stderrText.find("Rvlcss:> Read response error. \n"), std::string::npos);
        }
        // Freeing must work after a failed load too, whether the table is still empty or partly
        // filled.
        FreeSeiTable(&ps);

        if (c.fill != 0) {
            // Starting from -1, which no case expects, exposes a step that never set its code.
            int fillCode = -1;
            std::string fillMessage;
            ravtest::StderrCapture quiet;
            runFill(c.fill, &fillCode, &fillMessage);
            quiet.stop();
            EXPECT_EQ(fillCode, c.fillCode);
            // The message must be the same as the full loader's, so the loader passes the step's
            // text on without adding to it.
            EXPECT_EQ(fillMessage, c.message);
        }
    }
}

// The orbit of an orbit-form dfile is what the computation counts from 1:
// one or two digits, 1 or more ("01" loads and keeps its text).  Anything
// else is refused at loading, before a project is made from it, instead of
// stopping the attenuation program or the inversion after the spectra.
TEST(RecordLoad, OrbitIsOneOrTwoDigitsFromOne)
{
    struct Case {
        const char *dfile;
        const char *orbit; // null: refused
    };
    // A name with one dot has no orbit part and counts as orbit 1. Signs are refused although a
    // number parser would accept +1, and so is an empty part between two dots.
    const Case cases[] = {
        {"ARU.BHZ", "1"},       {"ARU.1.x.BHZ", "1"},     {"ARU.01.x.BHZ", "01"}, {"ARU.9.x.BHZ", "9"},
        {"ARU.99.x.BHZ", "99"}, {"ARU.0.x.BHZ", nullptr}, {"ARU.00.x.BHZ", nullptr}, {"ARU.1a.x.BHZ", nullptr},
        {"ARU.a1.x.BHZ", nullptr}, {"ARU.-1.x.BHZ", nullptr}, {"ARU.+1.x.BHZ", nullptr}, {"ARU..x.BHZ", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dfile);
        ravtest::TempDir dir;
        Tables t = recordfixture::quake();
        // The ARU row is the fourth, so its record is sei[3] below.
        findRow(t.wfdisc, "sta", "ARU")->at("dfile") = c.dfile;
        recordfixture::write(dir.path(), t);
        char message[SEI_MESSAGE_SIZE] = "";
        set_sei ps{};
        ravtest::StderrCapture err;
        const int code = Get_Seiemograms_From_db(&ps, "quake.wfdisc", "root.site", "cat.origin", message);
        err.stop();
        if (c.orbit) {
            EXPECT_EQ(code, 0) << message;
            // The count is asserted, not merely expected, because the next lines index the fourth
            // record.
            ASSERT_EQ(ps.nsei, 5);
            EXPECT_STREQ(ps.sei[3]->orbit, c.orbit);
            // The record name uses the orbit as text, so 01 gives ARU:01:bhz and is not shortened
            // to 1.
            EXPECT_EQ(RecordName(*ps.sei[3]), "ARU:" + std::string(c.orbit) + ":bhz");
        } else {
            // The orbit text is what lies between the first and second '.'.
            const std::string d = c.dfile;
            // For ARU.1a.x.BHZ the dots are at 3 and 6, and the two characters from 4 give 1a. For
            // ARU..x.BHZ they are at 3 and 4, which gives an empty text. Each refused name needs
            // two dots for this to work.
            const size_t first = d.find('.'), second = d.find('.', first + 1);
            const std::string orbit = d.substr(first + 1, second - first - 1);
            EXPECT_EQ(code, 101);
            EXPECT_EQ(std::string(message), "Error: Orbit '" + orbit + "' of 'ARU:bhz' (dfile '" + d +
                                                "') is not an orbit number (1 to 99, one or two digits). \n");
        }
        FreeSeiTable(&ps);
    }
}

// A response file that is a FIFO, a link to /dev/zero or a link to a FIFO
// is refused at once with what it is, where the reader would wait for ever
// or fill the memory.  The loads run as the ordinary user in children that
// are ended after a few seconds.
TEST(RecordLoad, ResponseFileThatIsNoRegularFileIsRefused)
{
    for (ravtest::NotRegular kind : ravtest::kNotRegularFiles) {
        SCOPED_TRACE(ravtest::notRegularName(kind));
        ravtest::TempDir dir;
        Tables t = recordfixture::quake();
        // The entry is removed so that write does not create a regular file under the name that
        // the special file takes below.
        t.responses.erase("obn.resp");
        recordfixture::write(dir.path(), t);
        // Ownership is handed over after the files are written and before the child starts, since
        // the child runs as another user and has to reach them.
        ravtest::handToOrdinaryUser(dir.path());
        ravtest::handToOrdinaryUser(dir.file("resp"));
        ravtest::makeNotRegular(kind, dir.file("resp/obn.resp"));
        const ravtest::ChildRun run = ravtest::runInChild(
            [](std::string &report) {
                // This part runs in the child process, so its variables do not reach the test. The
                // code and the message are joined into the report string, and the checks are made
                // on that in the parent.
                char message[SEI_MESSAGE_SIZE] = "";
                set_sei ps{};
                ravtest::StderrCapture quiet;
                const int code = Get_Seiemograms_From_db(&ps, "quake.wfdisc", "root.site", "cat.origin", message);
                FreeSeiTable(&ps);
                report = std::to_string(code) + " " + message;
                return 0;
            },
            5, true);
        // A child that had to be ended does not give status 0, so a reader that hangs fails here
        // instead of blocking the test run.
        EXPECT_EQ(run.status, 0) << "the loader did not return";
        // The limit is well below the 5 s after which the child is ended, so a refusal that comes
        // only after a wait fails as well.
        EXPECT_LT(run.seconds, 1.0);
        EXPECT_EQ(run.report,
                  "102 Error: Cannot read response file './resp/obn.resp' for 'OBN:LHZ' \n   (not a regular file)\n");
    }
}

// A wfdisc written in another column layout is refused before any field of
// it is taken, with the table file, the line and the field.
TEST(RecordLoad, WfdiscOfAnotherLayoutIsRefused)
{
    ravtest::TempDir dir;
    Tables t = recordfixture::quake();
    // The second row gets a five-digit foff, because losing a digit of 0 would change nothing.
    t.wfdisc[1]["foff"] = "19200";
    recordfixture::write(dir.path(), t);
    // The file is edited as text after writing, since the row builder cannot produce a misplaced
    // column.
    std::vector<std::string> lines = ravtest::readLines("quake.wfdisc");
    ASSERT_GE(lines.size(), 2u);
    // foff one column further right, its last digit in the blank column
    // after it: read by the columns, "19200" would become 1920.
    const std::string &l = lines[1];
    // Makes sure the offsets still match the layout before the line is altered. The field takes
    // characters 246 to 255 counted from 0, and 256 is the blank after it.
    ASSERT_EQ(l.substr(246, 10), "     19200");
    // A blank goes in before the field and the one after it is dropped, so the line keeps its
    // length and the later fields stay in place. l refers to this same line, which is fine because
    // the new text is complete before it is assigned.
    lines[1] = l.substr(0, 246) + " " + l.substr(246, 10) + l.substr(257);
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    ravtest::writeFile("quake.wfdisc", text);
    char message[SEI_MESSAGE_SIZE] = "";
    set_sei ps{};
    ravtest::StderrCapture err;
    const int code = Get_Seiemograms_From_db(&ps, "quake.wfdisc", "root.site", "cat.origin", message);
    err.stop();
    EXPECT_EQ(code, 101);
    // The column is counted from 1: the field after the blank starts at offset 257, hence column
    // 258. The line number 2 is that of the altered row.
    EXPECT_STREQ(message, "Error: quake.wfdisc line 2: no blank before field 'commid' at column 258 (the line does "
                          "not have the wfdisc layout)\n");
    FreeSeiTable(&ps);
}

// The ellipsoidal check moves the station of a record at 90 degrees from
// the event; the analyst is told by how much.
TEST(RecordLoad, StationShiftIsReported)
{
    ravtest::TempDir dir;
    Tables t = recordfixture::quake();
    // 30N 0E and 30S at the longitude where the distance is 90 degrees.
    t.origin[0]["lat"] = "-30.0000";
    // At 90 degrees the cosine of the distance is 0: sin 30 * sin(-30) + cos 30 * cos 30 *
    // cos(lon) = -0.25 + 0.75 * cos(lon). So cos(lon) is 1/3 and lon is 70.529 degrees.
    t.origin[0]["lon"] = "70.5290";
    // The OBN row is found by its old latitude, which is overwritten here, so the next line has to
    // find it by station.
    findRow(t.site, "lat", "55.1100")->at("lat") = "30.0000";
    findRow(t.site, "sta", "OBN")->at("lon") = "0.0000";
    recordfixture::write(dir.path(), t);

    CDbeSeis db("quake.wfdisc", "root.site", "cat.origin");
    char message[SEI_MESSAGE_SIZE] = "";
    ravtest::StderrCapture err;
    ASSERT_EQ(db.OpenDBase(message), 0) << message;
    std::string text = err.stop();
    EXPECT_NE(text.find("Info: Azimuth calculation: Station (OBN) latitude is reduced by    0.01 degree.\n"),
              std::string::npos)
        << text;
    // A station that was not moved must not be mentioned, so the note cannot simply be printed for
    // each record.
    EXPECT_EQ(text.find("Station (KIEV)"), std::string::npos);
    // The distance must still be computed after the shift and not left at 0.
    EXPECT_GT(db.Sei()->sei[4]->distance, 0.0f);
}

// A relative response directory lies below the instrument table's
// directory, whatever the current directory; an absolute one is kept.
TEST(RecordLoad, ResponseDirectoriesFollowTheInstrumentTable)
{
    ravtest::TempDir dir;
    ravtest::makeDirs(dir.file("db"));
    ravtest::makeDirs(dir.file("elsewhere"));
    Tables t = recordfixture::quake();
    // Instrument 3 belongs to OBN alone, so the other records keep the relative directory and both
    // kinds are tested in one load.
    findRow(t.instrument, "inid", "3")->at("dir") = dir.file("elsewhere");
    recordfixture::write(dir.file("db"), t);
    ravtest::writeFile(dir.file("elsewhere/obn.resp"), t.responses["obn.resp"]);
    // The file of the same name below the table's directory is spoiled, so a loader that ignored
    // the absolute directory would fail to read it.
    ravtest::writeFile(dir.file("db/resp/obn.resp"), "not a response\n");

    CDbeSeis db("db/quake.wfdisc", "db/root.site", "db/cat.origin");
    char message[SEI_MESSAGE_SIZE] = "";
    ravtest::StderrCapture err;
    ASSERT_EQ(db.OpenDBase(message), 0) << message;
    err.stop();
    // The directory of the instrument table, db, is put in front of the row's resp. The result
    // stays relative because the database path was.
    EXPECT_STREQ(db.Sei()->sei[0]->resp_dir, "db/resp");
    EXPECT_EQ(std::string(db.Sei()->sei[4]->resp_dir), dir.file("elsewhere"));
    // Five poles show that the good file was really read, and not just that its directory was
    // stored.
    EXPECT_EQ(db.Sei()->sei[4]->npoles, 5);
}
