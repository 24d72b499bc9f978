// The record table: one record per waveform channel of a CSS 3.0 wfdisc
// table, completed from the sensor, instrument, site, sitechan and origin
// tables, the instrument's response file and the station-event geometry.
#pragma once

#include <f2cio/f2cio.h>
#include <ravlin_db/dbl.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class RootTables;

// Capacity of the message buffers that the loader writes into.
constexpr std::size_t SEI_MESSAGE_SIZE = 2048;

// Degrees to radians, in single precision, as the loader converts the
// positions of station and event for azidmod_.
constexpr float SEI_RADIANS_PER_DEGREE = 0.017453292f;

// Room for poles and zeros of a record's response.
constexpr int SEI_MAX_ZEROS = 20;
constexpr int SEI_MAX_POLES = 53;

// One waveform channel.  Texts are null-terminated and their array sizes
// include the terminator.  Angles in degrees, distances in km, times in s.
struct SeiRecord {
    char comp[2];         // last character of the mapped channel
    char chan_mapped[9];  // channel after the band-letter mapping
    char sta_copy[12];    // copy of sta
    int ev_year, ev_month, ev_day, ev_hour, ev_minute; // event time
    float ev_second;
    float ev_lat, ev_lon, ev_depth;
    float st_lat, st_lon, st_elev;
    float or_vang;        // orientation: 0 vertical, 90 horizontal
    float or_hang;        // orientation: azimuth of the positive direction
    float distance;       // epicentral distance (km)
    float azimuth;        // from the event towards the station
    float back_azimuth;   // from the station towards the event
    int nsample;          // copy of nsamp
    float rel_start;      // time - event time
    float dt;             // 1 / samprate
    float norm;           // calib * 1e-9 with its sign, or 1.0 (Record_Normalisation)
    char rsptype[8];      // instrument rsptype: D, V or A
    int nzeros;           // including the zeros added at the origin
    int npoles;
    float a0;             // constant of the first poles-and-zeros stage
    f2cio::complex zeros[SEI_MAX_ZEROS];
    f2cio::complex poles[SEI_MAX_POLES];
    char sta[19];         // wfdisc sta
    char chan[9];         // wfdisc chan as stored in the table
    char orbit[3];        // orbit number from dfile, "1" by default
    char chan_saved[9];   // second copy of the stored chan
    char suffix[10];      // dfile after its last '.'
    int chanid;
    double time;
    double endtime;
    int jdate;
    int nsamp;
    float calib;
    float calper;
    float samprate;
    char segtype;
    char dir[200];
    char dfile[203];
    int wfid;
    char instype[7];
    char datatype[3];
    char clip[2];
    int foff;
    int commid;
    double lddate;        // list time of the record
    int ev_doy;           // day of year of the event
    float mb, ms;         // magnitudes, negative values stored as 0
    char resp_dir[200];   // response directory (a relative one made absolute
                          // against the instrument table's directory)
    char resp_file[200];  // response file
    float vang, hang;     // sitechan
    int sitechan_line;    // line of that sitechan row in its table file
    float *samples;       // allocated with new[], owned by the record
};

// The record table.
struct set_sei {
    int nsei;          // number of records (wfdisc rows)
    int max_nsamp;     // largest nsamp of all records
    SeiRecord **sei;   // nsei records, owned
};

// Database handle: the three table paths and the record table they fill.
class CDbeSeis {
public:
    CDbeSeis(const char *wfdisc, const char *root, const char *origin);
    virtual ~CDbeSeis();
    CDbeSeis(const CDbeSeis &) = delete;
    CDbeSeis &operator=(const CDbeSeis &) = delete;

    // Loads the record table; 0 on success, 1 otherwise.  message (of
    // SEI_MESSAGE_SIZE characters) receives the summary or the error.
    int OpenDBase(char *message);

    set_sei *Sei() { return sei_; }
    const set_sei *Sei() const { return sei_; }
    const char *WfdiscPath() const { return wfdisc_; }
    const char *RootPath() const { return root_; }
    const char *OriginPath() const { return origin_; }

    // Indices of the records whose key (Record_Key with or without the
    // orbit) folds to `folded` (a key passed through Record_Key_Folded),
    // in table order; empty when none.  The index of all keys is built on
    // the first look-up and again after the table was loaded anew or its
    // record array or count changed; a record's sta, orbit or chan changed
    // in place between look-ups is not seen.
    const std::vector<int> &Records_With_Key(const std::string &folded, bool withOrbit);

private:
    // The records by folded key, for one form of the key.
    struct KeyIndex {
        const SeiRecord *const *table = nullptr; // the record array it was built on
        int count = -1;                          // and its record count
        std::unordered_map<std::string, std::vector<int>> records;
    };

