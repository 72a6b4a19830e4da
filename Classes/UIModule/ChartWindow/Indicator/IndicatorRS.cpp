#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRS.h"

#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kLines = 2;
constexpr int kRangeFrom = 14;

}  // namespace

IndicatorRS::IndicatorRS()
{
    m_cycle = kRangeFrom;
}

int IndicatorRS::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorRS::initSetting"))
        return 0;
    const int first = clampCycle(0, 2, 100);
    const int second = clampCycle(1, 2, 100);
    m_calculator.setCycles(first, second);
    m_firstPointIndex = std::min(first, second);
    m_prefixes = {"RS(" + std::to_string(first) + "):", "RS(" + std::to_string(second) + "):"};
    colourValueLabels(kLines);
    setTitle(getName() + lineCyclesText(kLines));
    computeAll();
    setViewSize(int(getContentSize().width), int(getContentSize().height));
    return kLines;
}

void IndicatorRS::computeScale(float barZoom, float halfWidth)
{
    setLastBarZoom(barZoom);
    setLastHalfWidth(halfWidth);
    if (!hasVisibleNodes())
        return;
    const VisibleValueSpan span = findVisibleValueSpan(*m_visibleNodes, valueLines(kLines), m_cycle, true);
    applyRange(span.high, span.low, false);
}

void IndicatorRS::computePoints(int mode, float progress)
{
    makePoints(mode, progress, valueLines(kLines), m_points, m_firstPointIndex);
}

void IndicatorRS::onDraw(const Mat4& transform, uint32_t)
{
    drawLines(transform, m_points);
}

void IndicatorRS::updateValueLabels(KLineNode* node)
{
    showLineValues(node, m_prefixes);
}
