#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CandleRects.h"

#include <cstdint>
#include <vector>

class KLineNode;

// The bars of the volume pane, one per visible bar of the chart, as tall as
// the bar's volume. The list keeps the largest number of bars it has held:
// records beyond the visible bars are marked hidden and reused later.
class VolumeBars {
public:
    // One bar: centre x ± half width, from the base y up by volume × scale,
    // at least 2 pixels tall; a volume of 0 gives an empty bar at the pane's
    // foot. A colour of 3 or more becomes 1 (falling).
    static CandleRect makeBar(float halfWidth, float centreX, float baseY, float scale, uint64_t volume,
                              int colour);

    // The largest and the smallest volume of the bars (not empty): a later
    // bar replaces the largest only when strictly larger, the smallest when
    // smaller or equal.
    static void volumeRange(const std::vector<KLineNode*>& bars, uint64_t& largest, uint64_t& smallest);

    // The bars of the visible nodes, rising ones in colour 0, the others in
    // colour 1.
    void layout(const std::vector<KLineNode*>& visible, float halfWidth, float baseY, float scale);
    const std::vector<CandleRect>& getBars() const { return m_bars; }
    void clear() { m_bars.clear(); }

private:
    std::vector<CandleRect> m_bars;
};
