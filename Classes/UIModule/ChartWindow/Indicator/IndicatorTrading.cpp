/*
 * Lays out the volumes of the visible bars as solid rectangles and moves them to a new scale step
 * by step. computeScale finds the largest volume and sets the target pixels per unit,
 * computePoints blends from the previous scale to the target and lays out the bars, and addShapes
 * hands the rectangles on with the cursor lines. The scale must therefore be computed before the
 * points. The value box turns the cursor height back into a volume with the same drawing height
 * and largest volume.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTrading.h"

#include "Classes/DataBase/FormatVolumeText.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/core/DirectorServices.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace engine;

namespace {

constexpr int kTextColour = 5;

std::string countText(uint64_t value)
{
    // 32 characters hold the 20 digits of the largest 64-bit number; the cast makes the argument
    // match %llu on every platform.
    char text[32];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

bool IndicatorTrading::init(DrawingKLine* klineView, int width, int height, const std::vector<IndicatorLineSetting>&)
{
    // The pane is set up with an empty settings list, whatever the caller passes, and init does
    // not go through initSetting.
    if (!initPane(klineView, width, height, INDICATOR_TRADING, {}))
        return false;
    setTitle("Volume");
    return true;
}

int IndicatorTrading::initSetting(const std::vector<IndicatorLineSetting>&)
{
    m_lineSettings.clear();
    return 0;
}

void IndicatorTrading::applySkin()
{
    IndicatorBase::applySkin();
    for (Label* label : m_valueLabels)
        if (label != nullptr)
            label->setColor(SkinDataBase::getCurColor(kTextColour));
}

void IndicatorTrading::computeScale(float barZoom, float halfWidth)
{
    if (!keepScaleArguments(barZoom, halfWidth))
        return;
    uint64_t largest = 0;
    uint64_t smallest = 0;
    VolumeBars::volumeRange(*m_visibleNodes, largest, smallest);
    // With no volume on screen the divisor is 1, which avoids a division by zero. A drawing height
    // of 120 and a largest volume of 6000 give 0.02 pixels per unit.
    const float divisor = largest == 0 ? 1.0f : float(largest);
    m_pixelsPerUnit = double(m_drawHeight / divisor);
    // The scale now on screen becomes the start of the next blend, so a change that arrives
    // halfway goes on from there without a jump.
    m_previousPixelsPerUnit = m_shownPixelsPerUnit;
    updateInfo(0, "0");
    // The middle label is cut to a whole number: a largest volume of 5 shows 2.
    updateInfo(1, countText(uint64_t(float(largest) * 0.5f)).c_str());
    updateInfo(2, countText(largest).c_str());
    m_maxValue = double(largest);
    m_minValue = double(smallest);
}

void IndicatorTrading::computePoints(int, float progress)
{
    if (!hasVisibleNodes() || m_klineView == nullptr || progress > 1)
        return;
    // Progress 0 gives the previous scale and 1 the target: from 0.02 to 0.04, a progress of 0.5
    // shows 0.03.
    m_shownPixelsPerUnit = (m_pixelsPerUnit - m_previousPixelsPerUnit) * double(progress) + m_previousPixelsPerUnit;
    // Bars are 1.5 narrower than the candles on each side, but keep a half width of at least 0.5:
    // 4 becomes 2.5, and 1.5 becomes 0.5.
    const float halfWidth = std::max(m_klineView->getCandleHalfWidth() - 1.5f, 0.5f);
    m_bars.layout(*m_visibleNodes, halfWidth, m_bottomMargin, float(m_shownPixelsPerUnit));
}

void IndicatorTrading::addShapes()
{
    if (!hasVisibleNodes() || m_klineView == nullptr)
        return;
    addCandleRects(*m_klineView, m_bars.getBars(), m_shapes);
    addCursorLines();
}

void IndicatorTrading::formatValue(float y)
{
    if (m_valueBox == nullptr || m_valueBoxLabel == nullptr)
        return;
    m_valueBox->setPositionY(y);
    uint64_t value = 0;
    // A cursor at or below the bottom margin reads 0, so no negative number is converted to
    // unsigned. With a height of 120 and a maximum of 6000, a cursor 30 above the margin reads
    // 1500.
    if (m_cursorPoint.y > m_bottomMargin)
        value = uint64_t(double(m_cursorPoint.y - m_bottomMargin) * m_maxValue / double(m_drawHeight));
    m_valueBoxLabel->setString(countText(value));
}

void IndicatorTrading::updateValueLabels(KLineNode* node)
{
    // Every bar has its volume.
    showValueLabels(node, std::numeric_limits<int>::max(), [this, node](int label, int) {
        return label == 0 ? formatVolumeText(node->volume, inLots()) : std::string();
    });
}

bool IndicatorTrading::inLots() const
{
    // A missing view, pane or symbol counts as not in lots.
    const ChartWindow* pane = m_klineView != nullptr ? m_klineView->getChartWindow() : nullptr;
    const StockInfo* symbol = pane != nullptr ? pane->getStockInfo() : nullptr;
    return symbol != nullptr && symbol->isChinaStock;
}
