/*
 * Builds a pane with a fourth value label, sets its cycles, colours and scale texts, and shows
 * four calculator values in the label row. buildPane must have succeeded before initSetting or
 * updateValueLabels runs, since both write to the fourth label. The range is constant, so
 * computeScale looks at no values and computePoints fixes the pixels per unit itself before the
 * base class places the points.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDMI.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr int kLines = 4;
// The first three are picked by the same number as the calculator's lines, so their order must
// follow that of the lines.
const char* const kPrefixes[kLines] = {"DI1:", "DI2:", "ADX:", "ADXR:"};

}  // namespace

IndicatorDMI::IndicatorDMI() : CalculatedIndicator(kLines)
{
    m_cycle = 6;
}

bool IndicatorDMI::buildPane(DrawingKLine* klineView, int width, int height, bool overlay)
{
    if (!IndicatorBase::buildPane(klineView, width, height, overlay))
        return false;
    m_fourthLabel = Label::createWithTTF(" ", Quorvan::MainFontFile, 11 * Quorvan::UIScale);
    if (m_fourthLabel == nullptr)
        return false;
    m_fourthLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_fourthLabel->setPosition(0, m_valueLabels[0]->getContentSize().height * 0.5f);
    // As a child of the third label it moves along with it, and only its offset needs keeping up.
    m_valueLabels[2]->addChild(m_fourthLabel);
    return true;
}

int IndicatorDMI::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorDMI::initSetting"))
        return 0;
    int cycles[kLines];
    for (int i = 0; i < kLines; ++i)
        cycles[i] = clampCycle(i, 1, 300);
    setCycle(cycles[0]);
    m_calculator.setCycles(cycles[0], cycles[1]);
    colourValueLabels(3);
    m_fourthLabel->setColor(Color3B::fromColor4F(m_lineSettings[3].color));
    // The range never changes.
    const char* texts[3] = {"0", "50", "100"};
    for (int i = 0; i < 3; ++i)
        updateInfo(i, texts[i]);
    return applySettings(getName() + getParamText(), true);
}

void IndicatorDMI::computeScale(float barZoom, float halfWidth)
{
    if (keepScaleArguments(barZoom, halfWidth))
        setRange(100, 0);
}

void IndicatorDMI::computePoints(int mode, float progress)
{
    // A drawing height of 200 gives 2 pixels per unit. With the previous scale equal to the
    // present one there is nothing to blend between.
    m_pixelsPerUnit = m_previousPixelsPerUnit = double(m_drawHeight) / 100;
    CalculatedIndicator::computePoints(mode, progress);
}

void IndicatorDMI::updateValueLabels(KLineNode* node)
{
    showValueLabels(node, m_calculator.getBarCount(), [this](int label, int index) {
        // The fourth label is written with the third.
        if (label == 2)
            m_fourthLabel->setString(
                formatIndicatorValue(kPrefixes[3], double(m_calculator.getValue(DMICalculator::ADXR, index))));
        return formatIndicatorValue(kPrefixes[label], double(m_calculator.getValue(label, index)));
    });
    // Placed last, because the third label's width changes with the text just written.
    m_fourthLabel->setPositionX(m_valueLabels[2]->getContentSize().width + 10 * Quorvan::UIScale);
}
