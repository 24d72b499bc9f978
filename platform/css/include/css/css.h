// Read-only access to CSS 3.0 flat-file databases.
//
// A database is named by its descriptor path D: the path of a table file
// without its extension.  Table T lives in the file "D.T", one record per
// line, every field at a fixed column.  A file named D itself (the
// descriptor) is optional; when it exists, its first line that is neither
// empty nor a comment ('#') must name the schema, as "css3.0" or
// "schema css3.0", otherwise the database shows no tables.  Other lines of
// the descriptor are ignored; in particular table files are looked for only
// next to the descriptor (there is no search path).
//
// The reader knows six tables of the CSS 3.0 schema: wfdisc, origin, site,
// sitechan, sensor and instrument.  A table whose file is missing or cannot
// be read is empty.  The record count is the number of lines of the file; a
// line shorter than the layout gives blank fields.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace css {

enum class FieldType {
    Text,    // left-justified characters
    Integer, // whole number
    Yearday, // whole number yyyyddd
    Real,    // floating-point number
    Time,    // epoch seconds, or a date text (see convertTime)
};

struct FieldLayout {
    const char *name;
    FieldType type;
    int width;
    int start; // first column, counted from 1
};

struct TableLayout {
    const char *name;
    int length; // characters per record, without the line end
    std::vector<FieldLayout> fields;

    // Index of the named field, -1 when the table has none of that name.
    int fieldIndex(const std::string &field) const;
};

// The tables of the schema, in a fixed order.
const std::vector<TableLayout> &schemaTables();

// Index of the named table in schemaTables(), -1 when unknown.
int tableIndex(const std::string &table);

class Database {
public:
    // Reads the descriptor (when present) and every table file.
    explicit Database(const std::string &descriptor);

    const std::string &descriptor() const { return descriptor_; }

    // False when a descriptor file names another schema or cannot be read.
    bool hasSchema() const { return schema_; }

    // Number of tables of the schema (0 without schema); table indices are
    // those of schemaTables().
    int tableCount() const;

    // Records of a table, 0 for an absent table or a bad index.
    int recordCount(int table) const;

    // Path of a table's file, "D.T".
    std::string tablePath(int table) const;

    // Directory that holds the table files ("." for a bare descriptor name).
    std::string directory() const;

    // The characters of one field of one record, exactly `width` long (blank
    // padded where the line is short).  False for a bad table, record or
    // field index.
    bool field(int table, int record, int field, std::string *raw) const;

    // Checks one record's line against the table's fixed layout before its
    // fields are read: the line length (a trailing carriage return not
    // counted) and the blank column in front of every field but the first.
    // Empty when it fits; otherwise "<table file> line <n>: <what>", naming
    // the field where the layout breaks.
    std::string layoutProblem(int table, int record) const;

private:
    std::string descriptor_;
    bool schema_ = false;
    std::vector<std::vector<std::string>> records_;
};

// Field conversions.  Numbers convert only when the whole field (apart from
// leading and trailing blanks) is one number; a blank field is no number.

// Text without its trailing blanks.
std::string convertText(const std::string &raw);

bool convertInteger(const std::string &raw, int *value);
bool convertReal(const std::string &raw, double *value);

// A time field holds epoch seconds as a number, or a date text in UTC:
// "yyyy/mm/dd" or "yy/mm/dd", optionally followed by blanks and "hh:mm:ss"
// (seconds may carry a fraction).  A two-digit year yy means 19yy from 69 to
// 99 and 20yy from 00 to 68.
bool convertTime(const std::string &raw, double *value);

// One record line of a table (without the line end): every given value at
// its field's columns, text left-justified, numbers right-justified, fields
// not given left blank.  Returns an empty string for an unknown table or
// field, or for a value wider than its field.
std::string formatRecord(const std::string &table,
                         const std::map<std::string, std::string> &values);

} // namespace css
