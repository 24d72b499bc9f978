// Every spectral range the discretization accepts for the README's records
// gives an attenuation input whose recorder bands, as written, lie inside
// the source band written above them: the attenuation program computes
// nothing otherwise.
#include <ravlin/CalcOrbit.h>
#include <ravlin/Drivers.h>
#include <ravlin/SpectralRange.h>
#include <ravlin/StringList.h>

#include "RecordTableHelper.h"
#include "WrittenBands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The README's sixteen records: each station's LHT and LHZ of orbit 1.
struct ReadmeRecords {
    std::unique_ptr<CDbeSeis> db;
    StringList periods{53}, descriptions{53};

    ReadmeRecords()
    {
        std::vector<TestRecord> records;
        for (int s = 1; s <= ravtest::kReadmeStations; ++s) {
            char station[8];
            std::snprintf(station, sizeof station, "ST%02d", s);
            for (const char *chan : {"LHT", "LHZ"}) {
                records.push_back({station, "1", chan});
                const std::string name = std::string(station) + ":1:" + chan;
                periods.append((name + "   ???.??   ???.??").c_str());
                descriptions.append((name + "   ???.??  ??  ???.??").c_str());
            }
        }
        db = MakeRecordTable("synth.wfdisc", records);
        db->Sei()->sei[0]->dt = 1.0f;
    }

    // The discretization of the range as typed ("Set list" with the common
    // range, then "Get"); false when it is refused.
    bool discretize(const ravtest::TypedRange &typed, SpectralRange &range)
    {
        char message[SPECTRAL_RANGE_MESSAGE_SIZE];
        return ravtest::discretizeTypedRange(typed, db.get(), periods, descriptions, SmallestStepCheck::On, range,
                                             message) == 0;
    }

    // The pairs as the driver reads them from the description list: one per
    // station, its records' periods scanned back from their entries.
    std::vector<AttPair> pairs() const
    {
        std::vector<AttPair> out;
        for (int i = 0; i < descriptions.count(); ++i) {
            DescriptionEntry entry;
            EXPECT_TRUE(Scan_Description_Entry(descriptions.entry(i), entry)) << descriptions.entry(i);
            if (i % 2 == 0) {
                out.emplace_back();
                out.back().Orbit = "1";
            }
            AttRecord r;
            r.Wave = entry.Name.back() == 'T' ? 'l' : 'r';
            r.Component = r.Wave == 'l' ? 2 : 1;
            r.Points = entry.Points;
            r.Minimum_Period = entry.Minimum_Period;
            r.Maximum_Period = entry.Maximum_Period;
            r.Distance = 5000.0f + 1000.0f * static_cast<float>(i / 2);
            r.Azimuth = 45.0f * static_cast<float>(i / 2);
            out.back().Records.push_back(r);
        }
        return out;
    }
};

// The grid's ends as the project file keeps them ("%f") and reads them back.
float keptInProjectFile(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    float back = 0.0f;
    std::sscanf(text, "%f", &back);
    return back;
}

} // namespace

// The ranges of the issue first (40 to 100 s in 18 points reached past the
// top by one printed unit, 25 to 73 s in 13 past the bottom), then the
// whole-number ranges in steps of 3 s of TMIN and 4 s of TMAX; each with
// the grid's ends as the run holds them and as a project file opened again
// gives them.
TEST(AttenuationBandLines, EveryAcceptedReadmeRangeWritesItsBandsInsideTheSourceBand)
{
    ReadmeRecords readme;
    int accepted = 0, edge = 0;
    const std::vector<ravtest::TypedRange> issue = ravtest::rangesAtARoundingEdge();
    ravtest::forEachTypedRange(3, 4, issue, [&](const ravtest::TypedRange &typed) {
        if (::testing::Test::HasFatalFailure())
            return;
        SpectralRange range;
        const bool isIssue = edge < static_cast<int>(issue.size());
        if (isIssue)
            ++edge;
        if (!readme.discretize(typed, range)) {
            EXPECT_FALSE(isIssue) << typed.tmin << "," << typed.tmax << "," << typed.nw << " refused";
            return;
        }
        ++accepted;
        const std::vector<AttPair> pairs = readme.pairs();
        const long kmax = range.Number_Points_for_every_Record;
        const float tmin = range.Correction_Common_Minimum_Period, tmax = range.Correction_Common_Maximum_Period;
        for (const bool reopened : {false, true}) {
            const float t1 = reopened ? keptInProjectFile(tmin) : tmin, t2 = reopened ? keptInProjectFile(tmax) : tmax;
            std::vector<std::string> lines;
            char message[CALC_MESSAGE_SIZE] = "";
            const int rc = Build_Att_Lines(kmax, t1, t2, pairs, lines, message);
            // A reopened project's grid, its ends rounded, may no longer fit
            // the inputs; the check at the start of the computation says so.
            if (reopened && rc != 0) {
                char check[CALC_MESSAGE_SIZE];
                EXPECT_EQ(Check_Grid_Lines(kmax, t1, t2, {}, 0.0f, check, sizeof check), 5) << message;
                continue;
            }
            ASSERT_EQ(rc, 0) << typed.tmin << "," << typed.tmax << "," << typed.nw << ": " << message;
            const ravtest::WrittenBandCheck c = ravtest::checkWrittenBands(lines);
            ASSERT_EQ(c.fault, "") << typed.tmin << "," << typed.tmax << "," << typed.nw;
            ASSERT_EQ(c.set, 2 * ravtest::kReadmeStations);
        }
    });
    EXPECT_GT(accepted, 30000);
}
