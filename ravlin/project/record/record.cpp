// The database handle, opening the databases and completing the records.
#include "record_internal.h"

#include <ravlin/DbLoad.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/RowChecks.h>
#include <ravlin/WfdiscSampling.h>
#include <ravlin/geometry.h>
#include <ravlin/response.h>
#include <ravlin/util.h>
#include <seiskit/seiskit.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Takes a null path as the empty string, so each path member points to an array of its own that
// the destructor can delete[].
char *copyPath(const char *path)
{
    const char *p = path ? path : "";
    char *c = new char[std::strlen(p) + 1];
    std::strcpy(c, p);
    return c;
}

} // namespace

// The paths are copied, so the caller's strings need not outlive the handle. No database is opened
// here; until OpenDBase() the handle holds only a new set_sei.
CDbeSeis::CDbeSeis(const char *wfdisc, const char *root, const char *origin)
    : wfdisc_(copyPath(wfdisc)), root_(copyPath(root)), origin_(copyPath(origin)), sei_(new set_sei())
{
}

// FreeSeiTable() frees the records but not the set that holds them, so sei_ itself is deleted
// after it.
CDbeSeis::~CDbeSeis()
{
    delete[] wfdisc_;
    delete[] root_;
    delete[] origin_;
    FreeSeiTable(sei_);
    delete sei_;
}

// Every failure code of the loader becomes 1; the reason is left to the message.
int CDbeSeis::OpenDBase(char *message)
{
    // Both key indexes are dropped before loading. A new table could get the address and count of
    // the old one, and Records_With_Key() would then take its stale index for a current one.
    for (KeyIndex &index : keys_)
        index = KeyIndex();
    return Get_Seiemograms_From_db(sei_, wfdisc_, root_, origin_, message) == 0 ? 0 : 1;
}

// Looks up the numbers of the records that have a key, in ascending order; records with the same
// key share one list. The key must already be folded by Record_Key_Folded(), as the index stores
// only folded keys. The returned reference into the index lasts until that index is rebuilt or
// OpenDBase() clears it.
const std::vector<int> &CDbeSeis::Records_With_Key(const std::string &folded, bool withOrbit)
{
    // Gives an unknown key an empty list that outlives the call, as a reference is returned.
    static const std::vector<int> none;
    KeyIndex &index = keys_[withOrbit ? 1 : 0];
    // The index is built at the first lookup and again when the table's address or count differs.
    // A station, orbit or channel changed inside an existing record is not noticed.
    if (index.table != sei_->sei || index.count != sei_->nsei) {
        index = KeyIndex();
        index.table = sei_->sei;
        index.count = sei_->nsei;
        for (int i = 0; sei_->sei && i < sei_->nsei; ++i)
            index.records[Record_Key_Folded(Record_Key(*sei_->sei[i], withOrbit))].push_back(i);
    }
    const auto found = index.records.find(folded);
    return found == index.records.end() ? none : found->second;
}

// Frees samples, records and the pointer array, then leaves the set empty, so a second call finds
// nothing to free. The set itself stays with the caller.
void FreeSeiTable(set_sei *ps)
{
    if (!ps)
        return;
    if (ps->sei) {
        for (int i = 0; i < ps->nsei; ++i) {
            if (ps->sei[i]) {
                delete[] ps->sei[i]->samples;
                delete ps->sei[i];
            }
        }
        delete[] ps->sei;
    }
    ps->sei = nullptr;
    ps->nsei = 0;
    ps->max_nsamp = 0;
}

// Loads in a fixed order: open the databases, create empty records, copy the rows into them, then
// derive the rest. Returns 0, the code of the loading helper that failed, 101 for the first fill
// or 102 for the second.
int Get_Seiemograms_From_db(set_sei *ps, const char *wfdisc, const char *root, const char *origin,
                            char *message)
{
    // Records of an earlier load go first, as the pointer to them is replaced below.
    FreeSeiTable(ps);

    // Every database must hold records; the root one a sitechan table too.
    static const LoadRules rules{true, true, true, true};
    LoadDatabases dbs;
    if (int rc = Load_Open_Databases(wfdisc, root, origin, rules, dbs, message, SEI_MESSAGE_SIZE))
        return rc;

    // One empty record per wfdisc row.
    const int count = DBL_get_ntuples(dbs.Wfdisc.Db, "wfdisc");
    if (int rc = Load_Create_Records(ps->sei, ps->nsei, count, "sei", "  ", 7, message, SEI_MESSAGE_SIZE))
        return rc;

    // A failing fill returns without freeing the records here; they stay in ps until the next
    // FreeSeiTable().
    if (Fill_Db2Sei_1(ps, dbs.Wfdisc.Db, dbs.Root.Db, dbs.Origin.Db, message) != 0)
        return 101;
    if (Fill_Db2Sei_2(ps, message) != 0)
        return 102;

    Load_Summary(dbs, count, message, SEI_MESSAGE_SIZE);
    return 0;
}

