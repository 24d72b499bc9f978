// Steps of the spectra preparation that every build's driver takes alike.
#include <f2cio/f2cio.h>
#include <ravlin/CalcInput.h>
#include <ravlin/CalcOrbit.h>
#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/ProjectLimits.h>
#include <ravlin/ProjectState.h>
#include <ravlin/SpectraChecks.h>
#include <ravlin/WriteChecks.h>
#include <ravlin/geometry.h>
#include <ravlin/numerics/green.h>
#include <ravlin/numerics/inversion.h>
#include <ravlin/record.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Largest text of the notice of a failed attenuation run.
const size_t ATTENUATION_NOTICE_SIZE = 1024;

// Notice of a failed attenuation run with the lines of "list.err"; false
// when that file cannot be opened.
bool attenuationNotice(RavlinProjectState &state)
{
    // The name is relative, so the listing is taken from the current directory. The caller must
    // still be in the directory the attenuation run wrote to.
    std::ifstream in("list.err");
    if (!in)
        return false;
    std::string text = "Info : Attenuation Program: \nFatal Error:\nModel PREM\n ";
    std::string line;
    // The size is tested before a line is read, so the last line appended may carry the text past
    // the limit. The resize below cuts that excess, while a short listing is shown whole.
    while (text.size() < ATTENUATION_NOTICE_SIZE && std::getline(in, line))
        text += line + "\n";
    if (text.size() > ATTENUATION_NOTICE_SIZE)
        text.resize(ATTENUATION_NOTICE_SIZE);
    state.Show_Notice(text.c_str());
    return true;
}

// Whether "list.err" can be read; false with the system's reason in error.
bool listingReadable(std::string &error)
{
    // Cleared first, so that an open that fails without setting errno is not explained by the
    // reason of some earlier call.
    errno = 0;
    std::FILE *f = std::fopen("list.err", "r");
    if (!f) {
        error = Open_Reason(errno);
        return false;
    }
    std::fclose(f);
    return true;
}

} // namespace

// Takes the pending file failure and drops it. Compute_Spectrum and Attenuate_Pair call this right
// before their numeric routine, so that the failure taken after the run belongs to that run and
// not to an earlier one.
void Forget_File_Failure()
{
    std::string stale;
    f2cio::takeWriteFailure(stale);
}

// The tolerance is relative, a thousandth of the project's interval: for a dt of 0.05 s it is
// 0.00005 s, so 0.05004 passes and 0.0502 is refused. An interval that is not a number fails the
// comparison and is refused too. The message is written only on refusal.
bool Same_Sampling_Interval(const SeiRecord &rec, float dt, const std::string &record, char *message)
{
    if (std::fabs(rec.dt - dt) <= 0.001f * dt)
        return true;
    std::snprintf(message, DRIVER_MESSAGE_SIZE,
                  "Error: Sampling interval %g s of record '%s' differs from the project's %g s",
                  static_cast<double>(rec.dt), record.c_str(), static_cast<double>(dt));
    return false;
}

