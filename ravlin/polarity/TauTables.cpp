// Shared storage of the tau-p tables, the table reader and the unit and
// console helpers of the table routines.
#include <ravlin/polarity/TauTables.h>
#include <ravlin/polarity/TauTableChecks.h>

#include <ravlin/polarity/TauRecordIO.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

TabC tabc_;
BrkC brkc_;
UmdC umdc_;
PcdC pcdc_;
PdeC pdec_ = {{{0}}, {{0}}, 1.1f, 4};
PrtflC prtflc_ = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                  {0, 0}};

// Command-line access of the Fortran run-time.  The argument table is never
// registered by this program's main, so iargc_ reports -1.
extern "C" integer iargc_(void);
extern "C" void getarg_(integer *k, char *buffer, ftnlen length);

namespace {

using taup::readFramedRecord;
using taup::RecordParser;

std::string firstWord(const char *p, ftnlen n)
{
    ftnlen len = 0;
    while (len < n && p[len] != ' ' && p[len] != '\0')
        ++len;
    return std::string(p, static_cast<std::size_t>(len));
}

bool allBlank(const char *p, ftnlen n)
{
    for (ftnlen i = 0; i < n; ++i)
        if (p[i] != ' ' && p[i] != '\0')
            return false;
    return true;
}

bool fileExists(const std::string &name)
{
    std::FILE *f = std::fopen(name.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// Opens an unformatted file for a unit; |mode| as in assign_.
std::FILE *openUnformatted(const std::string &name, integer mode)
{
    integer m = mode < 0 ? -mode : mode;
    if (m == 1)
        return std::fopen(name.c_str(), "rb");
    if (m == 2 && fileExists(name))
        return std::fopen(name.c_str(), "r+b");
    return std::fopen(name.c_str(), "w+b");
}

// Leaves the storage without branches, segments or model after a failed read.
void clearCounts()
{
    brkc_.nseg = 0;
    brkc_.nbrn = 0;
    brkc_.ku[0] = brkc_.ku[1] = 0;
    brkc_.km[0] = brkc_.km[1] = 0;
    umdc_.mt[0] = umdc_.mt[1] = 0;
}

bool inRange(long v, long lo, long hi) { return v >= lo && v <= hi; }

struct HeaderCounts {
    integer nasgr = 0;
    long lastRecord = 0;
};

bool parseHeader(std::FILE *f, HeaderCounts &hc)
{
    std::vector<unsigned char> rec[6];
    for (int r = 0; r < 6; ++r)
        if (!readFramedRecord(f, static_cast<std::size_t>(kHeaderRecordBytes[r]), rec[r]))
            return false;

    RecordParser r1(rec[0].data(), rec[0].size());
    hc.nasgr = r1.getInt();
    r1.getInt();  // nl, not used
    r1.getInt();  // len2, not used
    tabc_.xn = r1.getReal();
    tabc_.pn = r1.getReal();
    tabc_.tn = r1.getReal();
    umdc_.mt[0] = r1.getInt();
    umdc_.mt[1] = r1.getInt();
    brkc_.nseg = r1.getInt();
    brkc_.nbrn = r1.getInt();
    brkc_.ku[0] = r1.getInt();
    brkc_.ku[1] = r1.getInt();
    brkc_.km[0] = r1.getInt();
    brkc_.km[1] = r1.getInt();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < kMaxSegments; ++i)
            brkc_.fcs[j][i] = r1.getReal();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < kMaxSegments; ++i)
            brkc_.nafl[j][i] = r1.getInt();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxSegments; ++i)
            brkc_.indx[j][i] = r1.getInt();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxSegments; ++i)
            brkc_.kndx[j][i] = r1.getInt();

    RecordParser r2(rec[1].data(), rec[1].size());
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxModelPoints; ++i)
            umdc_.pm[j][i] = r2.getDouble();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxModelPoints; ++i)
            umdc_.zm[j][i] = r2.getDouble();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxModelPoints; ++i)
            umdc_.ndex[j][i] = r2.getInt();

    RecordParser r3(rec[2].data(), rec[2].size());
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= kMaxUpTau; ++i)
            brkc_.pu[j][i] = r3.getDouble();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxUpDistance; ++i)
            brkc_.pux[j][i] = r3.getDouble();

    RecordParser r4(rec[3].data(), rec[3].size());
    for (int i = 0; i < kMaxBranches; ++i)
        r4.getChars(pcdc_.phcd[i], 8);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxBranches; ++i)
            brkc_.px[j][i] = r4.getDouble();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxBranches; ++i)
            brkc_.xt[j][i] = r4.getDouble();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxBranches; ++i)
            tabc_.jndx[j][i] = r4.getInt();

    RecordParser r5(rec[4].data(), rec[4].size());
    for (int i = 0; i < kMaxSamples; ++i)
        tabc_.pt[i] = r5.getDouble();
    for (int i = 0; i < kMaxSamples; ++i)
        brkc_.taut[i] = r5.getDouble();

    RecordParser r6(rec[5].data(), rec[5].size());
    for (int i = 0; i < kMaxSamples; ++i)
        for (int j = 0; j < 5; ++j)
            brkc_.coef[i][j] = r6.getDouble();

    // Counts and indices must lie within the storage before anything uses them.
    if (!inRange(brkc_.nseg, 1, kMaxSegments) || !inRange(brkc_.nbrn, 1, kMaxBranches))
        return false;
    for (int w = 0; w < 2; ++w) {
        if (!inRange(umdc_.mt[w], 1, kMaxModelPoints) || !inRange(brkc_.ku[w], 0, kMaxUpTau)
            || !inRange(brkc_.km[w], 0, kMaxUpDistance))
            return false;
        if (hc.nasgr < 8 * (brkc_.ku[w] + brkc_.km[w]))
            return false;
    }
    if (hc.nasgr <= 0)
        return false;
    for (int s = 0; s < brkc_.nseg; ++s) {
        if (!inRange(brkc_.indx[0][s], 1, kMaxSamples) || !inRange(brkc_.indx[1][s], brkc_.indx[0][s], kMaxSamples))
            return false;
        integer t = brkc_.nafl[0][s];
        if (!inRange(t < 0 ? -t : t, 1, 2) || !inRange(brkc_.nafl[1][s], 0, 2) || !inRange(brkc_.nafl[2][s], 0, 2))
            return false;
    }
    for (int b = 0; b < brkc_.nbrn; ++b)
        if (!inRange(tabc_.jndx[0][b], 1, kMaxSamples) || !inRange(tabc_.jndx[1][b], tabc_.jndx[0][b], kMaxSamples))
            return false;
    const long maxRecord = 0x7fffffffL / hc.nasgr;
    hc.lastRecord = 0;
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < umdc_.mt[w]; ++k) {
            if (umdc_.ndex[w][k] > maxRecord)
                return false;
            if (umdc_.ndex[w][k] > hc.lastRecord)
                hc.lastRecord = umdc_.ndex[w][k];
        }
    return true;
}

} // namespace

