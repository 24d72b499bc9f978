// The event catalog read from an origin table file as text.
#include <zelorigin/DbeSeis.h>
#include <zelorigin/OriginCatalog.h>

#include "TestSupport.h"
#include "ZelFixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

// Epoch seconds of a UTC calendar time, computed by the C library.
std::string epochText(int year, int month, int day, int hour, int minute, int second, const char *fraction)
{
    // struct tm counts years from 1900 and months from 0. The fraction is appended as text after
    // the whole seconds, so its digits reach the table without any floating-point rounding.
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return std::to_string(static_cast<long long>(timegm(&tm))) + fraction;
}

std::string originLine(const zelfixture::Row &row)
{
    // The table text ends in a newline. Dropping that last character leaves the bare line that
    // OriginCatalogRow takes, and lets OddLines place its own line ends.
    std::string text = zelfixture::tableText("origin", {row});
    return text.substr(0, text.size() - 1);
}

} // namespace

TEST(ZelCatalog, OneRowPerLineOfFixture)
{
    std::vector<std::string> rows;
    char message[zel::ZEL_MESSAGE_SIZE] = "";
    ASSERT_EQ(zel::SetEventList(dataPath("zel/cat.origin").c_str(), rows, message), 0);
    // Rows keep the order of the file: the third is earlier than the first and is not moved up.
    // The year is printed as years since 1900, so 2015 appears as 115.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "  1: 06/01/115(152)  10:00: 0.000  42.500 -120.250   10  5.10 4.80");
    EXPECT_EQ(rows[1], "  2: 06/01/115(152)  11:00: 0.000  42.600 -120.100 -999  0.00 4.00");
    EXPECT_EQ(rows[2], "  3: 06/01/115(152)  09:58:30.000  42.400 -120.300    8  4.20 0.00");
    EXPECT_EQ(rows[3], "  4: 06/01/116(153)  12:00: 0.500 -33.450  -70.667   35  6.00 5.90");
}

TEST(ZelCatalog, RowFormat)
{
    // 2004-03-15 12:34:56.789 is day 75 of a leap year.
    const std::string t2004 = epochText(2004, 3, 15, 12, 34, 56, ".78900");
    // The last second of a common year: day 365, with a two-digit year, where an error of one
    // second would change the date as well.
    const std::string t1999 = epochText(1999, 12, 31, 23, 59, 59, ".00000");
    struct Case {
        int row;
        std::string line;
        std::string expected;
    };
    // Negative magnitudes print as 0.00, both the -999.00 and the -1.00. The last value given to
    // origin, 3.00 in the second case, does not appear in the row. Row numbers are padded to three
    // places, as 1 and 12 show.
    const Case cases[] = {
        {1, originLine(zelfixture::origin(t2004, "38.3000", "142.4000", "25.0000", "-999.00", "6.50", "-999.00")),
         "  1: 03/15/104(075)  12:34:56.789  38.300  142.400   25  0.00 6.50"},
        {12, originLine(zelfixture::origin(t1999, "-5.0000", "-0.5000", "600.0000", "4.50", "-1.00", "3.00")),
         " 12: 12/31/99(365)  23:59:59.000  -5.000   -0.500  600  4.50 0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zel::OriginCatalogRow(c.row, c.line), c.expected);
}

// Empty and very long lines give a row each and are scanned without
// overrunning the field buffers; numbers come from numeric prefixes.
TEST(ZelCatalog, OddLines)
{
    TempDir tmp;
    const std::string good = originLine(zelfixture::origin("0.00000", "1.0000", "2.0000", "3.0000", "4.00", "5.00",
                                                           "6.00"));
    // Four lines: an empty one, 5000 letters without a blank, a good one, and one that is cut
    // short. In the last, 12.5abc counts as latitude 12.5 and 7q as longitude 7, and the values
    // after the depth 8 fall back to zero.
    writeFile(tmp.file("odd.origin"),
              "\n" + std::string(5000, 'x') + "\n" + good + "\n12.5abc 7q 8\n");
    std::vector<std::string> rows;
    char message[zel::ZEL_MESSAGE_SIZE] = "";
    ASSERT_EQ(zel::SetEventList(tmp.file("odd.origin").c_str(), rows, message), 0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "  1: 01/01/70(001)  00:00: 0.000   0.000    0.000    0  0.00 0.00");
    EXPECT_EQ(rows[1], "  2: 01/01/70(001)  00:00: 0.000   0.000    0.000    0  0.00 0.00");
    EXPECT_EQ(rows[2], "  3: 01/01/70(001)  00:00: 0.000   1.000    2.000    3  4.00 5.00");
    EXPECT_EQ(rows[3], "  4: 01/01/70(001)  00:00: 0.000  12.500    7.000    8  0.00 0.00");
}

TEST(ZelCatalog, MissingFileKeepsRows)
{
    std::vector<std::string> rows = {"earlier"};
    char message[zel::ZEL_MESSAGE_SIZE] = "";
    // On failure the call returns 1, names the file without its directory in the message, and
    // leaves the earlier rows in place.
    EXPECT_EQ(zel::SetEventList("/no/such/dir/nothere.origin", rows, message), 1);
    EXPECT_STREQ(message, "Cant open file nothere.origin\n");
    EXPECT_EQ(rows, std::vector<std::string>{"earlier"});
}
