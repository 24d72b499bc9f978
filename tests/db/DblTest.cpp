// The database access layer over the mini fixture database and small
// databases written for single faults.
#include <ravlin_db/dbl.h>

#include <css/css.h>
#include <seiskit/seiskit.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

using namespace ravtest;

namespace {

// The locator is created on the first call and then shared by the tests of this program, so a test
// must not alter it. Tests that need other data create their own.
Dbptr *mini()
{
    static Dbptr *db = db30_create(dataPath("css/mini/mini").c_str());
    return db;
}

// A float with a neighbour that must survive the store into it.
struct GuardedFloat {
    // guard lies directly behind value, so storing an eight-byte double through the address of
    // value would overwrite it.
    float value = -1.0f;
    float guard = 12345.0f;
};

} // namespace

TEST(Dbl, CreateHandsOutSeparateLocators)
{
    Dbptr *a = db30_create(dataPath("css/mini/mini").c_str());
    Dbptr *b = db30_create(dataPath("css/mini/mini").c_str());
    // Two calls with the same path share nothing: the locators differ, and so do their database
    // numbers.
    EXPECT_NE(a, b);
    EXPECT_NE(a->database, b->database);
    EXPECT_EQ(a->table, dbALL);
    EXPECT_EQ(a->field, dbALL);
    EXPECT_EQ(a->record, dbALL);
}

TEST(Dbl, CountsOfMini)
{
    EXPECT_EQ(DBL_exist_db(mini()), 1);
    EXPECT_EQ(DBL_get_nrels(mini()), 6);
    // DBL_exist_rel gives the number of records rather than a yes or no, so wfdisc yields 2. An
    // unknown or empty table name gives 0, not an error.
    const std::pair<const char *, int> counts[] = {{"wfdisc", 2}, {"origin", 1},   {"site", 1},
                                                   {"sitechan", 2}, {"sensor", 1}, {"instrument", 1},
                                                   {"arrival", 0},  {"", 0}};
    for (const auto &c : counts) {
        EXPECT_EQ(DBL_exist_rel(mini(), c.first), c.second) << c.first;
        EXPECT_EQ(DBL_get_ntuples(mini(), c.first), c.second) << c.first;
    }
}

TEST(Dbl, FieldsConvertIntoTheirTypes)
{
    // Each text buffer has the width of its field plus one for the terminator: 6 + 1, 8 + 1 and 32
    // + 1.
    char sta[7], chan[9], dfile[33];
    double time = 0, lddate = 0;
    int nsamp = 0, jdate = 0;
    GuardedFloat samprate, calib, calper;
    // Arguments are pairs of field name and address, closed by nullptr. The compiler can't check
    // the address types in such a list, so each must suit its field: char array, int, float for
    // reals, double for times. Record 1 is the BHN row.
    EXPECT_EQ(DBL_get_attrs(mini(), "wfdisc", 1, "sta", sta, "chan", chan, "time", &time,
                            "nsamp", &nsamp, "jdate", &jdate, "samprate", &samprate.value,
                            "calib", &calib.value, "calper", &calper.value, "dfile", dfile,
                            "lddate", &lddate, nullptr),
              1);
    EXPECT_STREQ(sta, "KIEV");
    EXPECT_STREQ(chan, "BHN");
    EXPECT_STREQ(dfile, "kiev.1.bhn.w");
    EXPECT_EQ(time, utc(2007, 11, 20, 13));
    EXPECT_EQ(lddate, 1195600000.5);
    EXPECT_EQ(nsamp, 72000);
    EXPECT_EQ(jdate, 2007324);
    // Real fields arrive as floats (the double value rounded once).
    EXPECT_EQ(samprate.value, 20.0f);
    EXPECT_EQ(calib.value, 0.75f);
    // The same rounding from double to float is applied to the expected value, so exact comparison
    // is sound.
    EXPECT_EQ(calper.value, static_cast<float>(20.123456));
    for (const GuardedFloat *g : {&samprate, &calib, &calper})
        EXPECT_EQ(g->guard, 12345.0f);

    float lat = 0, lon = 0, depth = 0, mb = 0, ms = 0, ml = 0;
    double otime = 0;
    EXPECT_EQ(DBL_get_attrs(mini(), "origin", 0, "lat", &lat, "lon", &lon, "depth", &depth,
                            "time", &otime, "mb", &mb, "ms", &ms, "ml", &ml, nullptr),
              1);
    EXPECT_EQ(lat, static_cast<float>(45.1234));
    EXPECT_EQ(lon, static_cast<float>(142.5678));
    EXPECT_EQ(depth, 33.0f);
    // The stored 1195562500.25000 is 12:41:40.25 on that day.
    EXPECT_EQ(otime, utc(2007, 11, 20, 12, 41, 40) + 0.25);
    EXPECT_EQ(mb, 5.6f);
    EXPECT_EQ(ms, 5.2f);
    EXPECT_EQ(ml, -999.0f);

    // Starting from -1 makes the 0 expected for hang a proof that the value was really stored.
    float vang = -1, hang = -1;
    EXPECT_EQ(DBL_get_attrs(mini(), "sitechan", 1, "vang", &vang, "hang", &hang, nullptr), 1);
    EXPECT_EQ(vang, 90.0f);
    EXPECT_EQ(hang, 0.0f);
}

