/*
 * Feeds broken model files to the table generator and checks the text of each refusal, then checks
 * the listing and velocity file in the AK135_TABLES directory, and finally installs the tables
 * under a temporary root. Failure cases work in a temporary directory, while the later tests read
 * tables that must exist beforehand. The install test compares its copies byte for byte with those
 * same tables.
 */
#include "TableGenerator.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes one shell word of s. A single quote cannot be escaped inside single quotes, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

TEST(tables_Generator, BadModelsNameFileAndLine)
{
    ravtest::TempDir tmp;
    std::ostringstream many;
    for (int i = 0; i <= 150; ++i)
        many << i * 10 << " 8.0 4.6\n";
    // Three lines per jump give 135 points, under the limit of 150, so the branch capacity is what
    // fails. The repeated depth i * 40 + 20 carries the jump, for example 6.00 to 6.05 at depth
    // 20.
    std::ostringstream jumps;   // 45 velocity jumps: too many branches
    for (int i = 0; i < 45; ++i)
        jumps << i * 40 << " " << 6.0 + i * 0.1 << " 3.5\n" << i * 40 + 20 << " " << 6.0 + i * 0.1 << " 3.5\n"
              << i * 40 + 20 << " " << 6.05 + i * 0.1 << " 3.5\n";
    struct Case {
        const char *name, *text, *expect;
    } cases[] = {
        {"order.model", "0 5.8 3.4\n100 8.0 4.5\n50 8.1 4.6\n", "order.model:3: depth out of order"},
        {"vp.model", "# header\n0 5.8 3.4\n100 0 4.5\n", "vp.model:3: velocity must be positive"},
        {"vs.model", "0 5.8 -1\n100 8.0 4.5\n", "vs.model:1: velocity must be positive"},
        {"text.model", "0 5.8 3.4\n100 fast 4.5\n", "text.model:2: expected depth"},
        {"many.model", nullptr, "many.model:151: more than 150 model points"},
        {"jumps.model", nullptr, "branches exceed the capacity of 100"},
    };
    ravtest::writeFile(tmp.file("many.model"), many.str());
    ravtest::writeFile(tmp.file("jumps.model"), jumps.str());
    for (const Case &c : cases) {
        // A null text marks a model already written above.
        if (c.text)
            ravtest::writeFile(tmp.file(c.name), c.text);
        std::string error, dump;
        EXPECT_FALSE(taupgen::generateTables(tmp.file(c.name), tmp.file("out"), error, dump)) << c.name;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    }
    std::string error, dump;
    EXPECT_FALSE(taupgen::generateTables(tmp.file("absent.model"), tmp.file("out"), error, dump));
    EXPECT_NE(error.find("absent.model: cannot read"), std::string::npos) << error;

    // An output directory that cannot be written.
    ::mkdir(tmp.file("ro").c_str(), 0555);
    // A privileged user can write despite mode 0555, so the check runs only where the directory
    // really refuses.
    if (::access(tmp.file("ro").c_str(), W_OK) != 0) {
        EXPECT_FALSE(taupgen::generateTables(ravtest::dataPath("taup/uniform.model"), tmp.file("ro"), error, dump));
        EXPECT_NE(error.find("ro/ak135.hed: cannot write"), std::string::npos) << error;
    }
    ::chmod(tmp.file("ro").c_str(), 0755);
}

TEST(tables_Generator, ListingShowsSegmentsAndBranchesInDegrees)
{
    const std::string listing = ravtest::readFile(std::string(AK135_TABLES) + "/listing.txt");
    EXPECT_NE(listing.find("up-going P\n"), std::string::npos);
    // The three leading spaces keep the up-going P heading from matching here.
    EXPECT_NE(listing.find("   P\n"), std::string::npos);
    EXPECT_NE(listing.find("PKiKP\n"), std::string::npos);
    // The deepest P branch ends at the core shadow, near 100 degrees.
    EXPECT_NE(listing.find("P          294-  393  100      4.4457    9.2378      99.64    17.68"), std::string::npos)
        << listing;
    const std::string loc = ravtest::readFile(std::string(AK135_TABLES) + "/ak135.loc");
    // Two lines of 20 characters each, newline included.
    EXPECT_EQ(loc.substr(0, 40), "     0.000   5.8000\n    20.000   5.8000\n");
}

TEST(tables_Install, DestdirInstallPlacesTheTables)
{
    ravtest::TempDir tmp;
    const std::string cmd = "DESTDIR=" + quoted(tmp.path()) + " " + quoted(CMAKE_PROGRAM) + " --install "
                            + quoted(BUILD_DIR) + " --component MaldreTables > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char *name : {"ak135.hed", "ak135.tbl", "ak135.loc"}) {
        const std::string path = tmp.path() + TABLE_INSTALL_DIR + "/" + name;
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        // The mask drops the file type bits; the installed tables must be read-only for everyone.
        EXPECT_EQ(st.st_mode & 0777, 0444u) << path;
        EXPECT_EQ(ravtest::readFile(path), ravtest::readFile(std::string(AK135_TABLES) + "/" + name));
    }
}
