// Numbers read from text with the range of their type checked.
#include <ravlin/NumberText.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// strtol, strtof and strtod with errno kept as it was for the caller.
template <typename Convert>
auto convert(const char *text, char **stop, Convert c, bool &tooLarge)
{
    // Saved because the range test needs errno cleared first, and the caller may still want its
    // own value.
    const int saved = errno;
    // The conversions set errno on an error but do not reset it on success, so a stale ERANGE
    // would pass for an overflow.
    errno = 0;
    const auto v = c(text, stop);
    tooLarge = errno == ERANGE;
    errno = saved;
    return v;
}

} // namespace

NumberRead Read_Number(const char *text, long &value, const char **end)
{
    char *stop = nullptr;
    bool tooLarge = false;
    const long v = convert(text, &stop, [](const char *t, char **s) { return std::strtol(t, s, 10); }, tooLarge);
    // Written before the test for no number, so a caller gets a position in both cases.
    if (end)
        *end = stop;
    if (stop == text)
        return NumberRead::None;
    value = v; // LONG_MAX or LONG_MIN when too large
    return tooLarge ? NumberRead::OutOfRange : NumberRead::Read;
}

NumberRead Read_Number(const char *text, int &value, const char **end)
{
    // Reading through long lets one comparison serve both sizes of long. Where long has 64 bits,
    // "3000000000" fits it and fails the INT_MAX test; where it has 32, the long reading already
    // reports OutOfRange.
    long v = 0;
    const NumberRead r = Read_Number(text, v, end);
    if (r == NumberRead::None)
        return r;
    if (r == NumberRead::OutOfRange || v > INT_MAX || v < INT_MIN) {
        // Here v lies beyond an int limit or is a limit of long, so it is not 0 and its sign picks
        // the end.
        value = v > 0 ? INT_MAX : INT_MIN;
        return NumberRead::OutOfRange;
    }
    value = static_cast<int>(v);
    return NumberRead::Read;
}

NumberRead Read_Number(const char *text, float &value, const char **end)
{
    char *stop = nullptr;
    bool range = false;
    const float v = convert(text, &stop, [](const char *t, char **s) { return std::strtof(t, s); }, range);
    if (end)
        *end = stop;
    if (stop == text)
        return NumberRead::None;
    // "1e39" overflows to an infinity with ERANGE and is OutOfRange, while a written "inf" sets no
    // ERANGE and is Read.
    value = v;
    // ERANGE with a finite result is an underflow: the value stands.
    return range && std::isinf(v) ? NumberRead::OutOfRange : NumberRead::Read;
}

NumberRead Read_Number(const char *text, double &value, const char **end)
{
    char *stop = nullptr;
    bool range = false;
    const double v = convert(text, &stop, [](const char *t, char **s) { return std::strtod(t, s); }, range);
    if (end)
        *end = stop;
    if (stop == text)
        return NumberRead::None;
    value = v;
    return range && std::isinf(v) ? NumberRead::OutOfRange : NumberRead::Read;
}

std::string Number_As_Written(const char *text, const char *end)
{
    // The cast keeps bytes above 127 from reaching isspace as negative values, for which it is
    // undefined.
    while (text < end && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return text < end ? std::string(text, end) : std::string();
}

std::string Take_Whole_Number_Text(std::FILE *f)
{
    // An int, so that EOF stays distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(f)) != EOF && std::isspace(c))
        ;
    std::string text;
    if (c == '+' || c == '-') {
        text.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    while (c != EOF && std::isdigit(c)) {
        text.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    // One character of pushback is all that ungetc guarantees, so a sign already taken stays
    // taken: "-x" returns "-" and leaves x in f.
    if (c != EOF)
        std::ungetc(c, f);
    return text;
}
