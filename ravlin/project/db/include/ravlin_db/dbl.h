// Database access layer: the program's only way into CSS 3.0 databases.
//
// Databases are opened read-only from their descriptor path (a table file's
// path without its extension; see css/css.h for the file layout).  A
// database pointer is a four-integer locator allocated on the heap; callers
// keep it for the life of the process.  A field or record of dbALL in a
// locator means "all" of them.
#pragma once

#include <string>

struct Dbptr {
    int database;
    int table;
    int field;
    int record;
};

enum {
    dbALL = -501,     // every field / record
    dbINVALID = -102, // no such database, table, field or record
};

// A new database pointer for the database at the descriptor path, opened
// for reading.  Whether the open succeeded is not reported here: a database
// that cannot be read shows no tables and no records (test it with
// DBL_exist_db).
Dbptr *db30_create(const char *descriptor);

// 1 when the tables of the database hold at least one record in all, else 0.
int DBL_exist_db(Dbptr *db);

// Number of records of the named table; 0 when it is empty or absent.
int DBL_exist_rel(Dbptr *db, const char *table);

// Number of records of the named table.
int DBL_get_ntuples(Dbptr *db, const char *table);

// Reads fields of one record (counted from 0) of the named table.  After the
// record number come pairs of field name and destination, ended by a null
// name:
//     DBL_get_attrs(db, "wfdisc", 0, "sta", sta, "time", &time, nullptr);
// Destinations by field type: text -> char buffer of at least the field's
// width + 1 characters (the text without trailing blanks and a terminator;
// never more than width + 1 characters are written), integer and yearday ->
// int, real -> float, time -> double.  A destination whose field fails to
// convert is left unchanged; the remaining pairs are still read.
// Returns 1 when every field converted, 0 when a conversion failed, and
// dbINVALID when the table, the record or a field cannot be found (a missing
// field is logged to the kit's error log).  A null destination is logged
// as well and gives dbINVALID.
int DBL_get_attrs(Dbptr *db, const char *table, int record, ...)
#if defined(__GNUC__)
    __attribute__((sentinel))
#endif
    ;

// Why the last DBL_get_attrs returned 0: "<table file> line <n>: ..."
// naming the field whose layout or value is wrong; empty after a success.
std::string DBL_last_problem();

// Checks record `record` of the table against the table's fixed layout
// (line length, blank columns between fields): empty when it fits, else
// "<table file> line <n>: ..." naming the field where it breaks.  Readers
// that must not take fields from a line of another layout ask first.
std::string DBL_layout_problem(Dbptr *db, const char *table, int record);

// The path of the named table's file, as the texts of DBL_last_problem and
// DBL_layout_problem name it; empty when the database has no such table.
std::string DBL_table_file(Dbptr *db, const char *table);

// Where record `record` of the named table lies: "<table file> line <n>",
// the form that DBL_last_problem and DBL_layout_problem begin with (each
// record is one line of its table file).  Empty when there is no such
// table.
std::string DBL_row_place(Dbptr *db, const char *table, int record);

// Number of tables of the database (0 when it has no usable schema).
int DBL_get_nrels(Dbptr *db);

// A new database pointer to the named table (all fields, all records); its
// table is dbINVALID when there is no such table.
Dbptr *DBL_get_rel(Dbptr *db, const char *table);

// A new database pointer to one record of the named table (all fields).
Dbptr *DBL_get_tuple(Dbptr *db, const char *table, int record);

// Path of a waveform or response file: an absolute dir unchanged, a
// relative dir below the directory of the database's table files; then "/"
// and dfile.  With a null dir just dfile.  The text lives in one buffer that
// the next call overwrites.
const char *DBL_compose_filename(Dbptr *db, const char *dir, const char *dfile);

// 1 when the composed path is readable, 2 when it is readable with ".Z" or
// ".gz" appended, 0 otherwise.
int DBL_check_file(Dbptr *db, const char *dir, const char *dfile);
