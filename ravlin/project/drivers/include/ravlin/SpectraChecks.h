// Checks made before the spectra preparation touches any result file: every
// record that the description list will use must be readable as it stands.
#pragma once

#include <ravlin/SpectralRange.h>

#include <string>

class RavlinProjectState;

// Largest FFT length the spectra preparation works with.
constexpr long SPECTRA_MAX_FFT = SPECTRAL_RANGE_MAX_FFT;

// The directory of the project's wfdisc table, absolute.
std::string Wfdisc_Directory(const RavlinProjectState &state);

// Checks the records of every description-list entry as the waveform reader
// will find them (the north and east records of a horizontal name): finite
// sampling rate, 0 < nsamp <= the project's FFT length, foff >= 0, a known
// datatype, ZEL_ARCHITECTURE_ set, the samples present in the file, and for
// each of them (both records of a horizontal pair) the project's sampling
// interval and a last sample after the origin time (rel_start + (nsamp - 1)
// dt > 0), and their samples as read from the file all finite and within
// SPECTRUM_SAMPLE_LIMIT (SampleChecks.h); a record that ends before the
// origin time is advised to be left out, or the origin row changed, when
// another record of the project reaches that time, else to put the event's
// origin in the first origin row.  The current directory is the same
// afterwards.  0, or 5 with the reason and the record (station, orbit,
// channel and file) in message (of DRIVER_MESSAGE_SIZE characters); an
// entry without its spectral range gives 7.  Nothing is written.
int Check_Spectra_Records(RavlinProjectState &state, char *message);