// Changes nothing in the state and stops at the first check that fails, with the message filled: 2
// for a routine that is not there, 5 for no record table or a grid line that does not fit, 7 for
// an undefined spectral range, 19 for a bad count in the parameter grid. The order matters, since
// the grid lines can be checked only once the range is known to be sensible.
int Check_Spectra_Start(const RavlinProjectState &state, char *message)
{
    const NumericRoutines &routines = Numeric_Routines();
    if (!routines.ravlin || !routines.qmain) {
        // When both routines are absent, only ravlin_ is named.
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
    // The period tests are written as negated comparisons so that a value that is not a number is
    // refused as well; a plain "tmin <= 0" would let it through. Equal periods are refused, since
    // they span no range.
    if (kmax < 2 || !(tmin > 0.0f) || !(tmax > tmin) || N < 1) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Error: Spectral range of the project is not defined (%d points from %g s to %g s, FFT "
                      "length %d)",
                      kmax, static_cast<double>(tmin), static_cast<double>(tmax), N);
        return 7;
    }
    // Every line of the grid and of the records' bands must fit the
    // computation inputs; a project saved before may hold a range they
    // cannot take.  Entries that do not scan are reported by the run.
    std::vector<DescriptionEntry> bands;
    for (int i = 0; i < state.Min_Max_Discretization_List.count(); ++i) {
        DescriptionEntry entry;
        if (Scan_Description_Entry(state.Min_Max_Discretization_List.entry(i), entry))
            bands.push_back(entry);
    }
    // The bands of the records are checked together with the common grid, since both end up as
    // lines of the computation inputs.
    if (Check_Grid_Lines(kmax, tmin, tmax, bands, COMPUTATION_BAND_MARGIN, message, DRIVER_MESSAGE_SIZE) != 0)
        return 5;
    // The dialogs and the project file keep the counts within what the
    // inversion takes; the two sets of limits must not drift apart.
    static_assert(GRID_MAX_DEPTH_COUNT == inversion::kMaxDepths && GRID_MAX_DIP_COUNT == inversion::kMaxDips &&
                      GRID_MAX_STRIKE_COUNT == inversion::kMaxStrikes && GRID_MAX_SLIP_COUNT == inversion::kMaxSlips &&
                      GRID_MAX_ANGLE_COUNT == inversion::kMaxAngles,
                  "grid count limits of the dialogs and of the inversion differ");
    // The grid as the inversion input will give it: a parameter without a
    // value leaves no node to search, and one beyond the inversion's limit
    // is refused by it only after the spectra were made.
    const struct {
        int count, most;
        const char *what;
    } grid[] = {
        {state.Amount_of_Depth_Step, inversion::kMaxDepths, "source depths"},
        {state.Amount_of_Dip_Step, inversion::kMaxDips, "dips"},
        {state.Amount_of_Strik_Step, inversion::kMaxStrikes, "strikes"},
        {state.Amount_of_Slip_Step, inversion::kMaxSlips, "slips"},
        {state.Amount_of_Angle_Step, inversion::kMaxAngles, "angles between moment tensor and double couple"},
    };
    // The first bad count in the order of the table is the one reported: with 0 dips and 0 slips
    // the message names the dips.
    for (const auto &g : grid) {
        if (g.count < 1 || g.count > g.most) {
            std::snprintf(message, DRIVER_MESSAGE_SIZE,
                          "Error: The parameter grid has %d %s; the inversion takes 1 to %d", g.count, g.what,
                          g.most);
            return 19;
        }
    }
    return 0;
}

namespace {

// The refusal of a station whose distance the record table does not hold
// for the station's own place, naming the distance of that place and why.
int misplacedStation(const SeiRecord &rec, const std::string &station, const char *why, char *message)
{
    // The distance is computed anew from the two positions, because the one stored in the record
    // is the very value being refused. One degree is 6371 * pi / 180, about 111.19 km, so 0.01
    // degrees is reported as 1.11 km.
    const double degrees = greatCircleDegrees(rec.st_lat, rec.st_lon, rec.ev_lat, rec.ev_lon);
    std::snprintf(message, DRIVER_MESSAGE_SIZE,
                  "Error: Station %s lies %.2f km (%.4f degrees) from the epicentre, %s: the station can be left "
                  "out in the record selection",
                  station.c_str(), degrees * 6371.0 * 3.14159265358979323846 / 180.0, degrees, why);
    return 20;
}

// A station that azidmod_ took for the epicentre itself although the
// positions differ: nearer than single precision tells apart.
bool takenForTheEpicentre(const SeiRecord &rec)
{
    // The comparison with zero is meant to be exact. A station whose position equals the
    // epicentre's gives false here and is left to the general distance test in Check_Station_Line.
    return rec.distance == 0.0f && (rec.st_lat != rec.ev_lat || rec.st_lon != rec.ev_lon);
}

} // namespace

