/*
 * Builds a small seismic database in memory and writes it out as table files. quake() fills a
 * Tables value with rows from small builders, which supply the constant columns and take the
 * varying ones as arguments. A test can change or drop rows before write() turns them into text
 * through css::formatRecord. The rows are tied by value: a wfdisc row's station, channel and time
 * lead to a sensor row, its inid to an instrument row, and that row's dfile to a response text, so
 * a change in one table can call for one in another.
 */
#include "RecordFixture.h"

#include <css/css.h>

#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace recordfixture {

namespace {

// Both times end in .25, which a double holds exactly, so a test may compare a loaded time with ==
// instead of a tolerance.
const char *const kEventTime = "1195539330.25000"; // 2007-11-20 06:15:30.25
const char *const kRecordTime = "1195539430.25000"; // 100 s later

Row wf(const std::string &sta, const std::string &chan, int wfid, const std::string &nsamp,
       const std::string &samprate, const std::string &endtime, const std::string &calib, const std::string &dfile)
{
    // wfid also serves as chanid and is added to lddate, so row 4 carries 1195600004. A row loaded
    // into the wrong record shows up in either field.
    return {{"sta", sta},           {"chan", chan},         {"time", kRecordTime}, {"wfid", std::to_string(wfid)},
            {"chanid", std::to_string(wfid)}, {"jdate", "2007324"}, {"endtime", endtime}, {"nsamp", nsamp},
            {"samprate", samprate}, {"calib", calib},       {"calper", "20.000000"}, {"instype", "STS-1"},
            {"segtype", "o"},       {"datatype", "s4"},     {"clip", "-"},          {"dir", "wf"},
            {"dfile", dfile},       {"foff", "0"},          {"commid", "-1"},
            {"lddate", std::to_string(1195600000 + wfid) + ".00000"}};
}

Row sensor(const std::string &sta, const std::string &chan, const std::string &time, const std::string &endtime,
           int inid)
{
    // time and endtime bound the period in which the row holds, and inid leads to the instrument
    // row. An endtime of -1, as in the OBN row, leaves the period open.
    return {{"sta", sta}, {"chan", chan}, {"time", time}, {"endtime", endtime}, {"inid", std::to_string(inid)},
            {"chanid", "-1"}, {"jdate", "-1"}, {"calratio", "1.000000"}, {"calper", "20.000000"},
            {"tshift", "0.00"}, {"instant", "y"}, {"lddate", "1195600000.00000"}};
}

Row instrument(int inid, const std::string &rsptype, const std::string &dfile)
{
    return {{"inid", std::to_string(inid)}, {"insname", "broadband"}, {"instype", "STS-1"}, {"band", "b"},
            {"digital", "d"}, {"samprate", "20.0000000"}, {"ncalib", "1.000000"}, {"ncalper", "20.000000"},
            {"dir", "resp"}, {"dfile", dfile}, {"rsptype", rsptype}, {"lddate", "1195600000.00000"}};
}

Row site(const std::string &sta, const std::string &on, const std::string &off, const std::string &lat,
         const std::string &lon, const std::string &elev)
{
    // ondate and offdate are a year followed by a day of the year, so 1999365 is the last day of
    // 1999.
    return {{"sta", sta}, {"ondate", on}, {"offdate", off}, {"lat", lat}, {"lon", lon}, {"elev", elev},
            {"staname", sta + " station"}, {"statype", "ss"}, {"refsta", sta}, {"dnorth", "0.0000"},
            {"deast", "0.0000"}, {"lddate", "1195600000.00000"}};
}

Row sitechan(const std::string &sta, const std::string &chan, const std::string &on, const std::string &vang,
             const std::string &hang)
{
    // The arguments come as vang, hang. They are placed by field name, so swapping them at a call
    // compiles and silently tilts the channel.
    return {{"sta", sta}, {"chan", chan}, {"ondate", on}, {"chanid", "-1"}, {"offdate", "-1"}, {"ctype", "n"},
            {"edepth", "0.0000"}, {"hang", hang}, {"vang", vang}, {"descrip", "-"},
            {"lddate", "1195600000.00000"}};
}

std::string lines(const std::string &table, const std::vector<Row> &rows)
{
    std::string out;
    for (const Row &r : rows) {
        std::string line = css::formatRecord(table, r);
        // An empty line counts as a row that could not be formatted. Stopping here keeps a
        // mistyped fixture value from looking like a loader failure.
        if (line.empty())
            throw std::runtime_error("bad fixture row for " + table);
        out += line + "\n";
    }
    return out;
}

void put(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

Tables quake()
{
    Tables t;
    // endtime is time + (nsamp - 1) / samprate: 36000 samples at 20 per second last 1799.95 s,
    // giving 1195541230.20. The dfile forms differ on purpose: OBN.LHZ has no orbit part, and rbhe
    // is a suffix unlike its channel.
    t.wfdisc = {
        wf("KIEV", "BHZ", 1, "36000", "20.0000000", "1195541230.20000", "1.50000000", "KIEV.1.x.BHZ"),
        wf("KIEV", "BHN", 2, "72000", "20.0000000", "1195543030.20000", "0.75000000", "KIEV.1.x.BHN"),
        wf("KIEV", "BHE", 3, "71999", "20.0000000", "1195543030.15000", "0.75000000", "KIEV.1.x.rbhe"),
        wf("ARU", "bhz", 4, "36000", "20.0000000", "1195541230.20000", "0.00000000", "ARU.2.x.BHZ"),
        wf("OBN", "LHZ", 5, "3600", "1.0000000", "1195543029.25000", "2.00000000", "OBN.LHZ"),
    };
    // 2006 ends before the records; 2007 holds them.
    const std::string y2006 = "1136073600.00000", y2007 = "1167609600.00000", end2007 = "1199145599.00000";
    // KIEV BHZ has two rows, and the one for 2006 comes first, so a search that ignored the time
    // would take inid 9. The ARU row says Bhz where wfdisc says bhz, because sensors are looked up
    // by the mapped channel name.
    t.sensor = {
        sensor("KIEV", "BHZ", y2006, y2007, 9),
        sensor("KIEV", "BHZ", y2007, end2007, 1),
        sensor("KIEV", "BHN", y2007, end2007, 1),
        sensor("KIEV", "BHE", y2007, end2007, 1),
        sensor("ARU", "Bhz", y2007, end2007, 2),
        sensor("OBN", "LHZ", "946684800.00000", "-1", 3),
    };
    // missing.resp has no text below, so choosing the expired sensor row ends in a read error
    // instead of passing unnoticed.
    t.instrument = {
        instrument(9, "D", "missing.resp"),
        instrument(1, "V", "sts1.resp"),
        instrument(2, "D", "aru.resp"),
        instrument(3, "A", "obn.resp"),
    };
    // The expired KIEV row has latitude and longitude 0, which makes a wrong choice visible in the
    // coordinates and distances.
    t.site = {
        site("KIEV", "1990001", "1999365", "0.0000", "0.0000", "0.0000"),
        site("KIEV", "2000001", "2010001", "50.4500", "30.5000", "0.1800"),
        site("ARU", "1995001", "2020001", "56.4300", "58.5600", "0.2500"),
        site("OBN", "1990001", "-1", "55.1100", "36.5700", "0.1600"),
    };
    // The angles 2.5 and 92.5 differ from the plain 0 and 90 of north and east, so table angles
    // can be told from those derived from the component letter.
    t.sitechan = {
        sitechan("KIEV", "BHZ", "2000001", "0.0", "0.0"),
        sitechan("KIEV", "BHN", "2000001", "90.0", "2.5"),
        sitechan("KIEV", "BHE", "2000001", "90.0", "92.5"),
        sitechan("ARU", "bhz", "1995001", "0.0", "0.0"),
        sitechan("OBN", "LHZ", "1990001", "0.0", "0.0"),
    };
    t.origin = {{
        {"lat", "38.3000"}, {"lon", "142.4000"}, {"depth", "25.0000"}, {"time", kEventTime},
        {"orid", "1"}, {"evid", "1"}, {"jdate", "2007324"}, {"nass", "40"}, {"ndef", "38"}, {"ndp", "-1"},
        {"grn", "229"}, {"srn", "19"}, {"etype", "eq"}, {"depdp", "-999.0000"}, {"dtype", "f"},
        {"mb", "-999.00"}, {"mbid", "-1"}, {"ms", "6.50"}, {"msid", "-1"}, {"ml", "-999.00"},
        {"mlid", "-1"}, {"algorithm", "locsat"}, {"auth", "ISC"}, {"commid", "-1"},
        {"lddate", "1195600000.00000"},
    }};
    // A fap stage stands before the paz stage, so the reader has to pass over it. In a paz stage
    // the poles come first, then the zeros, each list after its count.
    t.responses["sts1.resp"] =
        "# STS-1 velocity response\n"
        "# digitizer first\n"
        "\n"
        "theoretical 1 digitizer fap Counts\n"
        "3\n"
        "0.01 1.0 0.0 0.0 0.0\n"
        "0.1 1.0 0.0 0.0 0.0\n"
        "1.0 1.0 0.0 0.0 0.0\n"
        "# seismometer\n"
        "theoretical 2 STS-1 paz Velocity\n"
        "3948.58 0.02\n"
        "2\n"
        "-0.01234 0.01234 0.0 0.0\n"
        "-0.01234 -0.01234 0.0 0.0\n"
        "2\n"
        "-10.5 0.0 0.0 0.0\n"
        "-20.25 3.5 0.0 0.0\n";
    // Two of the three zeros already lie at the origin. With response type D none are added, so
    // the count must stay 3.
    t.responses["aru.resp"] =
        "measured 1 KS54000 paz Displacement\n"
        "1.0\n"
        "2\n"
        "-0.0123 0.0123 0 0\n"
        "-0.0123 -0.0123 0 0\n"
        "3\n"
        "0 0 0 0\n"
        "0 0 0 0\n"
        "-4.5 0 0 0\n";
    // There are no zeros in the text, so the two that type A adds are the whole list after
    // loading.
    t.responses["obn.resp"] =
        "theoretical 1 STS-2 paz Acceleration\n"
        "0.5 0.05\n"
        "5\n"
        "-0.037 0.037 0 0\n"
        "-0.037 -0.037 0 0\n"
        "-251.3 0 0 0\n"
        "-131.0 467.3 0 0\n"
        "-131.0 -467.3 0 0\n"
        "0\n";
    return t;
}

void write(const std::string &dir, const Tables &t)
{
    // Clearing a vector in Tables is how a test asks for a missing table, since no file is then
    // created for it.
    auto table = [&](const std::string &file, const std::string &name, const std::vector<Row> &rows) {
        if (!rows.empty())
            put(dir + "/" + file, lines(name, rows));
    };
    put(dir + "/quake", "css3.0\n");
    table("quake.wfdisc", "wfdisc", t.wfdisc);
    table("root.sensor", "sensor", t.sensor);
    table("root.instrument", "instrument", t.instrument);
    table("root.site", "site", t.site);
    table("root.sitechan", "sitechan", t.sitechan);
    table("cat.origin", "origin", t.origin);
    ::mkdir((dir + "/resp").c_str(), 0777);
    // The directory is made first because put cannot create it. The result of mkdir is not looked
    // at, but if the directory is absent the first put throws.
    for (const auto &r : t.responses)
        put(dir + "/resp/" + r.first, r.second);
}

} // namespace recordfixture
