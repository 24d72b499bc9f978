// The root database's sensor, instrument, site and sitechan tables as the
// record loaders of Ravlin and ZelOrigin look them up: every row read once
// and indexed by its key, so that a load takes time in proportion to its
// rows instead of wfdisc rows times root rows.
//
// A look-up answers exactly what a scan of the table from its first row
// would: the first row in table order that matches, unless the scan would
// stop earlier at a row that refuses the load.  A scan stops at
//   - a line of another layout (when the layout is checked), in every table;
//   - a row that cannot be read, in the instrument table only (the other
//     tables pass over such a row).
// Rows behind the first stopping row are never reached by any scan and are
// therefore not read.
//
// Beside the first match, a load asks whether a later row matches the same
// record too and says otherwise (the *_Disagreement texts): two rows valid
// at one time that give the record different values leave it undecided
// which one describes the station.
#pragma once

#include <ravlin_db/dbl.h>

#include <string>
#include <unordered_map>
#include <vector>

struct RootSensor {
    std::string sta, chan;
    double time = 0.0, endtime = 0.0; // endtime -1: no end
    int inid = 0;
    // Read apart from the fields above, so that a row is matched exactly
    // when it was before; NaN when they do not read.
    float calper = 0.0f, calratio = 0.0f;
    int line = 0; // line of the row in its table file, from 1
};

struct RootInstrument {
    int inid = 0;
    float ncalib = 0.0f;
    std::string rsptype, dir, dfile;
    int line = 0;
};

struct RootSite {
    std::string sta;
    int ondate = 0, offdate = 0; // offdate -1: no end
    float lat = 0.0f, lon = 0.0f, elev = 0.0f;
    int line = 0;
};

struct RootSitechan {
    std::string sta, chan;
    int ondate = 0, offdate = 0; // offdate -1: no end
    float vang = 0.0f, hang = 0.0f;
    int line = 0;
};

// A sitechan row that does not read although its sta, chan, ondate and
// offdate do: its vang or hang is no number.
struct RootUnreadSitechan {
    std::string sta, chan;
    int ondate = 0, offdate = 0;
    std::string problem; // "<table file> line <n>: field ... holds ..."
};

// The answer of one look-up.
template <class Row> struct RootFind {
    enum Kind {
        Found,      // row holds the first match
        None,       // the whole table was scanned without a match
        Layout,     // the scan stopped at a line of another layout
        Unreadable, // the scan stopped at a row that cannot be read
    } kind = None;
    const Row *row = nullptr;
    // Layout: "<table file> line <n>: ..." of the layout check.
    // Unreadable: what made the row's read fail (may be empty).
    std::string problem;
};

// One table: its readable rows up to the first stopping row.
template <class Row> struct RootTable {
    std::vector<Row> rows;
    // Row indices (into rows) per key, in table order.
    std::unordered_map<std::string, std::vector<int>> byKey;
    typename RootFind<Row>::Kind stop = RootFind<Row>::None;
    std::string stopProblem;
    std::string file; // the table's file
};

class RootTables {
public:
    // Reads the tables of the root database.  checkLayout: every row is
    // checked against its table's layout before it is read (the main
    // program); withSitechan: the sitechan table is read as well.
    RootTables(Dbptr *root, bool checkLayout, bool withSitechan);

    // The first sensor row of sta and chan with time <= t <= endtime.
    RootFind<RootSensor> Sensor(const char *sta, const char *chan, double t) const;
    // The first instrument row of the inid.
    RootFind<RootInstrument> Instrument(int inid) const;
    // The first site row of sta with ondate <= day <= offdate (day yyyyddd).
    RootFind<RootSite> Site(const char *sta, int day) const;
    // The first sitechan row of sta and chan with ondate <= day <= offdate.
    RootFind<RootSitechan> Sitechan(const char *sta, const char *chan, int day) const;

    // Whether a later row matches where the look-up above matched and
    // gives another value of a field the record takes: empty when every
    // matching row agrees with the first, else the refusal naming the table
    // file, both lines, the field and both values (ends in " \n").
    // Sensor: inid, calper, calratio; site: lat, lon, elev; sitechan: vang,
    // hang.
    std::string Sensor_Disagreement(const char *sta, const char *chan, double t) const;
    std::string Site_Disagreement(const char *sta, int day) const;
    std::string Sitechan_Disagreement(const char *sta, const char *chan, int day) const;

    // The first sitechan row of sta and chan valid on day whose vang or
    // hang does not read; null when there is none.  The look-up passes
    // over such a row, so it only says why none was found.
    const RootUnreadSitechan *Unread_Sitechan(const char *sta, const char *chan, int day) const;

private:
    RootTable<RootSensor> sensor_;
    RootTable<RootSitechan> sitechan_;
    std::vector<RootUnreadSitechan> unreadSitechan_;
    RootTable<RootSite> site_;
    RootTable<RootInstrument> instrument_;
    std::unordered_map<int, int> instrumentById_; // inid -> first row
};

// The refusal of a record whose sensor row names an instrument that the
// instrument table lacks: the record's sta, the channel its sensor row was
// found by, its time, and the sensor row's inid.  Ends in " \n".
std::string Root_Missing_Instrument_Text(const char *sta, const char *chan, double time, int inid);

// The refusal of a record whose sitechan row does not read (u, from
// Unread_Sitechan): the record's sta, chan and time, the row's line, field
// and value.  Ends in " \n".
std::string Root_Unread_Sitechan_Text(const char *sta, const char *chan, double time, const RootUnreadSitechan &u);
