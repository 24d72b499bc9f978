// Checks of the spectra preparation's inputs before anything is deleted.
#include <ravlin/CalcOrbit.h>
#include <ravlin/Drivers.h>
#include <ravlin/Orientation.h>
#include <ravlin/ProjectState.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/SpectraChecks.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// "2010-01-01 13:00:00.000", the epoch rounded to the millisecond.
std::string calendarText(double epoch)
{
    const double ms = std::floor(epoch * 1000.0 + 0.5);
    const double whole = std::floor(ms / 1000.0);
    int year, month, day, doy, hour, minute;
    float second;
    zeletoh(whole, &year, &month, &day, &doy, &hour, &minute, &second);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute,
                  static_cast<int>(second + 0.5f), static_cast<int>(ms - whole * 1000.0));
    return text;
}

// Whether a record's last sample comes after the origin time, time zero of
// every spectrum.
bool endsAfterOrigin(const SeiRecord &rec)
{
    return static_cast<double>(rec.rel_start) + (rec.nsample - 1) * static_cast<double>(rec.dt) > 0.0;
}

// Whether any record whose samples enter a spectrum of the project ends
// after the origin time.  The records of a project are cut for one event:
// when some of them reach the time of the first origin row, that row is
// taken for the event's own origin, and a record that ends before it was
// cut before the event; when none does, the row is another event's.
bool originReached(const SeismogramSource &source, const StringList &description)
{
    char scratch[DRIVER_MESSAGE_SIZE];
    for (int i = 0; i < description.count(); ++i) {
        DescriptionEntry entry;
        int in = -1, ie = -1;
        if (!Scan_Description_Entry(description, i, entry, scratch) ||
            Find_Seismogram_Records(source, i, entry.Name.c_str(), in, ie, scratch) != 0)
            continue;
        for (int k : {in, ie})
            if (k >= 0 && endsAfterOrigin(*source.Table->sei[k]))
                return true;
    }
    return false;
}

// A record whose samples enter a spectrum (name is the name the message
// gives it) has the project's sampling interval, and its last sample comes
// after the origin time: a record that ends before it holds nothing of that
// event.  Either the first row of the origin table is another event than
// the one the records were cut for, or, when other records of the project
// reach that time (originReached), the record was cut before the event.
bool usableRecord(const SeiRecord &rec, float dt, const std::string &name, const SeismogramSource &source,
                  const StringList &description, char *message)
{
    if (!Same_Sampling_Interval(rec, dt, name, message))
        return false;
    if (endsAfterOrigin(rec))
        return true;
    const double origin =
        zelepoph(rec.ev_year, rec.ev_month, rec.ev_day, rec.ev_hour, rec.ev_minute, rec.ev_second);
    const char *advice = originReached(source, description)
                             ? "), which other records of the project reach; leave the record out in the record "
                               "selection, or, if that row is not the event's origin, put the event's origin in the "
                               "first row"
                             : "); put the event's origin in the first row";
    std::snprintf(message, DRIVER_MESSAGE_SIZE,
                  "Error: Record '%s' has no sample after the origin time: its last sample is at %s, the origin "
                  "time %s (the first row of the origin table%s",
                  name.c_str(), calendarText(rec.time + (rec.nsample - 1) * static_cast<double>(rec.dt)).c_str(),
                  calendarText(origin).c_str(), advice);
    return false;
}

// The samples of the records of description entry `position` (name), read
// from their files as the waveform reader reads them, before scaling or
// rotation: every one finite and within SPECTRUM_SAMPLE_LIMIT.  A sample
// beyond that fills the whole spectrum with an overflow, and through the
// rotation that of the pair's other component too.  0, or the reader's
// code or 5 with the message; the samples are freed again.
int checkSampleValues(SeismogramSource &source, int position, const char *name, char *message)
{
    int in = -1, ie = -1;
    if (Read_Stored_Samples(source, position, name, in, ie, message) != 0)
        return 5;
    std::string refusal;
    for (int k : {in, ie}) {
        if (k < 0)
            continue;
        SeiRecord &rec = *source.Table->sei[k];
        const long bad = First_Unusable_Sample(rec.samples, rec.nsample);
        if (bad >= 0 && refusal.empty())
            refusal = Unusable_Sample_Refusal(rec, bad);
        delete[] rec.samples;
        rec.samples = nullptr;
    }
    if (refusal.empty())
        return 0;
    std::snprintf(message, DRIVER_MESSAGE_SIZE, "%s", refusal.c_str());
    return 5;
}

} // namespace

