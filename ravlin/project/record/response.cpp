// Reading and freeing instrument response files.
#include <ravlin/response.h>
#include <ravlin/NumberText.h>

#include <seiskit/seiskit.h>

#include <cstring>
#include <new>

namespace {

// Returned for a malformed or truncated file, as opposed to -1 for lack of memory.
const int kBadFile = 501;

// Reads one line of any length without its line end and counts it.  False
// at the end of the file when nothing was read.
bool readLine(ResponseInput &in, std::string &line)
{
    line.clear();
    // An int, so that EOF stays distinct from every byte value.
    int c;
    bool any = false;
    while ((c = std::getc(in.file)) != EOF) {
        // Set even for a bare line end, which tells an empty line from the end of the file. A last
        // line without a line end is returned as well.
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    // Drops the carriage return of files with CR LF line ends.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (any)
        ++in.line;
    return any;
}

bool isComment(const std::string &line)
{
    // '#' counts only in the first column; a line with blanks before it is data.
    if (!line.empty() && line[0] == '#')
        return true;
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The next line that is not a comment; the comments passed on the way are
// kept.  False at the end of the file.
bool nextDataLine(ResponseInput &in, std::vector<std::string> &comments, std::string &line)
{
    // On success in.line is the number of the line returned, which the messages about its content
    // rely on.
    while (readLine(in, line)) {
        if (!isComment(line))
            return true;
        comments.push_back(line);
    }
    return false;
}

// The next line of a stage body, where `expected` is to come; false at the
// end of the file, with the message that the file ended there.
bool nextBodyLine(ResponseInput &in, std::vector<std::string> &comments, std::string &line,
                  const std::string &expected)
{
    if (nextDataLine(in, comments, line))
        return true;
    // in.line is the last line that could be read, hence "after line".
    elog_log(0, "End of file after line %d; expected %s\n", in.line, expected.c_str());
    return false;
}

// Reads one number at *at and moves *at past it; false when there is none.
// A number too large for its type is logged, quoted as written with the
// line and what it was to be, and ends the file's reading (tooLarge).
template <typename T>
bool scanNumber(const ResponseInput &in, const std::string &expected, const char *&at, T &v, bool &tooLarge)
{
    const char *end = at;
    const NumberRead r = Read_Number(at, v, &end);
    if (r == NumberRead::OutOfRange) {
        elog_log(0, "Number out of range = '%s' in file line %d; expected %s\n",
                 Number_As_Written(at, end).c_str(), in.line, expected.c_str());
        // The return value is false both for no number and for one out of range; only this flag
        // tells them apart. It is never cleared here, so the caller sets it to false first and can
        // pass it through several calls.
        tooLarge = true;
    }
    at = end;
    return r == NumberRead::Read;
}

// Up to n reals from the start of a line; values not present stay 0.
// false when one is too large for a double.
bool scanReals(const ResponseInput &in, const std::string &expected, const std::string &line, double *v, int n)
{
    // All values are set first because the scan stops at the first that is absent: "1.5 2" read
    // for four values gives 1.5, 2, 0, 0.
    for (int k = 0; k < n; ++k)
        v[k] = 0.0;
    const char *at = line.c_str();
    bool tooLarge = false;
    for (int k = 0; k < n && scanNumber(in, expected, at, v[k], tooLarge); ++k)
        ;
    return !tooLarge;
}

// The count at the start of a line (0 when there is none); false when it
// is too large for an int.
bool scanCount(const ResponseInput &in, const std::string &expected, const std::string &line, int &n)
{
    n = 0;
    const char *at = line.c_str();
    bool tooLarge = false;
    // The result is not needed: without a number n stays 0, which reads as an empty list.
    scanNumber(in, expected, at, n, tooLarge);
    return !tooLarge;
}

// Reads a count line and then that many lines of n reals each, handing each
// line's values to take().  0, or 501 at the end of the file.  item names
// one line's values in the messages ("pole": "the number of poles",
// "pole 2 of 5").
template <class Take>
int readList(ResponseInput &in, ResponseGroup *group, int n, const std::string &item, int *count, Take take)
{
    // The item name serves both messages, so it must form its plural with a plain "s".
    const std::string countName = "the number of " + item + "s";
    std::string line;
    if (!nextBodyLine(in, group->comments, line, countName))
        return kBadFile;
    int wanted = 0;
    if (!scanCount(in, countName, line, wanted))
        return kBadFile;
    *count = 0;
    // Bounds n: a fap point uses all five places, and a larger n would write past the array.
    double v[5];
    // A count of 0 or less skips the loop. Storage grows line by line and is not reserved from the
    // count, so a huge count in a short file ends with the end-of-file message.
    for (int k = 0; k < wanted; ++k) {
        const std::string itemName = item + " " + std::to_string(k + 1) + " of " + std::to_string(wanted);
        if (!nextBodyLine(in, group->comments, line, itemName) || !scanReals(in, itemName, line, v, n))
            return kBadFile;
        // The count rises only after the values are stored, so after a failure it still gives the
        // number of complete lines. A bad_alloc thrown by take() passes through to the handler of
        // the body reader.
        take(v);
        ++*count;
    }
    return 0;
}

// Reads the body of both paz and iir stages: constants, then poles, then zeros, the order in which
// the file has them.
int readPoleZeroBody(ResponseInput &in, ResponseGroup *group)
{
    PazResponse *paz = new (std::nothrow) PazResponse;
    if (!paz) {
        elog_log(0, "Out of memory for a poles-and-zeros stage\n");
        return -1;
    }
    // Handed to the group before anything is read, so every later failure leaves the body for
    // read_response() to free; it must not be deleted here as well.
    group->data = paz;
    try {
        const std::string constants = "A0 and f0";
        std::string line;
        if (!nextBodyLine(in, group->comments, line, constants))
            return kBadFile;
        double c[2];
        if (!scanReals(in, constants, line, c, 2))
            return kBadFile;
        paz->a0 = c[0];
        paz->f0 = c[1];
        // The four values of a line are split in pairs: real and imaginary part, then their
        // errors, so both vectors keep the same length.
        int rc = readList(in, group, 4, "pole", &paz->npoles, [paz](const double *v) {
            paz->poles.push_back({v[0], v[1]});
            paz->pole_errors.push_back({v[2], v[3]});
        });
        if (rc != 0)
            return rc;
        return readList(in, group, 4, "zero", &paz->nzeros, [paz](const double *v) {
            paz->zeros.push_back({v[0], v[1]});
            paz->zero_errors.push_back({v[2], v[3]});
        });
    } catch (const std::bad_alloc &) {
        // Lack of memory in the strings or vectors is turned into the code -1, as the reader
        // interface has no exceptions for it.
        elog_log(0, "Out of memory for the poles and zeros of stage %d\n", group->stage);
        return -1;
    }
}

void freePoleZero(void *data) { delete static_cast<PazResponse *>(data); }

// Like the poles-and-zeros reader, gives the new body to the group at once and leaves freeing it
// to the caller. The whole body is one list.
int readFapBody(ResponseInput &in, ResponseGroup *group)
{
    FapResponse *fap = new (std::nothrow) FapResponse;
    if (!fap) {
        elog_log(0, "Out of memory for a frequency-amplitude-phase stage\n");
        return -1;
    }
    group->data = fap;
    try {
        return readList(in, group, 5, "point", &fap->npoints, [fap](const double *v) {
            fap->frequency.push_back(v[0]);
            fap->amplitude.push_back(v[1]);
            // The phase comes before the amplitude error in the file, so the values are stored by
            // position and not in the order of the struct.
            fap->phase.push_back(v[2]);
            fap->amplitude_error.push_back(v[3]);
            fap->phase_error.push_back(v[4]);
        });
    } catch (const std::bad_alloc &) {
        elog_log(0, "Out of memory for the points of stage %d\n", group->stage);
        return -1;
    }
}

void freeFap(void *data) { delete static_cast<FapResponse *>(data); }

// Reads the rates line, then the numerator and the denominator list. The group owns the body from
// the start, also when reading fails.
int readFirBody(ResponseInput &in, ResponseGroup *group)
{
    FirResponse *fir = new (std::nothrow) FirResponse;
    if (!fir) {
        elog_log(0, "Out of memory for a FIR stage\n");
        return -1;
    }
    group->data = fir;
    try {
        const std::string rates = "the sample rate and decimation factor";
        std::string line;
        if (!nextBodyLine(in, group->comments, line, rates))
            return kBadFile;
        // Scanned number by number instead of with scanReals(), because the decimation is an int
        // and must be checked against that range.
        const char *at = line.c_str();
        bool tooLarge = false;
        // The decimation is tried only after a rate was read; a line with the rate alone leaves it
        // at its initial 0.
        if (scanNumber(in, rates, at, fir->samprate, tooLarge))
            scanNumber(in, rates, at, fir->decimation, tooLarge);
        if (tooLarge)
            return kBadFile;
        int rc = readList(in, group, 2, "numerator coefficient", &fir->nnum, [fir](const double *v) {
            fir->num.push_back(v[0]);
            fir->num_error.push_back(v[1]);
        });
        if (rc != 0)
            return rc;
        return readList(in, group, 2, "denominator coefficient", &fir->nden, [fir](const double *v) {
            fir->den.push_back(v[0]);
            fir->den_error.push_back(v[1]);
        });
    } catch (const std::bad_alloc &) {
        elog_log(0, "Out of memory for the coefficients of stage %d\n", group->stage);
        return -1;
    }
}

void freeFir(void *data) { delete static_cast<FirResponse *>(data); }

// The body is a void pointer, so it has to be deleted through the row of its type. Setting it to
// null makes a second call harmless.
void freeGroupData(ResponseGroup &group)
{
    // A type of -1, set while a header is being parsed, has no row and must not be used as an
    // index.
    if (group.data && group.type >= 0 && group.type < NTypes)
        Types[group.type].free(group.data);
    group.data = nullptr;
}

// Splits a line into blank-separated words.
std::vector<std::string> words(const std::string &line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        // Blanks at the end of the line leave j equal to i, so no empty word is added.
        if (j > i)
            out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Cuts a word that is too long and always ends it with a zero byte: a 20-character identifier
// keeps 15 characters in id[16]. The size must be at least 1.
void copyWord(char *dst, std::size_t size, const std::string &word)
{
    std::size_t n = word.size() < size - 1 ? word.size() : size - 1;
    std::memcpy(dst, word.data(), n);
    dst[n] = '\0';
}

} // namespace

// A group's type code is used directly as the index into this table, so each row must stand at the
// position of its enum value. The paz and iir rows share their operations because both bodies are
// a PazResponse.
const ResponseTypeRow Types[] = {
    {RESPONSE_PAZ, "paz", readPoleZeroBody, freePoleZero},
    {RESPONSE_FAP, "fap", readFapBody, freeFap},
    {RESPONSE_FIR, "fir", readFirBody, freeFir},
    {RESPONSE_IIR, "iir", readPoleZeroBody, freePoleZero},
};
const int NTypes = sizeof(Types) / sizeof(Types[0]);

// Searched by word; the code of the matching row is what a group stores, so code and position must
// agree here too.
const ResponseSourceRow Srctypes[] = {
    {RESPONSE_THEORETICAL, "theoretical"},
    {RESPONSE_MEASURED, "measured"},
    {RESPONSE_UNKNOWN, "unknown"},
};
const int NSrctypes = sizeof(Srctypes) / sizeof(Srctypes[0]);

// Each turn of the loop parses one header, lets the reader of its type fill the body and appends
// the group to the list. A group is local until appended, so a failure has to free its body
// separately from those in the list.
int read_response(std::FILE *file, Response **response)
{
    *response = nullptr;
    Response *resp = new (std::nothrow) Response;
    if (!resp) {
        elog_log(0, "Out of memory for a response\n");
        return -1;
    }
    try {
        // Room for five stages in advance, not a limit; the list grows beyond that.
        resp->groups.reserve(5);
    } catch (const std::bad_alloc &) {
        delete resp;
        elog_log(0, "Out of memory for the stage list of a response\n");
        return -1;
    }
    *response = resp;

    // Frees the group still being read, if it may have a body, then the response with the stages
    // already listed. Header errors pass null, since no body exists yet.
    auto fail = [response](Response *r, ResponseGroup *group, int code) {
        if (group)
            freeGroupData(*group);
        free_response(r);
        *response = nullptr;
        return code;
    };

    ResponseInput in{file};
    // Comment lines met before a header, held until the group they belong to has been parsed.
    std::vector<std::string> pending;
    std::string line;
    for (;;) {
        ResponseGroup group;
        try {
            // The end of the file is the regular end only here, between stages; inside a body it
            // is an error. Comment lines after the last stage end up in no group.
            if (!nextDataLine(in, pending, line))
                return 0;
            std::vector<std::string> w = words(line);
            // Makes w[0] to w[4] exist for short headers, missing words being empty, and drops
            // words after the fifth. A header without a type thus fails as an unknown type ''.
            w.resize(5);
            // Starts at -1 because 0 is a valid code. The words are compared exactly, so case
            // matters.
            group.source = -1;
            for (int k = 0; k < NSrctypes; ++k)
                if (w[0] == Srctypes[k].name)
                    group.source = Srctypes[k].code;
            if (group.source < 0) {
                elog_log(0, "Bad source = '%s' in file line %d; expected theoretical, measured or unknown\n",
                         w[0].c_str(), in.line);
                return fail(resp, nullptr, kBadFile);
            }
            const char *at = w[1].c_str();
            bool tooLarge = false;
            // A word that is no number leaves the stage at 0 without an error; only a number out
            // of range is refused.
            scanNumber(in, "the stage number", at, group.stage, tooLarge);
            if (tooLarge)
                return fail(resp, nullptr, kBadFile);
            copyWord(group.id, sizeof group.id, w[2]);
            group.type = -1;
            for (int k = 0; k < NTypes; ++k)
                if (w[3] == Types[k].name)
                    group.type = Types[k].code;
            if (group.type < 0) {
                elog_log(0, "Unknown filter type = '%s' in file line %d; expected paz, fap, fir or iir\n",
                         w[3].c_str(), in.line);
                return fail(resp, nullptr, kBadFile);
            }
            copyWord(group.description, sizeof group.description, w[4]);
            // Moves the waiting comments into the group and leaves pending empty. The body reader
            // then appends its own comments after them, which keeps file order.
            group.comments.swap(pending);
        } catch (const std::bad_alloc &) {
            elog_log(0, "Out of memory for a stage header\n");
            return fail(resp, nullptr, -1);
        }

        // Outside the try block: the body readers catch bad_alloc themselves and report it as -1.
        int rc = Types[group.type].read(in, &group);
        if (rc != 0)
            return fail(resp, &group, rc);

        try {
            // The move copies the data pointer, and ResponseGroup has no destructor that frees it.
            // From here the listed group owns the body, and the local one must not free it.
            resp->groups.push_back(std::move(group));
        } catch (const std::bad_alloc &) {
            // When the list cannot grow, the group was not moved and still holds its body.
            // Returning without fail() keeps the earlier stages for the caller to free.
            freeGroupData(group);
            elog_log(0, "Out of memory for the stage list of a response\n");
            return -1;
        }
        pending.clear();
    }
}

void free_response(Response *response)
{
    if (!response)
        return;
    // Deleting the response alone would leak the bodies, as the groups hold them by plain pointer.
    for (ResponseGroup &g : response->groups)
        freeGroupData(g);
    delete response;
}

// An iir stage is passed over although its body has the same struct. The result belongs to the
// response and ends with it.
const PazResponse *FirstPazStage(const Response *response)
{
    if (!response)
        return nullptr;
    for (const ResponseGroup &g : response->groups)
        if (g.type == RESPONSE_PAZ)
            return static_cast<const PazResponse *>(g.data);
    return nullptr;
}
