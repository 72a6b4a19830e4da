/*
 * Turns a MACDCalculator's per-bar values into a histogram and, for the plain MACD type, two
 * lines, all measured from a zero line at mid-height. initSetting passes the clamped cycles to the
 * calculator, computeScale derives a symmetric range from the visible bars, computePoints converts
 * values to pixels, and addShapes hands the stored rectangles and points on for drawing. The last
 * three stop early unless the number of calculated values equals the chart's bar count. A derived
 * type reuses all of this by passing its own type, calculator and histogram line.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMACD.h"

#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorPointBars.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/MACDCalculator.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/core/DirectorServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;

namespace {

constexpr int kLines = 3;
constexpr int kLowestCycle = 2;
constexpr int kHighestCycle = 3650;
constexpr float kLeastBarHeight = 2;

std::string fiveDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

}  // namespace

IndicatorMACD::IndicatorMACD() : IndicatorMACD(INDICATOR_MACD, std::make_unique<MACDCalculator>(), MACDCalculator::kMacd)
{
}

// The base is initialised first, while the parameter still owns the calculator. Moving the pointer
// into m_macd afterwards changes the owner but not the object's address.
IndicatorMACD::IndicatorMACD(int type, std::unique_ptr<MACDCalculator> calculator, int histogramLine)
    : CalculatorPane(*calculator), m_histogramLine(histogramLine), m_macdType(type), m_macd(std::move(calculator))
{
}

// Defined here because the header only forward-declares MACDCalculator, and unique_ptr needs the
// complete type to delete it.
IndicatorMACD::~IndicatorMACD() = default;

bool IndicatorMACD::init(DrawingKLine* klineView, int width, int height,
                         const std::vector<IndicatorLineSetting>& settings)
{
    return initPane(klineView, width, height, m_macdType, settings);
}

int IndicatorMACD::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    const std::string function = "Indicator" + getName() + "::initSetting";
    if (!loadLineSettings(settings, function.c_str()))
        return 0;
    for (int i = 0; i < kLines; ++i)
        m_cycles[i] = clampCycle(i, kLowestCycle, kHighestCycle);
    m_macd->setCycles(m_cycles[0], m_cycles[1], m_cycles[2]);
    colourValueLabels(kLines);
    return applySettings(getName() + getParamText(), false);
}

bool IndicatorMACD::hasAllValues() const
{
    return m_nodes != nullptr && m_values->getBarCount() == int(m_nodes->size());
}

void IndicatorMACD::computeScale(float barZoom, float halfWidth)
{
    // keepScaleArguments comes first in the test, so it runs even while the values are incomplete.
    // The half width loses 1 but stays at least 0.5: 4 becomes 3, 1.2 becomes 0.5.
    if (!keepScaleArguments(barZoom, std::max(halfWidth - 1, 0.5f)) || !hasAllValues())
        return;
    const IndicatorCalculator& values = *m_values;
    double largest = 0;
    for (const KLineNode* node : *m_visibleNodes) {
        if (!hasValuesAt(node->index))
            continue;
        // DIFF and DEA count even for a type that draws only the histogram. Values 0.002, 0.0015
        // and -0.003 give 0.003, hence a range of 0.003 to -0.003.
        for (int line : {int(MACDCalculator::kDiff), int(MACDCalculator::kDea), m_histogramLine})
            largest = std::max(largest, std::fabs(double(values.getValue(line, node->index))));
    }
    // Reached when all counted values are 0 or no visible bar has values; without it the range
    // would have no height.
    if (largest == 0)
        largest = 1;
    setRange(largest, -largest);
    updateInfo(0, fiveDecimals(-largest).c_str());
    updateInfo(1, nullptr);
    updateInfo(2, fiveDecimals(largest).c_str());
}

void IndicatorMACD::computePoints(int, float progress)
{
    if (!hasVisibleNodes() || progress > 1 || !hasAllValues())
        return;
    const bool lines = m_macdType == INDICATOR_MACD;
    // Types other than MACD get no line lists at all, so addShapes has only the histogram to show
    // for them.
    m_points.assign(lines ? 2 : 0, {});
    m_histogram.clear();
    // Blends the old scale into the new one as the animation advances: 100 to 200 at progress 0.25
    // gives 125.
    m_shownPixelsPerUnit = m_previousPixelsPerUnit + (m_pixelsPerUnit - m_previousPixelsPerUnit) * double(progress);
    // Three quarters of the candle's half width, so 4 gives 3; the floor of 0.5 also serves when
    // there is no K-line view.
    const float halfWidth = std::max(0.75f * (m_klineView != nullptr ? m_klineView->getCandleHalfWidth() : 0), 0.5f);
    setLastHalfWidth(halfWidth);
    // Mid-height is the right place for zero only because computeScale sets a range symmetric
    // about 0.
    const float zero = m_bottomMargin + m_drawHeight / 2;
    const float k = float(m_shownPixelsPerUnit);
    const int step = int(pointStep());
    const IndicatorCalculator& values = *m_values;
    const std::vector<KLineNode*>& visible = *m_visibleNodes;
    for (size_t i = 0; i < visible.size(); ++i) {
        const KLineNode* node = visible[i];
        if (!hasValuesAt(node->index))
            continue;
        const float x = node->points[KLineNode::WickTop].x;
        const float v = values.getValue(m_histogramLine, node->index);
        CandleRect bar;
        bar.left = x - halfWidth;
        bar.bottom = zero;
        bar.right = x + halfWidth;
        bar.top = zero + v * k;
        // Keeps tiny values visible: a bar 0.01 high becomes 2 high. A value of exactly 0 takes
        // the downward branch.
        if (std::fabs(bar.top - zero) < kLeastBarHeight)
            bar.top = v > 0 ? zero + kLeastBarHeight : zero - kLeastBarHeight;
        bar.colour = v > 0 ? 0 : 1;
        m_histogram.push_back(bar);
        // The histogram keeps a bar for each visible node with values, while the line points are
        // thinned by the step.
        if (lines && isPointBar(visible, i, step)) {
            m_points[0].emplace_back(x, zero + values.getValue(MACDCalculator::kDiff, node->index) * k);
            m_points[1].emplace_back(x, zero + values.getValue(MACDCalculator::kDea, node->index) * k);
        }
    }
}

void IndicatorMACD::addShapes()
{
    if (!hasVisibleNodes() || !hasAllValues() || m_klineView == nullptr)
        return;
    // The lines over the bars, then the cursor lines.
    addCandleRects(*m_klineView, m_histogram, m_shapes);
    addLines(m_points);
}

std::string IndicatorMACD::labelText(int label, int index) const
{
    static const char* const prefixes[] = {"DIFF:", "DEA:", "MACD:"};
    static const int lines[] = {MACDCalculator::kDiff, MACDCalculator::kDea, MACDCalculator::kMacd};
    // The label number indexes both tables, so their entries must stay in the same order and label
    // must be 0 to 2.
    return formatIndicatorValue(prefixes[label], double(m_values->getValue(lines[label], index)));
}

void IndicatorMACD::updateValueLabels(KLineNode* node)
{
    // labelText is virtual, so a derived pane changes the texts without replacing this update.
    showValueLabels(node, m_values->getBarCount(), [this](int label, int index) { return labelText(label, index); });
}

std::string IndicatorMACD::getParamText() const
{
    return lineCyclesText(kLines);
}