TEST(Dbl, DateTextTimesAndTrimmedText)
{
    double siteLddate = 0, instLddate = 0;
    char staname[51];
    // Filling the buffer first means that a missing terminator after the 13 characters of the name
    // would show in the comparison.
    std::memset(staname, 'x', sizeof staname);
    char rsptype[7];
    EXPECT_EQ(DBL_get_attrs(mini(), "site", 0, "lddate", &siteLddate, "staname", staname, nullptr), 1);
    EXPECT_EQ(DBL_get_attrs(mini(), "instrument", 0, "lddate", &instLddate, "rsptype", rsptype, nullptr), 1);
    EXPECT_EQ(siteLddate, utc(2007, 11, 20, 12, 30, 15));
    EXPECT_EQ(instLddate, utc(2007, 11, 20));
    EXPECT_STREQ(staname, "Kiev, Ukraine");
    EXPECT_STREQ(rsptype, "V");
}

TEST(Dbl, TextFillingItsFieldTakesWidthPlusTerminator)
{
    TempDir dir;
    // Four letters fill statype completely, leaving no trailing blank to trim.
    writeFile("db.site", css::formatRecord("site", {{"sta", "KIEV"}, {"statype", "ssss"}}) + "\n");
    char statype[6];
    std::memset(statype, '#', sizeof statype);
    Dbptr *db = db30_create("db");
    EXPECT_EQ(DBL_get_attrs(db, "site", 0, "statype", statype, nullptr), 1);
    EXPECT_STREQ(statype, "ssss");
    EXPECT_EQ(statype[5], '#'); // width 4 + terminator: nothing beyond
}

