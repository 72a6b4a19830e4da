#include "Classes/UIModule/ChartWindow/Indicator/IndicatorROC.h"

#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kLines = 2;

}  // namespace

IndicatorROC::IndicatorROC()
{
    m_cycle = 12;
}

int IndicatorROC::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorROC::initSetting"))
        return 0;
    setCycle(clampCycle(0, 1, 100));
    m_calculator.setCycles(m_cycle, clampCycle(1, 1, 50));
    colourValueLabels(kLines);
    setTitle(getName() + getParamText());
    computeAll();
    setViewSize(int(getContentSize().width), int(getContentSize().height));
    return kLines;
}

void IndicatorROC::computeScale(float barZoom, float halfWidth)
{
    setLastBarZoom(barZoom);
    setLastHalfWidth(halfWidth);
    if (!hasVisibleNodes())
        return;
    const VisibleValueSpan span = findVisibleValueSpan(*m_visibleNodes, valueLines(1), m_cycle, true);
    const double m = std::max(std::fabs(span.high), std::fabs(span.low));
    applyRange(m, -m, false);
    updateInfo(1, "0");
}

void IndicatorROC::computePoints(int mode, float progress)
{
    makePoints(mode, progress, valueLines(kLines), m_points);
}

void IndicatorROC::onDraw(const Mat4& transform, uint32_t)
{
    drawLines(transform, m_points);
}

void IndicatorROC::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"ROC:", "ROCMA:"});
}
