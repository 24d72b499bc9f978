// libf2c behind the typed interface of f2cio.h.  f2c.h is included here
// only; its macros (abs, min, max, ...) are removed again right after it.
#include "f2cio/f2cio.h"
#include "shell/shell.h"

#include <f2c.h>
#undef abs
#undef dabs
#undef min
#undef max
#undef dmin
#undef dmax
#undef bit_test
#undef bit_clear
#undef bit_set

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

static_assert(std::is_same<f2cio::integer, ::integer>::value, "integer");
static_assert(std::is_same<f2cio::real, ::real>::value, "real");
static_assert(std::is_same<f2cio::doublereal, ::doublereal>::value, "doublereal");
static_assert(std::is_same<f2cio::ftnlen, ::ftnlen>::value, "ftnlen");
static_assert(std::is_same<f2cio::logical, ::logical>::value, "logical");
static_assert(sizeof(f2cio::complex) == sizeof(::complex), "complex");
static_assert(offsetof(f2cio::complex, r) == offsetof(::complex, r), "complex.r");
static_assert(offsetof(f2cio::complex, i) == offsetof(::complex, i), "complex.i");

// libf2c's I/O entry points (it ships no prototypes for them).
extern "C" {
integer s_wsfe(cilist *);
integer e_wsfe(void);
integer s_rsfe(cilist *);
integer e_rsfe(void);
integer s_wsle(cilist *);
integer e_wsle(void);
integer s_rsle(cilist *);
integer e_rsle(void);
integer s_wsue(cilist *);
integer e_wsue(void);
integer s_rsue(cilist *);
integer e_rsue(void);
integer s_wdfe(cilist *);
integer e_wdfe(void);
integer s_rdfe(cilist *);
integer e_rdfe(void);
integer s_wdue(cilist *);
integer e_wdue(void);
integer s_rdue(cilist *);
integer e_rdue(void);
integer s_wsfi(icilist *);
integer e_wsfi(void);
integer s_rsfi(icilist *);
integer e_rsfi(void);
integer do_fio(ftnint *number, char *ptr, ftnlen len);
integer do_lio(ftnint *type, ftnint *number, char *ptr, ftnlen len);
integer do_uio(ftnint *number, char *ptr, ftnlen len);
integer f_open(olist *);
integer f_clos(cllist *);
integer f_rew(alist *);
integer f_inqu(inlist *);
integer flush_(void);
void f_init(void);
void f_exit(void);
extern flag f__init;

// The run-time's unit table (fio.h of libf2c): only the stream of a unit
// and its file name are used here.
struct f2c_unit_entry {
    FILE *ufd;
    char *ufnm;
    long uinode;
    int udev;
    int url;
    flag useek, ufmt, urw, ublnk, uend, uwrt, uscrtch;
};
extern f2c_unit_entry f__units[];
// The run-time's texts of its own error codes 100 to 131.
extern char *F_err[];
static_assert(sizeof(f2c_unit_entry) == 64, "layout of libf2c's unit table (100 units in 6400 bytes)");

void s_copy(char *a, char *b, ftnlen la, ftnlen lb);
integer s_cmp(char *a, char *b, ftnlen la, ftnlen lb);
void s_cat(char *lp, char *rpp[], ftnlen rnp[], ftnlen *np, ftnlen ll);
double r_sign(real *a, real *b);
double d_sign(doublereal *a, doublereal *b);
double r_mod(real *x, real *y);
double d_mod(doublereal *x, doublereal *y);
double pow_dd(doublereal *ap, doublereal *bp);
double pow_ri(real *ap, integer *bp);
integer pow_ii(integer *ap, integer *bp);
integer i_indx(char *a, char *b, ftnlen la, ftnlen lb);
integer i_len(char *s, ftnlen n);
void c_sqrt(::complex *r, ::complex *z);
double c_abs(::complex *z);
void c_sin(::complex *r, ::complex *z);
void c_cos(::complex *r, ::complex *z);
void c_div(::complex *c, ::complex *a, ::complex *b);
}

