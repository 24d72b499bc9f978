// The export file-name rule of the viewers.
#pragma once

#include <QString>

struct ExtensionChoice {
    QString name;          // the name to write
    bool appended = false; // the extension was added to what the user typed
};

// `name` counts as having `extension` (for example ".pdf") when the
// lower-case extension occurs in it at an index of at least
// max(0, n - m - 1) (n, m the lengths of name and extension), or else the
// upper-case one does; a mixed-case extension does not count.  Otherwise
// the lower-case extension is appended.
ExtensionChoice withExtension(const QString &name, const QString &extension);