namespace {

// Orientation of the component: vertical and horizontal angle.
void orient(SeiRecord *rec)
{
    // Brings a negative angle up by one turn, which is enough for back azimuths from -180 upwards.
    auto wrap = [](float a) { return a < 0.0f ? a + 360.0f : a; };
    switch (std::tolower(static_cast<unsigned char>(rec->comp[0]))) {
    case 'e':
        rec->or_vang = 90.0f;
        rec->or_hang = 90.0f;
        break;
    case 'n':
        rec->or_vang = 90.0f;
        rec->or_hang = 0.0f;
        break;
    case 'z':
        rec->or_vang = 0.0f;
        rec->or_hang = 0.0f;
        break;
    // Radial points away from the event: a back azimuth of 30 gives 30 - 180 = -150, wrapped to
    // 210.
    case 'r':
        rec->or_vang = 90.0f;
        rec->or_hang = wrap(rec->back_azimuth - 180.0f);
        break;
    // Transverse lies 90 degrees clockwise from radial: a back azimuth of 30 gives -60, wrapped to
    // 300.
    case 't':
        rec->or_vang = 90.0f;
        rec->or_hang = wrap(rec->back_azimuth - 90.0f);
        break;
    // Any other component letter leaves both angles as they were.
    default:
        break;
    }
}

// What the kit's error log gained after it held `before`: its entries
// without their line ends, joined by "; ".
std::string loggedSince(const std::string &before)
{
    // When the log no longer begins with the earlier text, the new part cannot be told apart and
    // the whole log is taken.
    const std::string all = elog_text();
    std::string added = all.compare(0, before.size(), before) == 0 ? all.substr(before.size()) : all;
    while (!added.empty() && added.back() == '\n')
        added.pop_back();
    for (std::size_t at = added.find('\n'); at != std::string::npos; at = added.find('\n', at))
        added.replace(at, 1, "; ");
    return added;
}

// Poles, zeros and constant of the record from its response file.
int takeResponse(SeiRecord *rec, char *message)
{
    std::string path = std::string(rec->resp_dir) + "/" + rec->resp_file;
    Response *resp = nullptr;
    int rc = -1;
    // Named by an instrument row: a FIFO or a device (a link to /dev/zero)
    // there is refused, not waited on or read without end.
    // Why it could not be read, for the message: what the path names when
    // it is no regular file, the system's reason when it does not open, or
    // what the reader logged (the line and what was expected there).
    std::string reason;
    // The log is copied before reading starts, so that only the entries of this read are quoted as
    // the reason.
    if (std::FILE *f = Open_Regular_File(path.c_str(), reason)) {
        const std::string logged = elog_text();
        rc = read_response(f, &resp);
        std::fclose(f);
        if (rc != 0)
            reason = loggedSince(logged);
    } else {
        // errno is saved before the string work, which may change it, and put back before the log
        // call.
        const int error = errno;
        if (reason.empty())
            reason = std::strerror(error);
        errno = error;
        elog_log(1, "Cannot open response file '%s'\n", path.c_str());
    }
    // rc is still -1 when the file did not open, so both failures end here. The response is freed
    // because read_response() can keep earlier stages when memory runs out. The reason has been
    // taken from the log by now, so the register can be cleared.
    if (rc != 0) {
        free_response(resp);
        elog_clear_register(1);
        std::fprintf(stderr, "Rvlcss:> Read response error. \n");
        SeiMessage(message, "Error: Cannot read response file '%s' for '%s:%s' %s\n", path.c_str(), rec->sta,
                   rec->chan, Kind_Line(reason).c_str());
        return 3;
    }

    // paz points into resp, so everything needed from it must be copied before free_response().
    const PazResponse *paz = FirstPazStage(resp);
    if (!paz) {
        free_response(resp);
        SeiMessage(message, "Error: Response file '%s' has no poles-and-zeros stage ('%s:%s') \n", path.c_str(),
                   rec->sta, rec->chan);
        return 4;
    }

    // Each added zero at the origin is a factor s, one differentiation: none for displacement (D),
    // one for velocity (V), two for acceleration (A).
    int added;
    switch (rec->rsptype[0]) {
    case 'D':
        added = 0;
        break;
    case 'V':
        added = 1;
        break;
    case 'A':
        added = 2;
        break;
    default:
        free_response(resp);
        SeiMessage(message, "Error: Insrument table does not contain  'response type:(D,V,A)' for '%s:%s' \n",
                   rec->sta, rec->chan);
        return 2;
    }

    const int npoles = static_cast<int>(paz->poles.size());
    const int nzeros = static_cast<int>(paz->zeros.size());
    // Tested before the fixed arrays of the record are written, with the added zeros counted: for
    // type V, a file with exactly SEI_MAX_ZEROS zeros is refused.
    if (npoles > SEI_MAX_POLES || nzeros + added > SEI_MAX_ZEROS) {
        free_response(resp);
        SeiMessage(message, "Error: Response of '%s:%s' has too many poles or zeros \n", rec->sta, rec->chan);
        return 5;
    }

    rec->a0 = static_cast<float>(paz->a0);
    rec->npoles = npoles;
    for (int k = 0; k < npoles; ++k)
        rec->poles[k] = {static_cast<float>(paz->poles[k].re), static_cast<float>(paz->poles[k].im)};
    for (int k = 0; k < nzeros; ++k)
        rec->zeros[k] = {static_cast<float>(paz->zeros[k].re), static_cast<float>(paz->zeros[k].im)};
    // The zeros at the origin follow those of the file, from index nzeros on.
    for (int k = 0; k < added; ++k)
        rec->zeros[nzeros + k] = {0.0f, 0.0f};
    rec->nzeros = nzeros + added;
    free_response(resp);
    return 0;
}

} // namespace

