/*
 * Builds a small project on disk and loads it into the caller's RecordingState, so that driver
 * tests start from known records, models and settings. The constructor first writes the database
 * tables, synthetic waveforms, model files and one phase-velocity table, then opens the database
 * and reads the models from them, and last sets the grid and depths. The description lists come at
 * the end because setDescription looks up list times in the opened database. A test can call
 * setDescription again to choose other records without rebuilding the files.
 */
#include "DriverProject.h"

#include "RecordFixture.h"
#include "TestSupport.h"

#include <ravlin/record.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

// The records have one sample per second, so this is also their length in seconds, and it serves
// as the FFT length below.
const int SAMPLES = 2048;
const double RECORD_TIME = 1195539430.25; // 100 s after the event

// Shifting the bits out by hand gives the same file on any host: 1.0f, with bits 3F800000, is
// written as the bytes 3F 80 00 00.
void writeBigEndian(const std::string &path, const std::vector<float> &values)
{
    std::ofstream out(path, std::ios::binary);
    for (float v : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        const unsigned char b[4] = {static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
                                    static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
        out.write(reinterpret_cast<const char *>(b), 4);
    }
}

// A wave train of long periods under a smooth envelope.
std::vector<float> waveform(double seed)
{
    std::vector<float> v(SAMPLES);
    for (int i = 0; i < SAMPLES; ++i) {
        const double t = i;
        // The envelope peaks at sample 900 + 50 * seed, so seed 3 is centred on 1050; the seed
        // also shifts the phases below, which makes the records differ.
        const double envelope = std::exp(-std::pow((t - 900.0 - 50.0 * seed) / 350.0, 2.0));
        double s = 0.0;
        for (int k = 0; k < 6; ++k) {
            // The six periods are 40, 75, 110, 145, 180 and 215 s, so the signal spans the 50 to
            // 200 s grid set in the constructor, with longer periods weighted more.
            const double period = 40.0 + 35.0 * k;
            s += (1.0 + 0.3 * k) * std::sin(6.283185307 * t / period + seed * (k + 1));
        }
        v[static_cast<size_t>(i)] = static_cast<float>(1000.0 * envelope * s);
    }
    return v;
}

recordfixture::Row wfdisc(const recordfixture::Row &base, const std::string &sta, const std::string &chan, int id,
                          const std::string &dfile)
{
    recordfixture::Row r = base;
    char endtime[32];
    // The last sample lies SAMPLES - 1 seconds after the first: 1195539430.25 + 2047 =
    // 1195541477.25.
    std::snprintf(endtime, sizeof endtime, "%.5f", RECORD_TIME + SAMPLES - 1);
    r["sta"] = sta;
    r["chan"] = chan;
    r["wfid"] = r["chanid"] = std::to_string(id);
    // This is RECORD_TIME written out as text; a change to one needs the same change to the other,
    // or start and end no longer agree.
    r["time"] = "1195539430.25000";
    r["endtime"] = endtime;
    r["nsamp"] = std::to_string(SAMPLES);
    r["samprate"] = "1.0000000";
    r["calib"] = "1.00000000";
    r["dir"] = "wf";
    r["dfile"] = dfile;
    // Adding the id gives each record its own list time, so an entry of the record list points to
    // one record.
    r["lddate"] = std::to_string(1195600000 + id) + ".00000";
    return r;
}

// The row is taken by value, so one base row can serve several calls without being altered.
recordfixture::Row with(recordfixture::Row r, std::initializer_list<std::pair<const char *, std::string>> fields)
{
    for (const auto &f : fields)
        r[f.first] = f.second;
    return r;
}

std::string padded(const std::string &name, size_t width)
{
    // The comparison comes first because the unsigned difference would wrap for a name longer than
    // width; such a name is returned whole. OBN:2:LHZ has 9 characters and gets one blank at width
    // 10.
    return name + std::string(width > name.size() ? width - name.size() : 0, ' ');
}

} // namespace