void tabin_(integer &unit, const char *modelName, integer &ierr, ftnlen modelNameLength)
{
    static const char candidates[6][8] = {
        {'P', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, {'S', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
        {'p', 'P', ' ', ' ', ' ', ' ', ' ', ' '}, {'s', 'P', ' ', ' ', ' ', ' ', ' ', ' '},
        {'p', 'S', ' ', ' ', ' ', ' ', ' ', ' '}, {'s', 'S', ' ', ' ', ' ', ' ', ' ', ' '}};
    bool used[6] = {false, false, false, false, false, false};

    ierr = kTableOk;
    brkc_.nin = unit;

    std::vector<char> name(modelName, modelName + modelNameLength);
    integer mode = -1;
    integer argIndex = 1;
    static const char prompt[] = "Enter model name:";
    integer openStatus = 0;
    asnag1_(unit, mode, argIndex, prompt, name.data(), openStatus, static_cast<ftnlen>(sizeof prompt - 1),
            modelNameLength);
    if (openStatus != 0) {
        clearCounts();
        ierr = kHeaderMissing;
        return;
    }

    HeaderCounts hc;
    bool ok = parseHeader(taup::unitFile(unit), hc) && Tau_Header_Values_Ok();
    retrns_(unit);
    if (!ok) {
        clearCounts();
        ierr = kHeaderBad;
        return;
    }

    std::string tableName = firstWord(name.data(), modelNameLength) + ".tbl";
    integer recl = hc.nasgr;
    dasign_(unit, mode, tableName.c_str(), recl, openStatus, static_cast<ftnlen>(tableName.size()));
    if (openStatus != 0) {
        clearCounts();
        ierr = kTableMissing;
        return;
    }
    std::FILE *tf = taup::unitFile(unit);
    if (std::fseek(tf, 0, SEEK_END) != 0 || std::ftell(tf) < hc.lastRecord * static_cast<long>(hc.nasgr)) {
        retrns_(unit);
        clearCounts();
        ierr = kTableBad;
        return;
    }

    for (int w = 0; w < 2; ++w)
        brkc_.pu[w][brkc_.ku[w]] = umdc_.pm[w][0];

    tabc_.tn = 1.0f / tabc_.tn;
    const real pi = 3.1415927f;
    tabc_.dn = pi / (180.0f * tabc_.pn * tabc_.xn);
    brkc_.odep = -1.0f;
    brkc_.nsp = 0;
    brkc_.msrcOld[0] = brkc_.msrcOld[1] = 0;

    int seg = 0;
    for (int b = 0; b < brkc_.nbrn; ++b) {
        brkc_.jidx[b] = tabc_.jndx[1][b];
        while (seg < brkc_.nseg && brkc_.indx[1][seg] < tabc_.jndx[1][b])
            ++seg;
        if (seg >= brkc_.nseg) {
            retrns_(unit);
            clearCounts();
            ierr = kHeaderBad;
            return;
        }
        if (brkc_.nafl[1][seg] == 0 && brkc_.nafl[2][seg] == 0)
            for (int k = tabc_.jndx[0][b]; k <= tabc_.jndx[1][b]; ++k)
                brkc_.pts[k - 1] = tabc_.pt[k - 1];
        tabc_.dbrn[0][b] = -1.0;
        tabc_.dbrn[1][b] = -1.0;
        const char c0 = pcdc_.phcd[b][0];
        if (brkc_.nafl[0][seg] > 0 && (c0 == 'P' || c0 == 'S'))
            continue;
        for (int c = 0; c < 6; ++c) {
            if (!used[c] && std::memcmp(pcdc_.phcd[b], candidates[c], 8) == 0) {
                tabc_.dbrn[0][b] = 1.0;
                used[c] = true;
                break;
            }
        }
    }
}

void bkin_(integer &unit, integer &record, integer &n, doublereal *buffer, integer &ierr)
{
    ierr = kTableOk;
    if (n <= 0)
        return;
    if (record <= 0) {
        for (integer i = 0; i < n; ++i)
            buffer[i] = 0.0;
        return;
    }
    std::FILE *f = taup::unitFile(unit);
    const long recl = taup::unitRecordLength(unit);
    if (!f || recl <= 0 || static_cast<long>(n) * 8 > recl) {
        ierr = kTableBad;
        return;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * 8);
    if (std::fseek(f, static_cast<long>(record - 1) * recl, SEEK_SET) != 0
        || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        ierr = kTableBad;
        return;
    }
    taup::RecordParser parser(bytes.data(), bytes.size());
    for (integer i = 0; i < n; ++i)
        buffer[i] = parser.getDouble();
    if (!Tau_Record_Values_Ok(buffer, n))
        ierr = kTableBad;
}

void asnag1_(integer &unit, integer &mode, integer &argumentIndex, const char *prompt, char *answer,
             integer &ierr, ftnlen promptLength, ftnlen answerLength)
{
    if (iargc_() >= argumentIndex) {
        integer k = argumentIndex;
        getarg_(&k, answer, answerLength);
    } else if (allBlank(answer, answerLength)) {
        logical yes = 1;
        query_(prompt, yes, promptLength);
        std::memset(answer, ' ', static_cast<std::size_t>(answerLength));
        int c;
        ftnlen i = 0;
        while ((c = std::getchar()) != EOF && c != '\n')
            if (i < answerLength)
                answer[i++] = static_cast<char>(c);
    }
    std::string fileName = firstWord(answer, answerLength) + ".hed";
    assign_(unit, mode, fileName.c_str(), ierr, static_cast<ftnlen>(fileName.size()));
}

void assign_(integer &unit, integer &mode, const char *fileName, integer &ierr, ftnlen fileNameLength)
{
    std::string name = f2cio::fromFixed(fileName, fileNameLength);
    retrns_(unit);
    const integer m = mode < 0 ? -mode : mode;
    if (mode < 0) {
        std::FILE *f = openUnformatted(name, mode);
        ierr = f ? 0 : 1;
        if (f)
            taup::attachUnit(unit, f, 0);
        return;
    }
    f2cio::Status status = f2cio::Status::New;
    if (m == 1)
        status = f2cio::Status::Old;
    else if (m == 2)
        status = f2cio::Status::Unknown;
    ierr = f2cio::open(unit, name, status, f2cio::Form::Formatted);
    if (ierr == 0)
        f2cio::rewind(unit);
}

void dasign_(integer &unit, integer &mode, const char *fileName, integer &recordLength, integer &ierr,
             ftnlen fileNameLength)
{
    std::string name = f2cio::fromFixed(fileName, fileNameLength);
    retrns_(unit);
    if (recordLength <= 0) {
        ierr = 1;
        return;
    }
    if (mode < 0) {
        std::FILE *f = openUnformatted(name, mode);
        ierr = f ? 0 : 1;
        if (f)
            taup::attachUnit(unit, f, recordLength);
        return;
    }
    const integer m = mode;
    f2cio::OpenSpec request;
    request.unit = unit;
    request.file = name;
    request.status = m == 1 ? f2cio::Status::Old : (m == 2 ? f2cio::Status::Unknown : f2cio::Status::New);
    request.form = f2cio::Form::Formatted;
    request.access = f2cio::Access::Direct;
    request.recl = recordLength;
    ierr = f2cio::open(request);
}

void retrns_(integer &unit)
{
    if (!taup::detachUnit(unit) && f2cio::inquireUnit(unit).opened)
        f2cio::close(unit);
}

void query_(const char *prompt, logical &answer, ftnlen promptLength)
{
    answer = 1;
    ftnlen end = -1;
    bool asks = false;
    for (ftnlen i = 0; i < promptLength; ++i) {
        if (prompt[i] == ':' || prompt[i] == '?') {
            end = i + 1;
            asks = prompt[i] == '?';
            break;
        }
    }
    if (end < 0) {
        end = promptLength;
        while (end > 0 && (prompt[end - 1] == ' ' || prompt[end - 1] == '\0'))
            --end;
    }
    for (;;) {
        if (end == 0)
            std::fputs("* ", stdout);
        else {
            std::fwrite(prompt, 1, static_cast<std::size_t>(end), stdout);
            std::fputc(' ', stdout);
        }
        std::fflush(stdout);
        if (!asks)
            return;
        char reply[5] = {0, 0, 0, 0, 0};
        int c;
        int n = 0;
        while ((c = std::getchar()) != EOF && c != '\n')
            if (n < 4)
                reply[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string r(reply);
        r.erase(r.find_last_not_of(' ') + 1);
        if (r == "y" || r == "yes") {
            answer = 1;
            return;
        }
        if (r == "n" || r == "no") {
            answer = 0;
            return;
        }
        // Without a console there is nobody to ask again: keep the default.
        if (c == EOF && n == 0)
            return;
    }
}

void uctolc_(char *text, integer &mode, ftnlen textLength)
{
    static bool quoted = false;
    for (ftnlen i = 0; i < textLength; ++i) {
        const char c = text[i];
        if (mode >= 0 && c == '\'') {
            quoted = !quoted;
            continue;
        }
        if (c >= 'A' && c <= 'Z' && (mode < 0 || !quoted))
            text[i] = static_cast<char>(c - 'A' + 'a');
    }
}

void tnoua_(const char *text, integer &n, ftnlen textLength)
{
    integer count = n < textLength ? n : textLength;
    if (count > 0)
        std::fwrite(text, 1, static_cast<std::size_t>(count), stdout);
    std::fflush(stdout);
}

void warn_(const char *text, ftnlen textLength)
{
    std::fputc(' ', stdout);
    std::fwrite(text, 1, static_cast<std::size_t>(textLength), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

namespace {
integer tauExitStatus = 0;
}

void vexit_(integer &status)
{
    std::fflush(stdout);
    tauExitStatus = status;
}

integer Tau_Exit_Status()
{
    const integer status = tauExitStatus;
    tauExitStatus = 0;
    return status;
}
