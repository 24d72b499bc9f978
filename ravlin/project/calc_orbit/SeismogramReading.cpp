// Reading one project record's samples: a vertical record as stored, a
// radial or transverse record rotated from its station's north and east
// records; shared by both builds' forms of Read_Seismogram.
#include <ravlin/CalcOrbit.h>
#include <ravlin/ProjectState.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double DEG = 0.017453292;


// The record's list time text without its leading blanks.
std::string listTime(double epoch)
{
    const std::string text = ListTimeText(epoch);
    return text.substr(text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                         : text.find_first_not_of(' '));
}

std::string recordKey(const SeiRecord &r)
{
    return RecordName(r);
}

void notFound(const char *recordName, char *message)
{
    std::snprintf(message, CALC_MESSAGE_SIZE, "Error: Not found Sei Record  for %s !", recordName);
}

// Reads the record's samples from dir/dfile at byte foff into a new buffer
// (the old one, if any, is freed), decoded by the record's datatype.  0, or
// 5 / 17 with the message.
int readSamples(SeiRecord &rec, const char *arch, const char *swapToken, char *message)
{
    delete[] rec.samples;
    rec.samples = nullptr;
    const std::string path = std::string(rec.dir) + "/" + rec.dfile;
    SampleEncoding encoding;
    if (!Sample_Encoding(rec.datatype, arch, swapToken, encoding)) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Error: Record %s: datatype '%s' is not t4, f4, s4 or i4",
                      Record_Description(rec).c_str(), rec.datatype);
        return 17;
    }
    const long count = rec.nsample > 0 ? rec.nsample : 0;
    // Named by the wfdisc row: a FIFO or a device there is refused.
    std::string kind;
    std::FILE *f = Open_Regular_File(path.c_str(), kind);
    if (!f) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error: Cannot open file  %s%s", path.c_str(),
                      Kind_Line(kind).c_str());
        return 5;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(count) * 4);
    size_t got = 0;
    if (rec.foff >= 0 && std::fseek(f, rec.foff, SEEK_SET) == 0)
        got = std::fread(bytes.data(), 4, static_cast<size_t>(count), f);
    std::fclose(f);
    if (static_cast<long>(got) < count) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error: File %s holds %ld of %ld samples", path.c_str(),
                     static_cast<long>(got), count);
        return 17;
    }
    float *values = new float[count > 0 ? count : 1]();
    Decode_Samples(encoding, bytes.data(), count, values);
    rec.samples = values;
    return 0;
}

void freeSamples(SeiRecord &rec)
{
    delete[] rec.samples;
    rec.samples = nullptr;
}

float wrapAngle(float a)
{
    return a < 0.0f ? a + 360.0f : a;
}

} // namespace

int Find_Seismogram_Records(const SeismogramSource &source, int listPosition, const char *recordName, int &in,
                            int &ie, char *message)
{
    const set_sei *table = source.Table;
    const int nsei = table ? table->nsei : 0;
    in = ie = -1;

    // Keys.
    const std::string name = StrToLowerCopy(recordName ? recordName : "");
    const bool vertical = !name.empty() && name.back() == 'z';
    std::string key = name, partnerKey;
    if (!vertical && !name.empty()) {
        key.back() = 'n';
        partnerKey = name;
        partnerKey.back() = 'e';
    }

    // The time text of the project record entry at the same position.
    std::string timeText;
    if (listPosition >= 0 && listPosition < source.RecordCount && source.RecordList &&
        source.RecordList[listPosition]) {
        const char *entry = source.RecordList[listPosition];
        const char *blank = std::strchr(entry, ' ');
        if (blank) {
            while (*blank == ' ')
                ++blank;
            timeText = blank;
        }
    }

    // The record: key and list time must both match.
    for (int i = 0; i < nsei && in < 0 && !timeText.empty(); ++i) {
        const SeiRecord &r = *table->sei[i];
        if (Record_Keys_Equal(recordKey(r), key) && timeText.find(listTime(r.lddate)) != std::string::npos)
            in = i;
    }
    if (in < 0) {
        notFound(recordName, message);
        return 2;
    }
    if (vertical)
        return 0;

    // The east partner of nearest list time (ties: the later one).
    const SeiRecord &N = *table->sei[in];
    double best = std::fabs(N.lddate);
    for (int i = 0; i < nsei; ++i) {
        const SeiRecord &r = *table->sei[i];
        if (!Record_Keys_Equal(recordKey(r), partnerKey))
            continue;
        const double d = std::fabs(r.lddate - N.lddate);
        if (d <= best) {
            best = d;
            ie = i;
        }
    }
    if (ie < 0) {
        notFound(recordName, message);
        return 2;
    }
    return 0;
}

int Trace_Record(const char *recordName, int in, int ie)
{
    const size_t length = recordName ? std::strlen(recordName) : 0;
    const bool transverse =
        length > 0 && std::tolower(static_cast<unsigned char>(recordName[length - 1])) == 't';
    return ie >= 0 && !transverse ? ie : in;
}

int Read_Stored_Samples_With(SeismogramSource &source, const SeismogramPolicy &policy, int listPosition,
                             const char *recordName, int &in, int &ie, char *message)
{
    if (Find_Seismogram_Records(source, listPosition, recordName, in, ie, message) != 0)
        return 2;

    const char *arch = std::getenv("ZEL_ARCHITECTURE_");
    if (!arch) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:> It is not define env variable 'ZEL_ARCHITECTURE_'");
        return 16;
    }

    SeiRecord &N = *source.Table->sei[in];
    int rc = readSamples(N, arch, policy.Swap_Token, message);
    if (rc != 0 || ie < 0)
        return rc;
    rc = readSamples(*source.Table->sei[ie], arch, policy.Swap_Token, message);
    if (rc != 0)
        freeSamples(N);
    return rc;
}

