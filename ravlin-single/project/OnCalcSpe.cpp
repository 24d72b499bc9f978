// Spectra preparation of the single-orbit program: one recorder per
// model-station pair, one spectrum per record of its run, the attenuation
// correction per pair, "torvix.inp" and the optional phase-velocity
// correction.  No orbit is written anywhere except the ":1" after the
// station in the protocol, which the spectra viewer reads as the first
// orbit.
#include <ravlin-single/spectra.h>

#include <ravlin/CalcOrbit.h>
#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/ProjectState.h>
#include <ravlin/SpectraChecks.h>
#include <ravlin/WriteChecks.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/record.h>


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Every band value of the runs and of the head must fit its short field.
int checkBands(const RavlinProjectState &state, const std::vector<SinglePair> &pairs, char *message)
{
    std::string hi, lo;
    const float tmin = state.Correction_Common_Minimum_Period;
    const float tmax = state.Correction_Common_Maximum_Period;
    std::string wmax, dw;
    const AttGrid g = ComputeAttGrid(tmin, tmax, state.Number_Points_for_every_Record);
    if (!FormatF7(g.wmax, wmax) || !FormatF7(g.dw, dw)) {
        ShortFieldMessage(FormatF7(g.wmax, wmax) ? g.dw : g.wmax, "qjwq.inp", message);
        return 5;
    }
    if (!Single_Band(tmin, tmax, 1, hi, lo, "qjwq.inp", message))
        return 5;
    for (const SinglePair &pair : pairs)
        for (const SingleRecord &r : pair.Records)
            if (!Single_Band(r.Minimum_Period, r.Maximum_Period, r.Points, hi, lo, "qjwq.inp", message))
                return 5;
    return 0;
}

// What a run computes, found before anything is written: the pairs with
// their runs, the recorder lines of the attenuation input and, of each
// pair, the record whose distance and azimuth its recorder line holds.
struct Plan {
    std::vector<SinglePair> Pairs;
    std::vector<std::string> Lines;
    std::vector<const SeiRecord *> Line_Records;
};

// The recorder lines from the record table: each record of a run takes its
// distance, azimuth, wave and component from the record that holds its
// trace (Trace_Record), as the waveform reader will hand it over; a pair's
// line takes those of its last record.
int buildLines(RavlinProjectState &state, Plan &plan, char *message)
{
    SeismogramSource source;
    source.Table = state.Database->Sei();
    source.RecordList = state.RecordInList.entries();
    source.RecordCount = state.RecordInList.count();
    plan.Line_Records.clear();
    for (SinglePair &pair : plan.Pairs) {
        const SeiRecord *lineRecord = nullptr;
        for (SingleRecord &r : pair.Records) {
            int in = -1, ie = -1;
            if (Find_Seismogram_Records(source, r.Position, r.Name.c_str(), in, ie, message) != 0)
                return 5;
            const SeiRecord &rec = *source.Table->sei[Trace_Record(r.Name.c_str(), in, ie)];
            if (!Record_Component(r.Name, rec.azimuth, r.Wave, r.Component, message))
                return 4;
            r.Distance = rec.distance;
            r.Azimuth = rec.azimuth;
            lineRecord = &rec;
        }
        plan.Line_Records.push_back(lineRecord);
    }
    return Build_Single_Lines(state.Number_Points_for_every_Record, state.Correction_Common_Minimum_Period,
                              state.Correction_Common_Maximum_Period, plan.Pairs, plan.Lines, message);
}

// The refusals of the inversion input's writer and of the inversion that
// need no spectrum: a model of the structures not in MODELS, and a station
// line that the inversion does not take, as "torvix.inp" will hold it.
int checkInversionInput(RavlinProjectState &state, const Plan &plan, char *message)
{
    const CalcFileInput input = CalcFileInputFrom(state);
    if (CheckStructureModels(input.Models, "Prepare_Torvix", TorvixSourceFile(input),
                             PlanStructures(input.Model_Station), message) != 0)
        return 3;
    const SingleLayout layout(static_cast<int>(plan.Pairs.size()));
    for (size_t q = 0; q < plan.Pairs.size(); ++q) {
        const SinglePair &pair = plan.Pairs[q];
        if (int rc = Check_Station_Line(plan.Lines[static_cast<size_t>(layout.Recorder(static_cast<int>(q)))],
                                        *plan.Line_Records[q], pair.Station, Has_Frequencies(pair.Records),
                                        message))
            return rc;
    }
    return 0;
}

