/*
 * Keeps one span per key under a mutex, merging calls with the same index and replacing the span
 * when the index differs.
 */
#include "peers/market/RunningExtremes.h"

#include <algorithm>

namespace peers {

std::pair<int64_t, int64_t> RunningExtremes::widen(const std::string& key, int64_t index, int64_t low, int64_t high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto [it, added] = m_spans.try_emplace(key, Span{index, low, high});
    Span& span = it->second;
    if (!added && span.index == index) {
        // A span of 10 to 20 given 12 to 25 becomes 10 to 25.
        span.low = std::min(span.low, low);
        span.high = std::max(span.high, high);
    } else if (!added) {
        span = Span{index, low, high};
    }
    return {span.low, span.high};
}

} // namespace peers
