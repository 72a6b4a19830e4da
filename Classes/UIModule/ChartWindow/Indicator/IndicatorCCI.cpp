#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCCI.h"

#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

const Color4F kUpperColour(0.55f, 0.2f, 0.2f, 0.4f);
const Color4F kLowerColour(0.2f, 0.55f, 0.2f, 0.4f);

}  // namespace

IndicatorCCI::IndicatorCCI()
{
    m_cycle = 14;
}

int IndicatorCCI::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorCCI::initSetting"))
        return 0;
    setCycle(clampCycle(0, 2, 3650));
    m_level = clampCycle(1, 2, 3650);
    m_calculator.setPeriod(m_cycle);
    colourValueLabels(1);
    setTitle(getName() + getParamText());
    updateInfo(0, ("-" + std::to_string(m_level)).c_str());
    updateInfo(1, std::to_string(m_level).c_str());
    computeAll();
    return 2;
}

void IndicatorCCI::setViewSize(int width, int height)
{
    IndicatorBase::setViewSize(width, height);
    m_levelEndX = placeLevelLabels(m_lowerY, m_upperY);
}

void IndicatorCCI::computeScale(float barZoom, float halfWidth)
{
    setLastBarZoom(barZoom);
    setLastHalfWidth(halfWidth);
    if (!hasVisibleNodes())
        return;
    const VisibleValueSpan span =
        findVisibleValueSpan(*m_visibleNodes, valueLines(1), m_calculator.getPeriod(), true);
    float m = float(std::max(std::fabs(span.high), std::fabs(span.low)));
    if (m == 0)
        m = 1;
    setRange(m, -m);
    const double half = double(m_drawHeight) * 0.5;
    const double level = double(m_level) * m_pixelsPerUnit;
    m_upperY = float(std::trunc(level + double(m_bottomMargin) + half));
    m_lowerY = float(std::trunc(double(m_bottomMargin) + half - level));
    // The labels sit on the lines whatever the range.
    m_levelEndX = placeLevelLabels(m_lowerY, m_upperY);
}

void IndicatorCCI::computePoints(int mode, float progress)
{
    makePoints(mode, progress, valueLines(1), m_points);
}

void IndicatorCCI::onDraw(const Mat4& transform, uint32_t)
{
    drawLines(transform, m_points, {{m_upperY, m_levelEndX, kUpperColour}, {m_lowerY, m_levelEndX, kLowerColour}});
}

void IndicatorCCI::updateValueLabels(KLineNode* node)
{
    showLineValues(node, {"CCI:"});
}