// Amounts to calib times 1e-9: for calib 2 it is 1 / (0.5 * 1e9) = 2e-9. A calib of 0 gives 1
// instead of a division by zero.
float Record_Normalisation(float calib)
{
    return calib != 0.0f ? 1.0f / ((1.0f / calib) * 1e9f) : 1.0f;
}

// Completes the records in order and stops at the first that fails, returning its code. Records
// before it are complete by then, and max_nsamp is not yet updated.
int Fill_Db2Sei_2(set_sei *ps, char *message)
{
    for (int i = 0; i < ps->nsei; ++i) {
        SeiRecord *rec = ps->sei[i];

        float slat = rec->st_lat * SEI_RADIANS_PER_DEGREE;
        float slon = rec->st_lon * SEI_RADIANS_PER_DEGREE;
        float elat = rec->ev_lat * SEI_RADIANS_PER_DEGREE;
        float elon = rec->ev_lon * SEI_RADIANS_PER_DEGREE;
        float dist, distkm, az, baz, shift;
        azidmod_(slat, slon, elat, elon, dist, distkm, az, baz, shift);
        rec->distance = distkm;
        rec->azimuth = baz * 57.295776f;      // at the event towards the station
        rec->back_azimuth = az * 57.295776f;  // at the station towards the event
        if (shift > 0.001f)
            std::fprintf(stderr, "Info: Azimuth calculation: Station (%s) latitude is reduced by  % 6.2f degree.\n",
                         rec->sta, shift);

        // Must follow the azimuth calculation, as radial and transverse components are turned by
        // back_azimuth.
        orient(rec);

        // Record i holds wfdisc row i.
        if (!(rec->samprate > 0.0f)) {
            // A sample rate that is not a number ends here too, since the test asks for a value
            // above 0 and negates it.
            SeiMessage(message, "%s",
                       Wfdisc_Samprate_Text("wfdisc row " + std::to_string(i + 1), rec->sta, rec->chan,
                                            rec->samprate)
                           .c_str());
            return 1;
        }

        int rc = takeResponse(rec, message);
        // The record is checked only once its response is in place; a response error keeps its own
        // code and message.
        if (rc == 0)
            rc = Sei_Check_Filled_Record(*rec, message);
        if (rc != 0)
            return rc;

        rec->norm = Record_Normalisation(rec->calib);
    }

    // The largest sample count of the table, 0 when it has no records.
    ps->max_nsamp = 0;
    for (int i = 0; i < ps->nsei; ++i)
        if (ps->sei[i]->nsamp > ps->max_nsamp)
            ps->max_nsamp = ps->sei[i]->nsamp;
    return 0;
}
