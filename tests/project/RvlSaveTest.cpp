/*
 * Checks the way of a project file out through SaveAs and back through the reading constructor of
 * CRvlSave. FullProject holds one complete project in memory, fill hands it to the object, and
 * expectFullValues compares what was read; both have to match the stored full.rvl. Many tests take
 * the text of that file, change one place and expect an exact message or value. They write to
 * plain names and read through dir.file, so they rely on TempDir making its directory the current
 * one, and a TempDir has to exist before the first write.
 */
#include <ravlin/ProjectLimits.h>
#include <ravlin/RvlSave.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

using namespace ravtest;

namespace {

// Copies the entries in list order, so that comparing two results checks the order too and a
// mismatch prints the texts. It takes a pointer because the lists of CRvlSave are pointers.
std::vector<std::string> entries(const StringList *list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->entry(i));
    return out;
}

// The width includes the terminating zero: 8 leaves 7 characters for a station.
StringList listOf(int width, const std::vector<std::string> &texts)
{
    StringList l(width);
    for (const std::string &t : texts)
        l.append(t.c_str());
    return l;
}

// The project of full.rvl, as the window would hand it to the object.
struct FullProject {
    // These members are the storage behind the pointers that fill sets, so a FullProject has to
    // outlive the use of the CRvlSave it filled. ARU:2:BHZ is in this list but not in the
    // project's own list below.
    StringList records = listOf(53, {"ARU:2:BHZ    5/17/2004  3:46:12",
                                     "KIEV:1:BHR   5/17/2004  3:46:12",
                                     "KIEV:1:BHZ   5/17/2004  3:46:12"});
    StringList project = listOf(53, {"KIEV:1:BHR   5/17/2004  3:46:12",
                                     "KIEV:1:BHZ   5/17/2004  3:46:12"});
    StringList stations = listOf(8, {"ARU", "KIEV"});
    StringList models = listOf(8, {"ARU"});
    StringList pairs = listOf(24, {"ARU     ARU", "????    KIEV"});
    StringList periods = listOf(53, {"KIEV:1:BHR    20.50    99.50", "KIEV:1:BHZ    25.00    80.00"});
    StringList descriptions = listOf(53, {"KIEV:1:BHR    20.500  16   99.500",
                                          "KIEV:1:BHZ    25.000  12   80.000"});
    // The numbers are right-aligned in 8 columns. SaveAs writes the blanks and the reader drops
    // them, so these entries come back shorter than they went out.
    StringList fft = listOf(9, {"    8192", "   16384", "   32768"});
    char sourceModels[RVL_SOURCE_MODELS_SIZE] = "KIEV";

    // Texts are copied into the object's own arrays, while lists and source models are handed over
    // by address.
    void fill(CRvlSave &p)
    {
        std::strcpy(p.Comment, "Kiev event, amplitudes and phases");
        std::strcpy(p.Working_directory, "/data/kiev");
        std::strcpy(p.Db_Datascope_Wfdisc_Name, "/data/db/quake.wfdisc");
        std::strcpy(p.Db_Datascope_Root_Name_for_Response, "/data/db/root.site");
        std::strcpy(p.Db_Datascope_Origin_Name_for_Event, "/data/db/cat.origin");
        p.Record_List = &records;
        p.RecordInList = &project;
        p.Station_List = &stations;
        p.Model_List = &models;
        p.Model_Equivalence_Station_List = &pairs;
        p.Min_Max_Period_List = &periods;
        p.Min_Max_Discretization_List = &descriptions;
        p.N2N_FFT_List = &fft;
        p.Source_Models = sourceModels;
        p.Phase_Velocity_Minimum_Period = 25;
        p.Enable_Phase_Velocity_Model_correction = 1;
        p.Common_Minimum_Period = 20;
        p.Correction_Common_Minimum_Period = 20.5f;
        p.Common_Maximum_Period = 100;
        p.Correction_Common_Maximum_Period = 99.5f;
        p.Number_Points_for_every_Record = 16;
        // 28 is the sum of the points of the two records, 16 + 12.
        p.Total_Number_Points_for_all_of_Records = 28;
        p.N2N_FFT = 8192;
        p.Initial_Depth = 5;
        p.Depth_Step = 2.5f;
        p.Amount_of_Depth_Step = 12;
        p.Initial_Dip = 10;
        p.Dip_Step = 15;
        p.Amount_of_Dip_Step = 6;
        p.Initial_Strik = 0;
        p.Strik_Step = 15;
        p.Amount_of_Strik_Step = 12;
        p.Initial_Slip = -90;
        p.Slip_Step = 15;
        p.Amount_of_Slip_Step = 12;
        p.Delta_t_in_records = 1;
        p.Delta_w_for_spectra = 0.004909f;
        p.Number_Records_for_Spectra_Preparation = 2;
        // Each of the six vectors below needs one element per record, here 2. The frequencies are
        // angular: for the second record 2 * pi / 80 = 0.078540 and 2 * pi / 25 = 0.251327, its
        // longest and shortest period.
        p.Record_Lower_Frequency = {0.063467f, 0.078540f};
        p.Record_Upper_Frequency = {0.306796f, 0.251327f};
        p.Record_Minimum_Period = {20.5f, 25};
        p.Record_Maximum_Period = {99, 80};
        p.Record_Frequency_Step = {0.003834f, 0.003834f};
        p.Record_Number_Points = {16, 12};
        p.Polarity_Data_Sources = 2;
        p.P_Wave_Velocity_Value = 6.1f;
        // Zero or one of the listed angles is accepted here; 10 is such an angle.
        p.Enable_Polary = 10;
        p.Enable_Kelvo = 1;
    }
};

