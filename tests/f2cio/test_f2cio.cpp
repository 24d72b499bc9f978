/*
 * Exercises a Fortran-style I/O layer: formatted, list-directed, unformatted, direct-access and
 * internal statements, the units behind them, blank-padded strings and numeric intrinsics. A
 * statement object is built on a unit or a character buffer, takes its items through << or >>, and
 * gives its iostat from finish(): zero for success, negative at end of file, positive for an
 * error. Connections outlive the statements, so a test opens a unit, runs statements on it, closes
 * it and then inspects the file as plain text. One statement may be active at a time, so each has
 * to finish or be destroyed before the next statement or OPEN can start.
 */
#include <f2cio/f2cio.h>

#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace f2cio;
using ravtest::TempDir;
using ravtest::readFile;
using ravtest::readLines;
using ravtest::writeFile;

namespace {

// Formats the items pushed by `put` with `fmt` into a 100-character buffer
// and returns the text with trailing blanks removed.
std::string formatted(const char *fmt, const std::function<void(Statement &)> &put)
{
    // The record is blank-filled to its full length, so the text is compared after the trailing
    // blanks are cut. Leading blanks stay, and with them the field width: 7 under (i2) must come
    // back as " 7".
    char buf[100];
    WriteInternal w(buf, sizeof buf, fmt);
    put(w);
    EXPECT_EQ(w.finish(), 0) << fmt;
    return fromFixed(buf, sizeof buf);
}

// Files are written through unit 1 and read back as text.
std::string listDirected(const std::function<void(Statement &)> &put)
{
    // Replace lets a table of cases call this helper repeatedly in one directory, each call
    // starting from an empty file. The checks are EXPECT and not ASSERT because a fatal gtest
    // assertion needs a function returning void.
    EXPECT_EQ(f2cio::open(1, "list.out", Status::Replace), 0);
    WriteList w(1);
    put(w);
    EXPECT_EQ(w.finish(), 0);
    EXPECT_EQ(f2cio::close(1), 0);
    return readFile("list.out");
}

} // namespace

// ---------------------------------------------------------------- output

TEST(F2cioWrite, FieldTextForms)
{
    // The items are pushed by a closure and not stored as values, because their types and number
    // differ from row to row.
    struct Case {
        const char *fmt;
        std::function<void(Statement &)> put;
        const char *expected;
    };
    // No zero is written before the decimal point, which is what lets 1.5 fill (e7.2) exactly as
    // ".15E+01". In (e15.6) the eleven characters ".150000E+01" get four blanks in front. A value
    // too wide for its field gives asterisks: 1234.5 under (f5.2) would need the seven characters
    // of 1234.50, so five stars appear. Text is right-justified in a wider field and keeps its
    // leftmost characters in a narrower one.
    const std::vector<Case> cases = {
        {"(e15.6)", [](Statement &s) { s << 1.5f; }, "    .150000E+01"},
        {"(e15.6)", [](Statement &s) { s << 0.0f; }, "    .000000E+00"},
        {"(e16.6)", [](Statement &s) { s << -1.5e-3; }, "    -.150000E-02"},
        {"(e16.6)", [](Statement &s) { s << 6.02214e23; }, "     .602214E+24"},
        {"(f10.4)", [](Statement &s) { s << 3.14159f; }, "    3.1416"},
        {"(f10.4)", [](Statement &s) { s << -0.25; }, "    -.2500"},
        {"(f5.2)", [](Statement &s) { s << 1.5f; }, " 1.50"},
        {"(f5.2)", [](Statement &s) { s << 1234.5f; }, "*****"},
        {"(f5.3)", [](Statement &s) { s << 0.125f; }, " .125"},
        {"(e7.2)", [](Statement &s) { s << 1.5f; }, ".15E+01"},
        {"(f3.1)", [](Statement &s) { s << 1.5f; }, "1.5"},
        {"(f4.1)", [](Statement &s) { s << 99.0f; }, "99.0"},
        {"(i2)", [](Statement &s) { s << integer{7}; }, " 7"},
        {"(i3)", [](Statement &s) { s << integer{1000}; }, "***"},
        {"(i7)", [](Statement &s) { s << integer{-12345}; }, " -12345"},
        {"(a)", [](Statement &s) { s << text("abc"); }, "abc"},
        {"(a5)", [](Statement &s) { s << text("abc"); }, "  abc"},
        {"(a2)", [](Statement &s) { s << text("abc"); }, "ab"},
        {"(2(e15.6),3(f10.4))",
         [](Statement &s) { s << 1.5f << -2.0f << 1.0f << 2.5f << -3.25f; },
         "    .150000E+01   -.200000E+01    1.0000    2.5000   -3.2500"},
        {"(3i4)",
         [](Statement &s) {
             // The array is gone once the closure returns, which is before finish() runs, so <<
             // has to convert the elements at once and may not keep the pointer for later. One
             // array item feeds all three repeats of i4.
             integer v[3] = {1, -2, 30};
             s << array(v, 3);
         },
         "   1  -2  30"},
        {"('kmax=',i3,2x,a)", [](Statement &s) { s << integer{10} << text("ok"); }, "kmax= 10  ok"},
        {"(2f6.2)", [](Statement &s) { s << complex{1.5f, -0.5f}; }, "  1.50  -.50"},
    };
    // The format is added to the failure message, since the closures cannot be printed.
    for (const Case &c : cases)
        EXPECT_EQ(formatted(c.fmt, c.put), c.expected) << c.fmt;
}

