/*
 * Builds a small synthetic seismic database in memory and installs a usable copy of it on disk.
 * The row builders fill in the columns that seldom vary, and tables() combines their rows with one
 * event and one instrument response. install() copies the stored text tables instead of writing
 * tables() out, and takes from tables() only the waveform file names. An edit to the tables
 * therefore also needs the stored copy regenerated, or the two disagree. Row order in wfdisc
 * matters, because the row index selects the samples.
 */
#include "SingleFixture.h"

#include "TestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace singlefixture {

namespace {

using recordfixture::Row;

const char *const kEventTime = "1195539330.25000";  // 2007-11-20 06:15:30.25
const char *const kRecordTime = "1195539430.25000"; // 100 s later

// The end time follows from the other columns: 64 samples at 1 per second span 63 s, so
// 1195539430.25 + 63 = 1195539493.25. Changing SAMPLES means changing endtime too. The load date
// adds wfid, so it differs from row to row.
Row wf(const std::string &sta, const std::string &chan, int wfid, const std::string &dfile)
{
    return {{"sta", sta},         {"chan", chan},          {"time", kRecordTime},
            {"wfid", std::to_string(wfid)}, {"chanid", std::to_string(wfid)}, {"jdate", "2007324"},
            {"endtime", "1195539493.25000"}, {"nsamp", std::to_string(SAMPLES)}, {"samprate", "1.0000000"},
            {"calib", "1.00000000"}, {"calper", "20.000000"}, {"instype", "STS-1"},
            {"segtype", "o"},     {"datatype", "-"},       {"clip", "-"},
            {"dir", "wf"},        {"dfile", dfile},        {"foff", "0"},
            {"commid", "-1"},     {"lddate", std::to_string(1195600000 + wfid) + ".00000"}};
}

// The interval runs from the start to the last second of 2007 and so covers the records. inid 1
// points at the single instrument row; chanid is -1 here but equals wfid in wfdisc, so the two
// tables match on station and channel, not on chanid.
Row sensor(const std::string &sta, const std::string &chan)
{
    return {{"sta", sta}, {"chan", chan}, {"time", "1167609600.00000"}, {"endtime", "1199145599.00000"},
            {"inid", "1"}, {"chanid", "-1"}, {"jdate", "-1"}, {"calratio", "1.000000"},
            {"calper", "20.000000"}, {"tshift", "0.00"}, {"instant", "y"}, {"lddate", "1195600000.00000"}};
}

Row site(const std::string &sta, const std::string &lat, const std::string &lon)
{
    return {{"sta", sta}, {"ondate", "1990001"}, {"offdate", "-1"}, {"lat", lat}, {"lon", lon},
            {"elev", "0.1000"}, {"staname", sta + " station"}, {"statype", "ss"}, {"refsta", sta},
            {"dnorth", "0.0000"}, {"deast", "0.0000"}, {"lddate", "1195600000.00000"}};
}

// vang is the angle from the vertical and hang the azimuth: 0/0 is vertical, 90/90 east, 90/0
// north. Both are strings, so swapped arguments would still compile.
Row sitechan(const std::string &sta, const std::string &chan, const std::string &vang, const std::string &hang)
{
    return {{"sta", sta}, {"chan", chan}, {"ondate", "1990001"}, {"chanid", "-1"}, {"offdate", "-1"},
            {"ctype", "n"}, {"edepth", "0.0000"}, {"hang", hang}, {"vang", vang}, {"descrip", "-"},
            {"lddate", "1195600000.00000"}};
}

void putBigEndian(const std::string &path, const std::vector<float> &values)
{
    std::string bytes;
    for (float v : values) {
        std::uint32_t w;
        // Copies the bit pattern, since reading a float through an integer pointer would be
        // undefined behaviour.
        std::memcpy(&w, &v, 4);
        // Shifting works on the value, so the result doesn't depend on the host's byte order: 1.0f
        // is 0x3f800000 and gives 3f 80 00 00.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((w >> shift) & 0xff);
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // A failed open also ends up here, because it leaves the stream in a failed state.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

recordfixture::Tables tables()
{
    recordfixture::Tables t;
    t.wfdisc = {
        wf("KIVA", "lhz", 1, "kiva.lhz.w"), wf("KIV", "lhz", 2, "kiv.2.lhz.w"),
        wf("KIV", "lhe", 3, "kiv.2.lhe.t"), wf("KIV", "lhn", 4, "kiv.2.lhn.t"),
        wf("KIV", "bhz", 5, "kiv.bhz.w"),   wf("KIV", "bhe", 6, "kiv.bhe.r"),
        wf("KIV", "bhn", 7, "kiv.bhn.r"),   wf("ABC", "bhz", 8, "abc.bhz.w"),
    };
    // Broadband channels are spelled with a capital B here but in lower case in wfdisc and
    // sitechan, so only a comparison that ignores case pairs them.
    t.sensor = {
        sensor("KIVA", "lhz"), sensor("KIV", "lhz"), sensor("KIV", "lhe"), sensor("KIV", "lhn"),
        sensor("KIV", "Bhz"),  sensor("KIV", "Bhe"), sensor("KIV", "Bhn"), sensor("ABC", "Bhz"),
    };
    t.instrument = {{{"inid", "1"}, {"insname", "broadband"}, {"instype", "STS-1"}, {"band", "b"},
                     {"digital", "d"}, {"samprate", "1.0000000"}, {"ncalib", "1.000000"},
                     {"ncalper", "20.000000"}, {"dir", "resp"}, {"dfile", "sts1.resp"}, {"rsptype", "V"},
                     {"lddate", "1195600000.00000"}}};
    t.site = {site("KIVA", "50.5000", "30.6000"), site("KIV", "50.4500", "30.5000"),
              site("ABC", "45.0000", "10.0000")};
    t.sitechan = {
        sitechan("KIVA", "lhz", "0.0", "0.0"), sitechan("KIV", "lhz", "0.0", "0.0"),
        sitechan("KIV", "lhe", "90.0", "90.0"), sitechan("KIV", "lhn", "90.0", "0.0"),
        sitechan("KIV", "bhz", "0.0", "0.0"),   sitechan("KIV", "bhe", "90.0", "90.0"),
        sitechan("KIV", "bhn", "90.0", "0.0"),  sitechan("ABC", "bhz", "0.0", "0.0"),
    };
    // The -1 and -999 entries are the CSS markers for a value that isn't given; of the three
    // magnitudes only ms is set.
    t.origin = {{
        {"lat", "38.3000"}, {"lon", "142.4000"}, {"depth", "25.0000"}, {"time", kEventTime},
        {"orid", "1"}, {"evid", "1"}, {"jdate", "2007324"}, {"nass", "40"}, {"ndef", "38"}, {"ndp", "-1"},
        {"grn", "229"}, {"srn", "19"}, {"etype", "eq"}, {"depdp", "-999.0000"}, {"dtype", "f"},
        {"mb", "-999.00"}, {"mbid", "-1"}, {"ms", "6.50"}, {"msid", "-1"}, {"ml", "-999.00"},
        {"mlid", "-1"}, {"algorithm", "locsat"}, {"auth", "ISC"}, {"commid", "-1"},
        {"lddate", "1195600000.00000"},
    }};
    // The key has to equal the instrument row's dfile. Each line holding just a 2 announces the
    // two rows after it.
    t.responses["sts1.resp"] = "theoretical 1 STS-1 paz Velocity\n"
                               "3948.58 0.02\n"
                               "2\n"
                               "-0.01234 0.01234 0.0 0.0\n"
                               "-0.01234 -0.01234 0.0 0.0\n"
                               "2\n"
                               "0.0 0.0 0.0 0.0\n"
                               "0.0 0.0 0.0 0.0\n";
    return t;
}

std::vector<float> samples(int row)
{
    std::vector<float> v(SAMPLES);
    // The row number changes both the frequency and the drift, so a mixed-up file shows in the
    // values. Row 1, k = 2 gives sin(1.8) + 0.04, about 1.0138.
    for (int k = 0; k < SAMPLES; ++k)
        v[static_cast<size_t>(k)] = static_cast<float>(std::sin(0.3 * (k + 1) * (row + 1)) + 0.01 * (row + 1) * k);
    return v;
}

void install(const std::string &dir)
{
    ravtest::copyTree(ravtest::dataPath("single/css"), dir);
    // Must precede the writes, as opening an output stream doesn't create directories.
    ravtest::makeDirs(dir + "/wf");
    const recordfixture::Tables t = tables();
    for (size_t i = 0; i < t.wfdisc.size(); ++i)
        putBigEndian(dir + "/wf/" + t.wfdisc[i].at("dfile"), samples(static_cast<int>(i)));
}

std::string wfdisc(const std::string &dir) { return dir + "/quake.wfdisc"; }
std::string root(const std::string &dir) { return dir + "/root.site"; }
std::string origin(const std::string &dir) { return dir + "/cat.origin"; }

} // namespace singlefixture
