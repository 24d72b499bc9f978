// Reading instrument response files.
#include <ravlin/response.h>

#include <seiskit/seiskit.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Holds what one read leaves behind. A non-null resp belongs to the caller, who passes it to
// free_response; the struct has no destructor that would do so.
struct ReadResult {
    int rc;
    Response *resp;
    std::string log;
};

// Runs read_response on text by way of a real file, since the reader takes a FILE pointer. The
// elog register is cleared before the call and again after it, so log holds only what this read
// reported and nothing leaks into the next one.
ReadResult readText(const std::string &text)
{
    ravtest::TempDir dir;
    ravtest::writeFile(dir.file("x.resp"), text);
    std::FILE *f = std::fopen(dir.file("x.resp").c_str(), "r");
    EXPECT_NE(f, nullptr);
    elog_clear_register(0);
    // A null start value could not tell a reader that sets the pointer to null on failure from one
    // that leaves it alone.
    Response *resp = reinterpret_cast<Response *>(0x1); // must be overwritten
    int rc = read_response(f, &resp);
    std::fclose(f);
    // The log has to be copied into the struct before the register is cleared below.
    ReadResult r{rc, resp, elog_text()};
    elog_clear_register(0);
    return r;
}

// Two stages with the irregular spots a reader must cope with: a header without a description,
// words after the fifth number of a point, a blank line between stages, a paz line with A0 but no
// f0, and a comment between two poles.
const char *const kFapThenPaz =
    "# head comment\n"
    "measured 3 dig fap\n"
    "2\n"
    "0.5 2.0 -0.1 0.01 0.02\n"
    "1.0 4.0 -0.2 0.03 0.04 extra text\n"
    "\n"
    "# before the paz stage\n"
    "theoretical 7 STS-1 paz Velocity\n"
    "123.5\n"
    "2\n"
    "-1.5 2.5 0.1 0.2\n"
    "# inside the paz body\n"
    "-1.5 -2.5 0.1 0.2\n"
    "1\n"
    "3.0 0.0 0 0\n";

} // namespace

