/*
 * Builds the contents of a small CSS 3.0 database in memory, without touching the disk. files()
 * keeps the records as maps from field name to text, and table() turns them into lines through
 * css::formatRecord. make_mini writes the resulting pairs out, and a test in CssTest.cpp compares
 * them with the stored files, so a change to a value here calls for writing those files again.
 */
#include "MiniFixture.h"

#include <css/css.h>

#include <map>
#include <stdexcept>

namespace minifixture {

namespace {

using Row = std::map<std::string, std::string>;

std::string table(const std::string &name, const std::vector<Row> &rows)
{
    std::string out;
    for (const Row &r : rows) {
        const std::string line = css::formatRecord(name, r);
        // Throwing matters because an empty line would be read back as a record of blanks and go
        // unnoticed.
        if (line.empty())
            throw std::runtime_error("bad fixture row for " + name);
        out += line + "\n";
    }
    return out;
}

} // namespace

std::vector<std::pair<std::string, std::string>> files()
{
    // The values fit together: 72000 samples at 20 per second put the last one 71999 / 20 =
    // 3599.95 s after time, which gives endtime.
    const Row wfdiscCommon = {
        {"sta", "KIEV"}, {"time", "1195563600.00000"}, {"jdate", "2007324"},
        {"endtime", "1195567199.95000"}, {"nsamp", "72000"}, {"samprate", "20.0000000"},
        {"calper", "20.123456"}, {"instype", "STS-1"}, {"segtype", "o"}, {"datatype", "s4"},
        {"clip", "-"}, {"dir", "wf"}, {"foff", "0"}, {"commid", "-1"},
        {"lddate", "1195600000.50000"},
    };
    Row bhz = wfdiscCommon;
    // insert() keeps an existing key, so a field that differs between the channels must stay out
    // of wfdiscCommon.
    bhz.insert({{"chan", "BHZ"}, {"wfid", "1"}, {"chanid", "1"}, {"calib", "1.00000000"},
                {"dfile", "kiev.1.bhz.w"}});
    Row bhn = wfdiscCommon;
    bhn.insert({{"chan", "BHN"}, {"wfid", "2"}, {"chanid", "2"}, {"calib", "0.75000000"},
                {"dfile", "kiev.1.bhn.w"}});

    const Row origin = {
        {"lat", "45.1234"}, {"lon", "142.5678"}, {"depth", "33.0000"},
        {"time", "1195562500.25000"}, {"orid", "1"}, {"evid", "1"}, {"jdate", "2007324"},
        {"nass", "10"}, {"ndef", "8"}, {"ndp", "-1"}, {"grn", "227"}, {"srn", "19"},
        {"etype", "-"}, {"depdp", "-999.0000"}, {"dtype", "f"}, {"mb", "5.60"},
        {"mbid", "-1"}, {"ms", "5.20"}, {"msid", "-1"}, {"ml", "-999.00"}, {"mlid", "-1"},
        {"algorithm", "locsat"}, {"auth", "ISC"}, {"commid", "-1"},
        {"lddate", "1195600000.00000"},
    };
    // The lddate here and in instrument is a date text, while the other tables use epoch seconds,
    // so both forms get read.
    const Row site = {
        {"sta", "KIEV"}, {"ondate", "1995001"}, {"offdate", "-1"}, {"lat", "50.7012"},
        {"lon", "29.2242"}, {"elev", "0.1680"}, {"staname", "Kiev, Ukraine"},
        {"statype", "ss"}, {"refsta", "KIEV"}, {"dnorth", "0.0000"}, {"deast", "0.0000"},
        {"lddate", "07/11/20 12:30:15"},
    };
    const Row sitechanZ = {
        {"sta", "KIEV"}, {"chan", "BHZ"}, {"ondate", "1995001"}, {"chanid", "1"},
        {"offdate", "-1"}, {"ctype", "n"}, {"edepth", "0.0000"}, {"hang", "-1.0"},
        {"vang", "0.0"}, {"descrip", "-"}, {"lddate", "1195600000.00000"},
    };
    const Row sitechanN = {
        {"sta", "KIEV"}, {"chan", "BHN"}, {"ondate", "1995001"}, {"chanid", "2"},
        {"offdate", "-1"}, {"ctype", "n"}, {"edepth", "0.0000"}, {"hang", "0.0"},
        {"vang", "90.0"}, {"descrip", "-"}, {"lddate", "1195600000.00000"},
    };
    // chanid 1 leads to the BHZ row of sitechan and inid 1 to the instrument row.
    const Row sensor = {
        {"sta", "KIEV"}, {"chan", "BHZ"}, {"time", "788918400.00000"},
        {"endtime", "9999999999.99900"}, {"inid", "1"}, {"chanid", "1"}, {"jdate", "1995001"},
        {"calratio", "1.000000"}, {"calper", "20.000000"}, {"tshift", "0.00"},
        {"instant", "y"}, {"lddate", "1195600000.00000"},
    };
    const Row instrument = {
        {"inid", "1"}, {"insname", "Streckeisen STS-1"}, {"instype", "STS-1"}, {"band", "b"},
        {"digital", "d"}, {"samprate", "20.0000000"}, {"ncalib", "1.00000000"},
        {"ncalper", "20.000000"}, {"dir", "resp"}, {"dfile", "STS1.resp"}, {"rsptype", "V"},
        {"lddate", "2007/11/20"},
    };

    // Row order sets the record numbers: DblTest.cpp expects BHN as record 1 of both wfdisc and
    // sitechan.
    return {
        {"mini", "# CSS 3.0 test database\nschema css3.0\n"},
        {"mini.wfdisc", table("wfdisc", {bhz, bhn})},
        {"mini.origin", table("origin", {origin})},
        {"mini.site", table("site", {site})},
        {"mini.sitechan", table("sitechan", {sitechanZ, sitechanN})},
        {"mini.sensor", table("sensor", {sensor})},
        {"mini.instrument", table("instrument", {instrument})},
    };
}

} // namespace minifixture
