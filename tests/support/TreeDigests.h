// Everything below a directory, for tests that a refused command left a
// tree as it was: each path with the SHA-256 of a regular file's contents,
// "directory" or the target of a symbolic link.  Header only, over QtCore.
#pragma once

#include <QCryptographicHash>
#include <QFile>

#include <filesystem>
#include <map>
#include <string>

namespace ravtest {

inline std::map<std::string, std::string> treeDigests(const std::string &root)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(root)) {
        const std::string path = e.path().string();
        if (e.is_symlink()) {
            out[path] = "link to " + fs::read_symlink(e.path()).string();
        } else if (e.is_directory()) {
            out[path] = "directory";
        } else {
            QFile file(QString::fromStdString(path));
            QCryptographicHash hash(QCryptographicHash::Sha256);
            out[path] = file.open(QIODevice::ReadOnly) && hash.addData(&file)
                            ? hash.result().toHex().toStdString()
                            : "unreadable";
        }
    }
    return out;
}

} // namespace ravtest
