// Writing record lines in the column layout of a table.
#include "css/css.h"

namespace css {

// Builds a blank line of the table's full length and overwrites the columns of each given field,
// after checking that every given name exists, so an unknown name refuses the whole record.
std::string formatRecord(const std::string &table, const std::map<std::string, std::string> &values)
{
    const int t = tableIndex(table);
    if (t < 0)
        return std::string();
    const TableLayout &layout = schemaTables()[t];
    for (const auto &kv : values)
        if (layout.fieldIndex(kv.first) < 0)
            return std::string();

    std::string line(static_cast<size_t>(layout.length), ' ');
    for (const FieldLayout &f : layout.fields) {
        const auto it = values.find(f.name);
        if (it == values.end())
            continue;
        const std::string &v = it->second;
        if (v.size() > static_cast<size_t>(f.width))
            return std::string();
        // "42" for wfid (start 35, width 8) gets a pad of 6 and lands in columns 41 and 42.
        const size_t pad = f.type == FieldType::Text ? 0 : static_cast<size_t>(f.width) - v.size();
        line.replace(static_cast<size_t>(f.start - 1) + pad, v.size(), v);
    }
    return line;
}

} // namespace css