TEST(Response, ResultsAndStageOrder)
{
    struct Case {
        const char *name;
        std::string text;
        int rc;
        // Stage types in file order, compared only when rc is 0.
        std::vector<int> types;
        // Compared as a whole, so the closing newline is part of the expected text.
        const char *log;
    } cases[] = {
        {"empty file", "", 0, {}, ""},
        {"comments only", "# one\n\n# two\n", 0, {}, ""},
        {"fap then paz", kFapThenPaz, 0, {RESPONSE_FAP, RESPONSE_PAZ}, ""},
        {"every type", "unknown 1 a fir\n1.0\n0\n0\nmeasured 2 b iir\n1\n0\n0\n"
                       "theoretical 3 c fap\n0\ntheoretical 4 d paz\n1\n0\n0\n",
         0, {RESPONSE_FIR, RESPONSE_IIR, RESPONSE_FAP, RESPONSE_PAZ}, ""},
        // A file that does not read names its line (comment lines counted)
        // and what was expected there.
        {"paz ends after the first of two poles", "theoretical 1 x paz\n1.0\n2\n-1 1 0 0\n", 501, {},
         "End of file after line 4; expected pole 2 of 2\n"},
        {"paz ends before its zeros", "theoretical 1 x paz\n1.0\n0\n", 501, {},
         "End of file after line 3; expected the number of zeros\n"},
        {"paz ends after its header", "# c\ntheoretical 1 x paz\n\n# only comments\n", 501, {},
         "End of file after line 4; expected A0 and f0\n"},
        {"fap ends early", "measured 1 x fap\n3\n1 1 0 0 0\n", 501, {},
         "End of file after line 3; expected point 2 of 3\n"},
        {"fir ends before its denominator", "unknown 1 a fir\n1.0 2\n1\n0.5 0\n", 501, {},
         "End of file after line 4; expected the number of denominator coefficients\n"},
        {"bad source word", "estimated 1 x paz\n1.0\n0\n0\n", 501, {},
         "Bad source = 'estimated' in file line 1; expected theoretical, measured or unknown\n"},
        {"bad source after a good stage", "measured 1 x fap\n0\n# note\n\nTheoretical 2 y paz\n1\n0\n0\n", 501,
         {}, "Bad source = 'Theoretical' in file line 5; expected theoretical, measured or unknown\n"},
        {"bad type word", "measured 1 x pz\n1.0\n0\n0\n", 501, {},
         "Unknown filter type = 'pz' in file line 1; expected paz, fap, fir or iir\n"},
        {"bogus count at the end of the file", "measured 1 x fap\n2000000000\n", 501, {},
         "End of file after line 2; expected point 1 of 2000000000\n"},
        // Numbers too large for their type are refused as written, not
        // wrapped (4294967297 would count 1 point) or made infinite.
        {"count beyond an int", "measured 1 x fap\n4294967297\n1 1 0 0 0\n", 501, {},
         "Number out of range = '4294967297' in file line 2; expected the number of points\n"},
        {"stage number beyond an int", "measured 99999999999999999999 x fap\n0\n", 501, {},
         "Number out of range = '99999999999999999999' in file line 1; expected the stage number\n"},
        {"decimation beyond an int", "unknown 1 a fir\n1.0 4294967298\n0\n0\n", 501, {},
         "Number out of range = '4294967298' in file line 2; expected the sample rate and decimation factor\n"},
        {"pole beyond a double", "theoretical 1 x paz\n1.0\n1\n-1 -1e400 0 0\n0\n", 501, {},
         "Number out of range = '-1e400' in file line 4; expected pole 1 of 1\n"},
        {"A0 beyond a double", "theoretical 1 x paz\n+1e999\n0\n0\n", 501, {},
         "Number out of range = '+1e999' in file line 2; expected A0 and f0\n"},
        {"a line end of CR LF counts one line", "theoretical 1 x paz\r\n1.0\r\n1\r\n", 501, {},
         "End of file after line 3; expected pole 1 of 1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult r = readText(c.text);
        EXPECT_EQ(r.rc, c.rc);
        EXPECT_EQ(r.log, c.log);
        // A failed read hands back no partial response, even when an earlier stage was good, so
        // there is nothing to free.
        if (c.rc != 0) {
            EXPECT_EQ(r.resp, nullptr);
            continue;
        }
        // Holds for the empty file as well: it reads as a response with no groups, not as null.
        ASSERT_NE(r.resp, nullptr);
        std::vector<int> types;
        for (const ResponseGroup &g : r.resp->groups)
            types.push_back(g.type);
        EXPECT_EQ(types, c.types);
        free_response(r.resp);
    }
}

TEST(Response, StageHeadersAndBodies)
{
    ReadResult r = readText(kFapThenPaz);
    ASSERT_EQ(r.rc, 0);
    // Stops the test here if a stage is missing, because the lines below index both groups.
    ASSERT_EQ(r.resp->groups.size(), 2u);

    const ResponseGroup &fapGroup = r.resp->groups[0];
    EXPECT_EQ(fapGroup.source, RESPONSE_MEASURED);
    EXPECT_EQ(fapGroup.stage, 3);
    EXPECT_STREQ(fapGroup.id, "dig");
    EXPECT_STREQ(fapGroup.description, ""); // absent
    // data carries no type of its own, so the cast must match the group's type;
    // ResultsAndStageOrder checks the types for this same text.
    const auto *fap = static_cast<const FapResponse *>(fapGroup.data);
    EXPECT_EQ(fap->npoints, 2);
    // File order per line: frequency, amplitude, phase, amplitude error, phase error.
    EXPECT_EQ(fap->frequency, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(fap->amplitude, (std::vector<double>{2.0, 4.0}));
    EXPECT_EQ(fap->phase, (std::vector<double>{-0.1, -0.2}));
    EXPECT_EQ(fap->amplitude_error, (std::vector<double>{0.01, 0.03}));
    EXPECT_EQ(fap->phase_error, (std::vector<double>{0.02, 0.04}));

    const ResponseGroup &pazGroup = r.resp->groups[1];
    EXPECT_EQ(pazGroup.source, RESPONSE_THEORETICAL);
    EXPECT_EQ(pazGroup.stage, 7);
    EXPECT_STREQ(pazGroup.id, "STS-1");
    EXPECT_STREQ(pazGroup.description, "Velocity");
    const auto *paz = static_cast<const PazResponse *>(pazGroup.data);
    // The lookup passes over the fap stage and returns the group's own data, not a copy, so the
    // pointer is good only until free_response.
    EXPECT_EQ(paz, FirstPazStage(r.resp));
    EXPECT_EQ(paz->a0, 123.5);
    EXPECT_EQ(paz->f0, 0.0); // missing
    ASSERT_EQ(paz->npoles, 2);
    // This pole stands after the comment inside the body, so the comment was not counted as one of
    // the two poles.
    EXPECT_EQ(paz->poles[1].re, -1.5);
    EXPECT_EQ(paz->poles[1].im, -2.5);
    EXPECT_EQ(paz->pole_errors[0].re, 0.1);
    EXPECT_EQ(paz->pole_errors[0].im, 0.2);
    ASSERT_EQ(paz->nzeros, 1);
    EXPECT_EQ(paz->zeros[0].re, 3.0);

    // Comments belong to the stage whose header follows them or whose body
    // they stand in; each is kept whole.
    EXPECT_EQ(fapGroup.comments, (std::vector<std::string>{"# head comment"}));
    // The blank line is kept as an empty string. It comes after the last fap point, so it goes to
    // the paz stage.
    EXPECT_EQ(pazGroup.comments, (std::vector<std::string>{"", "# before the paz stage", "# inside the paz body"}));
    // The group references and data pointers above all point into the response, so it is freed
    // last.
    free_response(r.resp);
}

// With a numerator count of 0 no coefficient lines follow, and the very next line is the
// denominator count. Here "0" is followed by "2" and two lines of value and error.
TEST(Response, FirWithoutNumeratorGoesOnWithTheDenominator)
{
    ReadResult r = readText("theoretical 4 fir1 fir Decimation\n"
                            "40.0 2\n"
                            "0\n"
                            "2\n"
                            "0.25 0.001\n"
                            "0.75 0.002\n");
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.resp->groups.size(), 1u);
    const auto *fir = static_cast<const FirResponse *>(r.resp->groups[0].data);
    EXPECT_EQ(fir->samprate, 40.0);
    EXPECT_EQ(fir->decimation, 2);
    EXPECT_EQ(fir->nnum, 0);
    EXPECT_TRUE(fir->num.empty());
    EXPECT_EQ(fir->nden, 2);
    EXPECT_EQ(fir->den, (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(fir->den_error, (std::vector<double>{0.001, 0.002}));
    // A response without a paz stage gives null.
    EXPECT_EQ(FirstPazStage(r.resp), nullptr);
    free_response(r.resp);

    // A missing decimation factor reads as 0.
    r = readText("theoretical 4 fir1 fir\n40.0\n-1\n0\n");
    // The numerator count of -1 reads as 0, and the line after it is still taken as the
    // denominator count.
    ASSERT_EQ(r.rc, 0);
    fir = static_cast<const FirResponse *>(r.resp->groups[0].data);
    EXPECT_EQ(fir->decimation, 0);
    EXPECT_EQ(fir->nnum, 0);
    free_response(r.resp);
}

// The 20-letter id keeps its first 15 characters, A to O, and the 60-letter description its first
// 51.
TEST(Response, LongWordsAreCutToTheirWidths)
{
    ReadResult r = readText("unknown 1 ABCDEFGHIJKLMNOPQRST paz " + std::string(60, 'd') + "\n1\n0\n0\n");
    ASSERT_EQ(r.rc, 0);
    EXPECT_STREQ(r.resp->groups[0].id, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(std::string(r.resp->groups[0].description), std::string(51, 'd'));
    // The cut-off letters PQRST are dropped; were they left for the next word, they would be read
    // as the filter type.
    EXPECT_EQ(r.resp->groups[0].type, RESPONSE_PAZ);
    free_response(r.resp);
    // Freeing null must be harmless.
    free_response(nullptr);
}