// Reads a project file; message must stay empty.
struct Read {
    // The text is there to be removed: an empty message afterwards proves that the constructor
    // cleared it and did not merely leave it alone.
    char message[PROJECT_MESSAGE_SIZE] = "not touched";
    // The value that stays when the file names no source models. The reader writes into this
    // buffer and p keeps its address.
    char sourceModels[RVL_SOURCE_MODELS_SIZE] = "000";
    // Has to be declared after the two buffers. Members are initialized in the order of
    // declaration, so with p first the buffers' own initial texts would overwrite what the
    // constructor had just put there.
    CRvlSave p;
    // The last two arguments are what polarity source and P velocity become when the file has no
    // lines for them.
    Read(const std::string &path, int polaritySource = 1, float pVelocity = 0)
        : p(path.c_str(), message, sourceModels, polaritySource, pVelocity)
    {
    }
};

// Source models, polarity source and P velocity are left out, because older files lack their
// lines; the callers check them. The angle and P/T-axis values are left to them too.
void expectFullValues(const CRvlSave &p)
{
    EXPECT_STREQ(p.Comment, "Kiev event, amplitudes and phases");
    EXPECT_STREQ(p.Working_directory, "/data/kiev");
    EXPECT_STREQ(p.Db_Datascope_Wfdisc_Name, "/data/db/quake.wfdisc");
    EXPECT_STREQ(p.Db_Datascope_Root_Name_for_Response, "/data/db/root.site");
    EXPECT_STREQ(p.Db_Datascope_Origin_Name_for_Event, "/data/db/cat.origin");
    // A fresh project supplies the expected lists, so they are written down only once.
    FullProject f;
    EXPECT_EQ(entries(p.Record_List), entries(&f.records));
    EXPECT_EQ(entries(p.RecordInList), entries(&f.project));
    EXPECT_EQ(entries(p.Station_List), entries(&f.stations));
    EXPECT_EQ(entries(p.Model_List), entries(&f.models));
    EXPECT_EQ(entries(p.Model_Equivalence_Station_List), entries(&f.pairs));
    EXPECT_EQ(entries(p.Min_Max_Period_List), entries(&f.periods));
    EXPECT_EQ(entries(p.Min_Max_Discretization_List), entries(&f.descriptions));
    // FFT lengths lose the blanks in front of their numbers.
    EXPECT_EQ(entries(p.N2N_FFT_List), (std::vector<std::string>{"8192", "16384", "32768"}));
    EXPECT_FLOAT_EQ(p.Phase_Velocity_Minimum_Period, 25);
    EXPECT_EQ(p.Enable_Phase_Velocity_Model_correction, 1);
    EXPECT_FLOAT_EQ(p.Common_Minimum_Period, 20);
    EXPECT_FLOAT_EQ(p.Correction_Common_Minimum_Period, 20.5f);
    EXPECT_FLOAT_EQ(p.Common_Maximum_Period, 100);
    EXPECT_FLOAT_EQ(p.Correction_Common_Maximum_Period, 99.5f);
    EXPECT_EQ(p.Number_Points_for_every_Record, 16);
    EXPECT_EQ(p.Total_Number_Points_for_all_of_Records, 28);
    EXPECT_EQ(p.N2N_FFT, 8192);
    EXPECT_FLOAT_EQ(p.Initial_Depth, 5);
    EXPECT_FLOAT_EQ(p.Depth_Step, 2.5f);
    EXPECT_EQ(p.Amount_of_Depth_Step, 12);
    EXPECT_FLOAT_EQ(p.Initial_Dip, 10);
    EXPECT_FLOAT_EQ(p.Dip_Step, 15);
    EXPECT_EQ(p.Amount_of_Dip_Step, 6);
    EXPECT_FLOAT_EQ(p.Initial_Strik, 0);
    EXPECT_FLOAT_EQ(p.Strik_Step, 15);
    EXPECT_EQ(p.Amount_of_Strik_Step, 12);
    EXPECT_FLOAT_EQ(p.Initial_Slip, -90);
    EXPECT_FLOAT_EQ(p.Slip_Step, 15);
    EXPECT_EQ(p.Amount_of_Slip_Step, 12);
    EXPECT_FLOAT_EQ(p.Delta_t_in_records, 1);
    EXPECT_FLOAT_EQ(p.Delta_w_for_spectra, 0.004909f);
    EXPECT_EQ(p.Number_Records_for_Spectra_Preparation, 2);
    // Vectors are compared exactly. This works because the six decimals in the file give the same
    // floats as the literals here.
    EXPECT_EQ(p.Record_Lower_Frequency, (std::vector<float>{0.063467f, 0.078540f}));
    EXPECT_EQ(p.Record_Upper_Frequency, (std::vector<float>{0.306796f, 0.251327f}));
    EXPECT_EQ(p.Record_Minimum_Period, (std::vector<float>{20.5f, 25}));
    EXPECT_EQ(p.Record_Maximum_Period, (std::vector<float>{99, 80}));
    EXPECT_EQ(p.Record_Frequency_Step, (std::vector<float>{0.003834f, 0.003834f}));
    EXPECT_EQ(p.Record_Number_Points, (std::vector<int>{16, 12}));
    EXPECT_EQ(p.Enable_Polary, 10);
    EXPECT_EQ(p.Enable_Kelvo, 1);
}

} // namespace

TEST(RvlSave, SaveAsWritesTheGoldenFile)
{
    TempDir dir;
    FullProject f;
    CRvlSave p;
    f.fill(p);
    char message[PROJECT_MESSAGE_SIZE] = "";
    ASSERT_EQ(p.SaveAs("kiev.rvl", message), 0) << message;
    // The whole text is compared, so a changed blank, column or number of decimals fails as surely
    // as a changed value.
    EXPECT_EQ(readFile("kiev.rvl"), readFile(dataPath("project/full.rvl")));
}

