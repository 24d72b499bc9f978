// Typed C++ access to libf2c's unit-numbered Fortran I/O.
//
// The numerical routines read and write their files through libf2c so that
// every number has exactly the text form of the Fortran run-time (E fields
// without a leading digit, list-directed ".5" and "99.", column reads).
// This header is the only way into libf2c for the rest of the code: f2c.h
// itself is included by the implementation files only (it defines macros
// such as min, max and abs that would break C++ code).
//
// Every statement sets libf2c's error and end flags, so an I/O failure or
// an end of file never prints and aborts the process: it comes back as an
// iostat value, negative at end of file, positive on an error, 0 on
// success.  Once a statement has failed, its remaining items are skipped.
//
// Units 5, 6 and 0 are standard input, output and error.  Only one
// statement can be in progress at a time (libf2c keeps the state of the
// current statement in globals); a statement begun while another one is
// still open fails with kStatementActive.
//
// A READ from a unit that is not connected fails with kNotConnected instead
// of creating an empty "fort.N" file; a WRITE to such a unit connects it to
// "fort.N" as the Fortran run-time does.  Units still connected when the
// process exits are closed (and so flushed) at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace f2cio {

using integer = std::int32_t;
using real = float;
using doublereal = double;
using ftnlen = std::int32_t;
using logical = std::int32_t;

struct complex {
    real r, i;
};

// A CHARACTER*n variable: n bytes, blank-padded, no terminator required.
struct Chars {
    char *p;
    ftnlen n;
};
inline Chars chars(char *p, ftnlen n) { return Chars{p, n}; }
template <std::size_t N> inline Chars chars(char (&a)[N]) { return Chars{a, static_cast<ftnlen>(N)}; }

// A read-only CHARACTER*n value for output statements.
struct ConstChars {
    const char *p;
    ftnlen n;
};
inline ConstChars text(const char *p, ftnlen n) { return ConstChars{p, n}; }
ConstChars text(const char *cstr);              // length = strlen
inline ConstChars text(const std::string &s) { return ConstChars{s.data(), static_cast<ftnlen>(s.size())}; }

// Arrays are transferred element by element in storage order.
template <class T> struct Array {
    T *p;
    integer n;
};
template <class T> inline Array<T> array(T *p, integer n) { return Array<T>{p, n}; }

// iostat values of the wrapper itself (libf2c's own codes are 100-131,
// e.g. 100 error in format, 109 unit not connected, 110 off end of record,
// 115 read unexpected character, 128 'new' file exists).
constexpr integer kNotConnected = 109;     // READ from a unit that is not connected
constexpr integer kBadFileName = 107;      // empty file name, or a directory
constexpr integer kNameTooLong = 1001;     // file name longer than kMaxFileName
constexpr integer kStatementActive = 1002; // another statement is still open
constexpr integer kBadRecordLength = 1003; // direct access without a positive recl
constexpr integer kWriteFailed = 1004;     // the system refused a write (disk full, I/O error)
constexpr ftnlen kMaxFileName = 255;

// ---------------------------------------------------------------- files

enum class Status { Old, New, Unknown, Scratch, Replace };
enum class Form { Formatted, Unformatted };
enum class Access { Sequential, Direct };

struct OpenSpec {
    integer unit = 1;
    std::string file;                  // ignored for Scratch
    Status status = Status::Unknown;
    Form form = Form::Formatted;
    Access access = Access::Sequential;
    integer recl = 0;                  // record length in bytes, direct access only
};

// OPEN; returns the iostat (0 success, > 0 error, e.g. status Old on a
// missing file).  A file opened with a status other than Old or Scratch
// that cannot be opened keeps "cannot open '<path>': <reason>" (the path
// taken from the current directory, the system's reason) until taken by
// takeWriteFailure; so does an existing file the run-time could connect for
// reading only (it does so without an error, with status Unknown or
// Replace), when the unit is first written to.
integer open(const OpenSpec &spec);
integer open(integer unit, const std::string &file, Status status = Status::Unknown,
             Form form = Form::Formatted);
// CLOSE with status keep (deleteFile == false) or delete.
integer close(integer unit, bool deleteFile = false);
integer rewind(integer unit);
// Flushes the buffers of every connected unit to the system.
void flush();

