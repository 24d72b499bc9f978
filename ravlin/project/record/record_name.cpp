// The record name of the main program: "sta:orbit:chan".
#include <ravlin/record.h>

std::string RecordName(const SeiRecord &rec)
{
    return Record_Key(rec, true);
}