TEST(RvlSave, GoldenFileReadsBackEqual)
{
    Read r(dataPath("project/full.rvl"));
    ASSERT_STREQ(r.message, "");
    expectFullValues(r.p);
    EXPECT_STREQ(r.sourceModels, "KIEV");
    // Compares addresses, not texts: the object has to go on using the caller's buffer, so that a
    // later change there is what SaveAs writes.
    EXPECT_EQ(r.p.Source_Models, r.sourceModels);
    // The file's 2 and 6.1 win over the 1 and 0 handed in.
    EXPECT_EQ(r.p.Polarity_Data_Sources, 2);
    EXPECT_FLOAT_EQ(r.p.P_Wave_Velocity_Value, 6.1f);
    // No tail: the defaults of this build.
    EXPECT_FLOAT_EQ(r.p.Initial_Angle, 0);
    EXPECT_FLOAT_EQ(r.p.Angle_Step, 0);
    EXPECT_EQ(r.p.Amount_of_Angle_Step, 1);

    // Written again, the file is the same.
    TempDir dir;
    char message[PROJECT_MESSAGE_SIZE] = "";
    ASSERT_EQ(r.p.SaveAs("again.rvl", message), 0);
    std::string golden = readFile(dataPath("project/full.rvl"));
    std::string again = readFile("again.rvl");
    // Only the FFT entries differ: they were read without their blanks.
    for (const char *n : {"8192", "16384", "32768"}) {
        // Rebuilds the list entry, such as four blanks and "8192". Blanks and line end are both
        // part of the search, so it finds the entry and not the "8192 N2N_FFT" line.
        std::string padded = std::string(8 - std::strlen(n), ' ') + n + "\n";
        size_t at = golden.find(padded);
        ASSERT_NE(at, std::string::npos);
        golden.replace(at, padded.size(), std::string(n) + "\n");
    }
    EXPECT_EQ(again, golden);
}

TEST(RvlSave, OlderAndShorterFilesTakeTheirDefaults)
{
    struct Case {
        // One row gives a file and what reading it has to yield; the three older layouts each end
        // or skip lines at a different place.
        const char *file;
        const char *sourceModels;
        int polaritySource;
        float pVelocity;
        int enablePolary, enableKelvo;
    };
    // Defaults handed in: polarity source 1, P velocity 0, source model "000".
    const Case cases[] = {
        {"full.rvl", "KIEV", 2, 6.1f, 10, 1},
        {"old_no_source_models.rvl", "000", 2, 6.1f, 10, 1},
        {"old_no_polarity.rvl", "KIEV", 1, 0.0f, 10, 1},
        {"ends_after_enable_kelvo.rvl", "000", 0, 5.8f, 15, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Read r(dataPath(std::string("project/") + c.file));
        ASSERT_STREQ(r.message, "");
        // This file holds another project, with empty lists, so the full values do not apply. Its
        // P velocity of 5.8 can only come from the file, as the default handed in is 0.
        if (std::strcmp(c.file, "ends_after_enable_kelvo.rvl") != 0)
            expectFullValues(r.p);
        EXPECT_STREQ(r.sourceModels, c.sourceModels);
        EXPECT_EQ(r.p.Polarity_Data_Sources, c.polaritySource);
        EXPECT_FLOAT_EQ(r.p.P_Wave_Velocity_Value, c.pVelocity);
        EXPECT_EQ(r.p.Enable_Polary, c.enablePolary);
        EXPECT_EQ(r.p.Enable_Kelvo, c.enableKelvo);
        // None of the four files has the optional tail, so from here on the values are those of a
        // new project.
        EXPECT_FLOAT_EQ(r.p.Initial_Angle, 0);
        EXPECT_FLOAT_EQ(r.p.Angle_Step, 0);
        EXPECT_EQ(r.p.Amount_of_Angle_Step, 1);
        EXPECT_EQ(r.p.PT_axes, 0);
        EXPECT_FLOAT_EQ(r.p.PT_azimuth, -1);
        EXPECT_FLOAT_EQ(r.p.PT_deviation, 20);
        EXPECT_FLOAT_EQ(r.p.PT_minimum_Tension_Compression, 1);
        EXPECT_EQ(r.p.Definition_Polary_Variant, 0);
        EXPECT_FLOAT_EQ(r.p.Value_Polary_Minimum, 0.1f);
    }

    // A count of 0 still leaves a list object behind: each pointer is followed here, so none may
    // be null.
    Read empty(dataPath("project/ends_after_enable_kelvo.rvl"));
    for (const StringList *l :
         {empty.p.Record_List, empty.p.RecordInList, empty.p.Station_List, empty.p.Model_List,
          empty.p.Model_Equivalence_Station_List, empty.p.Min_Max_Period_List,
          empty.p.Min_Max_Discretization_List, empty.p.N2N_FFT_List})
        EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(empty.p.Number_Records_for_Spectra_Preparation, 0);
    EXPECT_TRUE(empty.p.Record_Number_Points.empty());
}

TEST(RvlSave, OptionalTailBranches)
{
    struct Case {
        // The lines added behind the last line of full.rvl; the other fields are the values
        // expected after reading.
        const char *tail;
        float angle, angleStep;
        int angleCount, ptAxes;
        float ptAzimuth, ptDeviation, ptMinimum;
        int variant;
        float minimum;
    };
    // The tail may stop after the angles, after the P/T axes or after the polarity minimum, and a
    // group that is not there takes the values of a new project. Ten angles of 10 degrees from 0
    // end at 10 * (10 - 1) = 90, just within the limit.
    const Case cases[] = {
        // Angle grid only.
        {"5.0 Initial_Angle\n2.0 Angle_Step\n3 Amount_of_Angle_Step\n", 5, 2, 3, 0, -1, 20, 1, 0,
         0.1f},
        // P/T axes off: the file's P/T values are replaced.
        {"0.0 Initial_Angle\n10.0 Angle_Step\n10 Amount_of_Angle_Step\n0 PT_axes\n"
         "45.0 PT_azimuth\n30.0 PT_deviation\n2.0 PT_minimum_Tension:Compression\n",
         0, 10, 10, 0, -1, 20, 1, 0, 0.1f},
        // P axis constraint without the polarity minimum lines.
        {"0.0 Initial_Angle\n10.0 Angle_Step\n10 Amount_of_Angle_Step\n-1 PT_axes\n"
         "45.0 PT_azimuth\n30.0 PT_deviation\n2.0 PT_minimum_Tension:Compression\n",
         0, 10, 10, -1, 45, 30, 2, 0, 0.1f},
        // Everything.
        {"0.0 Initial_Angle\n10.0 Angle_Step\n10 Amount_of_Angle_Step\n1 PT_axes\n"
         "45.0 PT_azimuth\n30.0 PT_deviation\n2.0 PT_minimum_Tension:Compression\n"
         "1 Definition_Polary_Variant\n0.25 Value_Polary_Minimum\n",
         0, 10, 10, 1, 45, 30, 2, 1, 0.25f},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tail);
        // The stored file has to end with a line break, or the first tail line would run on from
        // its last one.
        writeFile("tail.rvl", readFile(dataPath("project/full.rvl")) + c.tail);
        Read r(dir.file("tail.rvl"));
        ASSERT_STREQ(r.message, "");
        EXPECT_FLOAT_EQ(r.p.Initial_Angle, c.angle);
        EXPECT_FLOAT_EQ(r.p.Angle_Step, c.angleStep);
        EXPECT_EQ(r.p.Amount_of_Angle_Step, c.angleCount);
        EXPECT_EQ(r.p.PT_axes, c.ptAxes);
        EXPECT_FLOAT_EQ(r.p.PT_azimuth, c.ptAzimuth);
        EXPECT_FLOAT_EQ(r.p.PT_deviation, c.ptDeviation);
        EXPECT_FLOAT_EQ(r.p.PT_minimum_Tension_Compression, c.ptMinimum);
        EXPECT_EQ(r.p.Definition_Polary_Variant, c.variant);
        EXPECT_FLOAT_EQ(r.p.Value_Polary_Minimum, c.minimum);
    }
}

