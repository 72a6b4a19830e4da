#pragma once

#include <vector>

class KLineNode;

// The largest and the smallest value of some lines over visible bars.
struct VisibleValueSpan {
    double high = 0;
    double low = 0;
    // Whether any bar counted; both are 0 when none did.
    bool any = false;
};

// Over the visible bars that have values and an index of at least `from`;
// the first visible bar counts whatever its index when `firstAlways`.
VisibleValueSpan findVisibleValueSpan(const std::vector<KLineNode*>& visible,
                                      const std::vector<const std::vector<float>*>& lines, int from, bool firstAlways);
