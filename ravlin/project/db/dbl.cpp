// Database access layer over the CSS 3.0 flat-file reader.
#include "ravlin_db/dbl.h"

#include <new>
#include <css/css.h>
#include <seiskit/seiskit.h>

#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Every database opened in this process, indexed by Dbptr::database.
std::vector<std::unique_ptr<css::Database>> &databases()
{
    static std::vector<std::unique_ptr<css::Database>> all;
    return all;
}

const css::Database *databaseOf(const Dbptr *db)
{
    // A null locator or one whose database is dbINVALID (-102) gives a null pointer here. The
    // functions below turn that into "no table" or "no records" instead of failing.
    if (!db || db->database < 0 || db->database >= static_cast<int>(databases().size()))
        return nullptr;
    return databases()[db->database].get();
}

// A locator on the heap.  Callers keep locators for the life of the process
// and never free them; the layer remembers each one as well, so none is lost
// when a caller lets go of it.
Dbptr *newPointer(bool forTuple, int line)
{
    static std::vector<Dbptr *> *const handedOut = new std::vector<Dbptr *>; // never destroyed
    Dbptr *p = static_cast<Dbptr *>(std::malloc(sizeof(Dbptr)));
    if (!p) {
        // Reported to the caller as an exception, never by ending the program.
        elog_log(0, "Out of memory at line %d in '%s'\n\tCan't malloc %d bytes for %s\n", line, __FILE__,
                 static_cast<int>(sizeof(Dbptr)), forTuple ? "db1" : "db");
        throw std::bad_alloc();
    }
    handedOut->push_back(p);
    return p;
}

// Table index of the named table in the database, dbINVALID when the
// database has no such table.
int lookupTable(const css::Database *d, const char *table)
{
    // css::tableIndex takes the name alone and knows nothing of d, so the tableCount test is what
    // ties the answer to this database. An index that comes back does not promise that the table
    // has records.
    if (!d || !table || d->tableCount() == 0)
        return dbINVALID;
    const int t = css::tableIndex(table);
    return t < 0 ? dbINVALID : t;
}

int recordsOf(Dbptr *db, const char *table)
{
    const css::Database *d = databaseOf(db);
    const int t = lookupTable(d, table);
    // A t of 0 or more implies that d is not null, because lookupTable gives dbINVALID for a null
    // database. The test of t therefore has to come before d is used; the functions below rely on
    // the same rule.
    return t < 0 ? 0 : d->recordCount(t);
}

// Converts one field into its destination; true on success.
bool convertInto(const css::FieldLayout &f, const std::string &raw, void *dest)
{
    switch (f.type) {
    case css::FieldType::Text: {
        // At most width characters plus the terminator.
        const std::string text = css::convertText(raw);
        char *out = static_cast<char *>(dest);
        // std::string::copy writes no terminator, so the next line adds it. With a width of 6,
        // "KIEV" ends at out[4], while a text of 8 characters is cut to 6 and ends at out[6].
        text.copy(out, static_cast<size_t>(f.width));
        out[text.size() < static_cast<size_t>(f.width) ? text.size() : static_cast<size_t>(f.width)] = '\0';
        return true;
    }
    case css::FieldType::Integer:
    case css::FieldType::Yearday:
        return css::convertInteger(raw, static_cast<int *>(dest));
    case css::FieldType::Real: {
        // Parsing into a local first keeps the caller's float unchanged when the conversion fails.
        double v = 0.0;
        if (!css::convertReal(raw, &v))
            return false;
        *static_cast<float *>(dest) = static_cast<float>(v);
        return true;
    }
    case css::FieldType::Time:
        return css::convertTime(raw, static_cast<double *>(dest));
    }
    return false;
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What made the last DBL_get_attrs fail.
std::string &lastProblem()
{
    static std::string *const text = new std::string; // never destroyed
    return *text;
}

} // namespace

std::string DBL_last_problem()
{
    return lastProblem();
}

std::string DBL_layout_problem(Dbptr *db, const char *table, int record)
{
    const css::Database *d = databaseOf(db);
    const int t = lookupTable(d, table);
    return t < 0 ? std::string() : d->layoutProblem(t, record);
}

std::string DBL_table_file(Dbptr *db, const char *table)
{
    const css::Database *d = databaseOf(db);
    const int t = lookupTable(d, table);
    return t < 0 ? std::string() : d->tablePath(t);
}

std::string DBL_row_place(Dbptr *db, const char *table, int record)
{
    const std::string file = DBL_table_file(db, table);
    return file.empty() ? std::string() : file + " line " + std::to_string(record + 1);
}

Dbptr *db30_create(const char *descriptor)
{
    Dbptr *db = newPointer(false, __LINE__);
    // The database must be in the list before its index is taken as size - 1; the first one opened
    // gets 0. Entries are only ever appended, which keeps the indexes in older locators valid.
    databases().push_back(std::make_unique<css::Database>(descriptor ? descriptor : ""));
    db->database = static_cast<int>(databases().size()) - 1;
    db->table = dbALL;
    db->field = dbALL;
    db->record = dbALL;
    return db;
}