TEST(RvlSave, EntriesAreCutToTheirListWidths)
{
    TempDir dir;
    std::string text = readFile(dataPath("project/full.rvl"));
    // Changes the first occurrence only. A failed ASSERT leaves just this lambda, and the test
    // goes on with the text unchanged.
    auto replace = [&](const std::string &from, const std::string &to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    const std::string longRecord(70, 'R');
    const std::string longPeriod(70, 'P');
    replace("ARU:2:BHZ    5/17/2004  3:46:12\n", longRecord + "\n");
    // The following header line is part of the search, because "KIEV" alone occurs earlier in the
    // text and in other lists.
    replace("\nKIEV\n1 Records_in_Model_List:", "\nKIEVKIEVKIEV\n1 Records_in_Model_List:");
    replace("????    KIEV\n", "????    KIEV" + std::string(30, 'x') + "\n");
    replace("KIEV:1:BHZ    25.00    80.00\n", longPeriod + "\n");
    replace("   16384\n", "   1638400000\n");
    replace("Source_Models:KIEV\n", "Source_Models:ABCDEFGHIJKLMNOP\n");
    writeFile("long.rvl", text);

    Read r(dir.file("long.rvl"));
    ASSERT_STREQ(r.message, "");
    // Record entries stop at 49 characters and period entries at 47, both short of the 52 that a
    // width of 53 would hold.
    EXPECT_EQ(std::string(r.p.Record_List->entry(0)), longRecord.substr(0, 49));
    // Width 8 keeps 7 characters of "KIEVKIEVKIEV".
    EXPECT_EQ(std::string(r.p.Station_List->entry(1)), "KIEVKIE");
    EXPECT_EQ(std::string(r.p.Model_Equivalence_Station_List->entry(1)).size(), 23u);
    EXPECT_EQ(std::string(r.p.Min_Max_Period_List->entry(1)), longPeriod.substr(0, 47));
    // The blanks go before the cut: 8 of the 10 digits are left. Cutting first would have given
    // "16384".
    EXPECT_EQ(std::string(r.p.N2N_FFT_List->entry(1)), "16384000");
    // Eleven letters of the sixteen reach the caller's buffer.
    EXPECT_STREQ(r.sourceModels, "ABCDEFGHIJK");
}

TEST(RvlSave, PathsWithBlanksAndMultiLineCommentsSurvive)
{
    TempDir dir;
    CRvlSave p;
    // A line break in the comment would add a line to the file and shift each item behind it. It
    // comes back as a blank, so the comment still takes one line.
    std::strcpy(p.Comment, "first line\nsecond line");
    // A path is followed on its line by a label, and the blank inside the path must not be taken
    // for the end of it.
    std::strcpy(p.Working_directory, "/data/my project");
    std::strcpy(p.Db_Datascope_Wfdisc_Name, "/data/my db/quake.wfdisc");
    std::strcpy(p.Db_Datascope_Root_Name_for_Response, "/data/root.site");
    // An empty name still has its line and has to come back empty, not as the label behind it.
    std::strcpy(p.Db_Datascope_Origin_Name_for_Event, "");
    char message[PROJECT_MESSAGE_SIZE];
    ASSERT_EQ(p.SaveAs("blanks.rvl", message), 0);

    Read r(dir.file("blanks.rvl"));
    ASSERT_STREQ(r.message, "");
    EXPECT_STREQ(r.p.Comment, "first line second line");
    EXPECT_STREQ(r.p.Working_directory, "/data/my project");
    EXPECT_STREQ(r.p.Db_Datascope_Wfdisc_Name, "/data/my db/quake.wfdisc");
    EXPECT_STREQ(r.p.Db_Datascope_Root_Name_for_Response, "/data/root.site");
    EXPECT_STREQ(r.p.Db_Datascope_Origin_Name_for_Event, "");
}

TEST(RvlSave, EveryTruncationIsReportedAsDamage)
{
    TempDir dir;
    std::vector<std::string> lines = readLines(dataPath("project/full.rvl"));
    // Pins the length of the stored file, which the expected line numbers here and in the tests
    // below depend on.
    ASSERT_EQ(lines.size(), 61u);
    for (size_t keep = 0; keep < lines.size(); ++keep) {
        std::string text;
        for (size_t i = 0; i < keep; ++i)
            text += lines[i] + "\n";
        // The text ends after a whole line, so the cut falls between items and not inside one.
        writeFile("cut.rvl", text);
        Read r(dir.file("cut.rvl"));
        EXPECT_EQ(std::string(r.message), "Fatal Error: Project file " + dir.file("cut.rvl") +
                                              " is damaged at line " + std::to_string(keep + 1) +
                                              ".\n")
            << "kept " << keep << " lines";
    }
}

TEST(RvlSave, GarbledItemsAreReportedAsDamage)
{
    struct Case {
        const char *from, *to;
        int line;
    };
    const Case cases[] = {
        {"/data/kiev  Working_directory", "/data/kiev", 2},
        {"2 Records_in_Station_List:", "-2 Records_in_Station_List:", 13},
        // A count beyond the range of an int, which would wrap to 2.
        {"2 Records_in_Station_List:", "4294967298 Records_in_Station_List:", 13},
        {"2 Number_Records_for_Spectra_Preparation", "4294967298 Number_Records_for_Spectra_Preparation", 55},
        {"1 Records_in_Model_List:", "100 Records_in_Model_List:", 62},
        {"25.000000 Phase_Velocity_Minimum_Period", "x Phase_Velocity_Minimum_Period", 22},
        {"8192 N2N_FFT", "N2N_FFT", 30},
        {"0.078540 0.251327 25.000000 80.000000 0.003834 12", "0.078540 0.251327", 57},
        {"2 Number_Records_for_Spectra_Preparation", "-1 Number_Records_for_Spectra_Preparation",
         55},
        {"Polarity_Data_Sources:2", "Polarity_Data_Sources:", 58},
        {"P_Wave_Velocity_Value:6.100000", "6.100000", 59},
        {"1 Enable_Kelvo", "Enable_Kelvo", 61},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        // Read anew for each case, so that the changes do not add up.
        std::string text = readFile(dataPath("project/full.rvl"));
        size_t at = text.find(c.from);
        // A change that finds nothing to replace would leave a sound file, and the case would then
        // fail for the wrong reason.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.from), c.to);
        writeFile("bad.rvl", text);
        Read r(dir.file("bad.rvl"));
        EXPECT_EQ(std::string(r.message), "Fatal Error: Project file " + dir.file("bad.rvl") +
                                              " is damaged at line " + std::to_string(c.line) +
                                              ".\n");
    }
}

// A value that its dialog would refuse stops the file at its line, naming
// the value and its range; the sound file beside it reads.
TEST(RvlSave, ValuesOutsideTheDialogLimitsAreRefused)
{
    struct Case {
        std::string from, to;
        int line;
        // Null marks the case that has to be accepted.
        const char *what;
    };
    // The tail a build with the angle and P/T-axis settings writes.
    const std::string tail = "1 Enable_Kelvo\n0.000000 Initial_Angle\n10.000000 Angle_Step\n3 Amount_of_Angle_Step\n"
                             "-1 PT_axes\n45.000000 PT_azimuth\n20.000000 PT_deviation\n"
                             "1.000000 PT_minimum_Tension:Compression\n";
    // Works on a copy of the tail. The text to replace must occur in it, since replace throws when
    // find has returned npos.
    auto tailWith = [&tail](const std::string &from, const std::string &to) {
        std::string t = tail;
        return t.replace(t.find(from), from.size(), to);
    };
    const Case cases[] = {
        {"12  Amount_of_Depth_Step", "150  Amount_of_Depth_Step", 33,
         "Amount_of_Depth_Step 150 is outside 1 <= Amount_of_Depth_Step <= 100"},
        {"12  Amount_of_Depth_Step", "0  Amount_of_Depth_Step", 33,
         "Amount_of_Depth_Step 0 is outside 1 <= Amount_of_Depth_Step <= 100"},
        {"5.000000  Initial_Depth", "nan  Initial_Depth", 31, "Initial_Depth nan is outside 0 <= Initial_Depth"},
        {"2.500000  Depth_Step", "1e999  Depth_Step", 32, "Depth_Step 1e999 is outside 0 <= Depth_Step"},
        // Numbers that their type cannot hold are quoted as written, not
        // read as another number.
        {"12  Amount_of_Depth_Step", "99999999999999999999  Amount_of_Depth_Step", 33,
         "Amount_of_Depth_Step 99999999999999999999 is outside 1 <= Amount_of_Depth_Step <= 100"},
        {"12  Amount_of_Depth_Step", "4294967308  Amount_of_Depth_Step", 33,
         "Amount_of_Depth_Step 4294967308 is outside 1 <= Amount_of_Depth_Step <= 100"},
        {"12  Amount_of_Slip_Step", "-2147483649  Amount_of_Slip_Step", 42,
         "Amount_of_Slip_Step -2147483649 is outside 1 <= Amount_of_Slip_Step <= 12"},
        {"-90.000000  Initial_Slip", "-1e40  Initial_Slip", 40, "Initial_Slip -1e40 is not a finite number"},
        {"8192 N2N_FFT", "+99999999999999999999 N2N_FFT", 30,
         "N2N_FFT +99999999999999999999 is not a power of two from 4 to 32768"},
        {"Polarity_Data_Sources:2", "Polarity_Data_Sources: 4294967297", 58,
         "Polarity_Data_Sources 4294967297 is outside 0 <= Polarity_Data_Sources <= 2"},
        {"10 Enable_Polary", "4294967306 Enable_Polary", 60,
         "Enable_Polary 4294967306 is neither 0 nor one of the angles 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
         "15, 16, 17, 18, 19, 20, 25, 30"},
        {"0.003834 12\n", "0.003834 4294967308\n", 57,
         "record 2: number of points 4294967308 is outside 0 <= number of points <= 18"},
        {"0.078540 0.251327 25.000000", "0.078540 0.251327 2.5e38000", 57,
         "record 2: minimum period 2.5e38000 is outside 0 <= minimum period"},
        {"12  Amount_of_Slip_Step", "-2147483648  Amount_of_Slip_Step", 42,
         "Amount_of_Slip_Step -2147483648 is outside 1 <= Amount_of_Slip_Step <= 12"},
        {"-90.000000  Initial_Slip", "inf  Initial_Slip", 40, "Initial_Slip inf is not a finite number"},
        {"10.000000  Initial_Dip", "20.000000  Initial_Dip", 36,
         "Initial_Dip + Dip_Step * (Amount_of_Dip_Step - 1) = 95 is above 90"},
        {"8192 N2N_FFT", "10000 N2N_FFT", 30, "N2N_FFT 10000 is not a power of two from 4 to 32768"},
        {"8192 N2N_FFT", "65536 N2N_FFT", 30, "N2N_FFT 65536 is not a power of two from 4 to 32768"},
        {"1.000000 Delta_t_in_records", "0.000000 Delta_t_in_records", 53,
         "Delta_t_in_records 0 is outside 0 < Delta_t_in_records"},
        {"20.000000 Common_Minimum_Period", "150.000000 Common_Minimum_Period", 26,
         "Common_Minimum_Period 150 is not below Common_Maximum_Period 100"},
        {"16  Number_Points_for_every_Record", "19  Number_Points_for_every_Record", 28,
         "Number_Points_for_every_Record 19 is outside 0 <= Number_Points_for_every_Record <= 18"},
        {"28  Total_Number_Points", "901  Total_Number_Points", 29,
         "Total_Number_Points_for_all_of_Records 901 is outside 0 <= Total_Number_Points_for_all_of_Records <= 900"},
        {"0.003834 12\n", "0.003834 19\n", 57, "record 2: number of points 19 is outside 0 <= number of points <= 18"},
        {"0.063467 0.306796", "-0.063467 0.306796", 56,
         "record 1: lower angular frequency -0.063467 is outside 0 <= lower angular frequency"},
        {"P_Wave_Velocity_Value:6.100000", "P_Wave_Velocity_Value:20.500000", 59,
         "P_Wave_Velocity_Value 20.5 is outside 0 <= P_Wave_Velocity_Value <= 20"},
        {"Polarity_Data_Sources:2", "Polarity_Data_Sources:3", 58,
         "Polarity_Data_Sources 3 is outside 0 <= Polarity_Data_Sources <= 2"},
        {"10 Enable_Polary", "22 Enable_Polary", 60,
         "Enable_Polary 22 is neither 0 nor one of the angles 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
         "17, 18, 19, 20, 25, 30"},
        {"1 Enable_Kelvo\n", tail, 0, nullptr},
        {"1 Enable_Kelvo\n", tailWith("45.000000", "400.0"), 66, "PT_azimuth 400 is outside 0 <= PT_azimuth <= 360"},
        {"1 Enable_Kelvo\n", tailWith("1.000000 PT_min", "-1.0 PT_min"), 68,
         "PT_minimum_Tension:Compression -1 is outside 0 <= PT_minimum_Tension:Compression"},
        {"1 Enable_Kelvo\n", tailWith("10.000000 Angle", "50.0 Angle"), 64,
         "Initial_Angle + Angle_Step * (Amount_of_Angle_Step - 1) = 100 is above 90"},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = readFile(dataPath("project/full.rvl"));
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        writeFile("limits.rvl", text);
        // A refusal also goes to stderr, so the capture has to start before the constructor runs.
        StderrCapture err;
        Read r(dir.file("limits.rvl"));
        const std::string log = err.stop();
        // The complete tail with values in range: this shows that the refusals after it come from
        // the changed value and not from the tail itself.
        if (!c.what) {
            EXPECT_STREQ(r.message, "");
            continue;
        }
        // One text serves both channels: the message holds it alone, stderr with the reader's
        // prefix.
        const std::string expected = "Error: Project file '" + dir.file("limits.rvl") + "' line " +
                                     std::to_string(c.line) + ": " + c.what + "\n";
        EXPECT_EQ(std::string(r.message), expected);
        EXPECT_EQ(log, "\tError (Rvlcss):  " + expected);
    }
}

// New on records longer than 32768 samples leaves the FFT list empty and
// the power of two that holds them: a project not yet discretized keeps
// that length through Save and Open.  Any other length above 32768, one
// beside a list of lengths, and one in a discretized project are refused.
TEST(RvlSave, FftLengthOfRecordsLongerThanTheLargestOnlyBeforeDiscretization)
{
    struct Case {
        // The three inputs are the length, whether the FFT list has entries and whether the
        // project has points; accepted is the expected verdict.
        long fft;
        bool lengths, discretized, accepted;
    };
    // 65536 and 2^30 are powers of two above 32768 and pass only with an empty list and no points.
    // 98304 is 3 * 32768 and 2147483647 is 2^31 - 1, so neither is a power of two, and a negative
    // length is refused too. 16384 lies in the ordinary range and passes with an empty list as
    // well.
    const Case cases[] = {
        {65536, false, false, true},  {1L << 30, false, false, true}, {98304, false, false, false},
        {65536, true, false, false},  {65536, false, true, false},    {2147483647, false, false, false},
        {-65536, false, false, false}, {16384, false, false, true},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.fft) + (c.lengths ? " with lengths" : "") + (c.discretized ? " discretized" : ""));
        FullProject f;
        // Declared before p, which keeps its address.
        StringList none(9);
        CRvlSave p;
        f.fill(p);
        if (!c.lengths)
            p.N2N_FFT_List = &none;
        // FullProject comes with 16 and 28 points and so counts as discretized. Zeroing these two
        // is enough for the check, although the points of the single records stay at 16 and 12.
        if (!c.discretized) {
            p.Number_Points_for_every_Record = 0;
            p.Total_Number_Points_for_all_of_Records = 0;
        }
        p.N2N_FFT = static_cast<int>(c.fft);
        ProjectValueRefusal refusal;
        // The check is called directly first, so a wrong verdict shows here and not as a failed
        // save or read.
        EXPECT_EQ(Check_Project_Values(p, refusal), c.accepted) << refusal.Text;
        if (!c.accepted) {
            EXPECT_EQ(refusal.Text, "N2N_FFT " + std::to_string(static_cast<int>(c.fft)) +
                                        " is not a power of two from 4 to 32768");
            continue;
        }
        char message[PROJECT_MESSAGE_SIZE] = "";
        ASSERT_EQ(p.SaveAs("long.rvl", message), 0) << message;
        // Reading has to apply the same exception as the check, or a project could be saved and
        // then not opened.
        Read r(dir.file("long.rvl"));
        EXPECT_STREQ(r.message, "");
        EXPECT_EQ(r.p.N2N_FFT, static_cast<int>(c.fft));
    }
}