// The distance tested is parsed from the text of the line, as the inversion will get it, while the
// positions come from the record. Returns 0 for a usable station and 20 with the message for any
// refusal. Without frequencies, the antipode and the displacement are not tested.
int Check_Station_Line(const std::string &line, const SeiRecord &rec, const std::string &station, bool frequencies,
                       char *message)
{
    float distance = 0.0f;
    if (!inversion::stationLineDistance(line, distance)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Station %s: the distance of its line '%s' cannot be read",
                      station.c_str(), line.c_str());
        return 20;
    }
    // Used only in the texts below; the tests themselves take the distance as it was read from the
    // line.
    const double degrees = static_cast<double>(green::guardDegrees(distance));
    // Must come before the general distance test, whose message would tell only that a distance
    // above 0 is needed and not why this station got 0 km.
    if (takenForTheEpicentre(rec))
        return misplacedStation(rec, station,
                                "too near for the distance computation, which cannot tell it from the epicentre in "
                                "single precision and gives 0 km",
                                message);
    if (!inversion::stationDistanceTaken(distance)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Error: Station %s lies %.1f degrees from the epicentre (%.1f km in the inversion input); the "
                      "inversion takes only a station at a distance above 0: the station can be left out in the "
                      "record selection",
                      station.c_str(), degrees, static_cast<double>(distance));
        return 20;
    }
    if (frequencies && green::nearAntipode(distance)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Error: Station %s lies %.1f degrees from the epicentre, within 10 degrees of the antipode, "
                      "where the inversion computes no surface wave: the station can be left out in the record "
                      "selection",
                      station.c_str(), degrees);
        return 20;
    }
    // A station that azidmod_ moved south until its two distance
    // computations agreed, far enough to change its distance, has the
    // distance and azimuth of another place; without frequencies to compute
    // its line enters no result.
    const float slat = rec.st_lat * SEI_RADIANS_PER_DEGREE, slon = rec.st_lon * SEI_RADIANS_PER_DEGREE;
    const float elat = rec.ev_lat * SEI_RADIANS_PER_DEGREE, elon = rec.ev_lon * SEI_RADIANS_PER_DEGREE;
    // A displacement alone is not refused, only one that changes the distance; azidmod_moves is
    // asked afterwards, just for the text. Positions are passed in radians.
    if (!frequencies || !azidmod_misplaces(slat, slon, elat, elon))
        return 0;
    // The number of moves is turned into degrees at a hundredth of a degree each, so 25 moves read
    // as 0.25 degree south.
    char why[200];
    std::snprintf(why, sizeof why,
                  "where the distance computation would move it %.2f degree south before its ellipsoidal and "
                  "spherical distances agree, and take the distance and azimuth of that place",
                  0.01 * azidmod_moves(slat, slon, elat, elon));
    return misplacedStation(rec, station, why, message);
}

// The current directory belongs to the whole process, so a successful call changes what every
// relative file name means from then on. On failure the directory stays as it was, and the caller
// picks its own return code.
bool Enter_Spectra_Directory(const std::string &dir, char *message)
{
    if (chdir(dir.c_str()) == 0)
        return true;
    std::snprintf(message, DRIVER_MESSAGE_SIZE, "System Error: Cannot change directory\n   %s", dir.c_str());
    return false;
}

// Judges a run of the ravlin routine by its error code and by the file failure recorded during it.
// Either one gives 11: a file failure with ierr 0 is still an error, reported as "error 0"
// followed by the reason.
int Spectrum_Run_Status(int ierr, const std::string &record, char *message)
{
    // The file the routine could not open or write, and why.
    std::string fileFailure;
    // Taken before ierr is looked at, so that the failure is consumed on every path and cannot be
    // charged to a later run.
    const bool fileFailed = f2cio::takeWriteFailure(fileFailure);
    if (ierr == 1) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Ravlin Fortran: Amplitude of respons for %s is 0!",
                      record.c_str());
        return 11;
    }
    if (ierr != 0 || fileFailed) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Fatal Error: Ravlin Fortran: Spectrum of %s not written (error %d)%s%s", record.c_str(), ierr,
                      fileFailed ? ": " : "", fileFailure.c_str());
        return 11;
    }
    return 0;
}

