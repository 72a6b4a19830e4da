/*
 * Turns the visible bars' volumes into rectangles for drawing. The caller gets the volume range,
 * derives a scale from it and passes that to the layout, which refills the same list each time.
 */
#include "Classes/UIModule/ChartWindow/Indicator/VolumeBars.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cmath>

namespace {

constexpr float kLeastHeight = 2.0f;

}  // namespace

CandleRect VolumeBars::makeBar(float halfWidth, float centreX, float baseY, float scale, uint64_t volume, int colour)
{
    CandleRect bar;
    bar.left = centreX - halfWidth;
    bar.right = centreX + halfWidth;
    bar.bottom = baseY;
    // Negative colours also become 1; the check comes before the narrowing to eight bits, which
    // could wrap a bad value into range.
    bar.colour = uint8_t(colour >= 0 && colour < 3 ? colour : 1);
    bar.top = float(double(volume)) * scale + baseY;
    if (volume == 0) {
        bar.bottom = 0;
        bar.top = 0;
    } else if (std::fabs(baseY - bar.top) < kLeastHeight) {
        // Volume 1 at scale 0.5 would be half a pixel tall and is raised to 2, so a traded bar
        // stays visible.
        bar.top = bar.bottom + kLeastHeight;
    }
    return bar;
}

void VolumeBars::volumeRange(const std::vector<KLineNode*>& bars, uint64_t& largest, uint64_t& smallest)
{
    // Reads the first bar unchecked, hence the need for a non-empty list.
    largest = smallest = bars.front()->volume;
    for (const KLineNode* node : bars) {
        if (node->volume > largest)
            largest = node->volume;
        if (node->volume <= smallest)
            smallest = node->volume;
    }
}

void VolumeBars::layout(const std::vector<KLineNode*>& visible, float halfWidth, float baseY, float scale)
{
    if (m_bars.size() < visible.size())
        m_bars.resize(visible.size());
    for (size_t j = 0; j < visible.size(); ++j) {
        const KLineNode* node = visible[j];
        m_bars[j] = makeBar(halfWidth, node->points[KLineNode::WickTop].x, baseY, scale, node->volume,
                            node->rising ? 0 : 1);
    }
    // Leftover records keep their old rectangle, so only the colour marks them as not to be drawn;
    // reuse overwrites it.
    for (size_t j = visible.size(); j < m_bars.size(); ++j)
        m_bars[j].colour = CandleRect::kHidden;
}
