// CSS 3.0 table files: layout check and field conversions of every record.
#include "FuzzSupport.h"

#include <css/css.h>

// The first input byte picks a table of the schema and the remaining bytes become that table's
// file. The database is then opened on it, and each field it yields goes through the converters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<css::TableLayout> &tables = css::schemaTables();
    const size_t which = size > 0 ? data[0] % tables.size() : 0;
    // An empty input takes table 0 with an empty file, as there is no selector byte to skip.
    fuzz::writeFile("db." + std::string(tables[which].name), size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    const css::Database db("db");
    for (int t = 0; t < db.tableCount(); ++t) {
        for (int r = 0; r < db.recordCount(t) && r < 200; ++r) {
            db.layoutProblem(t, r);
            for (size_t f = 0; f < tables[static_cast<size_t>(t)].fields.size(); ++f) {
                std::string raw;
                if (!db.field(t, r, static_cast<int>(f), &raw))
                    continue;
                int i;
                double d;
                css::convertInteger(raw, &i);
                css::convertReal(raw, &d);
                css::convertTime(raw, &d);
                css::convertText(raw);
            }
        }
    }
    // The file name depends on the input, so a file left here would lie beside the next input's
    // table under the same db prefix.
    std::remove(("db." + std::string(tables[which].name)).c_str());
    return 0;
}
