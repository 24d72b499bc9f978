// The event catalog of an origin table file, read as text so that the main
// shock can be chosen before any database is opened.
#pragma once

#include <string>
#include <vector>

namespace zel {

// The catalog row of one origin table line (row counted from 1):
// "% 3d: mm/dd/yy(ddd)  hh:mm:ss.sss  lat  lon depth  mb ms", the year
// less 1900 (104 for 2004), negative magnitudes shown as 0.
std::string OriginCatalogRow(int row, const std::string &line);

// Replaces rows by one catalog row per line of the origin table file at
// path, in file order, so that row i is origin row i of the database.
// 0 on success; 1 with "Cant open file <name>\n" in message (rows kept)
// when the file cannot be read.  message holds ZEL_MESSAGE_SIZE characters.
int SetEventList(const char *path, std::vector<std::string> &rows, char *message);

} // namespace zel