TEST(Dbl, FailedConversionsGiveZeroAndTheRestIsStillRead)
{
    TempDir dir;
    // formatRecord checks only whether a value fits, not what it says, so nsamp, calib and lddate
    // can be written garbled while sta, time and samprate stay good.
    const std::string good = css::formatRecord(
        "wfdisc", {{"sta", "KIEV"}, {"chan", "BHZ"}, {"time", "100.5"}, {"nsamp", "12x"},
                   {"samprate", "20.0"}, {"calib", "1,5"}, {"lddate", "2007-11-20"}});
    // The second line ends inside the chan field.
    writeFile("db.wfdisc", good + "\n" + good.substr(0, 9) + "\n");
    Dbptr *db = db30_create("db");
    ASSERT_EQ(DBL_get_ntuples(db, "wfdisc"), 2);

    char text[65];
    double d = -1;
    int n = -1;
    float f = -1;
    // One garbled number among good fields: 0, and the good ones are filled.
    EXPECT_EQ(DBL_get_attrs(db, "wfdisc", 0, "sta", text, "nsamp", &n, "samprate", &f, "time", &d,
                            nullptr),
              0);
    EXPECT_STREQ(text, "KIEV");
    // The zero is the return value only; the destination of the failed field keeps what it held.
    EXPECT_EQ(n, -1);
    EXPECT_EQ(f, 20.0f);
    EXPECT_EQ(d, 100.5);

    // f still holds 20 from the call above and is reset, so that an untouched destination can be
    // recognised. The same goes for d below.
    f = -1;
    EXPECT_EQ(DBL_get_attrs(db, "wfdisc", 0, "calib", &f, nullptr), 0);
    EXPECT_EQ(f, -1.0f);
    d = -1;
    EXPECT_EQ(DBL_get_attrs(db, "wfdisc", 0, "lddate", &d, nullptr), 0);
    EXPECT_EQ(d, -1.0);

    // Short line: text fields are blank, numbers past the end fail.
    EXPECT_EQ(DBL_get_attrs(db, "wfdisc", 1, "sta", text, nullptr), 1);
    EXPECT_STREQ(text, "KIEV");
    EXPECT_EQ(DBL_get_attrs(db, "wfdisc", 1, "chan", text, nullptr), 1);
    EXPECT_STREQ(text, "BH");
    EXPECT_EQ(DBL_get_attrs(db, "wfdisc", 1, "dir", text, nullptr), 1);
    EXPECT_STREQ(text, "");
    // The line stops at column 9, so time and nsamp come back blank, which is no number. Blank
    // text, by contrast, counts as success.
    EXPECT_EQ(DBL_get_attrs(db, "wfdisc", 1, "time", &d, nullptr), 0);
    EXPECT_EQ(DBL_get_attrs(db, "wfdisc", 1, "nsamp", &n, nullptr), 0);
}

TEST(Dbl, UnknownTableRecordOrFieldIsInvalid)
{
    // Emptied first because the message text is compared as a whole further down. That comparison
    // also shows that the unresolved cases in between log nothing.
    elog_clear_register(0);
    char sta[7] = "";
    int nsamp = 0;
    struct Case {
        const char *table;
        int record;
    };
    // Wfdisc has records 0 and 1 and origin only 0, so 2 and 1 are the first numbers past their
    // ends. The result is dbINVALID, distinct from the 0 of a failed conversion.
    const Case unresolved[] = {{"arrival", 0}, {"wfdisc", -1}, {"wfdisc", 2}, {"origin", 1}};
    for (const Case &c : unresolved)
        EXPECT_EQ(DBL_get_attrs(mini(), c.table, c.record, "sta", sta, nullptr), dbINVALID)
            << c.table << " " << c.record;

    // Pairs are handled from left to right and the unknown name stops the call. The nsamp behind
    // it would have given 72000, so the 0 checked below proves that it was never reached.
    EXPECT_EQ(DBL_get_attrs(mini(), "wfdisc", 0, "sta", sta, "bogus", &nsamp, "nsamp", &nsamp, nullptr),
              dbINVALID);
    EXPECT_STREQ(sta, "KIEV"); // pairs before the unknown field were read
    EXPECT_EQ(nsamp, 0);       // pairs after it were not
    EXPECT_EQ(elog_text(), "no field bogus in table wfdisc.\n");
    elog_clear_register(0);
}

TEST(Dbl, MissingDatabaseAndWrongSchema)
{
    TempDir dir;
    // Creating a locator succeeds even when nothing is there; a caller learns of the missing
    // database only from DBL_exist_db or from empty counts.
    Dbptr *missing = db30_create("nowhere/db");
    EXPECT_EQ(DBL_exist_db(missing), 0);
    EXPECT_EQ(DBL_exist_rel(missing, "wfdisc"), 0);
    char sta[7];
    EXPECT_EQ(DBL_get_attrs(missing, "wfdisc", 0, "sta", sta, nullptr), dbINVALID);

    // The mini tables under a descriptor of another schema.
    copyTree(dataPath("css/mini"), "copy");
    writeFile("copy/mini", "schema rt1.0\n");
    Dbptr *other = db30_create("copy/mini");
    EXPECT_EQ(DBL_get_nrels(other), 0);
    EXPECT_EQ(DBL_exist_db(other), 0);
    EXPECT_EQ(DBL_get_ntuples(other, "wfdisc"), 0);
    EXPECT_EQ(DBL_get_attrs(other, "wfdisc", 0, "sta", sta, nullptr), dbINVALID);

    // Only the descriptor decides: the same files under the right one load.
    writeFile("copy/mini", "css3.0\n");
    // A new locator is created because other was opened while the descriptor still named the wrong
    // schema.
    EXPECT_EQ(DBL_exist_db(db30_create("copy/mini")), 1);
}

