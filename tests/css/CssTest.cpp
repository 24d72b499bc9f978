// The CSS 3.0 flat-file reader: layouts, descriptors, record lines,
// conversions and the record writer used for fixtures.
#include <css/css.h>

#include "MiniFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

using namespace ravtest;

namespace {

// Builds one wfdisc record without its line end, so callers add the "\n" themselves or cut the
// line short. Fields other than these three stay blank.
std::string wfdiscLine(const std::string &sta, const std::string &chan)
{
    return css::formatRecord("wfdisc", {{"sta", sta}, {"chan", chan}, {"nsamp", "100"}});
}

} // namespace

TEST(CssSchema, SixTablesWithContiguousColumns)
{
    struct Expect {
        const char *name;
        int length;
        size_t fields;
    };
    // Each length counts the columns of one record without its line end. A changed column width in
    // the schema has to show up here as well.
    const Expect expected[] = {{"wfdisc", 283, 20}, {"origin", 237, 25}, {"site", 155, 12},
                               {"sitechan", 140, 11}, {"sensor", 139, 12}, {"instrument", 239, 12}};
    // The fatal ASSERT forms stop the test before a wrong table count or a negative index is used
    // to subscript schemaTables().
    ASSERT_EQ(css::schemaTables().size(), 6u);
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.name);
        const int t = css::tableIndex(e.name);
        ASSERT_GE(t, 0);
        const css::TableLayout &layout = css::schemaTables()[t];
        EXPECT_EQ(layout.length, e.length);
        ASSERT_EQ(layout.fields.size(), e.fields);
        // Fields follow each other with one blank between them and fill the record.
        int column = 1;
        std::set<std::string> names;
        for (const css::FieldLayout &f : layout.fields) {
            EXPECT_EQ(f.start, column) << f.name;
            // insert() reports false in its second member when the name is already in the set, so
            // a field name repeated within one table fails here.
            EXPECT_TRUE(names.insert(f.name).second) << f.name;
            column = f.start + f.width + 1;
        }
        // After the last field, column points two past its final column: the step over the blank
        // and the step onto the next start. For site the loop ends at 157, and 157 - 2 gives the
        // length 155.
        EXPECT_EQ(column - 2, e.length);
    }
    // An unknown table name gives -1 rather than an error, and the reader must then cope with -1
    // as a table index.
    EXPECT_EQ(css::tableIndex("arrival"), -1);
}

TEST(CssFixture, MiniMatchesItsGenerator)
{
    // Compares the stored files byte for byte with what files() builds now. A change to a row, to
    // a column layout or to formatRecord therefore fails here until make_mini has written the
    // directory again.
    for (const auto &f : minifixture::files()) {
        SCOPED_TRACE(f.first);
        EXPECT_EQ(readFile(dataPath("css/mini/" + f.first)), f.second);
    }
}

TEST(CssDatabase, MiniRecordCountsAndFields)
{
    // The path is a directory plus a base name: the descriptor is the file "mini" itself, and each
    // table sits beside it as "mini." plus the table name.
    const css::Database db(dataPath("css/mini/mini"));
    ASSERT_TRUE(db.hasSchema());
    EXPECT_EQ(db.tableCount(), 6);
    const std::pair<const char *, int> counts[] = {{"wfdisc", 2}, {"origin", 1},  {"site", 1},
                                                   {"sitechan", 2}, {"sensor", 1}, {"instrument", 1}};
    for (const auto &c : counts)
        EXPECT_EQ(db.recordCount(css::tableIndex(c.first)), c.second) << c.first;

    const int site = css::tableIndex("site");
    std::string raw;
    ASSERT_TRUE(db.field(site, 0, css::schemaTables()[site].fieldIndex("staname"), &raw));
    // field() hands back the full 50 columns with their padding; trimming is left to convertText.
    EXPECT_EQ(raw.size(), 50u);
    EXPECT_EQ(css::convertText(raw), "Kiev, Ukraine");
    // Records and fields count from 0. Site has one record and 12 fields, so record 1 and field 12
    // are the first indexes out of range, and -1 is what tableIndex gives for an unknown name.
    EXPECT_FALSE(db.field(site, 1, 0, &raw));
    EXPECT_FALSE(db.field(site, 0, 12, &raw));
    EXPECT_FALSE(db.field(-1, 0, 0, &raw));
    EXPECT_EQ(db.directory(), dataPath("css/mini"));
}

