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

} // namespace

int OnCalcSpe(RavlinProjectState &state, char *message)
{
    NumericRoutines &routines = Numeric_Routines();
    if (!routines.ravlin || !routines.qmain) {
        Missing_Routine_Text(routines.ravlin ? "qmain_" : "ravlin_", message, DRIVER_MESSAGE_SIZE);
        return 2;
    }
    if (!state.Database || !state.Database->Sei()) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Not found Sei Record  for  All of Stations!");
        return 5;
    }
    const int N = state.N2N_FFT;
    const int kmax = state.Number_Points_for_every_Record;
    const float tmin = state.Correction_Common_Minimum_Period;
    const float tmax = state.Correction_Common_Maximum_Period;
    if (kmax < 2 || !(tmin > 0.0f) || !(tmax > tmin) || N < 1) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Error: Spectral range of the project is not defined (%d points from %g s to %g s, FFT "
                      "length %d)",
                      kmax, static_cast<double>(tmin), static_cast<double>(tmax), N);
        return 7;
    }

    // Everything is checked before a directory or file is touched.
    std::vector<SinglePair> pairs;
    int rc = Plan_Single_Pairs(state.Model_Equivalence_Station_List, state.Min_Max_Discretization_List, pairs,
                               message);
    if (rc == 0)
        rc = checkBands(state, pairs, message);
    if (rc == 0)
        rc = Check_Spectra_Records(state, message);
    if (rc != 0)
        return rc;

    // 1: directories, protocol, work arrays.
    rc = Make_Result_Tree(state, message);
    if (rc != 0)
        return rc;
    const std::string kelvo = state.Kel_Vo_Directory;
    if (!Enter_Spectra_Directory(kelvo, message))
        return 1;
    const std::string protocolPath = kelvo + "/protocol.txt";
    File protocol(std::fopen(protocolPath.c_str(), "w"));
    if (!protocol) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "OnCalcSpe()\nCannot open file \n'%s'", protocolPath.c_str());
        return 1;
    }
    std::vector<float> trace(static_cast<size_t>(N)), work(static_cast<size_t>(N));
    std::vector<float> re(static_cast<size_t>(kmax)), im(re), omega(re), amp(re), phase(re);
    List_Mod_Phvel.clear();
    Number_List_Mod_Phvel = 0;
    Write_Protocol_Header(protocol.get());

    // 2: spectra, pair by pair.
    set_sei *table = state.Database->Sei();
    const std::string wfdiscDir = Wfdisc_Directory(state);
    const int G = static_cast<int>(pairs.size());
    int recordNumber = 0;
    for (int p = 0; p < G; ++p) {
        SinglePair &pair = pairs[static_cast<size_t>(p)];
        for (SingleRecord &r : pair.Records) {
            if (!Enter_Spectra_Directory(wfdiscDir, message))
                return 5;
            int index = -1;
            if (Read_Seismogram(state, index, r.Position, r.Name.c_str(), message) != 0)
                return 5;
            SeiRecord &rec = *table->sei[index];
            const float norm = rec.norm;
            if (rec.comp[0] == 'r')
                rec.norm = AMPe;
            else if (rec.comp[0] == 't')
                rec.norm = AMPn;
            if (!Enter_Spectra_Directory(kelvo, message))
                return 1;

            const float dt = state.Delta_t_in_records;
            int nsample = std::max(state.Spectrum_Sample_Count, 0);
            if (nsample > N) {
                std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Record '%s' holds %d samples, more than the FFT length %d",
                              r.Name.c_str(), nsample, N);
                delete[] rec.samples;
                rec.samples = nullptr;
                return 5;
            }
            std::fill(trace.begin(), trace.end(), 0.0f);
            std::fill(work.begin(), work.end(), 0.0f);
            if (rec.samples && nsample > 0)
                std::copy(rec.samples, rec.samples + nsample, trace.begin());
            delete[] rec.samples;
            rec.samples = nullptr;

            int comp = 0;
            if (!Component_Code(rec.comp[0], rec.azimuth, r.Wave, comp)) {
                std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Record '%s' has component '%c', not z, r or t",
                              r.Name.c_str(), rec.comp[0]);
                return 5;
            }
            r.Component = comp;
            r.Distance = rec.distance;
            r.Azimuth = rec.azimuth;
            state.Spectrum_Interval = dt;
            state.Spectrum_Component_Code = comp;
            state.Spectrum_Wave_Letter = r.Wave;
            state.Spectrum_Minimum_Period = r.Minimum_Period;
            state.Spectrum_Point_Count = static_cast<int>(r.Points);
            state.Spectrum_Maximum_Period = r.Maximum_Period;

            char name[16];
            std::snprintf(name, sizeof name, "%c%2.2datt1", r.Wave, p + 1);
            char phvel[MOD_PHVEL_WIDTH + 16];
            std::snprintf(phvel, sizeof phvel, "%3.3s %s", name, pair.Station.c_str());
            List_Mod_Phvel.append(phvel);
            Number_List_Mod_Phvel = List_Mod_Phvel.count();

            const float azimuth = rec.azimuth < 0.0f ? rec.azimuth + 360.0f : rec.azimuth;
            const std::string station = r.Name.substr(0, r.Name.find(':'));
            std::FILE *pf = protocol.get();
            std::fprintf(pf, "\n%d Name: %s  Model_Name = %s Station_Name = %s:1 Seis_Name = %s\n", recordNumber++,
                         name, pair.Model.c_str(), pair.Station.c_str(), r.Name.c_str());
            std::fprintf(pf, "St:> %s n2n = %ld n_i_point = %ld Aztost = %e\n", station.c_str(),
                         static_cast<long>(N), r.Points, static_cast<double>(azimuth));
            std::fprintf(pf, "lr = %c m_points = %ld T_MIN = %e T_MAX = %e \n", r.Wave, static_cast<long>(kmax),
                         static_cast<double>(tmin), static_cast<double>(tmax));
            std::fprintf(pf, "mnsample = %ld mt0 = %e mdt = %e micomp = %ld \n", static_cast<long>(nsample),
                         static_cast<double>(state.Spectrum_Relative_Start), static_cast<double>(dt),
                         static_cast<long>(comp));
            std::fflush(pf);
            if (pair.Own_Model)
                std::fprintf(stderr, "RveCalc :> Model = 3Smac:> '%s'  Station = '%s' ( #%2d of %d ) Seis = %s\n",
                             pair.Model.c_str(), pair.Station.c_str(), p + 1, G, r.Name.c_str());
            else
                std::fprintf(stderr, "RveCalc :> Model = '%s'  Station = '%s' ( #%2d of %d ) Seis = %s\n",
                             pair.Model.c_str(), pair.Station.c_str(), p + 1, G, r.Name.c_str());

            int ierr = 0;
            const float t0 = state.Spectrum_Relative_Start;
            const int orbit = 1;
            routines.ravlin(&N, trace.data(), work.data(), re.data(), im.data(), omega.data(), &kmax, amp.data(),
                            phase.data(), &nsample, &t0, &dt, &comp, &r.Wave, &tmin, &tmax, name, &ierr, &norm,
                            &rec.distance, &rec.azimuth, &rec.nzeros, &rec.npoles, &rec.a0,
                            reinterpret_cast<const std::complex<float> *>(rec.zeros),
                            reinterpret_cast<const std::complex<float> *>(rec.poles), &orbit, 1, 7);
            state.Spectrum_Error = ierr;
            rc = Spectrum_Run_Status(ierr, r.Name, message);
            if (rc != 0)
                return rc;
            if (r.Points != 0) {
                rc = Cut_Att1_File(name, kmax, Att1_Cut_Count(tmin, tmax, kmax, r.Minimum_Period), message);
                if (rc != 0)
                    return rc;
            }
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
        int status = 0;
        int orbit = 1;
        routines.qmain(&status, &orbit);
        rc = Attenuation_Run_Status(state, status, message);
        if (rc == -1)
            continue;
        if (rc != 0)
            return rc;
        for (const SingleRecord &r : pair.Records) {
            if (r.Points <= 0)
                continue;
            char mod[16];
            std::snprintf(mod, sizeof mod, "%c%2.2dmod1", r.Wave, p + 1);
            rc = Rescale_Mod1_File(mod, r.Points, message);
            if (rc != 0)
                return rc;
        }
    }

    // 5-7: att1 files removed, inversion input, phase-velocity correction,
    // protocol closed.
    return Finish_Spectra_Preparation(
        state, kelvo, protocol.release(), protocolPath,
        [&](char *text) { return Prepare_Torvix(state, lines, count, text); }, message);
}