    char *wfdisc_;
    char *root_;
    char *origin_;
    set_sei *sei_;
    KeyIndex keys_[2]; // without, with the orbit
};

// Opens the three databases, checks their tables, creates one record per
// wfdisc row and fills them.  0 or an error code with its message.
int Get_Seiemograms_From_db(set_sei *ps, const char *wfdisc, const char *root,
                            const char *origin, char *message);

// Fills every record from the tables: event, wfdisc row, channel mapping,
// orbit, sensor, instrument, site and sitechan.  0 or an error code.
int Fill_Db2Sei_1(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin, char *message);

// Completes every record: geometry, orientation, response, normalisation;
// then the largest sample count.  0 or an error code.
int Fill_Db2Sei_2(set_sei *ps, char *message);

// Physical units per count of a record of this wfdisc calib: calib * 1e-9,
// its sign kept (a negative calib is a channel of reversed polarity, counts
// growing against the component's direction); 1.0 for a calib of 0, the
// counts then taken as metres.
float Record_Normalisation(float calib);

// Frees every record with its samples and the pointer array; the table is
// left empty.
void FreeSeiTable(set_sei *ps);

// The record name of the build: "sta:orbit:chan" (for example KIEV:1:LHZ)
// in the main program, "sta:chan" in the single-orbit build.
std::string RecordName(const SeiRecord &rec);

// ---- record keys, shared by both builds ----

// The key of a record: "sta:orbit:chan" with the orbit, "sta:chan" without.
std::string Record_Key(const SeiRecord &rec, bool withOrbit);

// Whether two keys name the same record: equal once both are lower-cased.
// A key never matches by containment ("akiv:lhz" is not "kiv:lhz").
bool Record_Keys_Equal(const std::string &a, const std::string &b);

// The key lower-cased as Record_Keys_Equal compares it: two keys name the
// same record exactly when their folded forms are equal.
std::string Record_Key_Folded(std::string key);

// ---- the filling, shared by both builds' forms of Fill_Db2Sei_1 ----

// What the two builds' forms of Fill_Db2Sei_1 do differently.
struct RecordFillPolicy {
    // The main program takes each record's orbit from its dfile (the text
    // between the first and second '.' when the name holds exactly three,
    // else "1") and refuses one that is not 1 to 99 in one or two digits;
    // the single-orbit build leaves the orbit field empty.
    bool Orbit_From_Dfile;
    // Band letters rewritten, in turn, for the sensor look-up
    // (SeiMapChannel): "bml" in the main program, "bm" in the single-orbit
    // build.
    const char *Band_Letters;
};

// Fill_Db2Sei_1 with the build's settings: event, wfdisc row, channel
// mapping, orbit (by policy), sensor, instrument, site and sitechan of
// every record.  0 or error codes 1 to 9 with their messages.
int Fill_Db2Sei_With(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin,
                     const RecordFillPolicy &policy, char *message);

// ---- pieces of the filling ----

// Copies at most size - 1 characters of src into dst and terminates it.
void SeiCopyText(char *dst, std::size_t size, const char *src);

// Band-letter mapping: for each lower-case letter of `letters` in turn, when
// the channel code holds it, everything up to and including its first
// occurrence becomes that letter in upper case.  "bhz" -> "Bhz".
void SeiMapChannel(const char *chan, const char *letters, char *out, std::size_t size);

// The part of dfile after its last '.' (empty without a '.').
std::string SeiFileSuffix(const char *dfile);

// The event, from origin row 0.
struct SeiEvent {
    double time;
    int year, month, day, doy, hour, minute;
    float second;
    float lat, lon, depth;
    float mb, ms; // negative magnitudes become 0
};

// Reads origin row 0 and prints the two "Event:>" lines.  0, or 1 with its
// message.
int SeiReadEvent(Dbptr *origin, SeiEvent *event, char *message);

// Copies the event's fields into a record.
void SeiSetEvent(SeiRecord *rec, const SeiEvent &event);

// Reads wfdisc row i into a record.  0, or 2 with its message.
int SeiReadWfdisc(SeiRecord *rec, Dbptr *wfdisc, int i, char *message);

// The steps after the channel mapping, for a record whose chan field holds
// the mapped channel and whose sampling passed Sei_Check_Sampling:
// sampling interval, relative start, sensor, instrument, site, the chan
// field restored from chan_saved, sitechan, looked up in the root
// database's tables read once for the load (root resolves the response
// directory).  0 or codes 4 to 7 of Fill_Db2Sei_1 with their messages.
int SeiFillFromRoot(SeiRecord *rec, Dbptr *root, const RootTables &tables, double eventTime, char *message);
