#pragma once

#include <vector>

namespace os {

// Blocks the calling thread until one of the descriptors can be read (or
// was closed by its peer) or the milliseconds have passed; a negative
// time-out waits without limit. Negative descriptors are skipped. True
// when a descriptor is ready, false when the time ran out.
bool waitForDescriptors(const std::vector<int>& descriptors, int milliseconds);

}  // namespace os
