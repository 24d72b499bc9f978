// Waveform samples as the wfdisc datatype code stores them, and the checks
// that a record's samples can be read before anything is computed from
// them.
#pragma once

#include <cstddef>
#include <string>

struct SeiRecord;
struct set_sei;
struct SeismogramSource;

// Encodings of 4-byte samples.
enum class SampleEncoding {
    BigEndianFloat,     // t4
    LittleEndianFloat,  // f4
    BigEndianInteger,   // s4
    LittleEndianInteger // i4
};

// The encoding of a datatype code.  An empty code ("" or "-") keeps the
// rule of ZEL_ARCHITECTURE_ (arch): floats, byte-swapped against this host
// when arch contains the build's swapToken ("linux" in the main program,
// "linuxelf" in the single-orbit build), else as this host stores them.
// False for any other code.
bool Sample_Encoding(const char *datatype, const char *arch, const char *swapToken, SampleEncoding &encoding);

// Converts count samples of 4 bytes each into floats.
void Decode_Samples(SampleEncoding encoding, const unsigned char *bytes, long count, float *out);

// Largest magnitude of a sample that a spectrum takes.  The spectrum's FFT
// works in 4-byte floats and sums up to SPECTRAL_RANGE_MAX_FFT (2^15)
// samples into one bin, each times a factor of magnitude 1, so a bin can
// reach 2^15 times the largest sample: below 3.3e34 with this limit, which
// leaves a margin of 1e4 under the largest float (3.4e38) for the window
// scale (the sampling interval) and the instrument correction that multiply
// the bins afterwards.  Counts or ground motion stay many orders of
// magnitude below it; a larger value is a sample read with the wrong
// datatype or byte order, or no sample at all.
constexpr float SPECTRUM_SAMPLE_LIMIT = 1.0e30f;

// Index of the first of count samples that is not finite or larger in
// magnitude than SPECTRUM_SAMPLE_LIMIT; -1 when there is none.
long First_Unusable_Sample(const float *samples, long count);

// Why the record's sample at index (from 0, as First_Unusable_Sample found
// it in the record's samples as stored) cannot enter a spectrum: "Error:
// Record <Record_Description>: sample 1000 (from 0; byte 4000 of the file)
// is nan, not a finite number; check the wfdisc datatype and the byte order
// of the file (ZEL_ARCHITECTURE_): the row's datatype is 't4',
// ZEL_ARCHITECTURE_ is '<value>'"; a finite sample "is 3e+38, larger in
// magnitude than 1e+30, which the spectrum's sums would overflow; check
// ...".
std::string Unusable_Sample_Refusal(const SeiRecord &rec, long index);

// "KIEV:1:LHN (station KIEV, orbit 1, channel LHN, file 'dir/dfile')"; a
// record without an orbit (the single-orbit build) gives "KIEV:LHN (station
// KIEV, channel LHN, file 'dir/dfile')".
std::string Record_Description(const SeiRecord &rec);

// Why the spectral range offers no FFT length: "Error: Record
// <Record_Description>: nsamp %d is more than the FFT length 32768; it is
// the longest record of the database: cut the records to 32768 samples or
// fewer" for the first record of the table with the largest nsamp; empty
// while no record is longer than SPECTRAL_RANGE_MAX_FFT samples.
std::string Longest_Record_Refusal(const set_sei *table);

// Checks, without reading them, that the samples of one record can be read
// from its file (relative to the current directory): finite sampling rate,
// 0 < nsamp <= maxSamples, foff >= 0, a known datatype and a regular file
// holding 4 * nsamp bytes from foff.  0, or 17 with a message naming the
// record.
int Check_Record_Samples(const SeiRecord &rec, long maxSamples, char *message, std::size_t size);

// The records that Read_Seismogram would read for the project record
// recordName at listPosition, checked as above, with ZEL_ARCHITECTURE_
// required.  0, or Read_Seismogram's codes 2, 16 and 17 with the message.
int Check_Seismogram(SeismogramSource &source, int listPosition, const char *recordName, long maxSamples,
                     char *message);

// The records that hold the samples of the project record recordName at
// listPosition, found by the build's record key (RecordName) compared whole: in, the record of that name (a horizontal one through its
// north record) whose list time matches the entry, and for a horizontal
// name ie, the east record of nearest list time (-1 for a vertical name).
// 0, or 2 with "Not found" in message.
int Find_Seismogram_Records(const SeismogramSource &source, int listPosition, const char *recordName, int &in,
                            int &ie, char *message);

// Which of the records in and ie that Find_Seismogram_Records found for
// recordName holds the trace Read_Seismogram hands over: in for a vertical
// name (ie -1) and for a transverse one, ie for any other horizontal name
// (the radial trace).
int Trace_Record(const char *recordName, int in, int ie);
