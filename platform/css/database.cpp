// Loading a CSS 3.0 flat-file database: descriptor check and table files.
#include "css/css.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace css {

namespace {

// Loads all table files of a database into memory when it is constructed, then answers queries
// from those lines. The constructor first settles whether the schema is accepted; only then are
// the files read, into one list of lines per table in the order of schemaTables(). That shared
// order lets one table index select both the layout and the records. Fields are cut out of the
// stored line on request and are not converted here.
bool isRegularFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when the descriptor's first line that is neither blank nor a
// comment names the CSS 3.0 schema.
bool descriptorNamesSchema(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        // Extraction skips leading white space, so an indented '#' still marks a comment, and a
        // line of white space yields no word at all.
        if (!(words >> first) || first[0] == '#')
            continue;
        std::string second, third;
        words >> second >> third;
        if (!third.empty())
            return false;
        if (first == "css3.0")
            return second.empty();
        return first == "schema" && second == "css3.0";
    }
    // A descriptor that holds only blank lines and comments names no schema and so hides the
    // tables.
    return false;
}

std::vector<std::string> readLines(const std::string &path)
{
    std::vector<std::string> lines;
    if (!isRegularFile(path))
        return lines;
    // Binary mode keeps any carriage return in the line; layoutProblem removes it from its own
    // copy. Empty lines are stored too, which keeps record n at line n + 1 of the file.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace

Database::Database(const std::string &descriptor)
    : descriptor_(descriptor)
{
    if (descriptor_.empty())
        return;
    // Only a plain file of that name is a descriptor; an unreadable one
    // cannot confirm the schema.
    schema_ = isRegularFile(descriptor_) ? descriptorNamesSchema(descriptor_) : true;
    if (!schema_)
        return;
    const std::vector<TableLayout> &tables = schemaTables();
    records_.resize(tables.size());
    for (size_t k = 0; k < tables.size(); ++k)
        records_[k] = readLines(tablePath(static_cast<int>(k)));
}

int Database::tableCount() const
{
    return schema_ ? static_cast<int>(schemaTables().size()) : 0;
}

int Database::recordCount(int table) const
{
    // The bound is the loaded list, which stays empty without a schema, so every index then gives
    // 0.
    if (table < 0 || table >= static_cast<int>(records_.size()))
        return 0;
    return static_cast<int>(records_[table].size());
}

std::string Database::tablePath(int table) const
{
    if (table < 0 || table >= static_cast<int>(schemaTables().size()))
        return std::string();
    return descriptor_ + "." + schemaTables()[table].name;
}

std::string Database::directory() const
{
    // "/data/db" gives "/data", "/db" gives "/" and "db" gives ".".
    const std::string::size_type slash = descriptor_.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return descriptor_.substr(0, slash);
}

bool Database::field(int table, int record, int field, std::string *raw) const
{
    // A bad table index has a record count of 0 and fails here, so this test must precede the
    // lookups by table below.
    if (record < 0 || record >= recordCount(table))
        return false;
    const TableLayout &layout = schemaTables()[table];
    if (field < 0 || field >= static_cast<int>(layout.fields.size()))
        return false;
    const FieldLayout &f = layout.fields[field];
    const std::string &line = records_[table][record];
    const size_t begin = static_cast<size_t>(f.start - 1);
    // For chan of wfdisc (start 8, width 8) begin is 7; a line of 10 characters gives 3 of them
    // and the resize adds 5 blanks. The size test is needed because substr throws when begin lies
    // beyond the end.
    std::string text = begin < line.size() ? line.substr(begin, static_cast<size_t>(f.width)) : std::string();
    text.resize(static_cast<size_t>(f.width), ' ');
    if (raw)
        *raw = text;
    return true;
}

} // namespace css
