/*
 * Sets the calculator's three cycles from the line settings, fits the pane's range to the visible
 * part of both lines and writes their values into the labels. The pane's own cycle also decides
 * which bars after the first visible one may widen the range.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDKBY.h"

#include <algorithm>
#include <cmath>

IndicatorDKBY::IndicatorDKBY() : CalculatedIndicator(2)
{
    m_cycle = 13;
}

int IndicatorDKBY::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorDKBY::initSetting"))
        return 0;
    const int smoothing = clampCycle(0, 1, 300);
    const int window = clampCycle(1, 1, 300);
    m_calculator.setCycles(smoothing, window, clampCycle(2, 1, 300));
    // With the cycles 13, 21 and 8 the pane's cycle is min(13, 21) = 13; the weight has no part in
    // it.
    setCycle(std::min(smoothing, window));
    colourValueLabels(2);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorDKBY::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    const std::vector<KLineNode*>& visible = *m_visibleNodes;
    const int count = m_calculator.getBarCount();
    double top = 0;
    double bottom = 0;
    for (int line = 0; line < 2; ++line) {
        const std::vector<float>& values = m_calculator.getLine(line);
        const int first = visible.front()->index;
        // The first bar counts with its sign, the others by their size at
        // the top.
        const double start = first >= 0 && first < count ? double(values[size_t(first)]) : 0;
        // The second line widens the range that the first has left and does not start it anew.
        top = line == 0 ? start : std::max(top, start);
        bottom = line == 0 ? start : std::min(bottom, start);
        for (size_t i = 1; i < visible.size(); ++i) {
            const int index = visible[i]->index;
            if (index < m_cycle || index >= count)
                continue;
            // A value of -5 takes the top to 5 or more and the bottom to -5 or less, so the range
            // reaches at least as far above 0 as this value lies below it.
            top = std::max(top, std::fabs(double(values[size_t(index)])));
            bottom = std::min(bottom, double(values[size_t(index)]));
        }
    }
    applyRange(top, bottom, false);
}

void IndicatorDKBY::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"BUY:", "SELL:"});
}