// Everything is checked before a directory or file is touched.
int planSpectra(RavlinProjectState &state, Plan &plan, char *message)
{
    int rc = Check_Spectra_Start(state, message);
    if (rc == 0)
        rc = Plan_Single_Pairs(state.Model_Equivalence_Station_List, state.Min_Max_Discretization_List, plan.Pairs,
                               message);
    if (rc == 0)
        rc = checkBands(state, plan.Pairs, message);
    if (rc == 0)
        rc = Check_Spectra_Records(state, message);
    if (rc == 0)
        rc = buildLines(state, plan, message);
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
    const std::vector<SinglePair> &pairs = plan.Pairs;
    const std::vector<std::string> &lines = plan.Lines;
    const int N = state.N2N_FFT;
    const int kmax = state.Number_Points_for_every_Record;
    const float tmin = state.Correction_Common_Minimum_Period;
    const float tmax = state.Correction_Common_Maximum_Period;

    // 1: directories, protocol, work arrays.
    std::string kelvo, protocolPath;
    std::FILE *opened = nullptr;
    rc = Begin_Spectra_Preparation(state, kelvo, opened, protocolPath, message);
    File protocol(opened);
    if (rc != 0)
        return rc;
    Spectrum_Work work(state);

    // 2: spectra, pair by pair.
    const int G = static_cast<int>(pairs.size());
    int recordNumber = 0;
    for (int p = 0; p < G; ++p) {
        const SinglePair &pair = pairs[static_cast<size_t>(p)];
        for (const SingleRecord &r : pair.Records) {
            const Spectrum_Request request{r.Position, r.Name, r.Minimum_Period, r.Points, r.Maximum_Period};
            Spectrum_Trace trace;
            rc = Load_Spectrum_Trace(state, work, request, kelvo, p, pair.Station, trace, message);
            if (rc != 0)
                return rc;
            const SeiRecord &rec = *trace.Rec;

            const float azimuth = rec.azimuth < 0.0f ? rec.azimuth + 360.0f : rec.azimuth;
            const std::string station = r.Name.substr(0, r.Name.find(':'));
            std::FILE *pf = protocol.get();
            std::fprintf(pf, "\n%d Name: %s  Model_Name = %s Station_Name = %s:1 Seis_Name = %s\n", recordNumber++,
                         trace.Name, pair.Model.c_str(), pair.Station.c_str(), r.Name.c_str());
            std::fprintf(pf, "St:> %s n2n = %ld n_i_point = %ld Aztost = %e\n", station.c_str(),
                         static_cast<long>(N), r.Points, static_cast<double>(azimuth));
            std::fprintf(pf, "lr = %c m_points = %ld T_MIN = %e T_MAX = %e \n", r.Wave, static_cast<long>(kmax),
                         static_cast<double>(tmin), static_cast<double>(tmax));
            std::fprintf(pf, "mnsample = %ld mt0 = %e mdt = %e micomp = %ld \n", static_cast<long>(trace.Samples),
                         static_cast<double>(state.Spectrum_Relative_Start),
                         static_cast<double>(state.Delta_t_in_records), static_cast<long>(r.Component));
            std::fflush(pf);
            if (pair.Own_Model)
                std::fprintf(stderr, "RveCalc :> Model = 3Smac:> '%s'  Station = '%s' ( #%2d of %d ) Seis = %s\n",
                             pair.Model.c_str(), pair.Station.c_str(), p + 1, G, r.Name.c_str());
            else
                std::fprintf(stderr, "RveCalc :> Model = '%s'  Station = '%s' ( #%2d of %d ) Seis = %s\n",
                             pair.Model.c_str(), pair.Station.c_str(), p + 1, G, r.Name.c_str());

            rc = Compute_Spectrum(state, work, request, trace, 1, message);
            if (rc != 0)
                return rc;
        }
    }

    // 3, the recorder lines, came with the plan.
    const int count = static_cast<int>(lines.size());

    // 4: attenuation, pair by pair.
    const std::string qjwq = kelvo + "/qjwq.inp";
    for (int p = 0; p < G; ++p) {
        const SinglePair &pair = pairs[static_cast<size_t>(p)];
        rc = Write_Single_Qjwq(qjwq.c_str(), lines, count, p, message);
        if (rc != 0)
            return rc;
        if (pair.Own_Model)
            std::fprintf(stderr, "Attenuation :> Model = 3Smac:> '%s'   Station = '%s' ( #%2d of %d )\n",
                         pair.Model.c_str(), pair.Station.c_str(), p + 1, G);
        else
            std::fprintf(stderr, "Attenuation :> Model = '%s'   Station = '%s' ( #%2d of %d )\n", pair.Model.c_str(),
                         pair.Station.c_str(), p + 1, G);
        std::vector<std::pair<char, long>> spectra;
        for (const SingleRecord &r : pair.Records)
            spectra.emplace_back(r.Wave, r.Points);
        rc = Attenuate_Pair(state, p, 1, spectra, message);
        if (rc != 0)
            return rc;
    }

    // 5-7: att1 files removed, inversion input, phase-velocity correction,
    // protocol closed.
    return Finish_Spectra_Preparation(
        state, kelvo, protocol.release(), protocolPath,
        [&](char *text, std::string &failure) { return Prepare_Torvix(state, lines, count, text, &failure); },
        message);
}
