// The package's documentation as `cmake --install` puts it into a fresh
// prefix, and the folder an About box names.
#pragma once

#include <QString>

#include <string>
#include <vector>

// Installs the documentation of this build into prefix (cmake --install
// with --prefix); "" when that went well, else what went wrong.
std::string installDocumentation(const std::string &prefix);

// The folder an About text names (the text of its <tt> element, HTML
// entities resolved); empty when it names none.
QString namedFolder(const QString &aboutText);

// What folder lacks: README.md as the sources hold it and each picture it
// shows (its "](docs/....png)" links) as the sources hold it.  Empty when
// nothing is missing.
std::vector<std::string> documentationProblems(const std::string &folder);
