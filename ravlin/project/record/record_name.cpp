// The record name of the orbit-aware build.
#include <ravlin/record.h>

#include <cstdio>

std::string RecordName(const SeiRecord &rec)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s:%s:%s", rec.sta, rec.orbit, rec.chan);
    return name;
}
