// Spectra preparation of the main program: one instrument-corrected
// spectrum per record, the attenuation correction per station and orbit,
// the inversion input and the optional phase-velocity correction.
#include <ravlin/CalcOrbit.h>
#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/ProjectState.h>
#include <ravlin/SpectraChecks.h>
#include <ravlin/WriteChecks.h>
#include <ravlin/numerics/inversion.h>
#include <ravlin/record.h>
#include <ravlin/util.h>


#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Largest number of station-and-orbit pairs: their numbers are two digits
// in the spectra file names.
const int MAX_PAIRS = 99;

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One station and orbit: its key, model and description entries.
struct Pair {
    std::string Key;      // "KIEV:1"
    std::string Station;  // "KIEV"
    std::string Model;    // "ARU", or "KIEV@" for the station's 3SMAC model
    long Orbit = 0;
    std::vector<int> Entries; // positions in the description list
};


// The record of a description-list name by the key rule of the waveform
// reader: a vertical name as it is, any other through its north record.
const SeiRecord *findRecord(const set_sei *table, const std::string &name)
{
    std::string key = StrToLowerCopy(name);
    if (!key.empty() && key.back() != 'z')
        key.back() = 'n';
    for (int i = 0; table && i < table->nsei; ++i)
        if (StrToLowerCopy(RecordName(*table->sei[i])) == key)
            return table->sei[i];
    return nullptr;
}

// Builds the pairs of the description list; nothing is touched.
int planRun(RavlinProjectState &state, std::vector<DescriptionEntry> &entries, std::vector<Pair> &pairs,
            char *message)
{
    const StringList &description = state.Min_Max_Discretization_List;
    if (int rc = Scan_Description_List(description, entries, message))
        return rc;

    const std::vector<std::string> keys = Station_Orbit_Keys(description);
    if (static_cast<int>(keys.size()) > MAX_PAIRS) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: %d station-orbit pairs; at most %d can be computed",
                      static_cast<int>(keys.size()), MAX_PAIRS);
        return 6;
    }
    pairs.clear();
    for (const std::string &key : keys) {
        Pair p;
        p.Key = key;
        p.Station = key.substr(0, key.find(':'));
        p.Model = Station_Model(state.Model_Equivalence_Station_List, p.Station);
        if (p.Model.empty()) {
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Station '%s' has no structural model",
                          p.Station.c_str());
            return 8;
        }
        const size_t colon = key.find(':');
        p.Orbit = colon == std::string::npos ? 0 : std::strtol(key.c_str() + colon + 1, nullptr, 10);
        // One spectrum file per wave type and pair: a second record of the
        // same wave type would overwrite the first one's spectrum.
        int byWave[2] = {-1, -1}; // Rayleigh, Love
        for (size_t i = 0; i < entries.size(); ++i) {
            if (Station_Orbit_Key(entries[i].Name) != key)
                continue;
            const std::string &name = entries[i].Name;
            const bool love = !name.empty() && std::tolower(static_cast<unsigned char>(name.back())) == 't';
            int &first = byWave[love ? 1 : 0];
            if (first >= 0) {
                std::snprintf(message, DRIVER_MESSAGE_SIZE,
                              "Error: Records '%s' and '%s' give the same %s wave spectrum of '%s'; keep one of "
                              "them",
                              entries[static_cast<size_t>(first)].Name.c_str(), name.c_str(),
                              love ? "Love" : "Rayleigh", key.c_str());
                return 9;
            }
            first = static_cast<int>(i);
            p.Entries.push_back(static_cast<int>(i));
        }
        pairs.push_back(p);
    }
    return 0;
}

// What a run computes, found before anything is written: the description
// entries, the station-and-orbit pairs and the line array of the
// attenuation input with the texts of the pairs.
struct Plan {
    std::vector<DescriptionEntry> Entries;
    std::vector<Pair> Pairs;
    std::vector<AttPair> Att_Pairs;
    std::vector<std::string> Pair_Texts; // "MODEL STA:orbit"
    std::vector<std::string> Lines;
    // Of each pair, the record whose distance and azimuth its recorder
    // line holds (that of its last entry).
    std::vector<const SeiRecord *> Line_Records;
};