TEST(F2cioWrite, ListDirectedTextForms)
{
    TempDir dir;
    struct Case {
        std::function<void(Statement &)> put;
        const char *expected;
    };
    // A value takes a separating blank and then a sign column, so positive numbers follow two
    // blanks and negative ones a blank and the minus. Trailing zeros are dropped but the point
    // stays, so 99 becomes "99." from a float and from a double alike.
    const std::vector<Case> cases = {
        {[](Statement &s) { s << 1.5f << -0.25f << 0.5f; }, "  1.5 -.25  .5\n"},
        {[](Statement &s) { s << 99.0f; }, "  99.\n"},
        {[](Statement &s) { s << 99.0; }, "  99.\n"},
        {[](Statement &s) { s << 0.0f; }, "  0.\n"},
        {[](Statement &s) { s << 123456789.0; }, "  123456789.\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listDirected(c.put), c.expected);
}

TEST(F2cioWrite, ListDirectedLinesStayBelow80Columns)
{
    TempDir dir;
    // The values run from -1/3 to -1/42. All are negative, so the minus signs can be counted in
    // place of the values. This holds while none is written with a negative exponent, which would
    // add a second minus; 1/42 is still about .0238.
    std::vector<double> v(40);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = -1.0 / (3.0 + static_cast<double>(i));
    listDirected([&](Statement &s) { s << array(v.data(), static_cast<integer>(v.size())); });
    std::vector<std::string> lines = readLines("list.out");
    // More than one line proves that the forty values were really wrapped; a single short line
    // would pass the width check without testing it.
    ASSERT_GT(lines.size(), 1u);
    std::size_t values = 0;
    for (const std::string &l : lines) {
        EXPECT_LT(l.size(), 80u) << l;
        // Searching on from p + 1 steps past the sign just counted; starting again at p would find
        // the same one for ever.
        for (std::size_t p = l.find('-'); p != std::string::npos; p = l.find('-', p + 1))
            ++values;
    }
    // The count over all lines must match the input, so no value is lost or written twice where a
    // line breaks.
    EXPECT_EQ(values, v.size());

    // What was written reads back to the same doubles.
    ASSERT_EQ(f2cio::open(1, "list.out", Status::Old), 0);
    std::vector<double> back(v.size());
    ReadList r(1);
    r >> array(back.data(), static_cast<integer>(back.size()));
    EXPECT_EQ(r.finish(), 0);
    EXPECT_EQ(f2cio::close(1), 0);
    // The text carries fewer digits than a double can hold, so the comparison is relative to each
    // value. For -1/3 the permitted difference is about 3.3e-9.
    for (std::size_t i = 0; i < v.size(); ++i)
        EXPECT_NEAR(back[i], v[i], 1e-8 * std::fabs(v[i]));
}

// ---------------------------------------------------------------- input

TEST(F2cioRead, AcceptsTheWrittenForms)
{
    TempDir dir;
    struct Case {
        const char *line;
        const char *fmt; // nullptr: list-directed
        double expected;
    };
    // A point in the field overrides the decimals of the format, so "99." under (f10.4) is 99.
    // Without a point the last four digits are the decimals, and 12345 becomes 1.2345. In the
    // list-directed row " -.25," the comma ends the value and is not part of it.
    const std::vector<Case> cases = {
        {".5", nullptr, 0.5},
        {"99.", nullptr, 99.0},
        {"   .150000E+01", nullptr, 1.5},
        {" -.25,", nullptr, -0.25},
        {"   .150000E+01", "(e15.6)", 1.5},
        {"    -.2500", "(f10.4)", -0.25},
        {"       99.", "(f10.4)", 99.0},
        {"        .5", "(f10.0)", 0.5},
        {"     12345", "(f10.4)", 1.2345},  // no point: implied decimals
    };
    for (const Case &c : cases) {
        writeFile("in.txt", std::string(c.line) + "\n");
        ASSERT_EQ(f2cio::open(1, "in.txt", Status::Old), 0);
        // No case expects -7, so a read that reports success without storing anything is caught by
        // the comparisons below.
        real r = -7;
        doublereal d = -7;
        if (c.fmt) {
            ReadFmt s(1, c.fmt);
            s >> r;
            EXPECT_EQ(s.finish(), 0) << c.line;
            // The first statement has used up the only line; going back to the start lets the same
            // text be read again, this time into a double.
            ASSERT_EQ(f2cio::rewind(1), 0);
            ReadFmt t(1, c.fmt);
            t >> d;
            EXPECT_EQ(t.finish(), 0) << c.line;
        } else {
            ReadList s(1);
            s >> r;
            EXPECT_EQ(s.finish(), 0) << c.line;
            ASSERT_EQ(f2cio::rewind(1), 0);
            ReadList t(1);
            t >> d;
            EXPECT_EQ(t.finish(), 0) << c.line;
        }
        EXPECT_EQ(f2cio::close(1), 0);
        // The single-precision result is compared with the expectation rounded to real, because
        // 1.2345 has different nearest values in the two precisions. The double must match
        // exactly.
        EXPECT_EQ(r, static_cast<real>(c.expected)) << c.line;
        EXPECT_EQ(d, c.expected) << c.line;
    }
}

TEST(F2cioRead, GridLineOnTheFourthLine)
{
    TempDir dir;
    writeFile("qjwq.inp", "model\nstation\nrecord\n"
                          "kstr= 1  kmax= 10  wmax=.12566  dw  =.01105  maxLmodes= 1  maxRmodes= 1\n");
    ASSERT_EQ(f2cio::open(1, "qjwq.inp", Status::Old), 0);
    integer kstr = 0, kmax = 0, maxL = 0, maxR = 0;
    real wmax = 0, dw = 0;
    // The 1x is spent on the first line and the three slashes move on to the fourth. There 5x
    // skips "kstr=", i2 takes " 1", 7x skips "  kmax=" and i3 takes " 10". The two groups of
    // 7x,f6.0 read .12566 and .01105, whose own points override the zero decimals, and 12x passes
    // over each of the two long labels. A label changed in length would shift every later column.
    ReadFmt r(1, "(1x,///5x,i2,7x,i3,2(7x,f6.0),2(12x,i2))");
    r >> kstr >> kmax >> wmax >> dw >> maxL >> maxR;
    EXPECT_EQ(r.finish(), 0);
    EXPECT_EQ(f2cio::close(1), 0);
    EXPECT_EQ(kstr, 1);
    EXPECT_EQ(kmax, 10);
    EXPECT_FLOAT_EQ(wmax, 0.12566f);
    EXPECT_FLOAT_EQ(dw, 0.01105f);
    EXPECT_EQ(maxL, 1);
    EXPECT_EQ(maxR, 1);
}

TEST(F2cioRead, ColumnFormats)
{
    TempDir dir;
    // (4f10.4): four columns of ten.
    writeFile("a.txt", "    1.2500   -2.0000       .5    3.\n");
    ASSERT_EQ(f2cio::open(1, "a.txt", Status::Old), 0);
    real a[4] = {};
    // The last number ends before its ten columns are full; a short record still reads as if
    // blanks followed. The statement is a temporary that ends with the expression, which frees the
    // way for the close and the next statement.
    EXPECT_EQ((ReadFmt(1, "(4f10.4)") >> array(a, 4)).finish(), 0);
    EXPECT_EQ(f2cio::close(1), 0);
    EXPECT_THAT(a, testing::ElementsAre(1.25f, -2.0f, 0.5f, 3.0f));

    // (10x,3f10.4): a label column skipped.
    writeFile("b.txt", "period 20.    1.0000    2.0000    3.0000\n");
    ASSERT_EQ(f2cio::open(2, "b.txt", Status::Old), 0);
    // The label of ten characters holds a number of its own, "20.", so b[0] would be wrong if 10x
    // did not skip the whole column.
    doublereal b[3] = {};
    EXPECT_EQ((ReadFmt(2, "(10x,3f10.4)") >> array(b, 3)).finish(), 0);
    EXPECT_EQ(f2cio::close(2), 0);
    EXPECT_THAT(b, testing::ElementsAre(1.0, 2.0, 3.0));

    // (1x,/(2f8.0,5i5,i6)): a header line, then the group repeats per line.
    writeFile("c.txt", "header line\n"
                       "    10.5   -20.    1    2    3    4    5   666\n"
                       "     .25     7.   -1   -2   -3   -4   -5  -666\n");
    ASSERT_EQ(f2cio::open(21, "c.txt", Status::Old), 0);
    real x[4];
    integer n[12];
    // Sixteen items meet a group that serves eight. When the format runs out with items left,
    // reading goes on at the next line from the inner group, not from the beginning, so "1x,/"
    // skips the header once only. Each data line thus fills two reals and six integers.
    ReadFmt r(21, "(1x,/(2f8.0,5i5,i6))");
    r >> x[0] >> x[1] >> array(n, 6) >> x[2] >> x[3] >> array(n + 6, 6);
    EXPECT_EQ(r.finish(), 0);
    EXPECT_EQ(f2cio::close(21), 0);
    EXPECT_THAT(x, testing::ElementsAre(10.5f, -20.0f, 0.25f, 7.0f));
    EXPECT_THAT(n, testing::ElementsAre(1, 2, 3, 4, 5, 666, -1, -2, -3, -4, -5, -666));
}

TEST(F2cioRead, ListDirectedMixedItemsAndCharacters)
{
    TempDir dir;
    // One line mixes plain numbers, a quoted string and a complex in parentheses. The repeat count
    // 3*7 on the next line stands for three sevens.
    writeFile("p.txt", "  12  -.5 'KIEV' (1.,-2.)\n 3*7\n");
    ASSERT_EQ(f2cio::open(3, "p.txt", Status::Old), 0);
    integer i = 0;
    real r = 0;
    // Left uninitialised on purpose of the check below: all eight characters are compared, so the
    // read has to store KIEV and fill the other four with blanks.
    char sta[8];
    complex z{};
    integer rep[3] = {};
    EXPECT_EQ((ReadList(3) >> i >> r >> chars(sta) >> z).finish(), 0);
    // Each list-directed statement starts on a new line, so this one begins at the repeat count.
    EXPECT_EQ((ReadList(3) >> array(rep, 3)).finish(), 0);
    EXPECT_EQ(f2cio::close(3), 0);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(r, -0.5f);
    EXPECT_EQ(std::string(sta, 8), "KIEV    ");
    EXPECT_EQ(z.r, 1.0f);
    EXPECT_EQ(z.i, -2.0f);
    EXPECT_THAT(rep, testing::ElementsAre(7, 7, 7));
}

// ---------------------------------------------------------------- failures

TEST(F2cioErrors, ReturnIostatAndLeaveTheProcessRunning)
{
    TempDir dir;
    writeFile("one.txt", "    1.0000\n");
    writeFile("bad.txt", "  1x3 abc\n");
    writeFile("exists.txt", "x\n");
    struct Case {
        const char *what;
        std::function<integer()> run;
        int sign; // -1 end of file, +1 error
    };
    // The rows share the unit numbers and the small files written above, so a case that opens a
    // unit closes it again before it returns. The iostat is taken before the close, so that
    // closing cannot replace the result under test.
    const std::vector<Case> cases = {
        {"formatted read past the end",
         [] {
             f2cio::open(1, "one.txt", Status::Old);
             real a = 0, b = 0;
             // The slash moves to a second line that the file does not have, so a is read and b
             // meets the end of the file.
             integer rc = (ReadFmt(1, "(f10.4/f10.4)") >> a >> b).finish();
             f2cio::close(1);
             return rc;
         },
         -1},
        {"list-directed read past the end",
         [] {
             f2cio::open(1, "one.txt", Status::Old);
             real a = 0, b = 0;
             // A list-directed read may continue on the following lines to satisfy its items;
             // looking for b it runs out of file.
             integer rc = (ReadList(1) >> a >> b).finish();
             f2cio::close(1);
             return rc;
         },
         -1},
        {"empty file",
         [] {
             writeFile("empty.txt", "");
             f2cio::open(1, "empty.txt", Status::Old);
             integer i = 0;
             integer rc = (ReadFmt(1, "(i5)") >> i).finish();
             f2cio::close(1);
             return rc;
         },
         -1},
        {"garbled integer",
         [] {
             f2cio::open(1, "bad.txt", Status::Old);
             integer i = 0;
             // The field is the first five characters, "  1x3", with a letter between the digits.
             integer rc = (ReadFmt(1, "(i5)") >> i).finish();
             f2cio::close(1);
             return rc;
         },
         1},
        {"garbled real in a column",
         [] {
             f2cio::open(1, "bad.txt", Status::Old);
             real a = 0;
             // After four skipped columns the field is "3 abc": it begins like a number and must
             // still be refused as a whole.
             integer rc = (ReadFmt(1, "(4x,f5.0)") >> a).finish();
             f2cio::close(1);
             return rc;
         },
         1},
        {"garbled list-directed number",
         [] {
             writeFile("word.txt", "  kmax= 10\n");
             f2cio::open(1, "word.txt", Status::Old);
             real a = 0;
             integer rc = (ReadList(1) >> a).finish();
             f2cio::close(1);
             return rc;
         },
         1},
        {"status old on a missing file", [] { return f2cio::open(2, "missing.txt", Status::Old); }, 1},
        {"status new on an existing file", [] { return f2cio::open(2, "exists.txt", Status::New); }, 1},
        {"read from a unit that is not connected",
         [] {
             // Fortran run-times traditionally connect such a unit to a file named fort.17. Here
             // the read must fail instead, and the checks after the loop make sure that no such
             // file appears.
             real a = 0;
             return (ReadFmt(17, "(f5.0)") >> a).finish();
         },
         1},
        {"list-directed read from a unit closed before",
         [] {
             f2cio::open(18, "closed.txt");
             f2cio::close(18);
             // A closed unit must behave like one never opened, without a new connection to
             // fort.18.
             real a = 0;
             return (ReadList(18) >> a).finish();
         },
         1},
        {"read from a unit outside the unit table",
         [] {
             real a = 0;
             return (ReadFmt(150, "(f5.0)") >> a).finish();
         },
         1},
        {"unit number out of range", [] { return f2cio::open(1000, "x.txt"); }, 1},
        {"format without closing parenthesis",
         [] {
             char buf[10];
             // The faulty format is reported through finish() like a failing item.
             return (WriteInternal(buf, 10, "(i5") << integer{3}).finish();
         },
         1},
        {"formatted write to an unformatted unit",
         [] {
             f2cio::open(11, "u.bin", Status::Replace, Form::Unformatted);
             integer rc = (WriteFmt(11, "(i5)") << integer{3}).finish();
             f2cio::close(11, true);
             return rc;
         },
         1},
        {"direct access without a record length",
         [] {
             // The record length keeps its default in this specification. The refusal must come
             // before the file is created, as the later look for d.bin confirms.
             OpenSpec s;
             s.unit = 12;
             s.file = "d.bin";
             s.access = Access::Direct;
             s.form = Form::Unformatted;
             return f2cio::open(s);
         },
         1},
        {"file name longer than the run-time takes", [] { return f2cio::open(1, std::string(400, 'n')); }, 1},
        {"empty file name", [] { return f2cio::open(1, "   "); }, 1},
        {"inquiry with an overlong name", [] { return inquireFile(std::string(400, 'n')).iostat; }, 1},
    };
    for (const Case &c : cases) {
        integer rc = c.run();
        // Callers tell the end of the data from a real error by the sign alone, so the sign is
        // checked and not the particular code.
        if (c.sign < 0)
            EXPECT_LT(rc, 0) << c.what;
        else
            EXPECT_GT(rc, 0) << c.what;
    }
    // Nothing was created by the failed statements, and I/O still works.
    EXPECT_FALSE(ravtest::fileExists("fort.17"));
    EXPECT_FALSE(ravtest::fileExists("fort.18"));
    EXPECT_FALSE(ravtest::fileExists("fort.150"));
    EXPECT_FALSE(ravtest::fileExists("missing.txt"));
    EXPECT_FALSE(ravtest::fileExists("d.bin"));
    EXPECT_EQ(readFile("exists.txt"), "x\n");
    // Unit 1 was used by many of the failing cases; opening and writing it now shows that none of
    // them left it connected or a statement active.
    EXPECT_EQ(f2cio::open(1, "after.txt"), 0);
    EXPECT_EQ((WriteFmt(1, "(i3)") << integer{42}).finish(), 0);
    EXPECT_EQ(f2cio::close(1), 0);
    EXPECT_EQ(readFile("after.txt"), " 42\n");
}

TEST(F2cioErrors, ItemsAfterAFailureAreSkipped)
{
    TempDir dir;
    writeFile("in.txt", "    1\n");
    ASSERT_EQ(f2cio::open(1, "in.txt", Status::Old), 0);
    integer a = 0, b = -9, c = -9;
    // The file has a single line, so a gets 1, the first slash leads b to the end of the file and
    // c is not attempted.
    ReadFmt r(1, "(i5/i5/i5)");
    r >> a >> b >> c;
    // The failure can be seen as soon as the item has failed; finish() then reports it again.
    EXPECT_LT(r.iostat(), 0);
    EXPECT_LT(r.finish(), 0);
    EXPECT_EQ(f2cio::close(1), 0);
    EXPECT_EQ(a, 1);
    // The value set beforehand survives, because a failed statement does not touch its remaining
    // items.
    EXPECT_EQ(c, -9);
}

TEST(F2cioErrors, OneStatementAtATime)
{
    char outer[20], inner[20];
    WriteInternal w(outer, sizeof outer, "(i4)");
    // This statement is refused because w is still active. Its items are ignored and its finish()
    // must not release the slot held by w, which goes on to complete normally below.
    WriteInternal nested(inner, sizeof inner, "(i4)");
    nested << integer{2};
    EXPECT_EQ(nested.finish(), kStatementActive);
    EXPECT_EQ(f2cio::open(1, "x.txt"), kStatementActive);
    w << integer{1};
    EXPECT_EQ(w.finish(), 0);
    EXPECT_EQ(fromFixed(outer, sizeof outer), "   1");
    // A statement left to its destructor ends there and frees the slot.
    {
        WriteInternal unfinished(inner, sizeof inner, "(i4)");
        unfinished << integer{3};
    }
    EXPECT_EQ(fromFixed(inner, sizeof inner), "   3");
    // This would return kStatementActive if the destructor had left the slot occupied.
    EXPECT_EQ((WriteInternal(inner, sizeof inner, "(i4)") << integer{5}).finish(), 0);
}

// ---------------------------------------------------------------- files

TEST(F2cioFiles, DirectAccessRoundTrip)
{
    TempDir dir;
    OpenSpec s;
    s.unit = 12;
    s.file = "rec.bin";
    s.status = Status::Replace;
    s.form = Form::Unformatted;
    s.access = Access::Direct;
    // Two reals of four bytes and a doublereal of eight fill a record of 16 bytes exactly.
    s.recl = 16;
    ASSERT_EQ(f2cio::open(s), 0);
    // Record 3 is written first, into an empty file, so the position must follow from the record
    // number and not from the order of writing. The reads below use yet another order.
    for (integer rec : {3, 1, 2}) {
        const real v[2] = {rec * 1.5f, -rec * 0.25f};
        const doublereal d = rec / 7.0;
        EXPECT_EQ((WriteDirect(12, rec) << array(v, 2) << d).finish(), 0);
    }
    EXPECT_EQ(f2cio::close(12), 0);
    // Three records of 16 bytes: unformatted direct access adds no length marks or separators.
    EXPECT_EQ(readFile("rec.bin").size(), 48u);

    s.status = Status::Old;
    ASSERT_EQ(f2cio::open(s), 0);
    for (integer rec : {2, 3, 1}) {
        real v[2] = {};
        doublereal d = 0;
        EXPECT_EQ((ReadDirect(12, rec) >> array(v, 2) >> d).finish(), 0);
        EXPECT_EQ(v[0], rec * 1.5f);
        EXPECT_EQ(v[1], -rec * 0.25f);
        EXPECT_EQ(d, rec / 7.0);
    }
    doublereal d = 0;
    // Records count from 1, so 0 is invalid, and 9 lies beyond the three written. The sign is left
    // open here; only a failure is required.
    EXPECT_NE((ReadDirect(12, 0) >> d).finish(), 0);
    EXPECT_NE((ReadDirect(12, 9) >> d).finish(), 0);
    EXPECT_EQ(f2cio::close(12), 0);

    // Formatted direct access: records of recl characters.
    OpenSpec f = s;
    f.file = "rec.txt";
    f.form = Form::Formatted;
    f.status = Status::Replace;
    // The length is now in characters: i5 and f10.4 make 15. No line end separates the records, so
    // the file reads back as one run of 30 characters with record 1 in front, although record 2
    // was written first.
    f.recl = 15;
    ASSERT_EQ(f2cio::open(f), 0);
    EXPECT_EQ((WriteDirect(12, 2, "(i5,f10.4)") << integer{2} << 2.5f).finish(), 0);
    EXPECT_EQ((WriteDirect(12, 1, "(i5,f10.4)") << integer{1} << -1.25f).finish(), 0);
    integer i = 0;
    real r = 0;
    EXPECT_EQ((ReadDirect(12, 2, "(i5,f10.4)") >> i >> r).finish(), 0);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(r, 2.5f);
    EXPECT_EQ(f2cio::close(12), 0);
    EXPECT_EQ(readFile("rec.txt"), "    1   -1.2500    2    2.5000");
}

TEST(F2cioFiles, UnformattedSequentialRoundTrip)
{
    TempDir dir;
    ASSERT_EQ(f2cio::open(11, "seq.bin", Status::New, Form::Unformatted), 0);
    const integer n[3] = {1, -2, 3};
    char name[6] = {'K', 'I', 'E', 'V', ' ', ' '};
    EXPECT_EQ((WriteUnf(11) << array(n, 3) << complex{1.5f, -2.5f} << chars(name)).finish(), 0);
    EXPECT_EQ((WriteUnf(11) << 9.75).finish(), 0);
    // The same connection turns from writing to reading. Each read must then list its items in the
    // order and types of the matching write, since the file holds raw values without a description
    // of them.
    ASSERT_EQ(f2cio::rewind(11), 0);
    integer m[3] = {};
    complex z{};
    char back[6] = {};
    doublereal d = 0;
    EXPECT_EQ((ReadUnf(11) >> array(m, 3) >> z >> chars(back)).finish(), 0);
    EXPECT_EQ((ReadUnf(11) >> d).finish(), 0);
    // Only two records exist, so this read ends at the end of the file. It has to leave d alone,
    // as d is compared with 9.75 afterwards.
    EXPECT_LT((ReadUnf(11) >> d).finish(), 0);
    EXPECT_EQ(f2cio::close(11), 0);
    EXPECT_THAT(m, testing::ElementsAre(1, -2, 3));
    EXPECT_EQ(z.r, 1.5f);
    EXPECT_EQ(z.i, -2.5f);
    EXPECT_EQ(std::string(back, 6), "KIEV  ");
    EXPECT_EQ(d, 9.75);
}

TEST(F2cioFiles, InquireByFileAndByUnit)
{
    TempDir dir;
    InquireResult missing = inquireFile("nothing.txt");
    // A file that does not exist is an answer, not an error, so iostat is zero and the result is
    // in the exists flag.
    EXPECT_EQ(missing.iostat, 0);
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(missing.opened);

    writeFile("data.txt", "1\n");
    InquireResult closed = inquireFile("data.txt");
    EXPECT_TRUE(closed.exists);
    EXPECT_FALSE(closed.opened);
    // The unit is -1 while no unit is connected to the file.
    EXPECT_EQ(closed.unit, -1);

    ASSERT_EQ(f2cio::open(12, "data.txt", Status::Old), 0);
    InquireResult byFile = inquireFile("data.txt");
    EXPECT_TRUE(byFile.exists);
    EXPECT_TRUE(byFile.opened);
    EXPECT_EQ(byFile.unit, 12);

    InquireResult byUnit = inquireUnit(12);
    EXPECT_TRUE(byUnit.opened);
    EXPECT_EQ(byUnit.name, "data.txt");
    EXPECT_EQ(f2cio::close(12), 0);

    EXPECT_FALSE(inquireUnit(12).opened);
    // Unit 6 counts as open without any OPEN, in line with the Fortran custom of using it for
    // standard output.
    EXPECT_TRUE(inquireUnit(6).opened);
}

TEST(F2cioFiles, WrittenDataReachesTheDisk)
{
    TempDir dir;
    // Closed with keep: complete.
    ASSERT_EQ(f2cio::open(2, "list.err", Status::Unknown), 0);
    for (integer i = 1; i <= 500; ++i)
        EXPECT_EQ((WriteFmt(2, "(i5,e16.6)") << i << static_cast<doublereal>(i) / 4).finish(), 0);
    EXPECT_EQ(f2cio::close(2), 0);
    std::vector<std::string> lines = readLines("list.err");
    ASSERT_EQ(lines.size(), 500u);
    // The last value is 500 / 4 = 125, written as .125 times ten to the third.
    EXPECT_EQ(lines[499], "  500     .125000E+03");

    // Still open: visible after f2cio::flush(), and the unit keeps working.
    ASSERT_EQ(f2cio::open(3, "map_gmt.inp", Status::Replace), 0);
    EXPECT_EQ((WriteFmt(3, "(a)") << text("first")).finish(), 0);
    // Without the flush the line could still sit in the buffer, and reading the file by its name
    // would miss it.
    f2cio::flush();
    EXPECT_EQ(readFile("map_gmt.inp"), "first\n");
    EXPECT_EQ((WriteFmt(3, "(a)") << text("second")).finish(), 0);
    EXPECT_EQ(f2cio::close(3), 0);
    EXPECT_EQ(readFile("map_gmt.inp"), "first\nsecond\n");

    // Close with delete removes the file.
    ASSERT_EQ(f2cio::open(21, "gone.txt", Status::New), 0);
    EXPECT_EQ((WriteList(21) << 1.0f).finish(), 0);
    EXPECT_EQ(f2cio::close(21, true), 0);
    EXPECT_FALSE(ravtest::fileExists("gone.txt"));
}

// A full disk (the device /dev/full behind the file's name): the failure is
// reported where it happens, with the file and the system's reason, by the
// statement that fills the buffer or at the latest by close.
TEST(F2cioFiles, FullDiskIsReportedAtTheWriteOrClose)
{
    TempDir dir;
    // Opening /dev/full succeeds and writing to it fails with "no space left", so the failure can
    // be produced without filling a disk.
    ASSERT_EQ(symlink("/dev/full", "r01att1"), 0);
    std::string text;
    EXPECT_FALSE(f2cio::takeWriteFailure(text));
    // A short file: everything stays in the buffer until close.
    ASSERT_EQ(f2cio::open(11, "r01att1", Status::Unknown), 0);
    // The function needs its qualifier because the local string named text hides it. The write
    // itself succeeds, since the line has only reached the buffer.
    EXPECT_EQ((WriteFmt(11, "(a)") << f2cio::text("one line")).finish(), 0);
    EXPECT_EQ(f2cio::close(11), f2cio::kWriteFailed);
    ASSERT_TRUE(f2cio::takeWriteFailure(text));
    EXPECT_EQ(text, "cannot write r01att1: No space left on device");
    // Taking the failure also clears it, so one failure is reported once.
    EXPECT_FALSE(f2cio::takeWriteFailure(text));

    // A long file: a statement that overflows the buffer fails at once.
    ASSERT_EQ(f2cio::open(11, "r01att1", Status::Unknown), 0);
    integer rc = 0, lines = 0;
    // Each line has 81 characters with its line end. The failure has to come before the thousandth
    // line, that is within about 81,000 characters; the larger limit in the condition merely keeps
    // the loop finite if no error is ever given.
    while (rc == 0 && lines < 100000) {
        rc = (WriteFmt(11, "(5e16.6)") << 1.0f << 2.0f << 3.0f << 4.0f << 5.0f).finish();
        ++lines;
    }
    EXPECT_NE(rc, 0);
    EXPECT_LT(lines, 1000);
    f2cio::close(11);
    ASSERT_TRUE(f2cio::takeWriteFailure(text));
    EXPECT_EQ(text, "cannot write r01att1: No space left on device");
}

// A file that cannot be opened for writing: the OPEN's iostat, and the
// failure kept for the caller names the file by its whole path and gives
// the system's reason.  An existing file the run-time could only connect
// for reading (status unknown or replace) fails at its first write, with
// the reason of the open.  Opening for reading keeps nothing.  Run as the ordinary user nobody, for whom
// file permissions hold.
TEST(F2cioFiles, RefusedOpenForWritingNamesThePathAndTheReason)
{
    TempDir dir;
    const std::string d = dir.path();
    struct Case {
        const char *what;
        std::function<void()> prepare;
        std::string file;
        Status status;
        bool write;             // a WRITE after a successful open
        integer openRc;         // iostat of the OPEN
        std::string failure;    // what takeWriteFailure gives afterwards
    };
    // The order of the rows matters: the first one creates the directory "locked", and the next
    // two depend on it. A read-only file gives an openRc of 0 together with a failure text,
    // because the refusal shows only when something is written.
    const Case cases[] = {
        {"replace in a directory without write permission",
         [] {
             ravtest::makeDirs("locked");
             // Read and search permission remain, so the directory can be entered but no file can
             // be created in it.
             chmod("locked", 0555);
         },
         "locked/r01att1", Status::Replace, false, EACCES, "cannot open '" + d + "/locked/r01att1': Permission denied"},
        {"unknown, a new file there", [] {}, "locked/list.err", Status::Unknown, false, EACCES,
         "cannot open '" + d + "/locked/list.err': Permission denied"},
        {"an absolute name", [] {}, d + "/locked/map_gmt.inp", Status::Replace, false, EACCES,
         "cannot open '" + d + "/locked/map_gmt.inp': Permission denied"},
        {"replace over a read-only file, then written",
         [] {
             writeFile("r01mod1", "old\n");
             chmod("r01mod1", 0444);
         },
         "r01mod1", Status::Replace, true, 0, "cannot open '" + d + "/r01mod1': Permission denied"},
        {"new over an existing file", [] { writeFile("torvix.inp", "old\n"); }, "torvix.inp", Status::New, false, 128,
         "cannot open '" + d + "/torvix.inp': 'new' file exists"},
        {"replace over a directory", [] { ravtest::makeDirs("r03mod1"); }, "r03mod1", Status::Replace, false,
         kBadFileName, "cannot open '" + d + "/r03mod1': Is a directory"},
        {"unknown on a read-only file, then written", [] { writeFile("epsamang", "old\n"); chmod("epsamang", 0444); },
         "epsamang", Status::Unknown, true, 0, "cannot open '" + d + "/epsamang': Permission denied"},
        {"unknown on a read-only file, only read", [] { writeFile("epsamdpt", "1 2\n"); chmod("epsamdpt", 0444); },
         "epsamdpt", Status::Unknown, false, 0, ""},
        {"old on a missing file (a read)", [] {}, "missing.inp", Status::Old, false, ENOENT, ""},
    };
    // The closure holds no expectations. It packs each outcome into one line of the form
    // what|iostat|refused|failure, and the checks are made on the returned text.
    const std::string got = ravtest::runAsNobody(d, [&] {
        std::string out;
        for (const Case &c : cases) {
            c.prepare();
            const integer rc = f2cio::open(11, c.file, c.status);
            integer writeRc = 0;
            // A write is tried only after a successful open, and its code is later reduced to
            // "refused", so the table does not depend on the particular number.
            if (rc == 0 && c.write)
                writeRc = (WriteList(11) << 1.0f << 2.0f).finish();
            f2cio::close(11);
            std::string failure;
            // This empties the kept failure as well, so that a row expecting none does not see the
            // text of the row before.
            f2cio::takeWriteFailure(failure);
            out += std::string(c.what) + "|" + std::to_string(rc) + "|" + (writeRc != 0 ? "refused" : "") + "|" +
                   failure + "\n";
        }
        return out;
    });
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = got.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(got.substr(at, end - at));
    // The line count must agree before the lines are matched to the cases by index; a run cut
    // short is shown with all its output.
    ASSERT_EQ(lines.size(), std::size(cases)) << got;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(lines[i], std::string(c.what) + "|" + std::to_string(c.openRc) + "|" + (c.write ? "refused" : "") +
                                "|" + c.failure);
    }
    chmod((d + "/locked").c_str(), 0755);
}

TEST(F2cioFiles, DirectoryIsNotAFile)
{
    TempDir dir;
    ravtest::makeDirs("spectra");
    EXPECT_EQ(f2cio::open(11, "spectra", f2cio::Status::Unknown), f2cio::kBadFileName);
    // Trailing blanks do not belong to a Fortran file name, so this is the same directory. Replace
    // must not remove it, and the refused OPEN must leave the unit unconnected.
    EXPECT_EQ(f2cio::open(11, "spectra  ", f2cio::Status::Replace), f2cio::kBadFileName);
    EXPECT_FALSE(f2cio::inquireUnit(11).opened);
    EXPECT_TRUE(ravtest::isDir("spectra"));
}

TEST(F2cioFiles, ScratchFileLeavesNothingBehind)
{
    TempDir dir;
    OpenSpec s;
    s.unit = 4;
    s.status = Status::Scratch;
    ASSERT_EQ(f2cio::open(s), 0);
    EXPECT_EQ((WriteFmt(4, "(f8.3)") << 2.125f).finish(), 0);
    // The scratch file has no name to open it by, so its content can be read only through the
    // connection that wrote it.
    ASSERT_EQ(f2cio::rewind(4), 0);
    real r = 0;
    EXPECT_EQ((ReadFmt(4, "(f8.3)") >> r).finish(), 0);
    EXPECT_EQ(r, 2.125f);
    EXPECT_EQ(f2cio::close(4), 0);
    EXPECT_TRUE(ravtest::isDir(dir.path()));
    // ls -A also lists hidden entries, and test -z succeeds only when there are none.
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir.path() + "')\"").c_str()), 0);
}

