#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class KLineNode;

// The bars a forecast makes along its sketch, as a plain function: each
// segment between two sketched points becomes whole bars of the period, each
// a copy of a randomly chosen real bar moved so that the bars' middles
// climb (or fall) evenly from the reference bar's low.
namespace ForecastBars {

struct Point {
    uint32_t time = 0;
    float price = 0;
};

// Given the number of real bars, the index of the one to copy.
using Chooser = std::function<int(int count)>;

// Appends the bars of the segment a -> b: n = whole bar periods between
// their times (nothing when n <= 0 or there are no real bars). The
// reference is the last bar generated, else the newest real bar; bar i
// starts at a's time + i periods, copies the chosen bar's open, high, low
// and close shifted by i x (b - a) / n + the reference's low - the chosen
// bar's middle, has no volume and the next index (after the reference's,
// or the number of real bars for the first).
void generateSegment(const Point& a, const Point& b, int barSeconds, const std::vector<KLineNode*>& real,
                     std::vector<std::unique_ptr<KLineNode>>& generated, const Chooser& choose);

}  // namespace ForecastBars