// Step 6, the recorder blocks and band lines of the attenuation input: they
// take the records' distance and azimuth from the record table and their
// bands from the description list, nothing from the spectra.
int buildAttInput(const RavlinProjectState &state, Plan &plan, char *message)
{
    const set_sei *table = state.Database->Sei();
    for (const Pair &pair : plan.Pairs) {
        AttPair ap;
        ap.Orbit = pair.Key.substr(pair.Key.find(':') == std::string::npos ? pair.Key.size()
                                                                           : pair.Key.find(':') + 1);
        const SeiRecord *lineRecord = nullptr;
        for (int position : pair.Entries) {
            const DescriptionEntry &entry = plan.Entries[static_cast<size_t>(position)];
            const SeiRecord *rec = findRecord(table, entry.Name);
            if (!rec) {
                std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: 00 Not found Sei Record  for  All of Stations!");
                return 3;
            }
            AttRecord ar;
            if (!Record_Component(entry.Name, rec->azimuth, ar.Wave, ar.Component, message))
                return 4;
            ar.Points = entry.Points;
            ar.Minimum_Period = entry.Minimum_Period;
            ar.Maximum_Period = entry.Maximum_Period;
            ar.Distance = rec->distance;
            ar.Azimuth = rec->azimuth;
            ap.Records.push_back(ar);
            lineRecord = rec;
        }
        plan.Att_Pairs.push_back(ap);
        plan.Line_Records.push_back(lineRecord);
        plan.Pair_Texts.push_back(pair.Model + " " + pair.Key);
    }
    return Build_Att_Lines(state.Number_Points_for_every_Record, state.Correction_Common_Minimum_Period,
                           state.Correction_Common_Maximum_Period, plan.Att_Pairs, plan.Lines, message);
}

// The refusals of the inversion input's writer and of the inversion that
// need no spectrum, in the order the run meets them: a model of the
// structures not in MODELS, more pairs than the inversion's stations, and
// a station line whose distance, as "torvix.inp" will hold it, the
// inversion does not take (every orbit's line holds the station's
// minor-arc distance).
int checkInversionInput(RavlinProjectState &state, const Plan &plan, char *message)
{
    std::vector<int> structures;
    if (Torvix_Structures(CalcFileInputFrom(state), plan.Pair_Texts, structures, message) != 0)
        return 8;
    const int npairs = static_cast<int>(plan.Pairs.size());
    if (npairs > inversion::kMaxStations) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Error: %d station-orbit pairs; the inversion takes at most %d stations", npairs,
                      inversion::kMaxStations);
        return 6;
    }
    for (int q = 0; q < npairs; ++q) {
        const Pair &pair = plan.Pairs[static_cast<size_t>(q)];
        const size_t colon = pair.Key.find(':');
        const std::string station =
            colon == std::string::npos ? pair.Key : pair.Station + " orbit " + pair.Key.substr(colon + 1);
        const SeiRecord *rec = plan.Line_Records[static_cast<size_t>(q)];
        if (!rec)
            continue; // a pair without entries: planRun gives none
        if (int rc = Check_Station_Line(plan.Lines[static_cast<size_t>(AttRecorderLine(q))], *rec, station,
                                        Has_Frequencies(plan.Att_Pairs[static_cast<size_t>(q)].Records), message))
            return rc;
    }
    return 0;
}

// Every refusal that needs no spectrum, in the order of the run; the
// current directory and every file stay as they are.
int planSpectra(RavlinProjectState &state, Plan &plan, char *message)
{
    int rc = Check_Spectra_Start(state, message);
    if (rc == 0)
        rc = planRun(state, plan.Entries, plan.Pairs, message);
    // Every record is checked before the old result files go.
    if (rc == 0)
        rc = Check_Spectra_Records(state, message);
    if (rc == 0)
        rc = buildAttInput(state, plan, message);
    if (rc == 0)
        rc = checkInversionInput(state, plan, message);
    return rc;
}

} // namespace

int Check_Spectra_Preparation(RavlinProjectState &state, char *message)
{
    Plan plan;
    return planSpectra(state, plan, message);
}