// ---------------------------------------------------------------- internal files

TEST(F2cioInternal, WriteAndReadABuffer)
{
    char msg[kMessageLength];
    // The filler makes any byte the statement fails to set visible, such as the blanks expected
    // after the text.
    std::memset(msg, '#', sizeof msg);
    EXPECT_EQ((WriteInternal(msg, sizeof msg, "('Error in model ',a,' at layer',i4,'@')") << text("ARU") << integer{12})
                  .finish(),
              0);
    // messageText stops at the '@', which the format writes as the last character. The layer
    // number occupies four columns, hence the two blanks before 12.
    EXPECT_EQ(messageText(msg), "Error in model ARU at layer  12");
    EXPECT_EQ(msg[kMessageLength - 1], ' '); // rest of the record blank-filled

    // Output beyond the buffer is cut, not written past it.
    char small[8 + 4];
    // The statement is told of eight characters only; the last four are guards. The text and the
    // six digits need twelve, so an unchecked write would overwrite them.
    std::memset(small, '#', sizeof small);
    (WriteInternal(small, 8, "(a,i6)") << text("abcdef") << integer{123456}).finish();
    EXPECT_EQ(std::string(small + 8, 4), "####");
    EXPECT_EQ(std::string(small, 6), "abcdef");

    const char line[] = "  42   .150000E+01";
    integer i = 0;
    real r = 0;
    // The length leaves out the terminating null, which is not part of the record. The field i4
    // takes "  42" and e14.6 the remaining fourteen characters.
    EXPECT_EQ((ReadInternal(line, sizeof line - 1, "(i4,e14.6)") >> i >> r).finish(), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(r, 1.5f);
}

// ---------------------------------------------------------------- strings

TEST(F2cioStrings, CopyPadsAndCuts)
{
    struct Case {
        std::string src;
        ftnlen la;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"abc", 6, "abc   "},
        {"abcdef", 3, "abc"},
        {"", 4, "    "},
        {"abcd", 4, "abcd"},
    };
    for (const Case &c : cases) {
        std::string dest(static_cast<std::size_t>(c.la), '#');
        s_copy(&dest[0], c.src.data(), c.la, static_cast<ftnlen>(c.src.size()));
        EXPECT_EQ(dest, c.expected) << c.src;
        EXPECT_EQ(toFixedString(c.src, c.la), c.expected) << c.src;
        // For a text of blanks only, find_last_not_of returns npos, and adding one wraps to zero,
        // so the expected string is empty as intended.
        EXPECT_EQ(fromFixed(dest.data(), c.la), c.expected.substr(0, c.expected.find_last_not_of(' ') + 1));
    }
}

