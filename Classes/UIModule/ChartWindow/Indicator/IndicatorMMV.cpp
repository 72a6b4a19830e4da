/*
 * Draws one smoothed trend line over the K-line view in that view's price mapping. initSetting
 * hands the clamped cycles to the calculator, and computePoints takes the view's current vertical
 * scale before it maps each chosen bar's value to a height.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMMV.h"

#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/Label.h"

namespace {

// The plot of the K-line view takes this share of its height.
constexpr float kPlotShare = 0.6f;

} // namespace

// The base receives m_calculator before that member is constructed, so the base constructor may
// keep its address but must not read from it.
IndicatorMMV::IndicatorMMV() : LineOverlay(m_calculator)
{
    m_cycle = 55;
}

bool IndicatorMMV::init(DrawingKLine* klineView, int width, int height,
                        const std::vector<IndicatorLineSetting>& settings)
{
    const bool made = initPane(klineView, width, height, INDICATOR_MMV, settings);
    // Runs whether or not initPane succeeded; the caller still gets initPane's result.
    setHeightRatio(0);
    return made;
}

int IndicatorMMV::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorMMV::initSetting"))
        return 0;
    setCycle(clampCycle(0, 2, 300));
    m_calculator.setCycles(m_cycle, clampCycle(1, 1, 99));
    // The result is dropped because this cycle feeds no calculation; the call keeps the stored
    // setting, shown in the title, within its limits.
    clampCycle(2, 1, 99);
    colourValueLabels(1);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorMMV::setViewSize(int width, int height)
{
    IndicatorBase::setViewSize(width, height);
    // Set after the base call so that this share stands: a height of 500 gives 300.
    m_drawHeight = kPlotShare * float(height);
}

void IndicatorMMV::computePoints(int mode, float progress)
{
    if (!hasVisibleNodes() || progress > 1)
        return;
    m_points.assign(1, {});
    if (m_klineView != nullptr)
        m_shownPixelsPerUnit = double(m_klineView->getVerticalScale());
    // No index threshold: where there is no trend the line runs along the
    // closes.
    forEachPointBar([this, mode](const KLineNode& node, float x) {
        m_points[0].emplace_back(x, valueToY(mode, double(m_calculator.getValue(0, node.index))));
    });
}

void IndicatorMMV::updateValueLabels(KLineNode* node)
{
    showValueLabels(node, m_calculator.getBarCount(), [this](int label, int index) {
        return label == 0 ? formatIndicatorValue("MMV:", double(m_calculator.getValue(0, index))) : std::string();
    });
}
