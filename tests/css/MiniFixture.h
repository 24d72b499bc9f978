// The small CSS 3.0 database of the fixtures (tests/data/css/mini): one
// station, one event, two waveform channels.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace minifixture {

// File names (relative to the fixture directory) and their contents.
std::vector<std::pair<std::string, std::string>> files();

} // namespace minifixture
