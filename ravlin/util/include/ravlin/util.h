// Text, list, directory, time and byte-order helpers shared by the whole
// main program, ZelOrigin and the single-orbit build.
//
// String lists: an integer count and an array of that many pointers, each to
// a separately allocated character buffer of the list's width (including the
// terminating null).  Arrays and buffers are allocated with new[]; they are
// released with Delete2DCharArray.  The owning class StringList
// (<ravlin/StringList.h>) wraps this layout.
//
// Message buffers are supplied by the caller and hold at least
// UTIL_MESSAGE_SIZE characters; a longer message (a long path) is cut to
// that size, terminator included.
#pragma once

#include <string>

constexpr int UTIL_MESSAGE_SIZE = 1024;

// ---- string lists -------------------------------------------------------

// Frees the count entries of a string list and then its pointer array, and
// sets the caller's pointer to null.  A null list is left alone; with a
// count of 0 or less only the pointer array is freed.
void Delete2DCharArray(int count, char **&list);

// Sorts the first count entries in place into ascending byte order (unsigned
// byte values, a text before every longer text that it begins, as strcmp
// orders them).  The entry pointers are exchanged, so every entry keeps its
// own buffer and entries of different widths are safe.  A count of 1 or less
// leaves the list unchanged.
void sort(int count, char **list);

// ---- case and blanks (in place) ----------------------------------------

void StrToLower(char *text);            // ASCII letters only
void StrToUpper(char *text);            // ASCII letters only
void StrRemoveBlank(char *text);        // every blank (character 32)
void StrRemoveTailBlank(char *text);    // trailing blanks
void StrRemoveLeadingBlank(char *text); // leading blanks

// A copy of text with its ASCII letters in lower case (record names and
// keys are compared this way).
std::string StrToLowerCopy(std::string text);

// ---- table paths ----------------------------------------------------------
// The last component of a path (the text after its last '/').
std::string PathLastComponent(const std::string &path);

// A CSS table path D.T split into the descriptor path D (the path without
// the extension of its last component) and the database name (that
// component without its extension).  False when the last component holds
// no '.'.
bool SplitTablePath(const std::string &path, std::string *descriptor, std::string *name);

// ---- numeric-text checks ------------------------------------------------
// Only the part after the last blank is examined (the whole text when it has
// none).  0 when that part consists only of accepted characters (an empty
// part is valid), 1 otherwise.  The arrangement is not checked: "1.2.3"
// passes.  Texts of any length are accepted; a null text counts as empty.

int Is_Digit(const char *text);  // digits 0-9 and '.'
int Is_ZDigit(const char *text); // digits 0-9, '.', '+' and '-'

// ---- directories --------------------------------------------------------

// The current directory as the system names it, whatever its length; empty
// when it cannot be read (removed, or a parent not searchable), errno then
// telling why.
std::string Current_Directory();

// Makes path the current directory, creating it with mode 0777 when it
// cannot be entered.  0 on success; otherwise 1 with
// "System Error: Cannot create directory\n   <path>" in message.
int CheckDirAndEnter(const char *path, char *message);

// Number of entries of directory path whose names end with suffix and hold
// no '@' ("." and ".." never count).  -1 with a message when the path cannot
// be examined (missing, or not readable by its owner) or the directory
// cannot be opened; 0 when the path is no directory.
int DirectoryIsUserDefinedModels(char *message, const char *path, const char *suffix);

// As DirectoryIsUserDefinedModels, but names holding '@' count too and an
// empty suffix counts every entry; 0 means empty.
int DirectoryIsEmpty(char *message, const char *path, const char *suffix);

// 1 when path cannot be examined (missing, or not readable by its owner) or
// is a directory that cannot be opened; 0 otherwise (also for a readable
// plain file).
int IsDirectory(const char *path);

// ---- epoch time (seconds since 1970-01-01 00:00:00 UTC) ----------------

void zeletoh(double epoch, int *year, int *month, int *day, int *day_of_year,
             int *hour, int *minute, float *second);
double zelepoph(int year, int month, int day, int hour, int minute, float second);
void zeldoy2mday(int day_of_year, int year, int *month, int *day);

// ---- byte order of waveform samples -------------------------------------

// Reverses the byte order of each of the count 4-byte values in place.
void TransformFloatArray(float *values, long count);
// The argument with its byte order reversed.
int DecoderPcUnix(int value);
float DecoderPcUnix(float value);
