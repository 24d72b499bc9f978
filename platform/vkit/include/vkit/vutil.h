// Clock texts, beep and traces.
#pragma once

// Local time as "hh:mm:ss AM" / "hh:mm:ss PM" (12-hour clock, 12 for noon
// and midnight).  buf holds at least 12 bytes.
void vGetLocalTime(char *buf);
// Local date as "dd Mon yyyy" with C-locale month abbreviations.  buf holds
// at least 12 bytes.
void vGetLocalDate(char *buf);
void vBeep();

// Writes to stderr only when DebugState holds all bits of mask.
void vTrace(unsigned int mask, const char *fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
