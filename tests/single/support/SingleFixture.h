// The single-orbit test database (tests/data/single/css): one event, the
// stations KIVA, KIV and ABC, long-period and broadband channels, the KIV
// horizontal pairs with dfiles that name orbit 2 to the main program.
#pragma once

#include "RecordFixture.h"

#include <string>
#include <vector>

namespace singlefixture {

// Samples per waveform file.
constexpr int SAMPLES = 64;

// The tables as stored in tests/data/single/css.  Rows of wfdisc, in order:
//   0 KIVA lhz  kiva.lhz.w     4 KIV bhz  kiv.bhz.w
//   1 KIV  lhz  kiv.2.lhz.w    5 KIV bhe  kiv.bhe.r
//   2 KIV  lhe  kiv.2.lhe.t    6 KIV bhn  kiv.bhn.r
//   3 KIV  lhn  kiv.2.lhn.t    7 ABC bhz  abc.bhz.w
// Every row has an empty datatype ("-"): its samples follow the rule of
// ZEL_ARCHITECTURE_.
recordfixture::Tables tables();

// The samples of wfdisc row i (values, before any byte order).
std::vector<float> samples(int row);

// Copies the stored database into dir and writes the waveform files of
// every row into dir/wf as 4-byte big-endian floats.
void install(const std::string &dir);

// The wfdisc, root and origin paths of the database installed in dir.
std::string wfdisc(const std::string &dir);
std::string root(const std::string &dir);
std::string origin(const std::string &dir);

} // namespace singlefixture