// The state is kept by reference and must outlive this object. A database or model list that
// cannot be read raises a runtime_error with the reader's message.
DriverProject::DriverProject(const std::string &directory, RecordingState &s)
    : dir(directory), result(directory + "/quake.RVL"), kelvo(directory + "/quake.RVL/KEL_VO"), state(s)
{
    using recordfixture::Row;
    recordfixture::Tables t = recordfixture::quake();
    // These are copies, because the tables they come from are replaced just below.
    const Row wf0 = t.wfdisc[4], sensor0 = t.sensor[5], site0 = t.site[3], sitechan0 = t.sitechan[4];
    t.wfdisc = {wfdisc(wf0, "KIEV", "LHZ", 1, "KIEV.1.x.LHZ"), wfdisc(wf0, "KIEV", "LHN", 2, "KIEV.1.x.LHN"),
                wfdisc(wf0, "KIEV", "LHE", 3, "KIEV.1.x.tlhe"), wfdisc(wf0, "OBN", "LHZ", 4, "OBN.2.x.LHZ")};
    t.sensor = {with(sensor0, {{"sta", "KIEV"}, {"chan", "LHZ"}, {"inid", "1"}}),
                with(sensor0, {{"sta", "KIEV"}, {"chan", "LHN"}, {"inid", "1"}}),
                with(sensor0, {{"sta", "KIEV"}, {"chan", "LHE"}, {"inid", "1"}}),
                with(sensor0, {{"sta", "OBN"}, {"chan", "LHZ"}, {"inid", "3"}})};
    t.site = {with(site0, {{"sta", "KIEV"}, {"lat", "0.0000"}, {"lon", "60.0000"}, {"staname", "KIEV station"},
                           {"refsta", "KIEV"}}),
              with(site0, {{"sta", "OBN"}, {"lat", "-40.0000"}, {"lon", "0.0000"}})};
    t.sitechan = {with(sitechan0, {{"sta", "KIEV"}, {"chan", "LHZ"}, {"vang", "0.0"}, {"hang", "0.0"}}),
                  with(sitechan0, {{"sta", "KIEV"}, {"chan", "LHN"}, {"vang", "90.0"}, {"hang", "0.0"}}),
                  with(sitechan0, {{"sta", "KIEV"}, {"chan", "LHE"}, {"vang", "90.0"}, {"hang", "90.0"}}),
                  with(sitechan0, {{"sta", "OBN"}, {"chan", "LHZ"}, {"vang", "0.0"}, {"hang", "0.0"}})};
    // With the event at 0, 0 the geometry is simple: KIEV lies 60 degrees due east along the
    // equator and OBN 40 degrees due south.
    t.origin[0]["lat"] = "0.0000";
    t.origin[0]["lon"] = "0.0000";

    const std::string db = dir + "/db";
    ravtest::makeDirs(db + "/wf");
    recordfixture::write(db, t);
    writeBigEndian(db + "/wf/KIEV.1.x.LHZ", waveform(0.0));
    writeBigEndian(db + "/wf/KIEV.1.x.LHN", waveform(1.0));
    writeBigEndian(db + "/wf/KIEV.1.x.tlhe", waveform(2.0));
    writeBigEndian(db + "/wf/OBN.2.x.LHZ", waveform(3.0));

    ravtest::makeDirs(dir + "/MODELS");
    ravtest::writeFile(dir + "/MODELS/000.mod", "3\n10.0 5.8 3.36 2.72\n25.0 6.5 3.75 2.92\n8.04 4.47 3.32\n");
    ravtest::writeFile(dir + "/MODELS/ARU.mod", "3\n15.0 5.9 3.40 2.75\n25.0 6.6 3.80 2.95\n8.10 4.50 3.35\n");
    ravtest::writeFile(dir + "/MODELS/OBN@.mod", "3\n5.0 1.45 0.0 1.02\n30.0 6.4 3.70 2.90\n8.05 4.48 3.33\n");
    ravtest::makeDirs(dir + "/PHVEL");
    ravtest::writeFile(dir + "/PHVEL/kiev:1.r", "40.0 3.70\n80.0 3.85\n120.0 3.95\n160.0 4.02\n250.0 4.10\n");

    std::snprintf(state.Working_directory, sizeof state.Working_directory, "%s", dir.c_str());
    std::snprintf(state.Result_Directory, sizeof state.Result_Directory, "%s", result.c_str());
    state.Database.reset(
        new CDbeSeis((db + "/quake.wfdisc").c_str(), (db + "/root.site").c_str(), (db + "/cat.origin").c_str()));
    char message[SEI_MESSAGE_SIZE];
    if (state.Database->OpenDBase(message) != 0)
        throw std::runtime_error(std::string("fixture database: ") + message);
    char modelMessage[PROJECT_MESSAGE_SIZE];
    if (state.Read_RecMod_list(modelMessage) != 0)
        throw std::runtime_error(std::string("fixture models: ") + modelMessage);

    // Cleared after the models are read so that just these two pairs stand: 3Smac leads OBN to its
    // own OBN@ model, and KIEV uses ARU, both written above.
    state.Model_Equivalence_Station_List.clear();
    state.Model_Equivalence_Station_List.append("3Smac    OBN");
    state.Model_Equivalence_Station_List.append("ARU      KIEV");
    std::snprintf(state.Source_Models, sizeof state.Source_Models, "000");
    state.N2N_FFT = SAMPLES;
    state.Number_Points_for_every_Record = 8;
    state.Correction_Common_Minimum_Period = 50.0f;
    state.Correction_Common_Maximum_Period = 200.0f;
    state.Delta_t_in_records = 1.0f;
    state.Initial_Depth = 10.0f;
    state.Depth_Step = 10.0f;
    state.Amount_of_Depth_Step = 2;
    setDescription(defaultDescription());
}

std::vector<DescriptionLine> DriverProject::defaultDescription()
{
    // The LHT record starts two steps into the common grid: of 8 points from 50 to 200 s the third
    // is at 63.6 s, which leaves 6 points.
    return {{"KIEV:1:LHT", 63.6f, 6, 200.0f}, {"KIEV:1:LHZ", 50.0f, 8, 200.0f}, {"OBN:2:LHZ", 50.0f, 8, 200.0f}};
}

// Both lists are emptied and refilled together, so entry i of one belongs to entry i of the other.
// The database must be open, and names must not be empty because their last letter is examined.
void DriverProject::setDescription(const std::vector<DescriptionLine> &lines)
{
    state.Min_Max_Discretization_List.clear();
    state.RecordInList.clear();
    const set_sei *table = state.Database->Sei();
    for (const DescriptionLine &l : lines) {
        char text[128];
        std::snprintf(text, sizeof text, "%s   %7.3f  %2ld  %7.3f", padded(l.name, 10).c_str(),
                      static_cast<double>(l.tmin), l.points, static_cast<double>(l.tmax));
        state.Min_Max_Discretization_List.append(text);
        // The list time of the record that holds the name (r and t through
        // the north record).
        std::string key = l.name;
        // KIEV:1:LHT is looked up as KIEV:1:LHN, since the table holds no T or R channel; a Z name
        // is used as it is.
        if (key.back() != 'Z')
            key.back() = 'N';
        // Stays zero when no record has the name; if several had it, the last one would count.
        double lddate = 0.0;
        for (int i = 0; i < table->nsei; ++i)
            if (RecordName(*table->sei[i]) == key)
                lddate = table->sei[i]->lddate;
        state.RecordInList.append((padded(l.name, 10) + ListTimeText(lddate)).c_str());
    }
}