TEST(F2cioStrings, CompareWithBlankPadding)
{
    struct Case {
        const char *a;
        const char *b;
        int sign;
    };
    // The shorter operand counts as filled with blanks. So "ab" is greater than "ab" with a tab,
    // since a blank sorts after a tab, and less than "ab!", since '!' sorts after a blank.
    const std::vector<Case> cases = {
        {"abc", "abc   ", 0}, {"abc   ", "abc", 0}, {"", "   ", 0},   {"abc", "abd", -1},
        {"b", "a  ", 1},       {"ab", "ab!", -1},    {"ab", "ab\t", 1}, {"AB", "ab", -1},
    };
    for (const Case &c : cases) {
        integer r = s_cmp(c.a, c.b, static_cast<ftnlen>(std::strlen(c.a)), static_cast<ftnlen>(std::strlen(c.b)));
        // Only the sign of the result has a meaning, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

TEST(F2cioStrings, Concatenate)
{
    const ConstChars parts[] = {text("kiev"), text(":"), text("1"), text(".l")};
    char dest[12];
    // The parts give eight characters and the remaining four are filled with blanks. With room for
    // only five, the joining stops after the colon and adds no terminator.
    s_cat(dest, parts, 4, sizeof dest);
    EXPECT_EQ(std::string(dest, sizeof dest), "kiev:1.l    ");
    char cut[5];
    s_cat(cut, parts, 4, sizeof cut);
    EXPECT_EQ(std::string(cut, sizeof cut), "kiev:");
}

TEST(F2cioStrings, MessageConvention)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Cannot open file", "Cannot open file"},
        {"", ""},
        {std::string(79, 'x'), std::string(79, 'x')},
        {std::string(120, 'y'), std::string(79, 'y')},
    };
    for (const Case &c : cases) {
        char msg[kMessageLength];
        std::memset(msg, '#', sizeof msg);
        setMessage(msg, c.text);
        EXPECT_EQ(messageText(msg), c.expected);
        // The mark directly follows the text, so its place equals the length of the text. A long
        // text is cut to 79 characters to keep room for it, and everything behind the mark must be
        // blank.
        std::size_t at = c.expected.size();
        EXPECT_EQ(msg[at], '@');
        EXPECT_EQ(std::string(msg + at + 1, kMessageLength - at - 1), std::string(kMessageLength - at - 1, ' '));
    }
    // Without an '@' the whole buffer counts, trailing blanks removed.
    char plain[10] = {'n', 'o', ' ', 'm', 'a', 'r', 'k', ' ', ' ', ' '};
    EXPECT_EQ(messageText(plain, 10), "no mark");
    // A shorter buffer.
    char small[5];
    setMessage(small, "abcdefgh", 5);
    // Four characters and the mark fill the five places.
    EXPECT_EQ(std::string(small, 5), "abcd@");
}

