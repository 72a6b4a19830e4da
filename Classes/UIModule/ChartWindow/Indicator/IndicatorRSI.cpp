#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRSI.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

constexpr int kLines = 3;
constexpr int kRangeFrom = 14;
const Color4F kUpperColour(0.55f, 0.2f, 0.2f, 0.4f);
const Color4F kLowerColour(0.2f, 0.55f, 0.2f, 0.4f);

std::string percentText(int level)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", level);
    return text;
}

}  // namespace

IndicatorRSI::IndicatorRSI()
{
    m_cycle = kRangeFrom;
    m_maxValue = 100;
    m_minValue = 0;
}

int IndicatorRSI::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorRSI::initSetting"))
        return 0;
    int cycles[kLines];
    m_prefixes.clear();
    for (int i = 0; i < kLines; ++i) {
        cycles[i] = clampCycle(i, 2, 100);
        m_prefixes.push_back("RSI(" + std::to_string(cycles[i]) + "):");
    }
    m_upperLevel = clampCycle(3, 1, 99);
    m_lowerLevel = clampCycle(4, 1, 99);
    m_calculator.setCycles(cycles[0], cycles[1], cycles[2]);
    m_firstPointIndex = *std::min_element(cycles, cycles + kLines);
    colourValueLabels(kLines);
    setTitle(getName() + lineCyclesText(kLines));
    updateInfo(0, percentText(m_lowerLevel).c_str());
    updateInfo(1, percentText(m_upperLevel).c_str());
    computeAll();
    setViewSize(int(getContentSize().width), int(getContentSize().height));
    return int(m_lineSettings.size());
}

void IndicatorRSI::setViewSize(int width, int height)
{
    IndicatorBase::setViewSize(width, height);
    m_upperY = float(m_upperLevel) * 0.01f * m_drawHeight + m_bottomMargin;
    m_lowerY = float(m_lowerLevel) * 0.01f * m_drawHeight + m_bottomMargin;
    m_levelEndX = placeLevelLabels(m_lowerY, m_upperY);
}

void IndicatorRSI::computeScale(float barZoom, float halfWidth)
{
    setLastBarZoom(barZoom);
    setLastHalfWidth(halfWidth);
    if (hasVisibleNodes())
        setRange(100, 0);
}

void IndicatorRSI::computePoints(int mode, float progress)
{
    makePoints(mode, progress, valueLines(kLines), m_points, m_firstPointIndex);
}

void IndicatorRSI::onDraw(const Mat4& transform, uint32_t)
{
    drawLines(transform, m_points, {{m_upperY, m_levelEndX, kUpperColour}, {m_lowerY, m_levelEndX, kLowerColour}});
}

void IndicatorRSI::updateValueLabels(KLineNode* node)
{
    showLineValues(node, m_prefixes);
}