// Writes are checked after every WRITE statement on a file and at close
// (where the stream's buffer is written out): a refused write makes the
// statement or close give kWriteFailed and keeps "cannot write <file>:
// <reason>" until taken.  True and the text when a failure (of a write or
// of an OPEN for writing, the first one) is pending.
bool takeWriteFailure(std::string &text);
// The same, with the file the text names (for an OPEN its whole path) and
// the system's reason apart, for messages that name the file themselves.
bool takeWriteFailure(std::string &text, std::string &file, std::string &reason);

struct InquireResult {
    integer iostat = 0;
    bool exists = false;
    bool opened = false;
    integer unit = -1;        // unit connected to the file, by-file inquiry
    std::string name;         // file connected to the unit, by-unit inquiry
};
InquireResult inquireFile(const std::string &file);
InquireResult inquireUnit(integer unit);

// ---------------------------------------------------------------- transfers

// One READ or WRITE statement.  Items are given with operator<< (output) or
// operator>> (input); finish() ends the statement and returns its iostat.
// The destructor finishes a statement that was not finished explicitly.
class Statement {
public:
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    // Output items.
    Statement &operator<<(integer v);
    Statement &operator<<(real v);
    Statement &operator<<(doublereal v);
    Statement &operator<<(complex v);
    Statement &operator<<(ConstChars v);
    Statement &operator<<(Chars v) { return *this << ConstChars{v.p, v.n}; }
    Statement &operator<<(Array<const integer> a);
    Statement &operator<<(Array<const real> a);
    Statement &operator<<(Array<const doublereal> a);
    Statement &operator<<(Array<integer> a) { return *this << Array<const integer>{a.p, a.n}; }
    Statement &operator<<(Array<real> a) { return *this << Array<const real>{a.p, a.n}; }
    Statement &operator<<(Array<doublereal> a) { return *this << Array<const doublereal>{a.p, a.n}; }

    // Input items.
    Statement &operator>>(integer &v);
    Statement &operator>>(real &v);
    Statement &operator>>(doublereal &v);
    Statement &operator>>(complex &v);
    Statement &operator>>(Chars v);
    Statement &operator>>(Array<integer> a);
    Statement &operator>>(Array<real> a);
    Statement &operator>>(Array<doublereal> a);

    // Ends the statement; returns its iostat (also available as iostat()).
    integer finish();
    integer iostat() const { return iostat_; }
    bool ok() const { return iostat_ == 0; }

protected:
    enum class Kind {
        WriteFormatted, ReadFormatted, WriteList, ReadList, WriteUnformatted,
        ReadUnformatted, WriteDirectFormatted, ReadDirectFormatted,
        WriteDirectUnformatted, ReadDirectUnformatted, WriteInternal, ReadInternal
    };
    Statement(Kind kind, integer unit, const char *fmt, integer rec, char *buf, ftnlen buflen);

private:
    // One item: list-directed type code, address, element length in bytes,
    // element count (for formatted and unformatted transfers a complex is
    // two reals).
    void item(int type, void *p, ftnlen len, integer count);
    Kind kind_;
    integer iostat_ = 0;
    bool finished_ = false;
    bool started_ = false;   // holds the run-time's single statement slot
    // The format text: libf2c refers to it until the statement ends.
    std::string fmt_;
};

