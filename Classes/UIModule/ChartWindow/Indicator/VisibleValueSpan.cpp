/*
 * Scans the lines at the visible bars' own indices, not their screen positions, for the range of
 * values.
 */
#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

VisibleValueSpan findVisibleValueSpan(const std::vector<KLineNode*>& visible,
                                      const std::vector<const std::vector<float>*>& lines, int from, bool firstAlways)
{
    VisibleValueSpan span;
    for (size_t i = 0; i < visible.size(); ++i) {
        const int index = visible[i]->index;
        // A negative index is skipped even for the first bar, as it cannot address a line.
        if (index < 0 || (index < from && !(i == 0 && firstAlways)))
            continue;
        for (const std::vector<float>* line : lines) {
            // Lines may be shorter than the bars; only those reaching this index count.
            if (size_t(index) >= line->size())
                continue;
            const double value = double((*line)[size_t(index)]);
            // The first value sets both ends, so the initial 0 never enters the range.
            span.high = span.any ? std::max(span.high, value) : value;
            span.low = span.any ? std::min(span.low, value) : value;
            span.any = true;
        }
    }
    return span;
}
