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
// Units 5, 6 and 0 are standard input, output and error.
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
// missing file).
integer open(const OpenSpec &spec);
integer open(integer unit, const std::string &file, Status status = Status::Unknown,
             Form form = Form::Formatted);
// CLOSE with status keep (deleteFile == false) or delete.
integer close(integer unit, bool deleteFile = false);
integer rewind(integer unit);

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
    void item(int type, void *p, ftnlen len, integer count);
    Kind kind_;
    integer iostat_ = 0;
    bool finished_ = false;
    // Control lists kept for the life of the statement (libf2c holds on to
    // them until the end call).
    alignas(8) unsigned char control_[96];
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
// Internal formatted WRITE into / READ from a CHARACTER buffer.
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

} // namespace f2cio