// WRITE (unit, fmt) / READ (unit, fmt): fmt is a Fortran format such as
// "(2(e15.6),3(f10.4))".
class WriteFmt : public Statement {
public:
    WriteFmt(integer unit, const char *fmt) : Statement(Kind::WriteFormatted, unit, fmt, 0, nullptr, 0) {}
};
class ReadFmt : public Statement {
public:
    ReadFmt(integer unit, const char *fmt) : Statement(Kind::ReadFormatted, unit, fmt, 0, nullptr, 0) {}
};
// WRITE (unit, *) / READ (unit, *).
class WriteList : public Statement {
public:
    explicit WriteList(integer unit) : Statement(Kind::WriteList, unit, nullptr, 0, nullptr, 0) {}
};
class ReadList : public Statement {
public:
    explicit ReadList(integer unit) : Statement(Kind::ReadList, unit, nullptr, 0, nullptr, 0) {}
};
// Unformatted sequential WRITE (unit) / READ (unit).
class WriteUnf : public Statement {
public:
    explicit WriteUnf(integer unit) : Statement(Kind::WriteUnformatted, unit, nullptr, 0, nullptr, 0) {}
};
class ReadUnf : public Statement {
public:
    explicit ReadUnf(integer unit) : Statement(Kind::ReadUnformatted, unit, nullptr, 0, nullptr, 0) {}
};
// Direct access, record rec (1-based); fmt == nullptr means unformatted.
class WriteDirect : public Statement {
public:
    WriteDirect(integer unit, integer rec, const char *fmt = nullptr)
        : Statement(fmt ? Kind::WriteDirectFormatted : Kind::WriteDirectUnformatted, unit, fmt, rec, nullptr, 0) {}
};
class ReadDirect : public Statement {
public:
    ReadDirect(integer unit, integer rec, const char *fmt = nullptr)
        : Statement(fmt ? Kind::ReadDirectFormatted : Kind::ReadDirectUnformatted, unit, fmt, rec, nullptr, 0) {}
};
// Internal formatted WRITE into / READ from a CHARACTER buffer of one
// record: a WRITE blank-fills the rest of the buffer, and output beyond its
// end is cut.
class WriteInternal : public Statement {
public:
    WriteInternal(char *buf, ftnlen len, const char *fmt) : Statement(Kind::WriteInternal, 0, fmt, 0, buf, len) {}
};
class ReadInternal : public Statement {
public:
    ReadInternal(const char *buf, ftnlen len, const char *fmt)
        : Statement(Kind::ReadInternal, 0, fmt, 0, const_cast<char *>(buf), len) {}
};

// ---------------------------------------------------------------- strings

// Fortran assignment a = b: copy and blank-pad (or cut) to la.
void s_copy(char *a, const char *b, ftnlen la, ftnlen lb);
// Fortran comparison, shorter operand blank-padded: <0, 0, >0.
integer s_cmp(const char *a, const char *b, ftnlen la, ftnlen lb);
// Fortran concatenation into dest (blank-padded or cut to ldest).
void s_cat(char *dest, const ConstChars *parts, integer nparts, ftnlen ldest);

// std::string <-> CHARACTER*n.
void toFixed(const std::string &s, char *dest, ftnlen n);      // blank-padded
std::string toFixedString(const std::string &s, ftnlen n);    // size n
std::string fromFixed(const char *p, ftnlen n);               // trailing blanks removed

// The 80-character message convention of the numerical routines: the text
// ends at the first '@'.
constexpr ftnlen kMessageLength = 80;
// Writes text + '@' into msg (blank-padded to len); a text longer than
// len - 1 is cut so the '@' always fits.
void setMessage(char *msg, const std::string &text, ftnlen len = kMessageLength);
// The text before the first '@' (the whole buffer, trailing blanks removed,
// when there is none).
std::string messageText(const char *msg, ftnlen len = kMessageLength);

// ---------------------------------------------------------------- intrinsics

// The Fortran intrinsics the numerical routines use, with libf2c's results
// (REAL functions compute and return in double precision as in f2c code).
doublereal r_sign(real a, real b);          // |a| with the sign of b
doublereal d_sign(doublereal a, doublereal b);
doublereal r_mod(real a, real b);           // a - int(a/b)*b
doublereal d_mod(doublereal a, doublereal b);
doublereal pow_dd(doublereal a, doublereal b);
doublereal pow_ri(real a, integer n);
// a**n; 0**n with n < 0 gives 0 instead of an integer division by zero.
integer pow_ii(integer a, integer n);
// INDEX(a, b): 1-based position of b in a, 0 when absent.
integer i_indx(const char *a, const char *b, ftnlen la, ftnlen lb);
integer i_len(const char *s, ftnlen n);
complex c_sqrt(complex z);
doublereal c_abs(complex z);
complex c_sin(complex z);
complex c_cos(complex z);
// a/b; a zero divisor gives IEEE infinities or NaN instead of stopping.
complex c_div(complex a, complex b);
// CALL SYSTEM(command): runs the command through the package's shell seam
// (shell::runShell: /bin/sh after flushing all output), returns the wait
// status as system() gives it (0 on success; exit code n gives n * 256).
// Values taken from files or users must be quoted by the caller
// (shell::shQuote).
integer system_(const char *cmd, ftnlen n);
inline integer system_(const std::string &cmd) { return system_(cmd.data(), static_cast<ftnlen>(cmd.size())); }

} // namespace f2cio
