/*
 * Places a dot for each visible bar that has a calculated value and leaves the drawing to a
 * DrawSar child. init builds the overlay, then the batch, and applies the settings last.
 * computePoints rebuilds m_dots and then refreshes the batch, which was created with a pointer to
 * this indicator. The calculator's trend value decides both a dot's flag and the colour of the
 * value label.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSAR.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/Indicator/DrawSar.h"
#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

IndicatorSAR::IndicatorSAR() : CalculatorPane(m_calculator)
{
    m_cycle = 10;
}

bool IndicatorSAR::init(DrawingKLine* klineView, int width, int height,
                        const std::vector<IndicatorLineSetting>& settings)
{
    if (!buildOverlay(klineView, width, height, INDICATOR_SAR))
        return false;
    // init must have succeeded before computePoints runs, because that method dereferences
    // m_batch.
    m_batch = DrawSar::create(this);
    if (m_batch == nullptr)
        return false;
    addChild(m_batch, -1);
    // Only a count of exactly 3 is success; the 0 returned for refused settings makes init fail.
    return initSetting(settings) == kLines;
}

int IndicatorSAR::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorSAR::initSetting"))
        return 0;
    // All three settings are clamped in place, and N is then read back from the one at kCycleLine.
    for (int line = 0; line < kLines; ++line)
        clampCycle(line, 1, 100);
    m_cycle = m_lineSettings[kCycleLine].day;
    m_calculator.setCycle(m_cycle);
    colourValueLabels(1);
    return applySettings("SAR(" + std::to_string(m_cycle) + ")", false);
}

void IndicatorSAR::setViewSize(int width, int height)
{
    placeOverlay(width, height);
    // The batch is null until init creates it, so an earlier size change only places the overlay.
    if (m_batch != nullptr)
        m_batch->refresh();
}

void IndicatorSAR::computePoints(int mode, float progress)
{
    if (!hasVisibleNodes() || progress > 1)
        return;
    // Every visible bar has a dot, so each is placed where its bar stands
    // now; thinning by the point step would leave dots behind.
    m_dots.clear();
    for (const KLineNode* node : *m_visibleNodes) {
        if (!hasValuesAt(node->index))
            continue;
        const float value = m_calculator.getValue(SARCalculator::VALUE, node->index);
        m_dots.push_back(Dot{Vec2(node->points[KLineNode::WickTop].x, valueToY(mode, double(value))),
                             m_calculator.getValue(SARCalculator::TREND, node->index) != 0});
    }
    // Comes last so that the batch is refreshed with the complete list.
    m_batch->refresh();
}

void IndicatorSAR::updateValueLabels(KLineNode* node)
{
    showValueLabels(node, m_calculator.getBarCount(), [this](int label, int index) {
        if (label != 0)
            return std::string();
        const bool up = m_calculator.getValue(SARCalculator::TREND, index) != 0;
        m_valueLabels[0]->setColor(Color3B::fromColor4F(getLineColour(up ? 0 : 1)));
        return formatIndicatorValue("SAR" + std::to_string(m_cycle) + ": ",
                                    double(m_calculator.getValue(SARCalculator::VALUE, index)));
    });
}