int DBL_exist_db(Dbptr *db)
{
    const css::Database *d = databaseOf(db);
    if (!d)
        return 0;
    long total = 0;
    for (int t = 0; t < d->tableCount(); ++t)
        total += d->recordCount(t);
    return total > 0 ? 1 : 0;
}

int DBL_exist_rel(Dbptr *db, const char *table)
{
    // The result is the record count, not just 0 or 1, so an empty table looks the same as an
    // absent one to a caller that tests it as a condition.
    return recordsOf(db, table);
}

int DBL_get_ntuples(Dbptr *db, const char *table)
{
    return recordsOf(db, table);
}

int DBL_get_attrs(Dbptr *db, const char *table, int record, ...)
{
    const css::Database *d = databaseOf(db);
    const int t = lookupTable(d, table);
    if (t < 0 || record < 0 || record >= d->recordCount(t))
        return dbINVALID;
    const css::TableLayout &layout = css::schemaTables()[t];
    // Cleared once the table and the record are known to exist, so that a text set below belongs
    // to this call.
    lastProblem().clear();

    int failures = 0;
    va_list ap;
    va_start(ap, record);
    for (;;) {
        // The name is read alone first, because the null that ends the list has no destination
        // after it.
        const char *name = va_arg(ap, const char *);
        if (!name)
            break;
        void *dest = va_arg(ap, void *);
        // Returning from inside the loop does not undo earlier pairs: their destinations have
        // already been written.
        if (!dest) {
            elog_log(0, "Unexpected failure: file %s, line %d: no destination for field %s of table %s\n",
                     __FILE__, __LINE__, name, table);
            va_end(ap);
            return dbINVALID;
        }
        const int f = layout.fieldIndex(name);
        if (f < 0) {
            elog_log(0, "no field %s in table %s.\n", name, table);
            va_end(ap);
            return dbINVALID;
        }
        std::string raw;
        if (!d->field(t, record, f, &raw)) {
            elog_log(0, "Can't resolve db pointer in dbgetv: %d %d %d %d\n", db->database, t, f, record);
            va_end(ap);
            return dbINVALID;
        }
        if (!convertInto(layout.fields[f], raw, dest)) {
            // A failed conversion does not end the loop, and only the first one is described. With
            // three pairs of which the second is bad, the first and third destinations are filled,
            // the text names the second field and the result is 0.
            if (failures++ == 0)
                lastProblem() = d->tablePath(t) + " line " + std::to_string(record + 1) + ": field '" + name +
                                "' holds '" + trimmed(raw) + "', not a value of its type";
        }
    }
    va_end(ap);
    return failures == 0 ? 1 : 0;
}

int DBL_get_nrels(Dbptr *db)
{
    const css::Database *d = databaseOf(db);
    return d ? d->tableCount() : 0;
}

Dbptr *DBL_get_rel(Dbptr *db, const char *table)
{
    Dbptr *p = newPointer(false, __LINE__);
    p->database = db ? db->database : dbINVALID;
    // An unknown table is recorded as dbINVALID inside the locator. The returned pointer itself is
    // not null, since newPointer throws when it has no memory.
    p->table = lookupTable(databaseOf(db), table);
    p->field = dbALL;
    p->record = dbALL;
    return p;
}

Dbptr *DBL_get_tuple(Dbptr *db, const char *table, int record)
{
    Dbptr *p = newPointer(true, __LINE__);
    p->database = db ? db->database : dbINVALID;
    p->table = lookupTable(databaseOf(db), table);
    p->field = dbALL;
    // The record number is stored unchecked; DBL_get_attrs tests the range when a record is read.
    p->record = record;
    return p;
}

const char *DBL_compose_filename(Dbptr *db, const char *dir, const char *dfile)
{
    // Grows to whatever length the table directory, dir and dfile need.
    static std::string path;
    path.clear();
    if (dir) {
        // With table files in "/data/db", dir "wf" and dfile "a.w" give "/data/db/wf/a.w", while
        // dir "/wf" gives "/wf/a.w". Without a valid database, a relative dir is taken from the
        // current directory.
        if (dir[0] != '/') {
            const css::Database *d = databaseOf(db);
            path = d ? d->directory() : std::string(".");
            path += '/';
        }
        path += dir;
        path += '/';
    }
    if (dfile)
        path += dfile;
    return path.c_str();
}

int DBL_check_file(Dbptr *db, const char *dir, const char *dfile)
{
    // Copied out of the shared buffer, so that the suffixes can be added without touching it. The
    // plain file is tried first and wins over a compressed one beside it.
    const std::string path = DBL_compose_filename(db, dir, dfile);
    if (access(path.c_str(), R_OK) == 0)
        return 1;
    if (access((path + ".Z").c_str(), R_OK) == 0 || access((path + ".gz").c_str(), R_OK) == 0)
        return 2;
    return 0;
}
