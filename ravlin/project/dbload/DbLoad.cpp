/*
 * Opens the waveform, root and origin databases in that order and checks that each holds the
 * tables a load needs, stopping at the first failure. For each database, openDatabase splits the
 * path and fills a LoadDatabase, and requireTable then looks up one table at a time in it. Both
 * return 0 or a code that Load_Open_Databases passes straight back, with the reason in the
 * caller's message buffer. The remaining functions word the summary and the out-of-memory reports.
 */
#include <ravlin/DbLoad.h>

#include <ravlin/util.h>

#include <cstdarg>
#include <cstdio>

namespace {

// Declared apart from its definition because GCC accepts an attribute after the parameter list
// only on a declaration. It makes the compiler check the arguments from the 4th on against the
// format, the 3rd.
void setMessage(char *message, std::size_t size, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

void setMessage(char *message, std::size_t size, const char *format, ...)
{
    // Without a buffer the text is dropped, and the return code alone tells the caller of the
    // failure.
    if (!message || size == 0)
        return;
    va_list ap;
    va_start(ap, format);
    // A text longer than the buffer is cut to size - 1 characters and still terminated.
    std::vsnprintf(message, size, format, ap);
    va_end(ap);
}

// Opens one database.  echo names the standard error line written before
// the open (null: none); the waveform database's refusal of a path has a
// blank before its newline.
int openDatabase(const char *path, const char *echo, bool waveform, bool needRecords, LoadDatabase &db,
                 char *message, std::size_t size)
{
    if (!SplitTablePath(path ? path : "", &db.Descriptor, &db.Name)) {
        setMessage(message, size, waveform ? "Error:> %s isn't RootDBase Name \n" : "Error:> %s isn't RootDBase Name\n",
                   PathLastComponent(path ? path : "").c_str());
        return 1;
    }
    if (echo)
        std::fprintf(stderr, "%s :> '%s'\n", echo, db.Descriptor.c_str());
    db.Db = db30_create(db.Descriptor.c_str());
    // db30_create does not report a failed open, so the record count stands in for it. When
    // needRecords is false, an unreadable database passes here and is refused by the first
    // requireTable after it, with that table's code.
    if (needRecords && !DBL_exist_db(db.Db)) {
        setMessage(message, size, "Error:> Name '%s' isn't RootDBase Name \n", db.Name.c_str());
        return 1;
    }
    return 0;
}

int requireTable(const LoadDatabase &db, const char *table, const char *text, int code, char *message,
                 std::size_t size)
{
    // DBL_exist_rel counts records, so an empty table is refused just like an absent one.
    if (DBL_exist_rel(db.Db, table))
        return 0;
    setMessage(message, size, "Error:> DBase '%s' doesn't contain %s relation\n", db.Name.c_str(), text);
    return code;
}

} // namespace

int Load_Open_Databases(const char *wfdisc, const char *root, const char *origin, const LoadRules &rules,
                        LoadDatabases &dbs, char *message, std::size_t size)
{
    if (int rc = openDatabase(wfdisc, "WFDisc", true, true, dbs.Wfdisc, message, size))
        return rc;
    if (int rc = requireTable(dbs.Wfdisc, "wfdisc", "WfDisc", 2, message, size))
        return rc;

    if (int rc = openDatabase(root, "DbRoot", false, rules.Root_Need_Records, dbs.Root, message, size))
        return rc;
    if (int rc = requireTable(dbs.Root, "sensor", "DBSensor", 3, message, size))
        return rc;
    if (int rc = requireTable(dbs.Root, "instrument", "Instrument", 4, message, size))
        return rc;
    if (int rc = requireTable(dbs.Root, "site", "Site", 5, message, size))
        return rc;
    if (rules.Need_Sitechan) {
        // Shares code 5 with the site table; only the message tells the two apart.
        if (int rc = requireTable(dbs.Root, "sitechan", "Sitechan", 5, message, size))
            return rc;
    }

    if (int rc = openDatabase(origin, rules.Origin_Echo ? "DbOrigin" : nullptr, false, rules.Origin_Need_Records,
                              dbs.Origin, message, size))
        return rc;
    return requireTable(dbs.Origin, "origin", "Origin", 6, message, size);
}

void Load_Summary(const LoadDatabases &dbs, int count, char *message, std::size_t size)
{
    setMessage(message, size, "Wfdisc Db: '%s' %d records\n Root Db for Instrument: '%s'\n Origin Db: '%s'\n",
               dbs.Wfdisc.Name.c_str(), count, dbs.Root.Name.c_str(), dbs.Origin.Name.c_str());
}

void Load_Out_Of_Memory(const char *array, int record, const char *arrayGap, char *message, std::size_t size)
{
    // A negative record means that the array itself could not be allocated; otherwise the texts
    // name one element, such as ps->name[3] for record 3. arrayGap sets the spacing in the
    // caller's message only, as the standard error line has its own fixed blanks.
    if (record < 0) {
        std::fprintf(stderr, "Syst:Rvlcss: Not free memory for              ps->%s\n", array);
        setMessage(message, size, "Error:> Syst:Rvlcss: Not free memory for%sps->%s\n", arrayGap, array);
    } else {
        std::fprintf(stderr, "Syst: Rvlcss: Not free memory for ps->%s[%d]\n", array, record);
        setMessage(message, size, "Error:> Syst:Rvlcss: Not free memory for              ps->%s[%d]\n", array,
                   record);
    }
}
