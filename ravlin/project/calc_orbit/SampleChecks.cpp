// Sample encodings of the wfdisc datatype codes and the checks made before
// a record's samples are read.
#include <ravlin/CalcOrbit.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/SpectralRange.h>
#include <ravlin/record.h>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Looks at the byte of the integer 1 that has the lowest address: it is 1 on a little-endian host
// and 0 on a big-endian one.
bool hostIsLittleEndian()
{
    const std::uint32_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// Builds the value by shifts, so the result depends neither on the host's byte order nor on the
// alignment of b. The bytes 00 00 01 00 give 256 here and 65536 in littleEndianWord. The casts
// come before the shifts because a byte of 0x80 or more, promoted to int, would be shifted into
// the sign bit.
std::uint32_t bigEndianWord(const unsigned char *b)
{
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

std::uint32_t littleEndianWord(const unsigned char *b)
{
    return (std::uint32_t(b[3]) << 24) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
}

} // namespace

// The codes must match exactly, and a null datatype counts as an empty one. When the result is
// false, encoding has not been set and must not be used.
bool Sample_Encoding(const char *datatype, const char *arch, const char *swapToken, SampleEncoding &encoding)
{
    const std::string code = datatype ? datatype : "";
    if (code == "t4")
        encoding = SampleEncoding::BigEndianFloat;
    else if (code == "f4")
        encoding = SampleEncoding::LittleEndianFloat;
    else if (code == "s4")
        encoding = SampleEncoding::BigEndianInteger;
    else if (code == "i4")
        encoding = SampleEncoding::LittleEndianInteger;
    else if (code.empty() || code == "-") {
        // Swapped against this host, or as this host stores them.
        const bool swap = arch && swapToken && std::strstr(arch, swapToken);
        // The equality covers four cases: a little-endian host gives big-endian when swapping and
        // little-endian when not; a big-endian host gives little-endian when swapping and
        // big-endian when not.
        encoding = swap == hostIsLittleEndian() ? SampleEncoding::BigEndianFloat : SampleEncoding::LittleEndianFloat;
    } else
        return false;
    return true;
}

// The caller provides 4 * count readable bytes and room for count floats; a count of zero or less
// writes nothing.
void Decode_Samples(SampleEncoding encoding, const unsigned char *bytes, long count, float *out)
{
    const bool big = encoding == SampleEncoding::BigEndianFloat || encoding == SampleEncoding::BigEndianInteger;
    const bool integer =
        encoding == SampleEncoding::BigEndianInteger || encoding == SampleEncoding::LittleEndianInteger;
    for (long k = 0; k < count; ++k) {
        const unsigned char *b = bytes + 4 * k;
        const std::uint32_t word = big ? bigEndianWord(b) : littleEndianWord(b);
        if (integer) {
            std::int32_t v;
            std::memcpy(&v, &word, 4);
            // A float holds integers exactly only up to 2^24 in magnitude, so larger samples are
            // rounded: 16777217 becomes 16777216.
            out[k] = static_cast<float>(v);
        } else {
            // The bits are copied, not converted: the word 0x3F800000 has to become 1.0, not
            // 1065353216.
            std::memcpy(&out[k], &word, 4);
        }
    }
}

std::string Record_Description(const SeiRecord &rec)
{
    // The single-orbit build leaves the orbit empty and never names one.
    const std::string orbit = rec.orbit[0] ? std::string(", orbit ") + rec.orbit : std::string();
    return RecordName(rec) + " (station " + rec.sta + orbit + ", channel " + rec.chan + ", file '" + rec.dir + "/" +
           rec.dfile + "')";
}

// Ties the two constants together: raising either one too far stops the build instead of letting a
// sum reach the float maximum of about 3.4e38.
static_assert(static_cast<double>(SPECTRUM_SAMPLE_LIMIT) * SPECTRAL_RANGE_MAX_FFT * 1.0e4 < 3.4e38,
              "a spectrum of samples up to the limit could overflow a float");

// Returns the index of the first bad sample, or -1 when there is none, which includes a null
// buffer and a count of zero or less. A value exactly at the limit passes. NaN needs the isfinite
// test, since it compares false with the limit.
long First_Unusable_Sample(const float *samples, long count)
{
    for (long k = 0; samples && k < count; ++k)
        if (!std::isfinite(samples[k]) || std::fabs(samples[k]) > SPECTRUM_SAMPLE_LIMIT)
            return k;
    return -1;
}

std::string Unusable_Sample_Refusal(const SeiRecord &rec, long index)
{
    // The index is checked against the buffer first, so a freed buffer or an index out of range is
    // not read.
    const float v = rec.samples && index >= 0 && index < rec.nsample ? rec.samples[index] : 0.0f;
    char value[160];
    if (std::isfinite(v))
        std::snprintf(value, sizeof value, "%g, larger in magnitude than %g, which the spectrum's sums would overflow",
                      static_cast<double>(v), static_cast<double>(SPECTRUM_SAMPLE_LIMIT));
    else
        std::snprintf(value, sizeof value, "%g, not a finite number", static_cast<double>(v));
    const char *arch = std::getenv("ZEL_ARCHITECTURE_");
    char text[1024];
    // The byte position is foff plus four bytes per sample, so sample 3 of a record with foff 100
    // is at byte 112. It is computed in long long to keep large offsets from overflowing.
    std::snprintf(text, sizeof text,
                  "Error: Record %s: sample %ld (from 0; byte %lld of the file) is %s; check the wfdisc datatype "
                  "and the byte order of the file (ZEL_ARCHITECTURE_): the row's datatype is '%s', "
                  "ZEL_ARCHITECTURE_ is '%s'",
                  Record_Description(rec).c_str(), index, static_cast<long long>(rec.foff) + 4LL * index, value,
                  rec.datatype, arch ? arch : "");
    return text;
}

// An empty string means that no record is too long. Null table entries are skipped, and of several
// equally long records the first is named.
std::string Longest_Record_Refusal(const set_sei *table)
{
    const SeiRecord *longest = nullptr;
    for (int i = 0; table && table->sei && i < table->nsei; ++i)
        if (table->sei[i] && (!longest || table->sei[i]->nsamp > longest->nsamp))
            longest = table->sei[i];
    if (!longest || longest->nsamp <= SPECTRAL_RANGE_MAX_FFT)
        return {};
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Error: Record %s: nsamp %d is more than the FFT length %ld; it is the longest record of the "
                  "database: cut the records to %ld samples or fewer",
                  Record_Description(*longest).c_str(), longest->nsamp, SPECTRAL_RANGE_MAX_FFT,
                  SPECTRAL_RANGE_MAX_FFT);
    return text;
}

