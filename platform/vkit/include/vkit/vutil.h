// Clock texts, beep, the steady clock, the double-click interval and traces.
#pragma once

// Local time as "hh:mm:ss AM" / "hh:mm:ss PM" (12-hour clock, 12 for noon
// and midnight).  buf holds at least 12 bytes.
void vGetLocalTime(char *buf);
// Local date as "dd Mon yyyy" with C-locale month abbreviations.  buf holds
// at least 12 bytes.
void vGetLocalDate(char *buf);
void vBeep();

// Milliseconds of a steady clock (it never goes back; its zero is
// arbitrary), for timing between user actions.  A test harness holds it
// still (Harness::advanceSteadyClock).
long long vSteadyMilliseconds();
// The platform's double-click interval in milliseconds: the longest time
// from the first click of a double-click to the second.
int vDoubleClickInterval();

// Writes to stderr only when DebugState holds all bits of mask.
void vTrace(unsigned int mask, const char *fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
