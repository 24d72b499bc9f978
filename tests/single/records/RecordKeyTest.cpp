// Record keys of the single-orbit build: "sta:chan", compared whole.
#include <ravlin/record.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The record starts out value-initialized and only these three fields are filled. strcpy checks no
// lengths, so each text must fit its field.
std::unique_ptr<SeiRecord> makeRecord(const char *sta, const char *orbit, const char *chan)
{
    auto rec = std::make_unique<SeiRecord>();
    std::strcpy(rec->sta, sta);
    std::strcpy(rec->orbit, orbit);
    std::strcpy(rec->chan, chan);
    return rec;
}

TEST(SingleRecordKey, NameLeavesTheOrbitOut)
{
    auto rec = makeRecord("KIV", "2", "lhz");
    // The orbit is set to "2" on purpose: the name omits it even when the record has one.
    EXPECT_EQ(RecordName(*rec), "KIV:lhz");
    EXPECT_EQ(Record_Key(*rec, true), "KIV:2:lhz");
    EXPECT_EQ(Record_Key(*rec, false), "KIV:lhz");
}

TEST(SingleRecordKey, KeysAreEqualOnlyAsWholeNames)
{
    // Letter case is ignored, but "kiv:lhz" is the tail of "akiv:lhz" and the start of "kiv:lhz2",
    // so matching by ending or prefix would fail here.
    struct Case {
        const char *a, *b;
        bool equal;
    } cases[] = {
        {"kiv:lhz", "KIV:LHZ", true},
        {"kiv:lhz", "akiv:lhz", false},
        {"akiv:lhz", "kiv:lhz", false},
        {"kiv:lhz", "kiv:lhz2", false},
        {"kiv:1:lhz", "kiv:lhz", false},
        {"", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Record_Keys_Equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

} // namespace
