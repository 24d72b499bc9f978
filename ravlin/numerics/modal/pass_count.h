// A count that tests read to see how much work a pass or a program did.
#pragma once

namespace structure_pass {

// Number of root searches begun by beginPass since the process started.
long rootSearchCount();

} // namespace structure_pass
