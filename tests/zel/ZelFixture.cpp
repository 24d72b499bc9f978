/*
 * Builds a small CSS 3.0 database in memory and writes it out as flat text files. The row builders
 * each fill one record, taking the fields that vary as arguments and fixing the rest. quake()
 * combines such rows into a ready set of tables, which a caller can alter before passing it to
 * write(). There, each table goes through tableText() and then put(), and a failure in either
 * throws std::runtime_error. Only tables are written: the waveform and response files that the
 * rows name through dir and dfile must come from elsewhere.
 */
#include "ZelFixture.h"

#include <css/css.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace zelfixture {

namespace {

// One fixed load date shared by every row builder, so the same rows give the same text on each
// run.
const char *const kLddate = "1433200000.00000";
// 2015-01-01 00:00:00 and 2015-12-31 23:59:59 UTC.
const char *const kOn = "1420070400.00000";
const char *const kOff = "1451606399.00000";
// Records start at 2015-06-01 10:01:40 UTC, 100 s after the main shock.
const char *const kRecordTime = "1433152900.00000";

// Replaces any file already at the path. Binary mode keeps each "\n" a single byte, so record
// lengths are the same on every platform.
void put(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open leaves the stream in a failed state through the insertion, so this one test
    // also catches a missing directory.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

// The time must be numeric text, since std::stod throws otherwise. The jdate is fixed at 2015152
// (1 June 2015) whatever time is passed, so it agrees only with times on that day.
Row wfdisc(const std::string &sta, const std::string &chan, const std::string &time, int wfid)
{
    // An hour of 20 samples a second; the endtime an hour after the time,
    // one sample past the last (within what the loader accepts).
    char endtime[32];
    // For example, 1433152900.00000 gives 1433156500.00000. The 72000 samples at 20 a second fill
    // 3600 s, so the last one lies at time + 3599.95.
    std::snprintf(endtime, sizeof endtime, "%.5f", std::stod(time) + 3600.0);
    // Each station and channel pair gets a data file of its own, such as wf/KIEV.BHZ.w, which is
    // why foff can stay 0.
    return {{"sta", sta},          {"chan", chan},          {"time", time},       {"wfid", std::to_string(wfid)},
            {"chanid", "-1"},      {"jdate", "2015152"},    {"endtime", endtime},
            {"nsamp", "72000"},    {"samprate", "20.0000000"}, {"calib", "1.00000000"}, {"calper", "20.000000"},
            {"instype", "STS-2"},  {"segtype", "o"},        {"datatype", "s4"},   {"clip", "-"},
            {"dir", "wf"},         {"dfile", sta + "." + chan + ".w"}, {"foff", "0"}, {"commid", "-1"},
            {"lddate", kLddate}};
}

// The inid must match an instrument() row, as it is the link from a channel to its response file.
Row sensor(const std::string &sta, const std::string &chan, const std::string &time, const std::string &endtime,
           int inid)
{
    return {{"sta", sta}, {"chan", chan}, {"time", time}, {"endtime", endtime}, {"inid", std::to_string(inid)},
            {"chanid", "-1"}, {"jdate", "-1"}, {"calratio", "1.000000"}, {"calper", "20.000000"},
            {"tshift", "0.00"}, {"instant", "y"}, {"lddate", kLddate}};
}

Row instrument(int inid, const std::string &rsptype, const std::string &dfile)
{
    return {{"inid", std::to_string(inid)}, {"insname", "broadband"}, {"instype", "STS-2"}, {"band", "b"},
            {"digital", "d"}, {"samprate", "20.0000000"}, {"ncalib", "1.000000"}, {"ncalper", "20.000000"},
            {"dir", "resp"}, {"dfile", dfile}, {"rsptype", rsptype}, {"lddate", kLddate}};
}

Row site(const std::string &sta, const std::string &on, const std::string &off, const std::string &lat,
         const std::string &lon, const std::string &elev)
{
    return {{"sta", sta}, {"ondate", on}, {"offdate", off}, {"lat", lat}, {"lon", lon}, {"elev", elev},
            {"staname", sta + " station"}, {"statype", "ss"}, {"refsta", sta}, {"dnorth", "0.0000"},
            {"deast", "0.0000"}, {"lddate", kLddate}};
}

// Every row gets orid 1 and evid 1, so origins can be told apart by time, place or magnitude but
// not by id.
Row origin(const std::string &time, const std::string &lat, const std::string &lon, const std::string &depth,
           const std::string &mb, const std::string &ms, const std::string &ml)
{
    return {{"lat", lat},      {"lon", lon},     {"depth", depth},   {"time", time},   {"orid", "1"},
            {"evid", "1"},     {"jdate", "-1"},  {"nass", "-1"},     {"ndef", "-1"},   {"ndp", "-1"},
            {"grn", "-1"},     {"srn", "-1"},    {"etype", "eq"},    {"depdp", "-999.0000"},
            {"dtype", "f"},    {"mb", mb},       {"mbid", "-1"},     {"ms", ms},       {"msid", "-1"},
            {"ml", ml},        {"mlid", "-1"},   {"algorithm", "locsat"}, {"auth", "ISC"},
            {"commid", "-1"},  {"lddate", kLddate}};
}

Tables quake()
{
    Tables t;
    // Four stations; "obn" is stored in lower case.  ARU's channels carry
    // a lower-case b (looked up as Bhz/Bhn), ANTO's lhz none (looked up as
    // lhz), and ANTO's BHZ sensor row has no end (-1).
    t.wfdisc = {
        wfdisc("KIEV", "BHZ", kRecordTime, 1), wfdisc("KIEV", "BHN", kRecordTime, 2),
        wfdisc("ARU", "bhz", kRecordTime, 3),  wfdisc("ARU", "bhn", kRecordTime, 4),
        wfdisc("obn", "BHZ", kRecordTime, 5),  wfdisc("obn", "BHE", kRecordTime, 6),
        wfdisc("ANTO", "lhz", kRecordTime, 7), wfdisc("ANTO", "BHZ", kRecordTime, 8),
    };
    // The kOn to kOff span covers all of 2015 and so encloses the hour of each record. Instrument
    // 1 is shared by KIEV, obn and ANTO's BHZ, while ARU uses 2 and ANTO's lhz uses 3.
    t.sensor = {
        sensor("KIEV", "BHZ", kOn, kOff, 1), sensor("KIEV", "BHN", kOn, kOff, 1),
        sensor("ARU", "Bhz", kOn, kOff, 2),  sensor("ARU", "Bhn", kOn, kOff, 2),
        sensor("obn", "BHZ", kOn, kOff, 1),  sensor("obn", "BHE", kOn, kOff, 1),
        sensor("ANTO", "lhz", kOn, kOff, 3), sensor("ANTO", "BHZ", "1262304000.00000", "-1", 1),
    };
    t.instrument = {
        instrument(1, "paz", "sts2.resp"),
        instrument(2, "paz", "sts1.resp"),
        instrument(3, "fap", "lp.resp"),
    };
    t.site = {
        site("KIEV", "2000001", "-1", "50.4500", "30.5000", "0.1800"),
        site("ARU", "1995001", "2020001", "56.4300", "58.5600", "0.2500"),
        site("obn", "1990001", "-1", "55.1100", "36.5700", "0.1600"),
        site("ANTO", "1990001", "2020001", "39.8700", "32.7900", "0.8800"),
    };
    // Row 0 is the main shock (2015-06-01 10:00:00 UTC); row 1 an hour
    // later with null mb and ml and an unknown depth; row 2 90 s earlier;
    // row 3 a year later.
    t.origin = {
        origin("1433152800.00000", "42.5000", "-120.2500", "10.0000", "5.10", "4.80", "4.90"),
        origin("1433156400.00000", "42.6000", "-120.1000", "-999.0000", "-999.00", "4.00", "-1.00"),
        origin("1433152710.00000", "42.4000", "-120.3000", "8.0000", "4.20", "-999.00", "3.90"),
        origin("1464782400.50000", "-33.4500", "-70.6667", "35.0000", "6.00", "5.90", "-999.00"),
    };
    return t;
}

// Rows keep their order, one line each, and an empty table gives an empty string.
std::string tableText(const std::string &table, const std::vector<Row> &rows)
{
    std::string out;
    for (const Row &r : rows) {
        std::string line = css::formatRecord(table, r);
        // An empty result is taken as a row that could not be formatted, and the throw stops a
        // partial table from being returned.
        if (line.empty())
            throw std::runtime_error("bad " + table + " row");
        out += line + "\n";
    }
    return out;
}

// The directory must already exist. Each table's text is complete before its file is opened, so a
// bad row leaves that file untouched, though files written earlier in the sequence remain.
void write(const std::string &dir, const Tables &t)
{
    put(dir + "/quake", "css3.0\n");
    put(dir + "/quake.wfdisc", tableText("wfdisc", t.wfdisc));
    put(dir + "/root.sensor", tableText("sensor", t.sensor));
    put(dir + "/root.instrument", tableText("instrument", t.instrument));
    put(dir + "/root.site", tableText("site", t.site));
    put(dir + "/cat.origin", tableText("origin", t.origin));
}

} // namespace zelfixture
