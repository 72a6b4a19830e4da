/*
 * Draws a calculator's lines over the K-line view and writes their values in a row of labels. init
 * builds the pane and labels and then hands over to initSetting, which clamps the cycles and
 * passes them to the calculator through the subclass's applyCycles. computePoints turns the
 * calculated values into screen points, and updateValueLabels writes the same values as text.
 * Subclasses supply the label prefixes and may change which points are kept.
 */
#include "Classes/UIModule/ChartWindow/Indicator/AverageOverlay.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/Label.h"

#include <algorithm>

using namespace engine;

namespace {

// The plot of the K-line view takes this share of its height.
constexpr float kPlotShare = 0.6f;

}  // namespace

// The base takes its reference before the pointer is moved into m_calculator. The move changes the
// owner, not the calculator's address, so that reference stays good.
AverageOverlay::AverageOverlay(int type, const CycleRule& rule, std::unique_ptr<IndicatorCalculator> calculator)
    : LineOverlay(*calculator), m_averageType(type), m_rule(rule), m_calculator(std::move(calculator))
{
}

bool AverageOverlay::init(DrawingKLine* klineView, int width, int height,
                          const std::vector<IndicatorLineSetting>& settings)
{
    if (!setTypeInfo(m_averageType) || !buildPane(klineView, width, height, true))
        return false;
    m_lineLabels.assign(std::begin(m_valueLabels), std::end(m_valueLabels));
    // Labels from the fourth on are chained after the third.
    for (int line = 3; line < m_rule.labels; ++line) {
        Label* label = Label::createWithTTF(" ", Quorvan::MainFontFile, 11 * Quorvan::UIScale);
        if (label == nullptr)
            return false;
        label->setAnchorPoint(Vec2(0, 0.5f));
        // Each extra label is a child of the one before it and so moves along with it; its
        // position is relative to that parent.
        m_lineLabels.back()->addChild(label);
        label->setPosition(0, m_valueLabels[0]->getContentSize().height * 0.5f);
        m_lineLabels.push_back(label);
    }
    setViewSize(width, height);
    setHeightRatio(0);
    // Succeeds only if initSetting took as many lines as the type's table row states; its 0 for
    // refused settings fails here.
    return initSetting(settings) == findIndicatorType(m_averageType)->lineCount;
}

int AverageOverlay::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    const std::string function = "Indicator" + getName() + "::initSetting";
    if (!loadLineSettings(settings, function.c_str()))
        return 0;
    m_cycles.clear();
    // With usedCycles 3 and five lines, m_cycles gets three entries; the cycles of the other two
    // lines stay unclamped in their settings.
    for (int line = 0; line < m_rule.usedCycles && line < int(m_lineSettings.size()); ++line)
        m_cycles.push_back(clampCycle(line, m_rule.lowest, m_rule.highest));
    // The first used cycle stands for the overlay; a rule that uses none leaves m_cycle as it was.
    m_cycle = m_cycles.empty() ? m_cycle : m_cycles.front();
    applyCycles();
    colourValueLabels(3);
    // The chained labels.
    for (size_t line = 3; line < m_lineLabels.size() && line < m_lineSettings.size(); ++line)
        m_lineLabels[line]->setColor(Color3B::fromColor4F(m_lineSettings[line].color));
    return applySettings(getName() + lineCyclesText(m_rule.titleCycles), false);
}

void AverageOverlay::setViewSize(int width, int height)
{
    IndicatorBase::setViewSize(width, height);
    m_drawHeight = kPlotShare * float(height);
}

void AverageOverlay::computePoints(int mode, float progress)
{
    // Returning here leaves the points of the last computation in place.
    if (!hasVisibleNodes() || progress > 1)
        return;
    m_points.assign(size_t(m_values->getLineCount()), {});
    // Records the view's vertical scale that goes with these points.
    if (m_klineView != nullptr)
        m_shownPixelsPerUnit = double(m_klineView->getVerticalScale());
    forEachPointBar([this, mode](const KLineNode& node, float x) {
        for (size_t line = 0; line < m_points.size(); ++line) {
            const float y = valueToY(mode, double(m_values->getValue(int(line), node.index)));
            // A rejected point is left out, not replaced, so a line's list may be shorter than the
            // row of visible bars and its entries do not match bars by position.
            if (keepsPoint(line, node.index, y))
                m_points[line].emplace_back(x, y);
        }
    });
}

bool AverageOverlay::keepsPoint(size_t, int, float y) const
{
    return y > 0;
}

void AverageOverlay::updateValueLabels(KLineNode* node)
{
    const IndicatorCalculator& values = *m_values;
    auto text = [this, &values](size_t line, int index) {
        return formatIndicatorValue(labelPrefix(line), values.getValue(int(line), index));
    };
    // The callback is asked for the view's own labels only; writing the chained ones along with
    // the third makes them show the same bar.
    showValueLabels(node, values.getBarCount(), [&](int label, int index) {
        // The chained labels are written with the third.
        if (label == 2)
            for (size_t line = 3; line < m_lineLabels.size(); ++line)
                m_lineLabels[line]->setString(text(line, index));
        return text(size_t(label), index);
    });
    const float gap = 10 * Quorvan::UIScale;
    // Runs after the texts are set, since the widths depend on them. Each x counts from the parent
    // label, so no running sum is needed: a parent 80 wide and a gap of 10 put the next label at
    // 90.
    for (size_t line = 3; line < m_lineLabels.size(); ++line)
        m_lineLabels[line]->setPositionX(m_lineLabels[line - 1]->getContentSize().width + gap);
}

std::string AverageOverlay::getParamText() const
{
    return lineCyclesText(m_rule.paramCycles);
}