// The fuzz target of the reader starts from these seeds: a seed the reader
// refuses stops every input made from it at the first check, and the
// reader's later paths go unfuzzed.
TEST(RvlSave, EverySeedOfTheFuzzCorpusIsAccepted)
{
    // The macro has to be a string literal, as it is joined with the text behind it at compile
    // time.
    const std::string corpus = RAVLIN_FUZZ_CORPUS "/project_file";
    std::vector<std::string> seeds;
    // A directory that cannot be opened leaves the list empty, which the assertion below reports
    // with its path.
    if (DIR *d = opendir(corpus.c_str())) {
        // Skips "." and ".." and hidden files along with them.
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                seeds.push_back(corpus + "/" + e->d_name);
        closedir(d);
    }
    // Without this an empty or missing corpus would pass, with no seed looked at.
    ASSERT_FALSE(seeds.empty()) << corpus;
    for (const std::string &seed : seeds) {
        SCOPED_TRACE(seed);
        // Keeps the reader's output out of the test log; the message shows which check refused a
        // seed.
        StderrCapture quiet;
        Read r(seed);
        quiet.stop();
        EXPECT_STREQ(r.message, "");
    }
}

TEST(RvlSave, MissingFileGivesTheReadingMessage)
{
    TempDir dir;
    StderrCapture err;
    // A constructor returns no code, so the message is the only sign a caller gets that nothing
    // was read.
    Read r(dir.file("none.rvl"));
    const std::string expected =
        "Fatal Error: Input file " + dir.file("none.rvl") + " is not available for riding.\n   (No such file or directory)\n";
    EXPECT_EQ(std::string(r.message), expected);
    // The same text goes to stderr, behind a tab and the reader's prefix.
    EXPECT_EQ(err.stop(), "\tFatal Error (Rvlcss):  " + expected);
}

