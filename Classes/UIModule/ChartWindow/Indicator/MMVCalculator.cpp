/*
 * Fits a line through the last closes, reads it at a fixed position and smooths the result from
 * bar to bar. trendValue depends on the bars alone, while step carries the smoothed value on, so
 * steps must run in rising order from bar 0.
 */
#include "Classes/UIModule/ChartWindow/Indicator/MMVCalculator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>

namespace {

// The trend line is read at this position of the window.
constexpr float kReadAt = 10;

} // namespace

MMVCalculator::MMVCalculator() : RunningStateCalculator<float>(1) {}

void MMVCalculator::setCycles(int smoothing, int window)
{
    m_smoothing = std::max(1, smoothing);
    m_window = std::max(1, window);
}

bool MMVCalculator::trendValue(const std::vector<KLineNode*>& bars, int index, float& trend) const
{
    // With a window of 22 the first trend is at index 22, although bar 21 already has 22 bars.
    if (index < m_window)
        return false;
    const int first = index - m_window + 1;
    float closeSum = 0;
    int positionSum = 0;
    for (int i = first; i <= index; ++i) {
        closeSum += bars[size_t(i)]->close;
        positionSum += i - first + 1;
    }
    const float meanClose = closeSum / float(m_window);
    // The mean position is a whole number, as the line has always been read.
    const float meanPosition = float(positionSum / m_window);
    float sxy = 0;
    float sxx = 0;
    for (int i = first; i <= index; ++i) {
        const float position = float(i - first + 1) - meanPosition;
        sxy += (bars[size_t(i)]->close - meanClose) * position;
        sxx += position * position;
    }
    // A window of 1 has no spread, so the slope becomes 0 and the trend is the close.
    const float slope = sxy / (sxx == 0 ? 1 : sxx);
    trend = slope * kReadAt + meanClose - slope * meanPosition;
    return true;
}

void MMVCalculator::step(const std::vector<KLineNode*>& bars, int index, float& smoothed)
{
    const float close = bars[size_t(index)]->close;
    if (index == 0)
        smoothed = close;
    float trend = 0;
    if (!trendValue(bars, index, trend)) {
        setValue(0, index, close);
        return;
    }
    const float n = float(m_smoothing);
    // With a smoothing of 55, a previous 20 and a trend of 27 give (54 × 20 + 2 × 27) / 56 =
    // 20.25.
    smoothed = ((n - 1) * smoothed + 2 * trend) / (n + 1);
    setValue(0, index, smoothed);
}
