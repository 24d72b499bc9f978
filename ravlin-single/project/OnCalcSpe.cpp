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

// The refusals of the inversion input's writer and of the inversion that
// need no spectrum: a model of the structures not in MODELS, and a station
// line whose distance, as "torvix.inp" will hold it, the inversion does not
// take.  The recorder lines are built only after the spectra: each pair's
// line takes the distance of the record that holds its last record's
// trace, written as the recorder line writes it.
int checkInversionInput(RavlinProjectState &state, const std::vector<SinglePair> &pairs, char *message)
{
    const CalcFileInput input = CalcFileInputFrom(state);
    if (CheckStructureModels(input.Models, "Prepare_Torvix", TorvixSourceFile(input),
                             PlanStructures(input.Model_Station), message) != 0)
        return 3;
    SeismogramSource source;
    source.Table = state.Database->Sei();
    source.RecordList = state.RecordInList.entries();
    source.RecordCount = state.RecordInList.count();
    for (const SinglePair &pair : pairs) {
        const SingleRecord &last = pair.Records.back();
        int in = -1, ie = -1;
        if (Find_Seismogram_Records(source, last.Position, last.Name.c_str(), in, ie, message) != 0)
            return 5;
        const SeiRecord &rec = *source.Table->sei[Trace_Record(last.Name.c_str(), in, ie)];
        const int fields[4] = {0, 0, 0, 0};
        bool frequencies = false;
        for (const SingleRecord &r : pair.Records)
            frequencies = frequencies || r.Points > 0;
        if (int rc = Check_Station_Line(AttRecorderText(rec.distance, rec.azimuth, fields), pair.Station,
                                        frequencies, message))
            return rc;
    }
    return 0;
}

// Everything is checked before a directory or file is touched.
int planSpectra(RavlinProjectState &state, std::vector<SinglePair> &pairs, char *message)
{
    int rc = Check_Spectra_Start(state, message);
    if (rc == 0)
        rc = Plan_Single_Pairs(state.Model_Equivalence_Station_List, state.Min_Max_Discretization_List, pairs,
                               message);
    if (rc == 0)
        rc = checkBands(state, pairs, message);
    if (rc == 0)
        rc = Check_Spectra_Records(state, message);
    if (rc == 0)
        rc = checkInversionInput(state, pairs, message);
    return rc;
}

} // namespace

int Check_Spectra_Preparation(RavlinProjectState &state, char *message)
{
    std::vector<SinglePair> pairs;
    return planSpectra(state, pairs, message);
}

int OnCalcSpe(RavlinProjectState &state, char *message)
{
    std::vector<SinglePair> pairs;
    int rc = planSpectra(state, pairs, message);
    if (rc != 0)
        return rc;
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
        SinglePair &pair = pairs[static_cast<size_t>(p)];
        for (SingleRecord &r : pair.Records) {
            const Spectrum_Request request{r.Position, r.Name, r.Minimum_Period, r.Points, r.Maximum_Period};
            Spectrum_Trace trace;
            rc = Load_Spectrum_Trace(state, work, request, kelvo, p, pair.Station, trace, message);
            if (rc != 0)
                return rc;
            const SeiRecord &rec = *trace.Rec;
            r.Wave = trace.Wave;
            r.Component = trace.Component;
            r.Distance = rec.distance;
            r.Azimuth = rec.azimuth;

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

    // 3: recorder lines.
    std::vector<std::string> lines;
    rc = Build_Single_Lines(kmax, tmin, tmax, pairs, lines, message);
    if (rc != 0)
        return rc;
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
