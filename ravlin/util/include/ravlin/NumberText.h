// Numbers read from text with the range of their type checked before the
// conversion: a whole number too large for an int is told apart instead of
// wrapping into another int, a real too large for a float instead of
// turning silently into an infinity.
#pragma once

#include <cstdio>
#include <string>

enum class NumberRead {
    Read,       // a number the type holds
    None,       // no number at the start of the text
    OutOfRange, // a number too large in magnitude for the type
};

// Reads the number at the start of text as the scanf conversions "%d",
// "%ld", "%f" (or "%e") and "%lf" read it: white space skipped, then the
// longest start of the rest that forms a number of the kind ("12abc" reads
// 12; "inf" and "nan" are reals).  Read: value holds the number.  None:
// value is untouched.  OutOfRange: value holds the type's largest number of
// the text's sign (an infinity for the real types), which every finite
// limit refuses.  A real too small to be told from 0 reads as what the
// conversion gives (0 or a subnormal), as "%f" does.  When end is not null,
// *end is the character after the number (text itself for None).
NumberRead Read_Number(const char *text, int &value, const char **end = nullptr);
NumberRead Read_Number(const char *text, long &value, const char **end = nullptr);
NumberRead Read_Number(const char *text, float &value, const char **end = nullptr);
NumberRead Read_Number(const char *text, double &value, const char **end = nullptr);

// The number that Read_Number read, as written: the characters from the
// first that is not white space up to end, for a message that quotes it.
std::string Number_As_Written(const char *text, const char *end);

// Takes from f the characters that "%d" and "%ld" would take (white space,
// then an optional sign and the digits after it) and returns them without
// the white space; the first character after them stays in f.  An empty
// text (or a lone sign) when no digit follows.
std::string Take_Whole_Number_Text(std::FILE *f);