// Returns 0 for success, 10 when the listing cannot be opened, 26 for another file failure, and -1
// when the program failed but its listing was shown to the user. The -1 is no error for the
// caller: Attenuate_Pair turns it into 0 and skips the rescaling.
int Attenuation_Run_Status(RavlinProjectState &state, int status, char *message)
{
    // A file the program could not open or write, and why.
    std::string fileFailure, failedFile, failureReason;
    const bool fileFailed = f2cio::takeWriteFailure(fileFailure, failedFile, failureReason);
    std::string listError;
    if (status != 0 && !listingReadable(listError)) {
        // The program's own failure to open its listing (in the current
        // directory) is the cause to name, when that is what happened; the
        // text names the listing, so its reason alone follows.
        const bool listingFailed = fileFailed && std::filesystem::path(failedFile).filename() == "list.err";
        // The most specific reason wins: the program's own failure to open the listing, then a
        // failure on another file, then the reason found when trying the listing here.
        const std::string cause = listingFailed ? failureReason : fileFailed ? fileFailure : listError;
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Info : Attenuation Program: \nFatal Error:\nCannot open file 'list.err': %s\n", cause.c_str());
        state.Show_Notice(message);
        return 10;
    }
    // Reached with any status once the listing is readable or not needed, so a recorded file
    // failure ends the run even if the program returned 0, and comes before the notice of a failed
    // run.
    if (fileFailed) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Attenuation Program: %s", fileFailure.c_str());
        return 26;
    }
    if (status == 0)
        return 0;
    // The run goes on; the spectra of this pair are not rescaled.
    if (!attenuationNotice(state)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Info : Attenuation Program: \nFatal Error:\nCannot open file 'list.err': %s\n",
                      Open_Reason(errno).c_str());
        state.Show_Notice(message);
        return 10;
    }
    return -1;
}

// Takes over the open protocol: it is closed here or handed to Close_Written, so the caller must
// not use or close it afterwards. On success the process is left in the working directory; the
// failure paths do not go back there.
int Finish_Spectra_Preparation(RavlinProjectState &state, const std::string &kelvo, std::FILE *protocol,
                               const std::string &protocolPath,
                               const std::function<int(char *, std::string &)> &prepareTorvix, char *message)
{
    Remove_Spectra_Files(kelvo, "att1");
    char torvixMessage[DRIVER_MESSAGE_SIZE];
    std::string torvixFailure;
    // On a non-zero return the callback must have filled torvixMessage, which is not initialised
    // here and is printed to stderr. The second text is optional and, when given, is added to the
    // message for the user.
    if (prepareTorvix(torvixMessage, torvixFailure) != 0) {
        std::fclose(protocol);
        std::fprintf(stderr, "%s\n", torvixMessage);
        if (torvixFailure.empty())
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Prepare_Torvix Modul Stop!.See console.  ");
        else
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Prepare_Torvix Modul Stop!.See console.: %s",
                          torvixFailure.c_str());
        return 11;
    }

    // Either setting alone starts the correction: with the flag at 0 and a minimum period of 40 s
    // it still runs. It works on the rows that Load_Spectrum_Trace collected in List_Mod_Phvel.
    if (state.Enable_Phase_Velocity_Model_correction == 1 || state.Phase_Velocity_Minimum_Period > 0.0f) {
        const int rc = Phase_Velocity_Correction(protocol, List_Mod_Phvel, state.Phase_Velocity_Minimum_Period,
                                                 std::string(state.Working_directory) + "/PHVEL", message);
        if (rc != 0) {
            std::fclose(protocol);
            return rc;
        }
    }

    std::string protocolError;
    // Writes are buffered, so a full disk may show up only at closing; an unchecked fclose would
    // let a cut-off protocol pass as complete.
    if (!Close_Written(protocol, protocolPath, protocolError)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "OnCalcSpe()\n%s", protocolError.c_str());
        return 1;
    }
    if (!Enter_Spectra_Directory(state.Working_directory, message))
        return 1;
    return 0;
}

// Buffers sized once and reused for every record. Negative counts are raised to 0, since -1
// converted to size_t would ask for a gigantic array. Work copies Trace, and Im to Phase copy Re,
// so in the class Trace must be declared before Work and Re before the others.
Spectrum_Work::Spectrum_Work(const RavlinProjectState &state)
    : N(state.N2N_FFT), Kmax(state.Number_Points_for_every_Record), Tmin(state.Correction_Common_Minimum_Period),
      Tmax(state.Correction_Common_Maximum_Period), Trace(static_cast<size_t>(std::max(N, 0))), Work(Trace),
      Re(static_cast<size_t>(std::max(Kmax, 0))), Im(Re), Omega(Re), Amp(Re), Phase(Re)
{
}

