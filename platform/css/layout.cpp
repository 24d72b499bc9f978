// Checking a record line against its table's fixed layout.
#include "css/css.h"

namespace css {

// Walks the fields from left to right and reports the first one whose preceding column is not
// blank or whose columns run past the line, then compares the total length. An empty result also
// comes back for a record that does not exist.
std::string Database::layoutProblem(int table, int record) const
{
    if (record < 0 || record >= recordCount(table))
        return std::string();
    const TableLayout &layout = schemaTables()[static_cast<size_t>(table)];
    std::string line = records_[static_cast<size_t>(table)][static_cast<size_t>(record)];
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::string where = tablePath(table) + " line " + std::to_string(record + 1) + ": ";
    const int length = static_cast<int>(line.size());
    for (const FieldLayout &f : layout.fields) {
        // Column start - 1 has index start - 2: for chan of wfdisc, starting at 8, that is index
        // 6, just after sta.
        if (f.start > 1 && f.start - 2 < length && line[static_cast<size_t>(f.start - 2)] != ' ')
            return where + "no blank before field '" + f.name + "' at column " + std::to_string(f.start) +
                   " (the line does not have the " + layout.name + " layout)";
        if (f.start - 1 + f.width > length)
            return where + std::to_string(length) + " characters, field '" + f.name + "' needs columns " +
                   std::to_string(f.start) + " to " + std::to_string(f.start - 1 + f.width) + " (a " +
                   layout.name + " line has " + std::to_string(layout.length) + ")";
    }
    // In these layouts the last field ends at the record length, so only a line that is too long
    // gets here.
    if (length != layout.length)
        return where + std::to_string(length) + " characters, a " + layout.name + " line has " +
               std::to_string(layout.length) + " (after field '" + layout.fields.back().name + "')";
    return std::string();
}

} // namespace css