int Read_Seismogram_With(SeismogramSource &source, const SeismogramPolicy &policy, int &indexOut,
                         int listPosition, const char *recordName, char *message)
{
    set_sei *table = source.Table;
    const std::string name = StrToLowerCopy(recordName ? recordName : "");
    const bool vertical = !name.empty() && name.back() == 'z';
    int in = -1, ie = -1;
    const int rc = Read_Stored_Samples_With(source, policy, listPosition, recordName, in, ie, message);
    if (rc != 0)
        return rc;

    SeiRecord &N = *table->sei[in];
    if (vertical) {
        const float c = static_cast<float>(std::cos(N.vang * DEG));
        for (int k = 0; k < N.nsample; ++k)
            N.samples[k] *= c;
        N.comp[0] = 'z';
        N.comp[1] = '\0';
        indexOut = in;
        source.Sample_Count = N.nsample;
        source.Relative_Start = N.rel_start;
        return 0;
    }

    SeiRecord &E = *table->sei[ie];

    // Alignment: sample k of the earlier record and sample k - shift of the
    // later one are simultaneous.
    const int nN = N.nsample > 0 ? N.nsample : 0;
    const int nE = E.nsample > 0 ? E.nsample : 0;
    const bool eastLater = E.rel_start > N.rel_start;
    const float dt = eastLater ? E.dt : N.dt;
    // A shift beyond both records (or an unusable interval) pairs nothing.
    const float steps = std::fabs(E.rel_start - N.rel_start) / dt + 0.5f;
    const long shift = steps < 1e9f ? static_cast<long>(steps) : 1000000000L;

    std::vector<float> R(static_cast<size_t>(nE), 0.0f), T(static_cast<size_t>(nN), 0.0f);
    AMPe = E.norm;
    AMPn = N.norm;
    const double hN = N.hang * DEG, hE = E.hang * DEG, beta = E.back_azimuth * DEG;
    const double AN = N.norm, AE = E.norm;
    for (long k = 0;; ++k) {
        const long kN = eastLater ? k + shift : k;
        const long kE = eastLater ? k : k + shift;
        if (kN >= nN || kE >= nE)
            break;
        const double n = N.samples[kN], e = E.samples[kE];
        const double X = n * AN * std::cos(hN) + e * AE * std::cos(hE);
        const double Y = n * AN * std::sin(hN) + e * AE * std::sin(hE);
        T[static_cast<size_t>(kN)] = static_cast<float>(X * std::sin(beta) - Y * std::cos(beta));
        R[static_cast<size_t>(kE)] = static_cast<float>(-X * std::cos(beta) - Y * std::sin(beta));
    }

    // Normalisation by the largest absolute value.
    float maxT = 0.0f, maxR = 0.0f;
    for (float v : T)
        maxT = std::fmax(maxT, std::fabs(v));
    for (float v : R)
        maxR = std::fmax(maxR, std::fabs(v));
    if (!(maxT > 0.0f) || !(maxR > 0.0f)) {
        const SeiRecord &zero = !(maxT > 0.0f) ? N : E;
        std::snprintf(message, CALC_MESSAGE_SIZE, "Error: Record %s holds only zero samples", RecordName(zero).c_str());
        freeSamples(N);
        freeSamples(E);
        return 18;
    }
    for (float &v : T)
        v /= maxT;
    for (float &v : R)
        v /= maxR;
    N.norm = maxT;
    E.norm = maxR;

    // Renaming: E becomes the radial, N the transverse record.  Their
    // orientation is that of a rotated component; the sitechan angles that
    // the rotation works from stay as loaded, so that reading the other
    // component of the pair later rotates the same ground motion again.
    const float b = E.back_azimuth;
    E.comp[0] = 'r';
    E.comp[1] = '\0';
    E.or_vang = 90.0f;
    E.or_hang = wrapAngle(b - 180.0f);
    N.comp[0] = 't';
    N.comp[1] = '\0';
    N.or_vang = 90.0f;
    N.or_hang = wrapAngle(b - 90.0f);

    // Hand over; the main program negates the trace of an even orbit.
    const bool transverse = Trace_Record(recordName, in, ie) == in;
    SeiRecord &keep = transverse ? N : E;
    SeiRecord &drop = transverse ? E : N;
    const std::vector<float> &trace = transverse ? T : R;
    const float sign =
        policy.Sign_By_Orbit && std::strtol(keep.orbit, nullptr, 10) % 2 == 0 ? -1.0f : 1.0f;
    for (size_t k = 0; k < trace.size(); ++k)
        keep.samples[k] = sign * trace[k];
    freeSamples(drop);
    drop.norm = transverse ? AMPe : AMPn;
    indexOut = transverse ? in : ie;
    source.Sample_Count = keep.nsample;
    source.Relative_Start = keep.rel_start;
    return 0;
}

int Read_Seismogram_With(RavlinProjectState &state, const SeismogramPolicy &policy, int &indexOut,
                         int listPosition, const char *recordName, char *message)
{
    SeismogramSource source;
    source.Table = state.Database ? state.Database->Sei() : nullptr;
    source.RecordList = state.RecordInList.entries();
    source.RecordCount = state.RecordInList.count();
    const int rc = Read_Seismogram_With(source, policy, indexOut, listPosition, recordName, message);
    if (rc == 0) {
        state.Spectrum_Sample_Count = source.Sample_Count;
        state.Spectrum_Relative_Start = source.Relative_Start;
    }
    return rc;
}