TEST(RvlSave, UnwritablePathKeepsWhatWasThere)
{
    TempDir dir;
    // A directory that bears the project's name and is not empty: a save can neither open it as a
    // file nor put one in its place.
    makeDirs(dir.file("project.rvl"));
    writeFile(dir.file("project.rvl/inside"), "kept");
    CRvlSave p;
    // The reasons in the second column are the system's own texts for the two errors, so they
    // depend on the message language.
    const std::pair<std::string, const char *> cases[] = {{dir.file("project.rvl"), "Is a directory"},
                                                          {dir.file("missing/x.rvl"), "No such file or directory"}};
    for (const auto &c : cases) {
        const std::string &path = c.first;
        SCOPED_TRACE(path);
        char message[PROJECT_MESSAGE_SIZE] = "";
        StderrCapture err;
        // Failure is the code 1 with the reason in message; SaveAs does not throw.
        EXPECT_EQ(p.SaveAs(path.c_str(), message), 1);
        const std::string expected =
            "Fatal Error: OutPut file " + path + " is not available for writing.\n   (" + c.second + ")\n";
        EXPECT_EQ(std::string(message), expected);
        EXPECT_EQ(err.stop(), "\tFatal Error (RvlSave):  " + expected);
    }
    // The failed save must not have cleared the directory to make room for its file.
    EXPECT_EQ(readFile(dir.file("project.rvl/inside")), "kept");
    // No temporary file is left behind.
    EXPECT_EQ(std::system(("test $(ls -A " + dir.path() + " | wc -l) -eq 1").c_str()), 0);
}

