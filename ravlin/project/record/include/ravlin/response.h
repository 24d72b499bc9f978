// Instrument response files.
//
// A response file is a text of stages, each a header line followed by its
// body.  Lines beginning with '#' and empty lines are comments; they may
// stand anywhere and belong to the stage whose header follows them or whose
// body they stand in.
//
//   header:  source stage identifier type [description]
//            source: theoretical | measured | unknown
//            type:   paz | fap | fir | iir
//   paz/iir: A0 [f0]
//            npoles, then npoles lines "re im re-error im-error"
//            nzeros, then nzeros lines of the same four values
//   fap:     npoints, then lines "frequency amplitude phase amp-error phase-error"
//   fir:     samplerate [decimation]
//            nnum, then nnum lines "coefficient error"
//            nden, then nden lines "coefficient error"
// Missing trailing values of a line read as 0; text after them is ignored.
// A count of 0 or less is followed by no lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct ResponseComplex {
    double re, im;
};

// Body of a paz (poles and zeros) or iir stage.
struct PazResponse {
    int npoles = 0;
    int nzeros = 0;
    double a0 = 0.0; // normalisation constant
    double f0 = 0.0; // normalisation frequency
    std::vector<ResponseComplex> poles, pole_errors;
    std::vector<ResponseComplex> zeros, zero_errors;
};

// Body of a fap (frequency, amplitude, phase) stage.
struct FapResponse {
    int npoints = 0;
    std::vector<double> frequency, amplitude, amplitude_error, phase, phase_error;
};

// Body of a fir stage.
struct FirResponse {
    int nnum = 0;
    int nden = 0;
    double samprate = 0.0;
    int decimation = 0;
    std::vector<double> num, num_error, den, den_error;
};

enum ResponseSource { RESPONSE_THEORETICAL = 0, RESPONSE_MEASURED = 1, RESPONSE_UNKNOWN = 2 };
enum ResponseType { RESPONSE_PAZ = 0, RESPONSE_FAP = 1, RESPONSE_FIR = 2, RESPONSE_IIR = 3 };

struct ResponseGroup {
    int source = 0;            // index into Srctypes
    int stage = 0;             // stage number
    char id[16] = {};          // identifier, at most 15 characters
    int type = 0;              // index into Types
    char description[52] = {}; // at most 51 characters, empty when absent
    std::vector<std::string> comments; // whole comment lines, without line end
    void *data = nullptr;      // PazResponse (paz, iir), FapResponse or FirResponse
};

// A response: its stage groups in file order.
struct Response {
    std::vector<ResponseGroup> groups;
};

// The file being read and the number of its lines read so far, comments
// included, so that a message can name the line it is about.
struct ResponseInput {
    std::FILE *file;
    int line = 0;
};

// One row per stage type: code (the row index), word, and the operations
// that read a body from the file and free it.
struct ResponseTypeRow {
    int code;
    const char *name;
    int (*read)(ResponseInput &in, ResponseGroup *group); // 0, 501 (end of file) or -1 (memory)
    void (*free)(void *data);
};
extern const ResponseTypeRow Types[];
extern const int NTypes;

struct ResponseSourceRow {
    int code;
    const char *name;
};
extern const ResponseSourceRow Srctypes[];
extern const int NSrctypes;

// Reads the open file to its end into a new response and sets *response.
// 0: read to the end (a file without a stage gives an empty response).
// 501: a source or type word not in the tables, a number too large for its
//      type (an int count, stage or decimation, a double value; logged as
//      written), or the end of the file inside a stage body; the response
//      is freed and *response is null.
// -1: out of memory; the response is freed and *response null when this
//     happened inside a stage body, else the stages read so far are kept.
// Messages go to the kit's error log; one of a 501 names the line of the
// file (counted from 1, comment lines included) and what was expected
// there: "Bad source = 'garbage' in file line 1; expected theoretical,
// measured or unknown", "End of file after line 4; expected pole 2 of 2".
int read_response(std::FILE *file, Response **response);

// Frees every stage body through its type's operation, the comments, the
// stage list and the response.  A null response does nothing.
void free_response(Response *response);

// The first poles-and-zeros stage in file order, null when there is none.
const PazResponse *FirstPazStage(const Response *response);
