// Two choices of one list row taken as a double click.
#include <ravlin/DoubleClick.h>

std::chrono::milliseconds SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

int Filter_DoubleClick(int row, int &tracker, std::chrono::milliseconds &start, std::chrono::milliseconds now,
                       std::chrono::milliseconds interval)
{
    if (row != tracker) {
        tracker = row;
        start = now;
        return 1;
    }
    tracker = -1;
    return now - start <= interval ? 0 : 2;
}
