// Two choices of one list row taken as a double click, timed by a steady
// clock: the rule of ZelOrigin's event list and of the PostScript viewing
// dialog's plot list.
#pragma once

#include <chrono>
#include <functional>

// Milliseconds of a steady clock (it never goes back; its zero is
// arbitrary).
using SteadyMilliseconds = std::function<std::chrono::milliseconds()>;

// The process's steady clock in milliseconds.
std::chrono::milliseconds SteadyNow();

// The choice of row at now.  tracker holds the row of the pending first
// choice (-1 for none) and start its time.
//   1: a first choice: a row other than tracker; tracker := row, start := now.
//   0: a double click: row is tracker and now is no more than interval after
//      start; tracker := -1.
//   2: row is tracker but came too late; tracker := -1, so that the next
//      choice counts as a first one.
int Filter_DoubleClick(int row, int &tracker, std::chrono::milliseconds &start, std::chrono::milliseconds now,
                       std::chrono::milliseconds interval);
