// Filling the record table from the database tables, with the settings of
// the build (RecordFillPolicy).
#include "record_internal.h"

#include <ravlin/RootTables.h>
#include <ravlin/RowChecks.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The orbit is the text between the first and second '.' of dfile when it
// holds exactly three '.' (one in its last position not counted), else "1".
std::string orbitOf(const char *dfile)
{
    std::size_t len = std::strlen(dfile);
    int dots = 0;
    for (std::size_t k = 0; k < len; ++k)
        if (dfile[k] == '.' && k + 1 < len)
            ++dots;
    if (dots != 3)
        return "1";
    const char *first = std::strchr(dfile, '.');
    const char *second = std::strchr(first + 1, '.');
    return std::string(first + 1, second);
}

// An orbit as the computation counts it: one or two digits, 1 or more
// ("01" is orbit 1).  The spectra, the attenuation program and the
// inversion take the number; the record names keep the text.
bool orbitNumber(const std::string &orbit)
{
    if (orbit.empty() || orbit.size() > 2)
        return false;
    for (char c : orbit)
        if (c < '0' || c > '9')
            return false;
    return std::stoi(orbit) >= 1;
}

} // namespace

int Fill_Db2Sei_With(set_sei *ps, Dbptr *wfdisc, Dbptr *root, Dbptr *origin,
                     const RecordFillPolicy &policy, char *message)
{
    SeiEvent event;
    int rc = SeiReadEvent(origin, &event, message);
    if (rc == 0)
        rc = Sei_Check_Event_Time(event.time, message);
    if (rc == 0)
        rc = Sei_Check_Event_Place(event, origin, message);
    if (rc != 0)
        return rc;

    // The root tables are read once, with every line checked against its
    // table's layout; the look-ups of every record then go by key.
    const RootTables tables(root, true, true);
    for (int i = 0; i < ps->nsei; ++i) {
        SeiRecord *rec = ps->sei[i];
        rc = SeiReadWfdisc(rec, wfdisc, i, message);
        if (rc == 0)
            rc = Sei_Check_Wfdisc_Row(*rec, i, message);
        if (rc != 0)
            return rc;
        SeiSetEvent(rec, event);

        if (rec->chan[0] == '\0') {
            SeiMessage(message, "Error: Wfdisc record %d of '%s' has no channel code. \n", i, rec->sta);
            std::fputs(message, stderr);
            return 8;
        }
        SeiCopyText(rec->chan_saved, sizeof rec->chan_saved, rec->chan);
        SeiMapChannel(rec->chan_saved, policy.Band_Letters, rec->chan_mapped, sizeof rec->chan_mapped);
        SeiCopyText(rec->chan, sizeof rec->chan, rec->chan_mapped);
        rec->comp[0] = rec->chan_mapped[std::strlen(rec->chan_mapped) - 1];
        rec->comp[1] = '\0';

        SeiCopyText(rec->suffix, sizeof rec->suffix, SeiFileSuffix(rec->dfile).c_str());
        if (policy.Orbit_From_Dfile) {
            std::string orbit = orbitOf(rec->dfile);
            if (orbit.size() >= sizeof rec->orbit) {
                SeiMessage(message, "Error: Orbit '%s' of '%s:%s' (dfile '%s') has more than 2 characters. \n",
                           orbit.c_str(), rec->sta, rec->chan_saved, rec->dfile);
                std::fputs(message, stderr);
                return 8;
            }
            if (!orbitNumber(orbit)) {
                SeiMessage(message,
                           "Error: Orbit '%s' of '%s:%s' (dfile '%s') is not an orbit number (1 to 99, one or two "
                           "digits). \n",
                           orbit.c_str(), rec->sta, rec->chan_saved, rec->dfile);
                std::fputs(message, stderr);
                return 8;
            }
            SeiCopyText(rec->orbit, sizeof rec->orbit, orbit.c_str());
        }

        rc = Sei_Check_Sampling(*rec, wfdisc, i, message);
        if (rc == 0)
            rc = SeiFillFromRoot(rec, root, tables, event.time, message);
        if (rc != 0)
            return rc;
    }
    return 0;
}