namespace f2cio {

namespace {

// libf2c's list-directed type codes.
constexpr int kTyInteger = 3;
constexpr int kTyReal = 4;
constexpr int kTyDouble = 5;
constexpr int kTyComplex = 6;
constexpr int kTyChar = 9;

// Units 0, 5 and 6 are connected by f_init.  It must run exactly once,
// before anything else touches the unit table; the units still open at exit
// are closed (and flushed) by f_exit.
void ensureInit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!f__init)
        f_init();
    std::atexit(f_exit);
}

// The number of units of the run-time's unit table.
constexpr integer kUnitCount = 100;

// A failure kept for takeWriteFailure: its text, the file it names and
// the system's reason.
struct Failure {
    std::string text, file, reason;
};

// The first failure not yet taken by the caller: a write the system
// refused, or a file that could not be opened for writing.
Failure gWriteFailure;

void keepFailure(const Failure &failure)
{
    if (gWriteFailure.text.empty())
        gWriteFailure = failure;
}

// A file name as the user finds the file: relative names are taken from
// the current directory.
std::string absolutePath(const std::string &name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    std::vector<char> cwd(4096);
    if (!::getcwd(cwd.data(), cwd.size()))
        return name;
    return std::string(cwd.data()) + "/" + name;
}

Failure openFailure(const std::string &name, const std::string &reason)
{
    const std::string path = absolutePath(name);
    return Failure{"cannot open '" + path + "': " + reason, path, reason};
}

// The reason of an OPEN that failed with iostat rc: the run-time passes the
// system's errno on, and has codes of its own for a unit number out of
// range (101), a file it cannot stat (108), no memory for the name (113)
// and a 'new' file that exists (128).
std::string openReason(integer rc)
{
    if (rc == 101 || rc == 108 || rc == 113 || rc == 128)
        return F_err[rc - 100];
    return std::strerror(static_cast<int>(rc));
}

// Per unit: the failure to report when the unit, connected for writing to
// a file the run-time could only open for reading, is written to.
Failure gReadOnlyFailure[kUnitCount];

// Checks the stream of an external unit after writing (with flush: its
// buffer is written out first).  On failure the file and the system's
// reason are kept for takeWriteFailure and false is returned.
bool unitWritesOk(integer unit, bool flush)
{
    if (unit < 0 || unit >= kUnitCount || !f__units[unit].ufd)
        return true;
    FILE *f = f__units[unit].ufd;
    // The failing write of the run-time's own transfer left its errno.
    if (flush && !std::ferror(f))
        errno = 0;
    const bool ok = !(flush && std::fflush(f) != 0) && !std::ferror(f);
    if (!ok) {
        const int e = errno != 0 ? errno : EIO;
        const char *name = f__units[unit].ufnm;
        const std::string file = name ? std::string(name) : "unit " + std::to_string(unit);
        keepFailure(Failure{"cannot write " + file + ": " + std::strerror(e), file, std::strerror(e)});
    }
    return ok;
}

// The single statement slot of the run-time.
bool gStatementActive = false;

// Control lists of the statement in progress; libf2c keeps pointers to them
// until the statement's end call.
cilist gCilist;
icilist gIcilist;

// A file name as the run-time takes it (it copies names into 256-byte
// buffers): 0, or the iostat that refuses it.
integer checkName(const std::string &name)
{
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ')
        --n;
    if (n == 0)
        return kBadFileName;
    if (n > static_cast<std::size_t>(kMaxFileName))
        return kNameTooLong;
    if (std::memchr(name.data(), '\0', n) != nullptr)
        return kBadFileName;
    return 0;
}

const char *statusText(Status s)
{
    switch (s) {
    case Status::Old: return "old";
    case Status::New: return "new";
    case Status::Scratch: return "scratch";
    case Status::Replace: return "replace";
    case Status::Unknown: break;
    }
    return "unknown";
}

} // namespace