TEST(CssDatabase, DescriptorMustNameTheSchema)
{
    struct Case {
        const char *descriptor; // nullptr: no descriptor file
        bool tables;
    };
    // A missing descriptor is accepted, but one that exists must name css3.0, either bare or after
    // the word schema. Comments, empty lines, extra blanks and a dbpath line do no harm, while a
    // trailing word does. An empty file is refused although no file at all is accepted.
    const Case cases[] = {
        {nullptr, true},
        {"css3.0\n", true},
        {"schema css3.0\n", true},
        {"# made by hand\n\n   schema   css3.0  \ndbpath /elsewhere/{x}\n", true},
        {"schema css2.8\n", false},
        {"schema rt1.0\n", false},
        {"schema css3.0 extra\n", false},
        {"# only a comment\n", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.descriptor ? c.descriptor : "(none)");
        TempDir dir;
        writeFile("db.wfdisc", wfdiscLine("KIEV", "BHZ") + "\n");
        if (c.descriptor)
            writeFile("db", c.descriptor);
        const css::Database db("db");
        EXPECT_EQ(db.hasSchema(), c.tables);
        EXPECT_EQ(db.tableCount(), c.tables ? 6 : 0);
        // tableIndex works on the fixed schema and not on the database, so it still gives a valid
        // index when the descriptor was refused. The count must then be 0 even though the wfdisc
        // file holds a line.
        EXPECT_EQ(db.recordCount(css::tableIndex("wfdisc")), c.tables ? 1 : 0);
    }
}

TEST(CssDatabase, RecordsAreLinesAndShortLinesGiveBlanks)
{
    TempDir dir;
    const std::string full = wfdiscLine("KIEV", "BHZ");
    // An empty line, and a last line without line end, are records too.
    writeFile("db.wfdisc", full + "\n\n" + full.substr(0, 9));
    makeDirs("db.site"); // not a file: the table is absent
    const css::Database db("db");
    const int wf = css::tableIndex("wfdisc");
    EXPECT_EQ(db.recordCount(wf), 3);
    EXPECT_EQ(db.recordCount(css::tableIndex("site")), 0);
    EXPECT_EQ(db.recordCount(css::tableIndex("origin")), 0);

    std::string raw;
    ASSERT_TRUE(db.field(wf, 2, 1, &raw)); // chan: columns 8..15, line ends at 9
    EXPECT_EQ(raw, "BH      ");
    ASSERT_TRUE(db.field(wf, 2, 7, &raw)); // nsamp: past the end
    EXPECT_EQ(raw, std::string(8, ' '));
    int n = 0;
    // A blank number is a failed conversion and not zero, so a short line can't pass for a record
    // with nsamp 0.
    EXPECT_FALSE(css::convertInteger(raw, &n));
    // Record 1 is the empty line. Reading a field from it succeeds and gives blanks, because only
    // the indexes decide whether field() fails.
    ASSERT_TRUE(db.field(wf, 1, 0, &raw));
    EXPECT_EQ(css::convertText(raw), "");
}

TEST(CssDatabase, MissingDatabaseHasNoRecords)
{
    TempDir dir;
    const css::Database db("nowhere/db");
    // With no descriptor to refuse, the schema counts as present. A database that isn't there
    // therefore differs from an empty one in nothing this test reads.
    EXPECT_TRUE(db.hasSchema());
    for (int t = 0; t < db.tableCount(); ++t)
        EXPECT_EQ(db.recordCount(t), 0);
}

TEST(CssConvert, Text)
{
    EXPECT_EQ(css::convertText("KIEV  "), "KIEV");
    // Only trailing blanks are padding. Leading ones belong to the text and are kept.
    EXPECT_EQ(css::convertText("  a b  "), "  a b");
    EXPECT_EQ(css::convertText("    "), "");
}

