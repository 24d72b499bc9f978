// The stored single-orbit database is the one its source describes.  With
// RAVLIN_WRITE_SINGLE_FIXTURE set the test writes it into the source tree.
#include "SingleFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SingleFixture, StoredTablesAreTheGeneratedOnes)
{
    if (std::getenv("RAVLIN_WRITE_SINGLE_FIXTURE")) {
        ravtest::makeDirs(ravtest::dataPath("single/css"));
        recordfixture::write(ravtest::dataPath("single/css"), singlefixture::tables());
    }
    ravtest::TempDir tmp;
    recordfixture::write(tmp.path(), singlefixture::tables());
    for (const char *name : {"quake", "quake.wfdisc", "root.sensor", "root.instrument", "root.site",
                             "root.sitechan", "cat.origin", "resp/sts1.resp"})
        EXPECT_EQ(ravtest::readFile(ravtest::dataPath(std::string("single/css/") + name)),
                  ravtest::readFile(tmp.file(name)))
            << name;
}
