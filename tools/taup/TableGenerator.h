// Generation of the tau-p travel-time tables (ak135.hed, ak135.tbl,
// ak135.loc) of a spherically symmetric Earth model.
#pragma once

#include <string>

namespace taupgen {

// Reads the model file (lines "depth Vp Vs [density]", depth in km
// increasing from 0, a repeated depth marking a discontinuity, '#' starting
// a comment) and writes ak135.hed, ak135.tbl and ak135.loc into outDir.
// On success `dump` holds a readable listing of segments and branches; on
// failure `error` names the file (and line) and the problem.
bool generateTables(const std::string &modelFile, const std::string &outDir, std::string &error,
                    std::string &dump);

} // namespace taupgen