int Begin_Spectra_Preparation(RavlinProjectState &state, std::string &kelvo, std::FILE *&protocol,
                              std::string &protocolPath, char *message)
{
    // Set first, so that after a failure the caller finds a null protocol and has nothing to
    // close.
    protocol = nullptr;
    int rc = Make_Result_Tree(state, message);
    if (rc != 0)
        return rc;
    kelvo = state.Kel_Vo_Directory;
    // The process stays in this directory after the return, and the protocol of an earlier run is
    // truncated by the "w" mode below.
    if (!Enter_Spectra_Directory(kelvo, message))
        return 1;
    protocolPath = kelvo + "/protocol.txt";
    protocol = std::fopen(protocolPath.c_str(), "w");
    if (!protocol) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "OnCalcSpe()\nCannot open file \n'%s': %s", protocolPath.c_str(),
                      Open_Reason(errno).c_str());
        return 1;
    }
    // Load_Spectrum_Trace appends one row per trace to this list. Without clearing it, the rows of
    // an earlier run would enter the phase velocity correction again.
    List_Mod_Phvel.clear();
    Number_List_Mod_Phvel = 0;
    Write_Protocol_Header(protocol);
    return 0;
}

// Prepares one trace for Compute_Spectrum: reads the record, copies its samples into the work
// buffer, fills the trace and the spectrum fields of the state, and registers the trace for the
// phase velocity correction. Must follow Begin_Spectra_Preparation. A success leaves the process
// in kelvo, where the numeric routines then work with relative names.
int Load_Spectrum_Trace(RavlinProjectState &state, Spectrum_Work &work, const Spectrum_Request &request,
                        const std::string &kelvo, int pair, const std::string &key, Spectrum_Trace &trace, char *message)
{
    if (!Enter_Spectra_Directory(Wfdisc_Directory(state), message))
        return 5;
    int index = -1;
    if (Read_Seismogram(state, index, request.Position, request.Record.c_str(), message) != 0)
        return 5;
    SeiRecord &rec = *state.Database->Sei()->sei[index];
    trace.Rec = &rec;
    // The trace's normalisation; a rotated record gets its own value back
    // at once, so that the table is as loaded on every path out.
    trace.Norm = rec.norm;
    if (rec.comp[0] == 'r')
        rec.norm = AMPe;
    else if (rec.comp[0] == 't')
        rec.norm = AMPn;
    if (!Enter_Spectra_Directory(kelvo, message))
        return 1;

    const float dt = state.Delta_t_in_records;
    const int nsample = std::max(state.Spectrum_Sample_Count, 0);
    bool refused = false;
    if (!Same_Sampling_Interval(rec, dt, request.Record, message)) {
        refused = true;
    } else if (nsample > work.N) {
        // Keeps the copy below inside work.Trace, which holds N values. A record of exactly N
        // samples is accepted.
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Record '%s' holds %d samples, more than the FFT length %d",
                      request.Record.c_str(), nsample, work.N);
        refused = true;
    }
    if (!refused) {
        // The buffers still hold the previous record. With N = 1024 and 1000 samples, the last 24
        // values must be zeros and not the tail of a longer trace.
        std::fill(work.Trace.begin(), work.Trace.end(), 0.0f);
        std::fill(work.Work.begin(), work.Work.end(), 0.0f);
        if (rec.samples && nsample > 0)
            std::copy(rec.samples, rec.samples + nsample, work.Trace.begin());
    }
    // The samples are needed no longer, whether copied or refused. The pointer is set to null so
    // that the table does not keep an address already freed.
    delete[] rec.samples;
    rec.samples = nullptr;
    if (refused)
        return 5;
    trace.Samples = nsample;

    if (!Component_Code(rec.comp[0], rec.azimuth, trace.Wave, trace.Component)) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Record '%s' has component '%c', not z, r or t",
                      request.Record.c_str(), rec.comp[0]);
        return 5;
    }
    state.Spectrum_Interval = dt;
    state.Spectrum_Component_Code = trace.Component;
    state.Spectrum_Wave_Letter = trace.Wave;
    state.Spectrum_Minimum_Period = request.Minimum_Period;
    state.Spectrum_Point_Count = static_cast<int>(request.Points);
    state.Spectrum_Maximum_Period = request.Maximum_Period;

    // For pair 4 the name is the wave letter followed by "05att1". These are the seven characters
    // whose length Compute_Spectrum passes, which holds while the pair's number has two digits.
    std::snprintf(trace.Name, sizeof trace.Name, "%c%2.2datt1", trace.Wave, pair + 1);
    char phvel[MOD_PHVEL_WIDTH + 16];
    // Only the first three characters of the name go into the row, the wave letter and the two
    // digits of the pair, followed by the key.
    std::snprintf(phvel, sizeof phvel, "%3.3s %s", trace.Name, key.c_str());
    List_Mod_Phvel.append(phvel);
    Number_List_Mod_Phvel = List_Mod_Phvel.count();
    return 0;
}