TEST(CssConvert, NumbersConvertWholeOrFail)
{
    struct IntCase {
        const char *text;
        bool ok;
        int value;
    };
    // Blanks around the number are allowed, blanks inside it are not, and the whole text must be
    // used up. 99999999999 is refused because it doesn't fit a 32-bit int.
    const IntCase ints[] = {
        {"   42", true, 42},   {"-7      ", true, -7}, {"+7", true, 7},
        {"2007324", true, 2007324}, {"4 2", false, 0}, {"42x", false, 0},
        {"1.0", false, 0},    {"", false, 0},        {"        ", false, 0},
        {"-", false, 0},      {"99999999999", false, 0}, {"+-3", false, 0},
    };
    for (const IntCase &c : ints) {
        // The odd start value shows that a failed conversion leaves the caller's variable
        // untouched.
        int v = -12345;
        EXPECT_EQ(css::convertInteger(c.text, &v), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(v, c.ok ? c.value : -12345) << "'" << c.text << "'";
    }

    struct RealCase {
        const char *text;
        bool ok;
        double value;
    };
    // Stricter than strtod, which would take "nan" and "inf" and would stop quietly at the comma
    // of "1,5". An overflowing exponent such as 1e999 fails too instead of giving infinity.
    const RealCase reals[] = {
        {" 20.0000000", true, 20.0}, {"1.5e+01", true, 15.0}, {".5", true, 0.5},
        {"99.", true, 99.0},         {"-0.25", true, -0.25},  {"+3", true, 3.0},
        {"   .150000E+01", true, 1.5}, {"1,5", false, 0},     {"nan", false, 0},
        {"inf", false, 0},           {"1e999", false, 0},     {"1.5e", false, 0},
        {"", false, 0},              {".", false, 0},         {"2 3", false, 0},
    };
    for (const RealCase &c : reals) {
        double v = -12345.0;
        EXPECT_EQ(css::convertReal(c.text, &v), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(v, c.ok ? c.value : -12345.0) << "'" << c.text << "'";
    }
}

TEST(CssConvert, TimeAcceptsEpochsAndDateTexts)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
    };
    // Two-digit years turn over between 68 and 69: 68 gives 2068 and 69 gives 1969. Month, day and
    // hour may have one digit, but a time of day needs all three parts. 2000 was a leap year and
    // 1900 was not, hence the two February cases.
    const Case cases[] = {
        {" 1195563600.00000", true, 1195563600.0},
        {"-86400.5", true, -86400.5},
        {"2007/11/20", true, utc(2007, 11, 20)},
        {"07/11/20 12:30:15", true, utc(2007, 11, 20, 12, 30, 15)},
        {"2000/02/29 23:59:59.5", true, utc(2000, 2, 29, 23, 59, 59) + 0.5},
        {"1969/12/31  23:00:00", true, utc(1969, 12, 31, 23)},
        {"68/01/01", true, utc(2068, 1, 1)},
        {"69/01/01", true, utc(1969, 1, 1)},
        {"99/1/2 3:04:05", true, utc(1999, 1, 2, 3, 4, 5)},
        {"2001/02/29", false, 0},
        {"1900/02/29", false, 0},
        {"2007/13/01", false, 0},
        {"2007/11/20 24:00:00", false, 0},
        {"2007/11/20 12:60:00", false, 0},
        {"2007/11/20 12:00:60", false, 0},
        {"2007/11/20 12:30", false, 0},
        {"2007/11/20T12:00:00", false, 0},
        {"2007-11-20", false, 0},
        {"207/11/20", false, 0},
        {"2007/11/20 12:00:00 x", false, 0},
        {"", false, 0},
    };
    for (const Case &c : cases) {
        double v = -1.0;
        EXPECT_EQ(css::convertTime(c.text, &v), c.ok) << "'" << c.text << "'";
        // The value is compared only after success; unlike the number tests above, this one leaves
        // open what a refused time does to v.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << "'" << c.text << "'";
        }
    }
}

TEST(CssFormat, ColumnsJustificationAndRefusals)
{
    const std::string line =
        css::formatRecord("site", {{"sta", "KIEV"}, {"ondate", "1995001"}, {"lat", "-50.7"}});
    ASSERT_EQ(line.size(), 155u);
    EXPECT_EQ(line.substr(0, 6), "KIEV  ");         // text left-justified
    // substr counts from 0, so offset 7 is column 8, where ondate starts after the six columns of
    // sta and one blank.
    EXPECT_EQ(line.substr(7, 8), " 1995001");       // numbers right-justified
    EXPECT_EQ(line.substr(25, 9), "    -50.7");
    EXPECT_EQ(line.substr(35), std::string(120, ' ')); // fields not given stay blank

    // An empty string is the only sign of refusal: for an unknown table, for a field the table
    // lacks, and for a value wider than its field, here 7 characters for 6 columns. Nothing is cut
    // to fit.
    EXPECT_EQ(css::formatRecord("arrival", {{"sta", "KIEV"}}), "");
    EXPECT_EQ(css::formatRecord("site", {{"chan", "BHZ"}}), "");
    EXPECT_EQ(css::formatRecord("site", {{"sta", "KIEVXXX"}}), "");
}

TEST(CssFormat, WrittenRecordsReadBack)
{
    TempDir dir;
    // The map fills all 11 sitechan fields, so a value written into a wrong column shows up in the
    // comparison.
    const std::map<std::string, std::string> values = {
        {"sta", "OBN"}, {"chan", "LHZ"}, {"ondate", "2001001"}, {"chanid", "12"},
        {"offdate", "-1"}, {"ctype", "n"}, {"edepth", "0.0100"}, {"hang", "90.0"},
        {"vang", "90.0"}, {"descrip", "long period, east"}, {"lddate", "99/12/31 23:59:59"}};
    writeFile("db.sitechan", css::formatRecord("sitechan", values) + "\n");
    const css::Database db("db");
    const int t = css::tableIndex("sitechan");
    const css::TableLayout &layout = css::schemaTables()[t];
    ASSERT_EQ(db.recordCount(t), 1);
    for (const auto &kv : values) {
        std::string raw;
        ASSERT_TRUE(db.field(t, 0, layout.fieldIndex(kv.first), &raw)) << kv.first;
        // Numbers were right-justified by the writer and convertText keeps leading blanks, so
        // these are removed here before the comparison.
        const std::string lead = raw.substr(0, raw.find_first_not_of(' '));
        EXPECT_EQ(css::convertText(raw.substr(lead.size())), kv.second) << kv.first;
    }
}
