// The record of a list entry.
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <cstdio>
#include <string>
#include <vector>

int RavlinProjectState::Record_Of_Entry(const RecordListPolicy &policy, const char *entry)
{
    // A rotated pair is found through its north record.
    std::string name = StrToLowerCopy(EntryName(entry));
    if (!name.empty() && (name.back() == 't' || name.back() == 'r'))
        name.back() = 'n';

    const set_sei *table = Database ? Database->Sei() : nullptr;
    const int nsei = table ? table->nsei : 0;
    if (Record_Used.size() < static_cast<size_t>(nsei))
        Record_Used.resize(static_cast<size_t>(nsei), 0);
    // The records of the key in table order: the first one not yet used.
    if (Database)
        for (int i : Database->Records_With_Key(Record_Key_Folded(name), policy.Key_With_Orbit)) {
            if (Record_Used[static_cast<size_t>(i)])
                continue;
            Record_Used[static_cast<size_t>(i)] = 1;
            return i;
        }
    std::fprintf(stderr, "Fatal Error: Cant find %s in Dbase '%s'. Check Db\n", name.c_str(),
                 Wfdisc_File_Name());
    return -1;
}
