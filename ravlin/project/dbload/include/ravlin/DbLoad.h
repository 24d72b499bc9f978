// The steps that the record loaders of Ravlin and ZelOrigin take alike on a
// project's three databases (waveform, root and origin): opening each from
// the path of one of its table files, checking its tables, creating the
// empty records and the summary of a finished load.
//
// Every text goes into the caller's message buffer of `size` characters
// (cut when longer; a null buffer is left alone).
#pragma once

#include <ravlin_db/dbl.h>

#include <cstddef>
#include <new>
#include <string>

// One opened database of the load.
struct LoadDatabase {
    Dbptr *Db = nullptr;
    std::string Descriptor; // the table path without the extension of its last component
    std::string Name;       // that component without its extension
};

struct LoadDatabases {
    LoadDatabase Wfdisc, Root, Origin;
};

// What the two loaders do differently while opening.
struct LoadRules {
    // Root and origin database refused (code 1) when they hold no record at
    // all; the waveform database always is.
    bool Root_Need_Records;
    bool Origin_Need_Records;
    // Standard error line "DbOrigin :> '<descriptor>'\n" before the origin
    // database is opened (the waveform and root databases always get theirs).
    bool Origin_Echo;
    // The root database must hold a sitechan table (code 5).
    bool Need_Sitechan;
};

// Opens the three databases named by their table paths and checks their
// tables.  0, or the first failure with its message:
//   1 "Error:> %s isn't RootDBase Name \n" (waveform) or
//     "Error:> %s isn't RootDBase Name\n" (root, origin) for a path whose
//     last component holds no '.'; "Error:> Name '%s' isn't RootDBase Name \n"
//     for a database without records;
//   2 to 6 "Error:> DBase '%s' doesn't contain %s relation\n" for an empty
//     or missing wfdisc (2), sensor (3), instrument (4), site or sitechan (5)
//     and origin (6) table.
int Load_Open_Databases(const char *wfdisc, const char *root, const char *origin, const LoadRules &rules,
                        LoadDatabases &dbs, char *message, std::size_t size);

// "Wfdisc Db: '%s' %d records\n Root Db for Instrument: '%s'\n Origin Db: '%s'\n"
// with the three database names and the record count.
void Load_Summary(const LoadDatabases &dbs, int count, char *message, std::size_t size);

// The out-of-memory texts of Load_Create_Records: record < 0 for the array.
void Load_Out_Of_Memory(const char *array, int record, const char *arrayGap, char *message, std::size_t size);

// Creates the array `ps->name` of n value-initialised records, each
// allocated on its own; count is set once the array exists.  0, `code` when
// the array cannot be had ("Error:> Syst:Rvlcss: Not free memory for<gap>ps-><array>\n",
// with the loader's own blanks in arrayGap), code + 1 when record i cannot
// ("Error:> Syst:Rvlcss: Not free memory for              ps-><array>[i]\n");
// each also on standard error.  The records made so far stay in the array.
template <class Record>
int Load_Create_Records(Record **&records, int &count, int n, const char *array, const char *arrayGap, int code,
                        char *message, std::size_t size)
{
    records = new (std::nothrow) Record *[static_cast<std::size_t>(n > 0 ? n : 0)]();
    if (!records) {
        Load_Out_Of_Memory(array, -1, arrayGap, message, size);
        return code;
    }
    count = n;
    for (int i = 0; i < n; ++i) {
        records[i] = new (std::nothrow) Record();
        if (!records[i]) {
            Load_Out_Of_Memory(array, i, arrayGap, message, size);
            return code + 1;
        }
    }
    return 0;
}