// Needs a trace filled by Load_Spectrum_Trace and the samples still in work.Trace, so each trace
// has to be computed before the next one is loaded into the same buffers.
int Compute_Spectrum(RavlinProjectState &state, Spectrum_Work &work, const Spectrum_Request &request,
                     Spectrum_Trace &trace, int orbit, char *message)
{
    SeiRecord &rec = *trace.Rec;
    int ierr = 0;
    const float t0 = state.Spectrum_Relative_Start;
    const float dt = state.Delta_t_in_records;
    Forget_File_Failure();
    // The Fortran routine takes its arguments by address, hence the local copies t0 and dt. The
    // closing 1 and 7 are the lengths of the two character arguments, the wave letter and the file
    // name; they must follow any change of the name's format.
    Numeric_Routines().ravlin(&work.N, work.Trace.data(), work.Work.data(), work.Re.data(), work.Im.data(),
                              work.Omega.data(), &work.Kmax, work.Amp.data(), work.Phase.data(), &trace.Samples,
                              &t0, &dt, &trace.Component, &trace.Wave, &work.Tmin, &work.Tmax, trace.Name, &ierr,
                              &trace.Norm, &rec.distance, &rec.azimuth, &rec.nzeros, &rec.npoles, &rec.a0,
                              reinterpret_cast<const std::complex<float> *>(rec.zeros),
                              reinterpret_cast<const std::complex<float> *>(rec.poles), &orbit, 1, 7);
    state.Spectrum_Error = ierr;
    int rc = Spectrum_Run_Status(ierr, request.Record, message);
    if (rc != 0 || request.Points == 0)
        return rc;
    // A request with points of its own gets its file shortened to the part of the common grid
    // counted from its minimum period; one with 0 points has already returned above and keeps all
    // Kmax points.
    const long cut = Att1_Cut_Count(work.Tmin, work.Tmax, work.Kmax, request.Minimum_Period);
    return Cut_Att1_File(trace.Name, work.Kmax, cut, message);
}

// Runs after the spectra of the pair were computed, in the same directory. Each element of spectra
// holds a wave letter and the count handed to the rescaling. A failed program whose listing was
// shown counts as success here, so the remaining pairs go on.
int Attenuate_Pair(RavlinProjectState &state, int pair, int orbit,
                   const std::vector<std::pair<char, long>> &spectra, char *message)
{
    int status = 0;
    Forget_File_Failure();
    Numeric_Routines().qmain(&status, &orbit);
    const int rc = Attenuation_Run_Status(state, status, message);
    if (rc == -1)
        return 0;
    if (rc != 0)
        return rc;
    for (const auto &spectrum : spectra) {
        // A count of 0 or less marks a spectrum whose mod1 file is left as it is.
        if (spectrum.second <= 0)
            continue;
        char mod[24];
        // The same letter and two-digit number as in the att1 name made by Load_Spectrum_Trace;
        // the two formats must stay alike, or the file of another pair would be addressed.
        std::snprintf(mod, sizeof mod, "%c%2.2dmod1", spectrum.first, pair + 1);
        // The first failure ends the loop, so files handled before it stay rescaled.
        if (int failed = Rescale_Mod1_File(mod, spectrum.second, message))
            return failed;
    }
    return 0;
}
