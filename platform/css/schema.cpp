// Column layouts of the CSS 3.0 tables the reader knows.
#include "css/css.h"

namespace css {

namespace {

// Holds the fixed column tables that reading, writing and checking of records all rely on, and
// finds tables and fields by name. The short constants stand for the field types to keep the rows
// compact. The table list is built once and then shared by reference, and positions in it serve as
// table indices throughout, so reordering the tables changes what a stored index means.
const FieldType c = FieldType::Text;
const FieldType i = FieldType::Integer;
const FieldType y = FieldType::Yearday;
const FieldType r = FieldType::Real;
const FieldType t = FieldType::Time;

std::vector<TableLayout> makeTables()
{
    // Each field row gives name, type, width and first column. A field starts one blank column
    // after the previous one ends: in wfdisc sta has columns 1 to 6, so chan starts at 8, and its
    // width of 8 puts time at 17. The number beside the table name is the last column of its last
    // field, as with lddate of wfdisc: 267 + 17 - 1 = 283. Changing a width means moving every
    // later start and the record length as well.
    return {
        {"wfdisc", 283, {
             {"sta", c, 6, 1},        {"chan", c, 8, 8},       {"time", t, 17, 17},
             {"wfid", i, 8, 35},      {"chanid", i, 8, 44},    {"jdate", y, 8, 53},
             {"endtime", t, 17, 62},  {"nsamp", i, 8, 80},     {"samprate", r, 11, 89},
             {"calib", r, 16, 101},   {"calper", r, 16, 118},  {"instype", c, 6, 135},
             {"segtype", c, 1, 142},  {"datatype", c, 2, 144}, {"clip", c, 1, 147},
             {"dir", c, 64, 149},     {"dfile", c, 32, 214},   {"foff", i, 10, 247},
             {"commid", i, 8, 258},   {"lddate", t, 17, 267},
         }},
        {"origin", 237, {
             {"lat", r, 9, 1},        {"lon", r, 9, 11},       {"depth", r, 9, 21},
             {"time", t, 17, 31},     {"orid", i, 8, 49},      {"evid", i, 8, 58},
             {"jdate", y, 8, 67},     {"nass", i, 4, 76},      {"ndef", i, 4, 81},
             {"ndp", i, 4, 86},       {"grn", i, 8, 91},       {"srn", i, 8, 100},
             {"etype", c, 7, 109},    {"depdp", r, 9, 117},    {"dtype", c, 1, 127},
             {"mb", r, 7, 129},       {"mbid", i, 8, 137},     {"ms", r, 7, 146},
             {"msid", i, 8, 154},     {"ml", r, 7, 163},       {"mlid", i, 8, 171},
             {"algorithm", c, 15, 180}, {"auth", c, 15, 196},  {"commid", i, 8, 212},
             {"lddate", t, 17, 221},
         }},
        {"site", 155, {
             {"sta", c, 6, 1},        {"ondate", y, 8, 8},     {"offdate", y, 8, 17},
             {"lat", r, 9, 26},       {"lon", r, 9, 36},       {"elev", r, 9, 46},
             {"staname", c, 50, 56},  {"statype", c, 4, 107},  {"refsta", c, 6, 112},
             {"dnorth", r, 9, 119},   {"deast", r, 9, 129},    {"lddate", t, 17, 139},
         }},
        {"sitechan", 140, {
             {"sta", c, 6, 1},        {"chan", c, 8, 8},       {"ondate", y, 8, 17},
             {"chanid", i, 8, 26},    {"offdate", y, 8, 35},   {"ctype", c, 4, 44},
             {"edepth", r, 9, 49},    {"hang", r, 6, 59},      {"vang", r, 6, 66},
             {"descrip", c, 50, 73},  {"lddate", t, 17, 124},
         }},
        {"sensor", 139, {
             {"sta", c, 6, 1},        {"chan", c, 8, 8},       {"time", t, 17, 17},
             {"endtime", t, 17, 35},  {"inid", i, 8, 53},      {"chanid", i, 8, 62},
             {"jdate", y, 8, 71},     {"calratio", r, 16, 80}, {"calper", r, 16, 97},
             {"tshift", r, 6, 114},   {"instant", c, 1, 121},  {"lddate", t, 17, 123},
         }},
        {"instrument", 239, {
             {"inid", i, 8, 1},       {"insname", c, 50, 10},  {"instype", c, 6, 61},
             {"band", c, 1, 68},      {"digital", c, 1, 70},   {"samprate", r, 11, 72},
             {"ncalib", r, 16, 84},   {"ncalper", r, 16, 101}, {"dir", c, 64, 118},
             {"dfile", c, 32, 183},   {"rsptype", c, 6, 216},  {"lddate", t, 17, 223},
         }},
    };
}

} // namespace

const std::vector<TableLayout> &schemaTables()
{
    // Built on the first call, which makes it usable from other static initializers; references to
    // it stay valid until static objects are destroyed at exit.
    static const std::vector<TableLayout> tables = makeTables();
    return tables;
}

// The match is exact and case-sensitive: "origin" gives 1 and "Origin" gives -1. Callers must test
// for the negative result before indexing.
int tableIndex(const std::string &table)
{
    const std::vector<TableLayout> &tables = schemaTables();
    for (size_t k = 0; k < tables.size(); ++k)
        if (table == tables[k].name)
            return static_cast<int>(k);
    return -1;
}

// An index holds only for its own table: "time" is 2 in wfdisc, 3 in origin and -1 in site.
int TableLayout::fieldIndex(const std::string &field) const
{
    for (size_t k = 0; k < fields.size(); ++k)
        if (field == fields[k].name)
            return static_cast<int>(k);
    return -1;
}

} // namespace css