std::string Wfdisc_Directory(const RavlinProjectState &state)
{
    std::string path = state.Database && state.Database->WfdiscPath() ? state.Database->WfdiscPath() : "";
    const size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (dir.empty())
        dir = "/";
    if (dir[0] != '/')
        dir = std::string(state.Working_directory) + "/" + dir;
    return dir;
}

int Check_Spectra_Records(RavlinProjectState &state, char *message)
{
    if (!state.Database || !state.Database->Sei()) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Not found Sei Record  for  All of Stations!");
        return 5;
    }
    // A record too long for the largest FFT is named before the FFT length
    // that it made.
    const long fft = std::min<long>(state.N2N_FFT, SPECTRA_MAX_FFT);
    std::vector<char> here(PATH_MAX + 1, '\0');
    if (!getcwd(here.data(), here.size())) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "System Error: Cannot get the current directory: %s",
                      std::strerror(errno));
        return 1;
    }
    const std::string dir = Wfdisc_Directory(state);
    if (chdir(dir.c_str()) != 0) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "System Error: Cannot change directory\n   %s\n(%s)",
                      dir.c_str(), std::strerror(errno));
        return 5;
    }
    SeismogramSource source;
    source.Table = state.Database->Sei();
    source.RecordList = state.RecordInList.entries();
    source.RecordCount = state.RecordInList.count();
    const StringList &description = state.Min_Max_Discretization_List;
    int rc = 0;
    for (int i = 0; rc == 0 && i < description.count(); ++i) {
        DescriptionEntry entry;
        if (!Scan_Description_Entry(description, i, entry, message)) {
            rc = 7;
            break;
        }
        if (Check_Seismogram(source, i, entry.Name.c_str(), fft, message) != 0) {
            rc = 5;
            break;
        }
        // The records whose samples are read: a vertical one, or both
        // records of a horizontal pair, which the rotation combines sample
        // by sample.  The record whose samples become the trace is named by
        // the entry, the other one of the pair by its own name.
        int in = -1, ie = -1;
        if (Find_Seismogram_Records(source, i, entry.Name.c_str(), in, ie, message) != 0) {
            rc = 5;
            break;
        }
        if (Check_Record_Orientation(*source.Table->sei[in], ie >= 0 ? source.Table->sei[ie] : nullptr,
                                     state.Database->RootPath(), message, DRIVER_MESSAGE_SIZE) != 0) {
            rc = 5;
            break;
        }
        const int kept = Trace_Record(entry.Name.c_str(), in, ie);
        const int other = kept == in ? ie : in;
        const float dt = state.Delta_t_in_records;
        if (!usableRecord(*source.Table->sei[kept], dt, entry.Name, source, description, message) ||
            (other >= 0 && !usableRecord(*source.Table->sei[other], dt, RecordName(*source.Table->sei[other]),
                                         source, description, message)))
            rc = 5;
        else
            rc = checkSampleValues(source, i, entry.Name.c_str(), message);
    }
    if (rc == 0 && state.N2N_FFT > SPECTRA_MAX_FFT) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: FFT length %d of the project is more than %ld",
                      state.N2N_FFT, SPECTRA_MAX_FFT);
        rc = 5;
    }
    if (chdir(here.data()) != 0 && rc == 0) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "System Error: Cannot change directory\n   %s\n(%s)",
                      here.data(), std::strerror(errno));
        rc = 1;
    }
    return rc;
}