// Returns 0 with message untouched, or 17 with the first failure found. The row's own fields are
// tested before the file, so the size computed further down starts from a positive count and a
// non-negative offset.
int Check_Record_Samples(const SeiRecord &rec, long maxSamples, char *message, std::size_t size)
{
    const std::string who = Record_Description(rec);
    const auto refuse = [&](const std::string &why) {
        std::snprintf(message, size, "Error: Record %s: %s", who.c_str(), why.c_str());
        return 17;
    };
    char text[256];
    // The negated comparison also catches NaN, and isfinite catches infinity. Read_Seismogram_With
    // divides by dt when it aligns two records.
    if (!std::isfinite(rec.samprate) || !(rec.samprate > 0.0f) || !std::isfinite(rec.dt) || !(rec.dt > 0.0f)) {
        std::snprintf(text, sizeof text, "sampling rate %g is not a finite positive number",
                      static_cast<double>(rec.samprate));
        return refuse(text);
    }
    if (rec.nsamp <= 0 || rec.nsample <= 0) {
        std::snprintf(text, sizeof text, "nsamp %d: the record holds no samples", rec.nsamp);
        return refuse(text);
    }
    if (rec.nsample > maxSamples) {
        std::snprintf(text, sizeof text, "nsamp %d is more than the FFT length %ld", rec.nsample, maxSamples);
        return refuse(text);
    }
    if (rec.foff < 0) {
        std::snprintf(text, sizeof text, "foff %d is negative", rec.foff);
        return refuse(text);
    }
    // Only whether the datatype is known matters here, not the byte order.
    SampleEncoding encoding;
    if (!Sample_Encoding(rec.datatype, std::getenv("ZEL_ARCHITECTURE_"), "linux", encoding)) {
        std::snprintf(text, sizeof text, "datatype '%s' is not t4, f4, s4 or i4", rec.datatype);
        return refuse(text);
    }
    const std::string path = std::string(rec.dir) + "/" + rec.dfile;
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (stat(path.c_str(), &st) != 0)
        return refuse(std::string("cannot read the waveform file: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return refuse("the waveform file is not a regular file");
    // With foff 400 and 1000 samples the file must hold at least 4400 bytes; extra bytes after
    // them are allowed.
    const long long needed = static_cast<long long>(rec.foff) + 4LL * rec.nsample;
    if (static_cast<long long>(st.st_size) < needed) {
        std::snprintf(text, sizeof text,
                      "the file holds %lld bytes; %d samples from foff %d need %lld (empty or truncated file, "
                      "nsamp or foff too large)",
                      static_cast<long long>(st.st_size), rec.nsample, rec.foff, needed);
        return refuse(text);
    }
    // Opened as the samples will be: a file put in place of the one looked
    // at must not block the check.
    std::string kind;
    std::FILE *f = Open_Regular_File(path.c_str(), kind);
    if (!f)
        return refuse(kind.empty() ? std::string("cannot read the waveform file: ") + std::strerror(errno)
                                   : "the waveform file is not a regular file");
    std::fclose(f);
    return 0;
}

// Finds the records by the same lookup as Read_Stored_Samples_With but leaves their sample buffers
// alone. Returns 0, 2 for a record not found, 16 for the missing variable or 17 from
// Check_Record_Samples; message must have room for CALC_MESSAGE_SIZE characters.
int Check_Seismogram(SeismogramSource &source, int listPosition, const char *recordName, long maxSamples,
                     char *message)
{
    int in = -1, ie = -1;
    if (Find_Seismogram_Records(source, listPosition, recordName, in, ie, message) != 0)
        return 2;
    // Required even when the datatype fixes the byte order, because Read_Stored_Samples_With
    // refuses to read without it.
    if (!std::getenv("ZEL_ARCHITECTURE_")) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:> It is not define env variable 'ZEL_ARCHITECTURE_'");
        return 16;
    }
    // A vertical name leaves ie at -1, which is skipped. A horizontal one needs both its north and
    // east records for the rotation, so either can refuse it.
    for (int i : {in, ie}) {
        if (i < 0)
            continue;
        const int rc = Check_Record_Samples(*source.Table->sei[i], maxSamples, message, CALC_MESSAGE_SIZE);
        if (rc != 0)
            return rc;
    }
    return 0;
}
