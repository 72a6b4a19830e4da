#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace peers {

// The highs and lows a bar or a trading day has reached so far. The board's
// bars are pure functions of their close, so a bar closing lower than it did
// a moment ago would report a lower high: a real market's high never moves
// back while its bar lasts. Every thread of the peer may ask at once.
class RunningExtremes {
public:
    // The low and high of the span (key, index) so far, widened by this
    // low and high; a new index starts the key afresh.
    std::pair<int64_t, int64_t> widen(const std::string& key, int64_t index, int64_t low, int64_t high);

private:
    struct Span {
        int64_t index = 0;
        int64_t low = 0;
        int64_t high = 0;
    };
    std::mutex m_mutex;
    std::map<std::string, Span> m_spans;
};

} // namespace peers
