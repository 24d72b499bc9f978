// Conversions of CSS 3.0 field texts into values.
#include "css/css.h"

#include <seiskit/seiskit.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace css {

namespace {

// The text between leading and trailing blanks.
std::string trimmed(const std::string &raw)
{
    // Only the space character counts as blank, so a tab or carriage return stays in the text and
    // later makes the number conversions refuse it.
    const std::string::size_type b = raw.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::string();
    const std::string::size_type e = raw.find_last_not_of(' ');
    return raw.substr(b, e - b + 1);
}

// Empty text fails here, which is how a blank field ends up as no number. For reals the allowed
// set also keeps out words such as "inf" and "nan", which from_chars would accept.
bool onlyChars(const std::string &s, const char *allowed)
{
    return !s.empty() && s.find_first_not_of(allowed) == std::string::npos;
}

// Skips one leading '+' that from_chars does not accept.
const char *numberStart(const std::string &s)
{
    const char *p = s.c_str();
    // Looking at p[1] is valid even for a lone "+", because c_str() ends in a NUL. "+5" is read
    // from the '5', while "+-5" keeps its plus and from_chars then rejects it.
    if (*p == '+' && p[1] != '-' && p[1] != '+')
        ++p;
    return p;
}

// Whole unsigned decimal number of at most maxDigits digits at s[pos...];
// advances pos.  Returns -1 when there is none.
int readDigits(const std::string &s, size_t &pos, size_t minDigits, size_t maxDigits)
{
    size_t n = 0;
    int value = 0;
    // Stopping at maxDigits leaves further digits for the caller's next check: with a limit of 4,
    // "20245/" yields 2024 and the expected '/' meets '5'. The limits used here, 2 and 4, also
    // keep value far from overflow.
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < maxDigits) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < minDigits)
        return -1;
    return value;
}

bool expect(const std::string &s, size_t &pos, char c)
{
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be within 1 to 12, since it indexes the array.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// "yyyy/mm/dd" or "yy/mm/dd", optionally followed by blanks and "hh:mm:ss".
bool convertDateText(const std::string &s, double *value)
{
    size_t pos = 0;
    const size_t yearStart = pos;
    int year = readDigits(s, pos, 2, 4);
    const size_t yearDigits = pos - yearStart;
    if (year < 0 || yearDigits == 3 || !expect(s, pos, '/'))
        return false;
    // 69 becomes 1969 and 68 becomes 2068. A four-digit year such as 0069 is taken as written, so
    // the digit count decides and not the value.
    if (yearDigits == 2)
        year += year >= 69 ? 1900 : 2000;
    const int month = readDigits(s, pos, 1, 2);
    if (month < 1 || month > 12 || !expect(s, pos, '/'))
        return false;
    const int day = readDigits(s, pos, 1, 2);
    // The lower bound also catches the -1 of readDigits. The upper bound needs the full year, so
    // the century must be added before this test.
    if (day < 1 || day > daysInMonth(year, month))
        return false;

    int hour = 0, minute = 0;
    double second = 0.0;
    if (pos < s.size()) {
        // The day takes at most two digits, so a third digit or any other character directly after
        // it is refused here.
        if (s[pos] != ' ')
            return false;
        while (pos < s.size() && s[pos] == ' ')
            ++pos;
        hour = readDigits(s, pos, 1, 2);
        if (hour < 0 || hour > 23 || !expect(s, pos, ':'))
            return false;
        minute = readDigits(s, pos, 1, 2);
        if (minute < 0 || minute > 59 || !expect(s, pos, ':'))
            return false;
        const std::string rest = s.substr(pos);
        // onlyChars refuses an empty rest first, so rest[0] exists when it is read.
        if (!onlyChars(rest, "0123456789.") || rest[0] == '.')
            return false;
        const auto res = std::from_chars(rest.data(), rest.data() + rest.size(), second);
        // "1.2.3" passes the character test but parsing stops at the second point, short of the
        // end. A seconds value of 60 is refused too, so leap seconds do not convert.
        if (res.ec != std::errc() || res.ptr != rest.data() + rest.size() || second >= 60.0)
            return false;
    }

    EpochFields f;
    f.year = year;
    f.doy = mday2doy(year, month, day);
    f.hour = hour;
    f.minute = minute;
    f.second = second;
    *value = h2e(f);
    return true;
}

} // namespace

std::string convertText(const std::string &raw)
{
    // Leading blanks are kept, so " BHZ  " becomes " BHZ".
    const std::string::size_type e = raw.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : raw.substr(0, e + 1);
}

// The result is written only on success, so a caller's preset value survives a failed conversion.
bool convertInteger(const std::string &raw, int *value)
{
    const std::string s = trimmed(raw);
    if (!onlyChars(s, "+-0123456789"))
        return false;
    const char *p = numberStart(s);
    const char *end = s.c_str() + s.size();
    int v = 0;
    const auto res = std::from_chars(p, end, v);
    // "12-3" has only allowed characters, but from_chars stops at the '-', so the end test refuses
    // it. A number too large for int is refused through ec.
    if (res.ec != std::errc() || res.ptr != end)
        return false;
    *value = v;
    return true;
}

bool convertReal(const std::string &raw, double *value)
{
    const std::string s = trimmed(raw);
    if (!onlyChars(s, "+-.0123456789eE"))
        return false;
    const char *p = numberStart(s);
    const char *end = s.c_str() + s.size();
    double v = 0.0;
    const auto res = std::from_chars(p, end, v);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool convertTime(const std::string &raw, double *value)
{
    // The number form is tried first without ambiguity, because convertReal refuses any text with
    // a '/'. A date without slashes, such as "20240105", is therefore taken as epoch seconds.
    if (convertReal(raw, value))
        return true;
    const std::string s = trimmed(raw);
    return s.find('/') != std::string::npos && convertDateText(s, value);
}

} // namespace css