TEST(Dbl, TableAndRecordLocators)
{
    // DBL_get_rel narrows the locator to a table and leaves field and record at dbALL;
    // DBL_get_tuple sets the record too.
    Dbptr *rel = DBL_get_rel(mini(), "site");
    EXPECT_EQ(rel->database, mini()->database);
    EXPECT_EQ(rel->table, css::tableIndex("site"));
    EXPECT_EQ(rel->field, dbALL);
    EXPECT_EQ(rel->record, dbALL);
    Dbptr *tuple = DBL_get_tuple(mini(), "wfdisc", 1);
    EXPECT_EQ(tuple->table, css::tableIndex("wfdisc"));
    EXPECT_EQ(tuple->field, dbALL);
    EXPECT_EQ(tuple->record, 1);
    // An unknown table still gives a locator that can be dereferenced, so callers must look at its
    // table member and not for a null pointer.
    EXPECT_EQ(DBL_get_rel(mini(), "arrival")->table, dbINVALID);
}

TEST(Dbl, ComposeAndCheckFileNames)
{
    TempDir dir;
    makeDirs("data/wf");
    writeFile("data/db.wfdisc", "");
    writeFile("data/wf/plain.w", "x");
    writeFile("data/wf/packed.w.gz", "x");
    writeFile("data/wf/old.w.Z", "x");
    Dbptr *db = db30_create("data/db");

    // A relative dir is taken from the directory of the database, an absolute one is used as it
    // stands, and a null dir gives the bare file name without the database directory.
    EXPECT_STREQ(DBL_compose_filename(db, "wf", "plain.w"), "data/wf/plain.w");
    EXPECT_STREQ(DBL_compose_filename(db, "/abs/wf", "a.w"), "/abs/wf/a.w");
    EXPECT_STREQ(DBL_compose_filename(db, nullptr, "a.w"), "a.w");
    // A long dir and file name must come through uncut: 5 + 64 + 1 + 32 makes 102 characters.
    const std::string longDir(64, 'd'), longFile(32, 'f');
    EXPECT_EQ(std::string(DBL_compose_filename(db, longDir.c_str(), longFile.c_str())),
              "data/" + longDir + "/" + longFile);
    // A database path without a directory part counts as lying in ".".
    EXPECT_STREQ(DBL_compose_filename(db30_create("bare"), "wf", "a.w"), "./wf/a.w");

    struct Case {
        const char *dfile;
        int result;
    };
    // 1 means the file exists under its own name, 2 that only a packed form with .gz or .Z added
    // was found, and 0 that there is neither.
    const Case cases[] = {{"plain.w", 1}, {"packed.w", 2}, {"old.w", 2}, {"none.w", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(DBL_check_file(db, "wf", c.dfile), c.result) << c.dfile;
}

TEST(DblDeathTest, NullDestinationEndsTheProgram)
{
    // The threadsafe style runs the test program again for the child process, so mini() opens the
    // database afresh there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A null in the place of a name ends the list, but a null destination is a caller's error that
    // exits with code 1. The cast gives the argument a proper pointer type in the variable list.
    EXPECT_EXIT(DBL_get_attrs(mini(), "wfdisc", 0, "sta", static_cast<char *>(nullptr), nullptr),
                ::testing::ExitedWithCode(1), "Unexpected failure: file .*, line [0-9]+\n");
}
