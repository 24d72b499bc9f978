/*
 * Decides whether a typed file name already carries its extension and appends the lower-case form
 * if not.
 */
#include "ExtensionRule.h"

#include <algorithm>

ExtensionChoice withExtension(const QString &name, const QString &extension)
{
    const QString lower = extension.toLower();
    const QString upper = extension.toUpper();
    // For "plot.pdf" the search starts at 8 - 4 - 1 = 3 and finds the match at 4.
    const int from = std::max(0, name.size() - extension.size() - 1);
    ExtensionChoice c;
    c.name = name;
    if (name.indexOf(lower, from, Qt::CaseSensitive) >= 0 || name.indexOf(upper, from, Qt::CaseSensitive) >= 0)
        return c;
    c.name += lower;
    c.appended = true;
    return c;
}