// ---------------------------------------------------------------- intrinsics

TEST(F2cioIntrinsics, Values)
{
    EXPECT_EQ(r_sign(-2.5f, 1.0f), 2.5);
    EXPECT_EQ(r_sign(2.5f, -0.0f), 2.5); // sign test b >= 0
    EXPECT_EQ(d_sign(2.0, -3.0), -2.0);
    // The remainder takes the sign of the first argument, so 7 with -3 gives 1 and -7 with 3 gives
    // -1.
    EXPECT_EQ(r_mod(7.0f, -3.0f), 1.0);
    EXPECT_EQ(d_mod(-7.0, 3.0), -1.0);
    EXPECT_DOUBLE_EQ(pow_dd(2.0, 0.5), std::sqrt(2.0));
    EXPECT_EQ(pow_ri(2.0f, -2), 0.25);
    EXPECT_EQ(pow_ii(3, 4), 81);
    // Negative integer powers follow integer division: 1/2 is cut to 0, while -1 keeps its odd
    // power. A zero base gives 0 and does not divide by zero.
    EXPECT_EQ(pow_ii(-1, -3), -1);
    EXPECT_EQ(pow_ii(2, -1), 0);
    EXPECT_EQ(pow_ii(0, -2), 0);
    // Positions count from 1, which leaves 0 free to mean "not found".
    EXPECT_EQ(i_indx("kiev:1.l", ":1", 8, 2), 5);
    EXPECT_EQ(i_indx("kiev", "x", 4, 1), 0);
    // The declared length counts, trailing blanks included.
    EXPECT_EQ(i_len("abc  ", 5), 5);
    EXPECT_EQ(c_abs(complex{3, 4}), 5.0);
    complex s = c_sqrt(complex{-4, 0});
    EXPECT_FLOAT_EQ(s.r, 0.0f);
    EXPECT_FLOAT_EQ(s.i, 2.0f);
    // (1 + i) / i equals 1 - i.
    complex q = c_div(complex{1, 1}, complex{0, 1});
    EXPECT_FLOAT_EQ(q.r, 1.0f);
    EXPECT_FLOAT_EQ(q.i, -1.0f);
    complex z = c_div(complex{1, 0}, complex{0, 0}); // must not stop the process
    EXPECT_TRUE(std::isinf(z.r));
    complex si = c_sin(complex{0.5f, 0.25f});
    complex co = c_cos(complex{0.5f, 0.25f});
    // The expected parts come from sin(a + ib) = sin a cosh b + i cos a sinh b, and for the cosine
    // cos a cosh b - i sin a sinh b.
    EXPECT_NEAR(si.r, std::sin(0.5) * std::cosh(0.25), 1e-6);
    EXPECT_NEAR(si.i, std::cos(0.5) * std::sinh(0.25), 1e-6);
    EXPECT_NEAR(co.r, std::cos(0.5) * std::cosh(0.25), 1e-6);
    EXPECT_NEAR(co.i, -std::sin(0.5) * std::sinh(0.25), 1e-6);
    EXPECT_EQ(system_("true"), 0);
    // The result is the raw wait status of the shell, with the exit code in the second byte: 3
    // becomes 768.
    EXPECT_EQ(system_("exit 3"), 3 * 256);
}
