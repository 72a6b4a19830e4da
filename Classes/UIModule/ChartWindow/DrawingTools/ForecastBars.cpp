/*
 * Fills one sketched segment with whole-period bars by shifting copies of real ones, each call
 * continuing from the last bar already in the list.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/ForecastBars.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

namespace ForecastBars {

void generateSegment(const Point& a, const Point& b, int barSeconds, const std::vector<KLineNode*>& real,
                     std::vector<std::unique_ptr<KLineNode>>& generated, const Chooser& choose)
{
    if (barSeconds <= 0 || real.empty())
        return;
    // Signed 64-bit arithmetic keeps a backward segment negative instead of wrapping; 150 seconds
    // at 60 gives 2 bars.
    const int64_t n = (int64_t(b.time) - int64_t(a.time)) / barSeconds;
    if (n <= 0)
        return;
    const KLineNode& reference = generated.empty() ? *real.back() : *generated.back();
    int32_t index = generated.empty() ? int32_t(real.size()) : reference.index + 1;
    const float referenceLow = reference.low;
    const float step = (b.price - a.price) / float(n);
    for (int64_t i = 0; i < n; ++i) {
        const int chosen = std::clamp(choose(int(real.size())), 0, int(real.size()) - 1);
        const KLineNode& copied = *real[size_t(chosen)];
        // With step 2, reference low 99 and a copied bar of 100 to 104, bar 1 shifts by 2 + 99 -
        // 102 = -1, putting its middle at 101.
        const float shift = float(i) * step + referenceLow - (copied.high + copied.low) / 2;
        auto bar = std::make_unique<KLineNode>(uint32_t(int64_t(a.time) + i * barSeconds));
        bar->setValues(copied.open + shift, copied.high + shift, copied.low + shift, copied.close + shift, 0,
                       copied.open + shift, false);
        bar->index = index++;
        generated.push_back(std::move(bar));
    }
}

}  // namespace ForecastBars