int OnCalcSpe(RavlinProjectState &state, char *message)
{
    Plan plan;
    int rc = planSpectra(state, plan, message);
    if (rc != 0)
        return rc;
    const std::vector<DescriptionEntry> &entries = plan.Entries;
    const std::vector<Pair> &pairs = plan.Pairs;
    const std::vector<std::string> &lines = plan.Lines;

    // 1-4: result tree, run protocol and its header, work arrays.
    std::string kelvo, protocolPath;
    std::FILE *opened = nullptr;
    rc = Begin_Spectra_Preparation(state, kelvo, opened, protocolPath, message);
    File protocol(opened);
    if (rc != 0)
        return rc;
    Spectrum_Work work(state);
    const int kmax = work.Kmax;
    const float tmin = work.Tmin;
    const float tmax = work.Tmax;

    // 5: spectra, pair by pair.
    const int npairs = static_cast<int>(pairs.size());
    int recordNumber = 0;
    for (int p = 0; p < npairs; ++p) {
        const Pair &pair = pairs[static_cast<size_t>(p)];
        for (int position : pair.Entries) {
            const DescriptionEntry &entry = entries[static_cast<size_t>(position)];
            const Spectrum_Request request{position, entry.Name, entry.Minimum_Period, entry.Points,
                                           entry.Maximum_Period};
            Spectrum_Trace trace;
            rc = Load_Spectrum_Trace(state, work, request, kelvo, p, pair.Key, trace, message);
            if (rc != 0)
                return rc;
            const SeiRecord &rec = *trace.Rec;
            const int orbit = static_cast<int>(std::strtol(rec.orbit, nullptr, 10));

            ProtocolBlock block;
            block.Number = recordNumber++;
            block.Name = trace.Name;
            block.Model = pair.Model;
            block.Station = pair.Key;
            block.Record = entry.Name;
            block.N2n = work.N;
            block.Points = entry.Points;
            block.Azimuth = rec.azimuth;
            block.Wave = trace.Wave;
            block.Kmax = kmax;
            block.Tmin = tmin;
            block.Tmax = tmax;
            block.Samples = trace.Samples;
            block.Start = state.Spectrum_Relative_Start;
            block.Interval = state.Delta_t_in_records;
            block.Component = trace.Component;
            block.Orbit = orbit;
            Write_Protocol_Block(protocol.get(), block);
            if (pair.Model.find('@') != std::string::npos)
                std::fprintf(stderr, "RveCalc :> Model = 3Smac:> '%s'  Sta:orbit = '%s' ( #%2d of %d ) Seis = %s\n",
                             pair.Model.c_str(), pair.Key.c_str(), p + 1, npairs, entry.Name.c_str());
            else
                std::fprintf(stderr, "RveCalc :> Model = '%s'  Sta:orbit= '%s' ( #%2d of %d ) Seis = %s\n",
                             pair.Model.c_str(), pair.Key.c_str(), p + 1, npairs, entry.Name.c_str());

            rc = Compute_Spectrum(state, work, request, trace, orbit, message);
            if (rc != 0)
                return rc;
        }
    }

    // 6, the recorder blocks and band lines of the attenuation input, came
    // with the plan.

    // 7: attenuation, pair by pair.
    const std::string qjwq = kelvo + "/qjwq.inp";
    for (int p = 0; p < npairs; ++p) {
        const Pair &pair = pairs[static_cast<size_t>(p)];
        rc = Write_Qjwq(qjwq.c_str(), lines, p, message);
        if (rc != 0)
            return rc;
        if (pair.Model.find('@') != std::string::npos)
            std::fprintf(stderr, "Attenuation :> Model = 3Smac:> '%s'   Station = '%s' orbit %ld ( #%2d of %d )\n",
                         pair.Model.c_str(), pair.Key.c_str(), pair.Orbit, p + 1, npairs);
        else
            std::fprintf(stderr, "Attenuation :> Model = '%s'   Station = '%s' orbit %ld  ( #%2d of %d )\n",
                         pair.Model.c_str(), pair.Key.c_str(), pair.Orbit, p + 1, npairs);
        std::vector<std::pair<char, long>> spectra;
        for (const AttRecord &r : plan.Att_Pairs[static_cast<size_t>(p)].Records)
            spectra.emplace_back(r.Wave, r.Points);
        rc = Attenuate_Pair(state, p, static_cast<int>(pair.Orbit), spectra, message);
        if (rc != 0)
            return rc;
    }

    // 8-11: att1 files removed, inversion input, phase-velocity correction,
    // protocol closed.
    return Finish_Spectra_Preparation(
        state, kelvo, protocol.release(), protocolPath,
        [&](char *text, std::string &failure) {
            return Prepare_Torvix(state, lines, plan.Pair_Texts, text, &failure);
        },
        message);
}