// Saving through a symbolic link (relative, absolute or chained) replaces
// the link's target in its own directory; the link stays a link.  A hard
// link is split by the replacement, which is accepted.
TEST(RvlSave, SavingThroughASymbolicLinkWritesTheTarget)
{
    TempDir dir;
    makeDirs("store");
    writeFile("store/real.rvl", "old contents\n");
    // A relative target is resolved from the link's own directory, not from the directory of the
    // process; here the two are the same.
    ASSERT_EQ(symlink("store/real.rvl", "relative.rvl"), 0);
    // Two steps of different kinds: this link holds an absolute path to the first link, which
    // holds a relative one to the file.
    ASSERT_EQ(symlink(dir.file("relative.rvl").c_str(), "chain.rvl"), 0);
    CRvlSave p;
    std::snprintf(p.Comment, sizeof p.Comment, "saved through a link");
    char message[PROJECT_MESSAGE_SIZE] = "";
    for (const char *link : {"relative.rvl", "chain.rvl"}) {
        SCOPED_TRACE(link);
        // The old text is put back for each link, so the second save is not judged by what the
        // first one wrote.
        writeFile("store/real.rvl", "old contents\n");
        ASSERT_EQ(p.SaveAs(link, message), 0) << message;
        struct stat st;
        // lstat looks at the link itself. stat would follow it and show a regular file whether or
        // not the link had survived.
        ASSERT_EQ(lstat(link, &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        // rfind from position 0 tests only the start of the text; the comment is the first line of
        // a project file.
        EXPECT_EQ(readFile("store/real.rvl").rfind("saved through a link\n", 0), 0u);
    }
    // Nothing else is left in either directory.
    EXPECT_EQ(std::system(("test $(ls -A " + dir.path() + " | wc -l) -eq 3").c_str()), 0);
    // The target's directory holds real.rvl alone, so a temporary file left beside the target
    // would show; the three names counted above are the store and the two links.
    EXPECT_EQ(std::system(("test $(ls -A " + dir.file("store") + " | wc -l) -eq 1").c_str()), 0);
    // A loop of links gives the system's reason.
    ASSERT_EQ(symlink("loop2.rvl", "loop1.rvl"), 0);
    // Each link points at the other. symlink does not look at its target, so the first could be
    // made before the second existed.
    ASSERT_EQ(symlink("loop1.rvl", "loop2.rvl"), 0);
    StderrCapture err;
    EXPECT_EQ(p.SaveAs("loop1.rvl", message), 1);
    err.stop();
    // Only the reason is searched for, because it is the part that tells a loop from other
    // failures.
    EXPECT_NE(std::string(message).find("(Too many levels of symbolic links)"), std::string::npos) << message;
}

// A link that ends at nothing (relative, absolute, at the end of a chain,
// or into a directory that is not there) is not written through: the save
// is refused with the missing path, and no file is made, neither where the
// link points nor beside it.
TEST(RvlSave, ALinkToNothingIsNotWrittenThrough)
{
    TempDir dir;
    makeDirs("project");
    makeDirs("elsewhere");
    // The target is relative to the directory project, so the link leads to
    // project/../elsewhere/victim, and the message quotes it in this joined form.
    ASSERT_EQ(symlink("../elsewhere/victim", "project/dang.rvl"), 0);
    ASSERT_EQ(symlink(dir.file("elsewhere/victim").c_str(), "project/absolute.rvl"), 0);
    // The target dang.rvl lies beside this link, so the message has to name the end of the chain
    // and not the first step.
    ASSERT_EQ(symlink("dang.rvl", "project/chain.rvl"), 0);
    ASSERT_EQ(symlink("../nowhere/victim", "project/nodir.rvl"), 0);
    const struct {
        // A null missing stands for the absolute path, which is known only once the temporary
        // directory has been made.
        const char *link, *missing;
    } cases[] = {
        {"project/dang.rvl", "project/../elsewhere/victim"},
        {"project/absolute.rvl", nullptr},
        {"project/chain.rvl", "project/../elsewhere/victim"},
        {"project/nodir.rvl", "project/../nowhere/victim"},
    };
    CRvlSave p;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        const std::string missing = c.missing ? c.missing : dir.file("elsewhere/victim");
        char message[PROJECT_MESSAGE_SIZE] = "";
        StderrCapture err;
        EXPECT_EQ(p.SaveAs(c.link, message), 1);
        const std::string expected = "Fatal Error: OutPut file " + std::string(c.link) +
                                     " is not available for writing.\n   (symbolic link to " + missing +
                                     ", which does not exist)\n";
        EXPECT_EQ(std::string(message), expected);
        EXPECT_EQ(err.stop(), "\tFatal Error (RvlSave):  " + expected);
        // Only the directories project and elsewhere: the absent nowhere must not have been
        // created for the last link.
        EXPECT_EQ(std::system(("test $(ls -A " + dir.path() + " | wc -l) -eq 2").c_str()), 0);
        // The directory exists and could take the file, so writing through the link would leave
        // victim here.
        EXPECT_EQ(std::system(("test $(ls -A " + dir.file("elsewhere") + " | wc -l) -eq 0").c_str()), 0);
        // The four links are still there, with no temporary or replacement file beside them.
        EXPECT_EQ(std::system(("test $(ls -A " + dir.file("project") + " | wc -l) -eq 4").c_str()), 0);
    }
}

TEST(RvlSave, ReplacingAFileKeepsItsPermissions)
{
    TempDir dir;
    writeFile("p.rvl", "old contents\n");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement that
    // did not take over the old mode would show.
    ASSERT_EQ(chmod("p.rvl", 0640), 0);
    CRvlSave p;
    char message[PROJECT_MESSAGE_SIZE];
    ASSERT_EQ(p.SaveAs("p.rvl", message), 0);
    struct stat st;
    ASSERT_EQ(stat("p.rvl", &st), 0);
    // The mask removes the file type from st_mode and leaves the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Without this a save that wrote nothing would pass, since the untouched file has the right
    // mode too.
    EXPECT_NE(readFile("p.rvl"), "old contents\n");
}