ConstChars text(const char *cstr)
{
    return ConstChars{cstr ? cstr : "", cstr ? static_cast<ftnlen>(std::strlen(cstr)) : 0};
}

// ---------------------------------------------------------------- files

integer open(const OpenSpec &spec)
{
    ensureInit();
    if (gStatementActive)
        return kStatementActive;
    std::string name = spec.file;
    const bool scratch = spec.status == Status::Scratch;
    // A file opened with any status but old may be written: when it cannot
    // be, the file and the reason are kept for takeWriteFailure.
    const bool forWriting = !scratch && spec.status != Status::Old;
    const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
    const auto refuse = [&](integer rc, const std::string &reason) {
        if (forWriting)
            keepFailure(openFailure(trimmed, reason));
        return rc;
    };
    if (!scratch) {
        if (integer rc = checkName(name))
            return refuse(rc, rc == kNameTooLong ? std::strerror(ENAMETOOLONG) : "not a file name");
        // libf2c connects a directory without complaint; every transfer
        // then fails and its stream is never released.
        struct stat st;
        if (::stat(trimmed.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return refuse(kBadFileName, std::strerror(EISDIR));
    }
    const bool direct = spec.access == Access::Direct;
    if (direct && spec.recl <= 0)
        return kBadRecordLength;
    olist o{};
    o.oerr = 1;
    o.ounit = spec.unit;
    o.ofnm = scratch ? nullptr : &name[0];
    o.ofnmlen = scratch ? 0 : static_cast<ftnlen>(name.size());
    o.osta = const_cast<char *>(statusText(spec.status));
    o.oacc = const_cast<char *>(direct ? "direct" : "sequential");
    o.ofm = const_cast<char *>(spec.form == Form::Formatted ? "formatted" : "unformatted");
    o.orl = direct ? spec.recl : 0;
    o.oblnk = nullptr;
    const bool tableUnit = spec.unit >= 0 && spec.unit < kUnitCount;
    if (tableUnit)
        gReadOnlyFailure[spec.unit] = Failure{};
    const integer rc = f_open(&o);
    if (rc != 0)
        return refuse(rc, openReason(rc));
    // The run-time connects an existing file it may not write for reading
    // only (its unit then reads 1 in urw), with status replace too; the
    // first write fails.
    if (tableUnit && forWriting && f__units[spec.unit].urw == 1) {
        errno = 0;
        const int why = ::access(trimmed.c_str(), W_OK) != 0 && errno != 0 ? errno : EACCES;
        gReadOnlyFailure[spec.unit] = openFailure(trimmed, std::strerror(why));
    }
    return 0;
}

integer open(integer unit, const std::string &file, Status status, Form form)
{
    OpenSpec s;
    s.unit = unit;
    s.file = file;
    s.status = status;
    s.form = form;
    return open(s);
}

integer close(integer unit, bool deleteFile)
{
    ensureInit();
    if (gStatementActive)
        return kStatementActive;
    // The run-time does not look at what fclose says: the buffer is
    // written out and checked here first.
    const bool written = unitWritesOk(unit, true);
    cllist c{};
    c.cerr = 1;
    c.cunit = unit;
    c.csta = const_cast<char *>(deleteFile ? "delete" : "keep");
    const integer rc = f_clos(&c);
    if (unit >= 0 && unit < kUnitCount)
        gReadOnlyFailure[unit] = Failure{};
    return rc == 0 && !written ? kWriteFailed : rc;
}

integer rewind(integer unit)
{
    ensureInit();
    if (gStatementActive)
        return kStatementActive;
    alist a{};
    a.aerr = 1;
    a.aunit = unit;
    return f_rew(&a);
}

void flush()
{
    ensureInit();
    flush_();
}

bool takeWriteFailure(std::string &text)
{
    std::string file, reason;
    return takeWriteFailure(text, file, reason);
}

bool takeWriteFailure(std::string &text, std::string &file, std::string &reason)
{
    if (gWriteFailure.text.empty())
        return false;
    text = gWriteFailure.text;
    file = gWriteFailure.file;
    reason = gWriteFailure.reason;
    gWriteFailure = Failure{};
    return true;
}

namespace {

InquireResult inquire(integer unit, const std::string *file)
{
    ensureInit();
    InquireResult r;
    if (gStatementActive) {
        r.iostat = kStatementActive;
        return r;
    }
    std::string name;
    if (file) {
        name = *file;
        if ((r.iostat = checkName(name)) != 0)
            return r;
    }
    ftnint exists = 0, opened = 0, number = -1, named = 0;
    char nameBuf[4096];
    inlist in{};
    in.inerr = 1;
    in.inunit = unit;
    in.infile = file ? &name[0] : nullptr;
    in.infilen = file ? static_cast<ftnlen>(name.size()) : 0;
    in.inex = &exists;
    in.inopen = &opened;
    in.innum = &number;
    in.innamed = &named;
    in.inname = nameBuf;
    in.innamlen = static_cast<ftnlen>(sizeof nameBuf);
    r.iostat = f_inqu(&in);
    if (r.iostat != 0)
        return r;
    r.exists = exists != 0;
    r.opened = opened != 0;
    if (file)
        r.unit = r.opened ? number : -1;
    else
        r.unit = unit;
    if (!file && r.opened && named)
        r.name = fromFixed(nameBuf, static_cast<ftnlen>(sizeof nameBuf));
    return r;
}

} // namespace

InquireResult inquireFile(const std::string &file) { return inquire(0, &file); }
InquireResult inquireUnit(integer unit) { return inquire(unit, nullptr); }

// ---------------------------------------------------------------- transfers

Statement::Statement(Kind kind, integer unit, const char *fmt, integer rec, char *buf, ftnlen buflen)
    : kind_(kind)
{
    ensureInit();
    if (gStatementActive) {
        iostat_ = kStatementActive;
        finished_ = true;
        return;
    }
    if (fmt)
        fmt_ = fmt;
    const bool internal = kind == Kind::WriteInternal || kind == Kind::ReadInternal;
    const bool read = kind == Kind::ReadFormatted || kind == Kind::ReadList || kind == Kind::ReadUnformatted ||
                      kind == Kind::ReadDirectFormatted || kind == Kind::ReadDirectUnformatted;
    if (read) {
        // A READ must not connect the unit to a new, empty "fort.N": a unit
        // of the run-time's table without a stream is refused (what an
        // INQUIRE reports as existing and not opened).  Units outside the
        // table are left to the run-time's own error.
        if (unit >= 0 && unit < kUnitCount && f__units[unit].ufd == nullptr) {
            iostat_ = kNotConnected;
            finished_ = true;
            return;
        }
    }
    if (internal) {
        gIcilist = icilist{};
        gIcilist.icierr = 1;
        gIcilist.iciend = 1;
        gIcilist.iciunit = buf;
        gIcilist.icifmt = &fmt_[0];
        gIcilist.icirlen = buflen;
        gIcilist.icirnum = 1;
        if (!buf || buflen <= 0 || !fmt) {
            iostat_ = 110;
            finished_ = true;
            return;
        }
    } else {
        gCilist = cilist{};
        gCilist.cierr = 1;
        gCilist.ciend = 1;
        gCilist.ciunit = unit;
        gCilist.cifmt = fmt ? &fmt_[0] : nullptr;
        gCilist.cirec = rec;
    }
    bool needFormat = kind == Kind::WriteFormatted || kind == Kind::ReadFormatted ||
                      kind == Kind::WriteDirectFormatted || kind == Kind::ReadDirectFormatted;
    if (needFormat && !fmt) {
        iostat_ = 100;
        finished_ = true;
        return;
    }
    gStatementActive = true;
    started_ = true;
    switch (kind) {
    case Kind::WriteFormatted: iostat_ = s_wsfe(&gCilist); break;
    case Kind::ReadFormatted: iostat_ = s_rsfe(&gCilist); break;
    case Kind::WriteList: iostat_ = s_wsle(&gCilist); break;
    case Kind::ReadList: iostat_ = s_rsle(&gCilist); break;
    case Kind::WriteUnformatted: iostat_ = s_wsue(&gCilist); break;
    case Kind::ReadUnformatted: iostat_ = s_rsue(&gCilist); break;
    case Kind::WriteDirectFormatted: iostat_ = s_wdfe(&gCilist); break;
    case Kind::ReadDirectFormatted: iostat_ = s_rdfe(&gCilist); break;
    case Kind::WriteDirectUnformatted: iostat_ = s_wdue(&gCilist); break;
    case Kind::ReadDirectUnformatted: iostat_ = s_rdue(&gCilist); break;
    case Kind::WriteInternal: iostat_ = s_wsfi(&gIcilist); break;
    case Kind::ReadInternal: iostat_ = s_rsfi(&gIcilist); break;
    }
    const bool externalWrite = kind == Kind::WriteFormatted || kind == Kind::WriteList ||
                               kind == Kind::WriteUnformatted || kind == Kind::WriteDirectFormatted ||
                               kind == Kind::WriteDirectUnformatted;
    if (iostat_ != 0 && externalWrite && unit >= 0 && unit < kUnitCount && !gReadOnlyFailure[unit].text.empty())
        keepFailure(gReadOnlyFailure[unit]);
}

Statement::~Statement() { finish(); }

integer Statement::finish()
{
    if (finished_)
        return iostat_;
    finished_ = true;
    if (iostat_ == 0) {
        switch (kind_) {
        case Kind::WriteFormatted: iostat_ = e_wsfe(); break;
        case Kind::ReadFormatted: iostat_ = e_rsfe(); break;
        case Kind::WriteList: iostat_ = e_wsle(); break;
        case Kind::ReadList: iostat_ = e_rsle(); break;
        case Kind::WriteUnformatted: iostat_ = e_wsue(); break;
        case Kind::ReadUnformatted: iostat_ = e_rsue(); break;
        case Kind::WriteDirectFormatted: iostat_ = e_wdfe(); break;
        case Kind::ReadDirectFormatted: iostat_ = e_rdfe(); break;
        case Kind::WriteDirectUnformatted: iostat_ = e_wdue(); break;
        case Kind::ReadDirectUnformatted: iostat_ = e_rdue(); break;
        case Kind::WriteInternal: iostat_ = e_wsfi(); break;
        case Kind::ReadInternal: iostat_ = e_rsfi(); break;
        }
    }
    const bool externalWrite = kind_ == Kind::WriteFormatted || kind_ == Kind::WriteList ||
                               kind_ == Kind::WriteUnformatted || kind_ == Kind::WriteDirectFormatted ||
                               kind_ == Kind::WriteDirectUnformatted;
    if (started_ && externalWrite && iostat_ == 0 && !unitWritesOk(gCilist.ciunit, false))
        iostat_ = kWriteFailed;
    if (started_) {
        started_ = false;
        gStatementActive = false;
    }
    return iostat_;
}

void Statement::item(int type, void *p, ftnlen len, integer count)
{
    if (finished_ || iostat_ != 0 || count <= 0 || p == nullptr)
        return;
    char *ptr = static_cast<char *>(p);
    ftnint n = count;
    switch (kind_) {
    case Kind::WriteList:
    case Kind::ReadList: {
        // A list item's length is that of the whole element.
        ftnint t = type;
        iostat_ = do_lio(&t, &n, ptr, type == kTyComplex ? len * 2 : len);
        break;
    }
    case Kind::WriteUnformatted:
    case Kind::ReadUnformatted:
    case Kind::WriteDirectUnformatted:
    case Kind::ReadDirectUnformatted:
        if (type == kTyComplex)
            n *= 2;
        iostat_ = do_uio(&n, ptr, len);
        break;
    default:
        if (type == kTyComplex)
            n *= 2;
        iostat_ = do_fio(&n, ptr, len);
        break;
    }
}

Statement &Statement::operator<<(integer v) { item(kTyInteger, &v, sizeof v, 1); return *this; }
Statement &Statement::operator<<(real v) { item(kTyReal, &v, sizeof v, 1); return *this; }
Statement &Statement::operator<<(doublereal v) { item(kTyDouble, &v, sizeof v, 1); return *this; }
Statement &Statement::operator<<(complex v) { item(kTyComplex, &v, sizeof(real), 1); return *this; }
Statement &Statement::operator<<(ConstChars v)
{
    if (v.n > 0)
        item(kTyChar, const_cast<char *>(v.p), v.n, 1);
    return *this;
}
Statement &Statement::operator<<(Array<const integer> a) { item(kTyInteger, const_cast<integer *>(a.p), sizeof(integer), a.n); return *this; }
Statement &Statement::operator<<(Array<const real> a) { item(kTyReal, const_cast<real *>(a.p), sizeof(real), a.n); return *this; }
Statement &Statement::operator<<(Array<const doublereal> a) { item(kTyDouble, const_cast<doublereal *>(a.p), sizeof(doublereal), a.n); return *this; }

Statement &Statement::operator>>(integer &v) { item(kTyInteger, &v, sizeof v, 1); return *this; }
Statement &Statement::operator>>(real &v) { item(kTyReal, &v, sizeof v, 1); return *this; }
Statement &Statement::operator>>(doublereal &v) { item(kTyDouble, &v, sizeof v, 1); return *this; }
Statement &Statement::operator>>(complex &v) { item(kTyComplex, &v, sizeof(real), 1); return *this; }
Statement &Statement::operator>>(Chars v)
{
    if (v.n > 0)
        item(kTyChar, v.p, v.n, 1);
    return *this;
}
Statement &Statement::operator>>(Array<integer> a) { item(kTyInteger, a.p, sizeof(integer), a.n); return *this; }
Statement &Statement::operator>>(Array<real> a) { item(kTyReal, a.p, sizeof(real), a.n); return *this; }
Statement &Statement::operator>>(Array<doublereal> a) { item(kTyDouble, a.p, sizeof(doublereal), a.n); return *this; }

// ---------------------------------------------------------------- strings

void s_copy(char *a, const char *b, ftnlen la, ftnlen lb)
{
    if (la <= 0)
        return;
    if (lb < 0 || b == nullptr)
        lb = 0;
    ::s_copy(a, const_cast<char *>(b ? b : ""), la, lb);
}

integer s_cmp(const char *a, const char *b, ftnlen la, ftnlen lb)
{
    if (la < 0 || a == nullptr)
        la = 0;
    if (lb < 0 || b == nullptr)
        lb = 0;
    return ::s_cmp(const_cast<char *>(a ? a : ""), const_cast<char *>(b ? b : ""), la, lb);
}

void s_cat(char *dest, const ConstChars *parts, integer nparts, ftnlen ldest)
{
    if (ldest <= 0)
        return;
    std::vector<char *> p;
    std::vector<ftnlen> n;
    for (integer i = 0; i < nparts; ++i) {
        if (parts[i].n <= 0 || parts[i].p == nullptr)
            continue;
        p.push_back(const_cast<char *>(parts[i].p));
        n.push_back(parts[i].n);
    }
    if (p.empty()) {
        std::memset(dest, ' ', static_cast<std::size_t>(ldest));
        return;
    }
    ftnlen np = static_cast<ftnlen>(p.size());
    ::s_cat(dest, p.data(), n.data(), &np, ldest);
}

void toFixed(const std::string &s, char *dest, ftnlen n)
{
    s_copy(dest, s.data(), n, static_cast<ftnlen>(s.size()));
}

std::string toFixedString(const std::string &s, ftnlen n)
{
    if (n <= 0)
        return std::string();
    std::string r(static_cast<std::size_t>(n), ' ');
    toFixed(s, &r[0], n);
    return r;
}

std::string fromFixed(const char *p, ftnlen n)
{
    if (p == nullptr || n <= 0)
        return std::string();
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return std::string(p, static_cast<std::size_t>(n));
}

void setMessage(char *msg, const std::string &text, ftnlen len)
{
    if (msg == nullptr || len <= 0)
        return;
    std::size_t room = static_cast<std::size_t>(len - 1);
    std::size_t n = text.size() < room ? text.size() : room;
    std::memset(msg, ' ', static_cast<std::size_t>(len));
    std::memcpy(msg, text.data(), n);
    msg[n] = '@';
}

std::string messageText(const char *msg, ftnlen len)
{
    if (msg == nullptr || len <= 0)
        return std::string();
    const void *at = std::memchr(msg, '@', static_cast<std::size_t>(len));
    if (at)
        return std::string(msg, static_cast<const char *>(at));
    return fromFixed(msg, len);
}

// ---------------------------------------------------------------- intrinsics

doublereal r_sign(real a, real b) { return ::r_sign(&a, &b); }
doublereal d_sign(doublereal a, doublereal b) { return ::d_sign(&a, &b); }
doublereal r_mod(real a, real b) { return ::r_mod(&a, &b); }
doublereal d_mod(doublereal a, doublereal b) { return ::d_mod(&a, &b); }
doublereal pow_dd(doublereal a, doublereal b) { return ::pow_dd(&a, &b); }
doublereal pow_ri(real a, integer n) { return ::pow_ri(&a, &n); }

integer pow_ii(integer a, integer n)
{
    if (a == 0 && n < 0)
        return 0;
    return ::pow_ii(&a, &n);
}

integer i_indx(const char *a, const char *b, ftnlen la, ftnlen lb)
{
    if (a == nullptr || la < 0)
        la = 0;
    if (b == nullptr || lb < 0)
        lb = 0;
    return ::i_indx(const_cast<char *>(a ? a : ""), const_cast<char *>(b ? b : ""), la, lb);
}

integer i_len(const char *s, ftnlen n) { return ::i_len(const_cast<char *>(s), n); }

namespace {
::complex toF2c(complex z) { return ::complex{z.r, z.i}; }
complex fromF2c(::complex z) { return complex{z.r, z.i}; }
} // namespace

complex c_sqrt(complex z)
{
    ::complex in = toF2c(z), out{};
    ::c_sqrt(&out, &in);
    return fromF2c(out);
}

doublereal c_abs(complex z)
{
    ::complex in = toF2c(z);
    return ::c_abs(&in);
}

complex c_sin(complex z)
{
    ::complex in = toF2c(z), out{};
    ::c_sin(&out, &in);
    return fromF2c(out);
}

complex c_cos(complex z)
{
    ::complex in = toF2c(z), out{};
    ::c_cos(&out, &in);
    return fromF2c(out);
}

complex c_div(complex a, complex b)
{
    if (b.r == 0.0f && b.i == 0.0f) {
        // The run-time stops the process here; give the IEEE quotient.
        const real inf = std::numeric_limits<real>::infinity();
        const real nan = std::numeric_limits<real>::quiet_NaN();
        if (a.r == 0.0f && a.i == 0.0f)
            return complex{nan, nan};
        return complex{a.r == 0.0f ? nan : std::copysign(inf, a.r), a.i == 0.0f ? nan : std::copysign(inf, a.i)};
    }
    ::complex x = toF2c(a), y = toF2c(b), out{};
    ::c_div(&out, &x, &y);
    return fromF2c(out);
}

integer system_(const char *cmd, ftnlen n)
{
    if (cmd == nullptr || n < 0)
        n = 0;
    std::string c(cmd ? cmd : "", static_cast<std::size_t>(n));
    // Like libf2c's SYSTEM, the command ends at its first NUL.
    const std::size_t nul = c.find('\0');
    if (nul != std::string::npos)
        c.resize(nul);
    return shell::runShell(c);
}

} // namespace f2cio
