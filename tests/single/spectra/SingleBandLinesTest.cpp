// Every spectral range the single-orbit discretization accepts for the
// README's records gives an attenuation input whose recorder bands, as
// written with the fixed margin, lie inside the source band written above
// them.
#include <ravlin-single/spectra.h>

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

TEST(SingleRecorderLines, EveryAcceptedReadmeRangeWritesItsBandsInsideTheSourceBand)
{
    // The README's stations with their LHT and LHZ records, each paired
    // with the model 000.
    std::vector<TestRecord> records;
    StringList periods{53}, descriptions{53}, modelStation{24};
    for (int s = 1; s <= ravtest::kReadmeStations; ++s) {
        char station[8];
        std::snprintf(station, sizeof station, "ST%02d", s);
        modelStation.append((std::string("000    ") + station).c_str());
        for (const char *chan : {"LHT", "LHZ"}) {
            records.push_back({station, "", chan});
            const std::string name = std::string(station) + ":" + chan;
            periods.append((name + "   ???.??   ???.??").c_str());
            descriptions.append((name + "   ???.??  ??  ???.??").c_str());
        }
    }
    std::unique_ptr<CDbeSeis> db = MakeRecordTable("synth.wfdisc", records);
    db->Sei()->sei[0]->dt = 1.0f;

    int accepted = 0, withBands = 0;
    ravtest::forEachTypedRange(3, 4, ravtest::rangesAtARoundingEdge(), [&](const ravtest::TypedRange &typed) {
        if (::testing::Test::HasFatalFailure())
            return;
        char message[SPECTRAL_RANGE_MESSAGE_SIZE];
        SpectralRange range;
        if (ravtest::discretizeTypedRange(typed, db.get(), periods, descriptions, SmallestStepCheck::Off, range,
                                          message) != 0)
            return;
        ++accepted;

        // The pairs as the driver plans them from the description list.
        std::vector<SinglePair> pairs;
        char driverMessage[DRIVER_MESSAGE_SIZE] = "";
        ASSERT_EQ(Plan_Single_Pairs(modelStation, descriptions, pairs, driverMessage), 0) << driverMessage;
        for (SinglePair &pair : pairs)
            for (SingleRecord &r : pair.Records) {
                r.Wave = Single_Is_Love(r.Name) ? 'l' : 'r';
                r.Component = r.Wave == 'l' ? 2 : 1;
                r.Distance = 5000.0f;
                r.Azimuth = 30.0f;
            }
        std::vector<std::string> lines;
        ASSERT_EQ(Build_Single_Lines(range.Number_Points_for_every_Record, range.Correction_Common_Minimum_Period,
                                     range.Correction_Common_Maximum_Period, pairs, lines, driverMessage),
                  0)
            << typed.tmin << "," << typed.tmax << "," << typed.nw << ": " << driverMessage;
        const ravtest::WrittenBandCheck c = ravtest::checkWrittenBands(lines);
        ASSERT_EQ(c.fault, "") << typed.tmin << "," << typed.tmax << "," << typed.nw;
        ASSERT_EQ(c.set, 2 * ravtest::kReadmeStations);
        ++withBands;
    });
    EXPECT_GT(accepted, 30000);
    EXPECT_EQ(withBands, accepted);
}
