// Waveform reading: a vertical record whose nsamp, foff and datatype come
// from the first bytes of the input and whose file holds the rest.
#include "FuzzSupport.h"

#include <ravlin/CalcOrbit.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/record.h>
#include <ravlin/ProjectState.h>
#include <ravlin/util.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Builds a record by hand from the first six bytes and writes the rest as its data file. The
// record goes into a table of one entry with a matching list text, and the waveform is read only
// if the check before it returned 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        setenv("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu", 1);
        return true;
    }();
    (void)ready;
    if (size < 6)
        return 0;
    static const char *const types[] = {"t4", "f4", "s4", "i4", "", "-", "x9"};
    SeiRecord *rec = new SeiRecord();
    std::strcpy(rec->sta, "KIEV");
    std::strcpy(rec->chan, "LHZ");
    std::strcpy(rec->orbit, "1");
    rec->comp[0] = 'z';
    // Two bytes, low one first, taken as a signed 16-bit number: 0xFF 0xFF gives -1, so negative
    // counts reach the check as well.
    rec->nsamp = rec->nsample = static_cast<int16_t>(data[0] | (data[1] << 8));
    rec->foff = static_cast<int16_t>(data[2] | (data[3] << 8));
    // The 7 is the number of entries in types and must follow it; byte 4 = 9 picks index 2, "s4".
    std::strcpy(rec->datatype, types[data[4] % 7]);
    rec->samprate = 1.0f;
    rec->dt = 1.0f;
    rec->vang = static_cast<float>(data[5]);
    std::strcpy(rec->dir, ".");
    std::strcpy(rec->dfile, "w.bin");
    fuzz::writeFile("w.bin", data + 6, size - 6);

    SeiRecord *records[1] = {rec};
    set_sei table{1, rec->nsamp, records};
    const std::string entry = "KIEV:1:LHZ  " + ListTimeText(rec->lddate);
    const char *list[1] = {entry.c_str()};
    SeismogramSource source;
    source.Table = &table;
    source.RecordList = list;
    source.RecordCount = 1;
    char message[CALC_MESSAGE_SIZE];
    if (Check_Seismogram(source, 0, "KIEV:1:LHZ", 4096, message) == 0) {
        int index = -1;
        Read_Seismogram(source, index, 0, "KIEV:1:LHZ", message);
    }
    delete[] rec->samples;
    delete rec;
    return 0;
}
