// What a directory tree holds, for tests that a refused command changed
// nothing and made nothing: every entry below it by relative path, a
// regular file with the SHA-256 of its bytes.  Needs Qt5::Core.
#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

namespace ravtest {

// Relative path -> "sha256 <hex>" for a regular file, "directory", "link
// to <target>", "fifo" or "special"; directories are walked, links are not
// followed.
inline std::map<std::string, std::string> treeDigest(const std::string &dir, const std::string &rel = "")
{
    std::map<std::string, std::string> out;
    DIR *d = opendir((rel.empty() ? dir : dir + "/" + rel).c_str());
    if (!d)
        return out;
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string r = rel.empty() ? name : rel + "/" + name;
        const std::string path = dir + "/" + r;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            out[r + "/"] = "directory";
            const auto below = treeDigest(dir, r);
            out.insert(below.begin(), below.end());
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = readlink(path.c_str(), target, sizeof target);
            out[r] = "link to " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
        } else if (S_ISREG(st.st_mode)) {
            const std::string bytes = readFile(path);
            out[r] = "sha256 " + QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<int>(bytes.size())),
                                                          QCryptographicHash::Sha256)
                                     .toHex()
                                     .toStdString();
        } else {
            out[r] = S_ISFIFO(st.st_mode) ? "fifo" : "special";
        }
    }
    closedir(d);
    return out;
}

} // namespace ravtest
