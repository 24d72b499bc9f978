// The record name of the single-orbit build: "sta:chan".
#include <ravlin/record.h>

std::string RecordName(const SeiRecord &rec)
{
    return Record_Key(rec, false);
}
