/*
 * Clamps the three cycles for the calculator and fits the pane's range to the J values on screen,
 * since J can leave 0 to 100. Until computeScale has found a range, the constructor's 0 to 100 and
 * the texts set by init stand in for it.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorKDJ.h"

#include <algorithm>

namespace {

constexpr int kLines = 3;
constexpr double kNearZero = 0.000001;

}  // namespace

IndicatorKDJ::IndicatorKDJ() : CalculatedIndicator(kLines)
{
    m_maxValue = 100;
    m_minValue = 0;
}

bool IndicatorKDJ::init(DrawingKLine* klineView, int width, int height,
                        const std::vector<IndicatorLineSetting>& settings)
{
    if (!CalculatedIndicator::init(klineView, width, height, settings))
        return false;
    const char* texts[kLines] = {"0", "50", "100"};
    for (int i = 0; i < kLines; ++i)
        updateInfo(i, texts[i]);
    return true;
}

int IndicatorKDJ::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorKDJ::initSetting"))
        return 0;
    int cycles[kLines];
    for (int i = 0; i < kLines; ++i)
        cycles[i] = clampCycle(i, 2, 3650);
    m_calculator.setCycles(cycles[0], cycles[1], cycles[2]);
    colourValueLabels(kLines);
    return applySettings(getName() + getParamText(), false);
}

void IndicatorKDJ::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    const std::vector<KLineNode*>& visible = *m_visibleNodes;
    const std::vector<float>& j = m_calculator.getLine(KDJCalculator::J);
    const uint32_t step = pointStep();
    const KLineNode* first = visible.front();
    double high = 0;
    // The low end starts from the first visible J, not from 0, and so can stay above 0: J values
    // of 30, 20 and 90 give a range of 20 to 90.
    double low = first->index >= m_cycle && size_t(first->index) < j.size() ? double(j[size_t(first->index)]) : 0;
    // Only the bars that get points widen the range.
    for (size_t i = 1; i < visible.size(); ++i) {
        const KLineNode* node = visible[i];
        if (node->index < firstPointIndex() || size_t(node->index) >= j.size())
            continue;
        // With a step of 300, a bar at time 900 counts and one at 1000 does not, unless it is the
        // last on screen.
        if (node->time % step != 0 && i + 1 != visible.size())
            continue;
        high = std::max(high, double(j[size_t(node->index)]));
        low = std::min(low, double(j[size_t(node->index)]));
    }
    // This also catches values below 0: later bars with J from -12 to -3 leave the high end at 0,
    // which becomes 100.
    if (high < kNearZero)
        high = 100;
    // Rounding residue within a millionth of 0 is taken as 0 itself.
    if (low > -kNearZero && low < kNearZero)
        low = 0;
    applyRange(high, low, true);
}

void IndicatorKDJ::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"K:", "D:", "J:"});
}
