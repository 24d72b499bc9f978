// The road under a comma-decimal locale: a Qt application object switches
// the C locale to the environment's; with the numeric locale pinned again
// every result file is byte-identical to the one written under "C".
#include "RoadFixture.h"

#include "TestSupport.h"

#include <seiskit/seiskit.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

TEST(LocaleRoad, CommaDecimalLocaleWritesTheSameFiles)
{
    ravtest::TempDir dir;
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    const std::string run = dir.path() + "/event", plain = dir.path() + "/c-run";
    inputs::generateEvent(dir.path() + "/pristine");

    // The reference run under "C".
    ASSERT_TRUE(seiskit_pin_numeric_locale());
    ravtest::copyTree(dir.path() + "/pristine", run);
    const inputs::RoadRun c = inputs::runRoad(run);
    ASSERT_EQ(c.code, 0) << c.message;
    const auto reference = inputs::resultFiles(run);
    ASSERT_EQ(std::rename(run.c_str(), plain.c_str()), 0);

    // The same run, at the same path, in a German-speaking session.
    ravtest::ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    int argc = 1;
    char name[] = "locale-road";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // The environment's locale is really in force and writes a comma.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    ASSERT_STREQ(text, "1,5") << "de_DE.UTF-8 is not installed (package locales-all)";

    ASSERT_TRUE(seiskit_pin_numeric_locale());
    ravtest::copyTree(dir.path() + "/pristine", run);
    const inputs::RoadRun de = inputs::runRoad(run);
    ASSERT_EQ(de.code, 0) << de.message;
    const auto files = inputs::resultFiles(run);
    ASSERT_EQ(files.size(), reference.size());
    int compared = 0;
    for (const auto &f : reference) {
        ASSERT_TRUE(files.count(f.first)) << f.first;
        EXPECT_TRUE(files.at(f.first) == f.second) << f.first << " differs";
        ++compared;
    }
    EXPECT_GT(compared, 30);
    std::setlocale(LC_ALL, "C");
}
