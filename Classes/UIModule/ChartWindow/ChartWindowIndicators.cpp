/*
 * Manages the ordered list of indicator panes under and over the K-line view. Adding a pane
 * creates it, feeds it the bars, gives it a share of the window's height and lays the window out
 * again; removing one detaches it from the view, closes the gap in the numbering and lays out
 * again. A pane's index equals its place in the list, and the sub-panes' ratios are shares of the
 * whole height, with the view taking the rest. Overlays are in the same list but take up no
 * height.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartNotice.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "engine/scene/RemoveSelf.h"

using namespace engine;

namespace {

constexpr int kFirstIndicator = 1;
constexpr int kLastIndicator = 30;
constexpr int kTCPointIndicator = 26;
constexpr int kTradingIndicator = 2;
constexpr int kMACDIndicator = 3;
constexpr int kTimeSharingIndicator = 30;
constexpr int kTimeSharingChartType = 2;
// Automatic heights: a new sub-pane's share, and the share it gets when the
// others must make room for it.
constexpr float kAutomaticRatio = 0.2f;
constexpr float kSqueezedRatio = 0.15f;
constexpr float kMostSubPaneRatio = 0.75f;

}  // namespace

void ChartWindow::setTimeSharingMode(bool enter)
{
    if (enter) {
        // The records have to be taken before removeAllIndicators() empties the list; leaving the
        // mode rebuilds the panes from them.
        m_savedIndicators = indicatorRecords();
        setChartType(kTimeSharingChartType);
        removeAllIndicators();
        // A height of 0 asks for an automatic one. If none of the three is an overlay, each gets
        // 0.2 and the view keeps 0.4.
        for (int type : {kTimeSharingIndicator, kMACDIndicator, kTradingIndicator})
            addIndicator(type, {}, 0);
        clearSuperimposedCharts();
        return;
    }
    setChartType(0);
    removeAllIndicators();
    // The saved height goes back in, so a pane with a ratio other than 0 returns at its old height
    // instead of an automatic one.
    for (const TemplateIndicator& saved : m_savedIndicators)
        addIndicator(saved.type, saved.lines, saved.hPercent);
    m_savedIndicators.clear();
}

IndicatorPane* ChartWindow::addIndicator(int type, const std::vector<IndicatorLineSetting>& lines, float heightRatio)
{
    // Null is returned for a type outside 1 to 30, a second pane of type 26, a full list or a pane
    // that could not be created. Only the second and third cases show a notice.
    if (type < kFirstIndicator || type > kLastIndicator)
        return nullptr;
    if (type == kTCPointIndicator && countIndicatorsOfType(type) > 0) {
        showChartNotice("onlyAddOne");
        return nullptr;
    }
    if (m_indicators.size() >= kMaxIndicators) {
        showChartNotice("tooManyIndex");
        return nullptr;
    }
    IndicatorPane* indicator = ChartNeighbours::indicator ? ChartNeighbours::indicator(*this, type, lines) : nullptr;
    if (indicator == nullptr)
        return nullptr;
    // This has to come before the pane joins the list, since automaticHeightRatio() sums and may
    // shrink the panes already there. An overlay keeps the given ratio, even 0.
    const float ratio = indicator->isOverlay() || heightRatio != 0 ? heightRatio : automaticHeightRatio();
    Node* node = indicator->getNode();
    node->setPosition(0, 0);
    node->setAnchorPoint(Vec2::ZERO);
    indicator->setHeightRatio(ratio);
    if (m_klineView != nullptr)
        indicator->setVisibleNodes(&m_klineView->getVisibleNodes());
    // The bars are handed over before computeAll(), so that the pane has something to compute
    // from.
    indicator->setNodes(m_store.nodes());
    indicator->computeAll();
    // The size before push_back() is the place the pane is about to take, so the index is right
    // without renumbering.
    indicator->setIndex(int(m_indicators.size()));
    addChild(node, 1);
    indicator->onShow();
    m_indicators.push_back(indicator);
    layoutChildren(int(getContentSize().width), int(getContentSize().height));
    if (m_klineView != nullptr)
        m_klineView->setNeedsRedraw();
    return indicator;
}

// May change the other panes as well as return a ratio, so call it once for each pane added.
float ChartWindow::automaticHeightRatio()
{
    if (m_indicators.empty())
        return kAutomaticRatio;
    float total = 0;
    for (const IndicatorPane* indicator : m_indicators)
        total += indicator->getHeightRatio();
    // Two panes of 0.2 leave room for a third: 0.4 + 0.2 is within 0.75. With three, 0.6 + 0.2 =
    // 0.8 is too much. Each then gives up 0.15 / 3 = 0.05 and stands at 0.15, and the new one gets
    // 0.15, so the sum stays 0.6.
    if (total + kAutomaticRatio <= kMostSubPaneRatio)
        return kAutomaticRatio;
    // The sub-panes make room; the K-line view keeps what they leave.
    const float share = kSqueezedRatio / float(m_indicators.size());
    for (IndicatorPane* indicator : m_indicators)
        if (!indicator->isOverlay())
            indicator->setHeightRatio(indicator->getHeightRatio() - share);
    return kSqueezedRatio;
}

void ChartWindow::removeIndicator(int index)
{
    if (index < 0 || size_t(index) >= m_indicators.size())
        return;
    detachIndicator(size_t(index));
    renumberIndicators();
}

void ChartWindow::removeIndicatorsOfType(int type)
{
    const size_t before = m_indicators.size();
    // Runs backwards because detachIndicator() erases from the list; the places still to be
    // visited do not shift.
    for (size_t i = m_indicators.size(); i-- > 0;)
        if (m_indicators[i]->getType() == type)
            detachIndicator(i);
    if (m_indicators.size() != before)
        renumberIndicators();
}

void ChartWindow::removeAllIndicators()
{
    dropIndicators();
    renumberIndicators();
}

// Removes the nodes at once and does no layout; removeAllIndicators() adds that.
void ChartWindow::dropIndicators()
{
    for (IndicatorPane* indicator : m_indicators) {
        indicator->leaveKLineView();
        indicator->getNode()->removeFromParent();
    }
    m_indicators.clear();
}

void ChartWindow::detachIndicator(size_t index)
{
    // The indicator may be running its own close button's callback.
    m_indicators[index]->leaveKLineView();
    // The node is fetched before the erase and hidden at once, but RemoveSelf takes it out only
    // when the action runs, so a callback of its own button can finish first.
    Node* node = m_indicators[index]->getNode();
    node->setVisible(false);
    node->runAction(RemoveSelf::create());
    m_indicators.erase(m_indicators.begin() + long(index));
}

// Needed after each removal: it restores the rule that index equals place, and gives the freed
// height to the view.
void ChartWindow::renumberIndicators()
{
    for (size_t i = 0; i < m_indicators.size(); ++i)
        m_indicators[i]->setIndex(int(i));
    layoutChildren(int(getContentSize().width), int(getContentSize().height));
    if (m_klineView != nullptr)
        m_klineView->setNeedsRedraw();
}

// Works the other way round from layoutViews(): ratios come from the heights the panes now have. A
// pane 120 high in a window of 600 gets 0.2, and if it is the only one, the view gets 0.8.
void ChartWindow::recomputeHeightRatios()
{
    const float height = getContentSize().height;
    // A window without height would mean dividing by zero, so the ratios stay as they are.
    if (height <= 0)
        return;
    float total = 0;
    for (IndicatorPane* indicator : m_indicators) {
        // An overlay has the K-line view's height and takes no room.
        if (indicator->isOverlay())
            continue;
        const float ratio = indicator->getNode()->getContentSize().height / height;
        indicator->setHeightRatio(ratio);
        total += ratio;
    }
    if (m_klineView != nullptr)
        m_klineView->setHeightRatio(1 - total);
}

IndicatorPane* ChartWindow::indicatorAt(int index) const
{
    return index >= 0 && size_t(index) < m_indicators.size() ? m_indicators[size_t(index)] : nullptr;
}

std::vector<TemplateIndicator> ChartWindow::indicatorRecords() const
{
    std::vector<TemplateIndicator> records;
    for (const IndicatorPane* indicator : m_indicators) {
        TemplateIndicator record;
        record.type = indicator->getType();
        record.hPercent = indicator->getHeightRatio();
        indicator->getLineSettings(record.lines);
        records.push_back(record);
    }
    return records;
}

int ChartWindow::countIndicatorsOfType(int type) const
{
    int count = 0;
    for (const IndicatorPane* indicator : m_indicators)
        count += indicator->getType() == type ? 1 : 0;
    return count;
}

void ChartWindow::refreshTechnicalLevels()
{
    bool served = true;
    // The call stands before the && so that each pane of this type gets the code, even after one
    // has returned false.
    for (IndicatorPane* indicator : m_indicators)
        if (indicator->getType() == kTCPointIndicator)
            served = indicator->setProductCode(m_code) && served;
    // One refusal removes all panes of this type; otherwise they stay and the lines of the
    // previous code are cleared.
    if (!served) {
        removeIndicatorsOfType(kTCPointIndicator);
        return;
    }
    for (IndicatorPane* indicator : m_indicators)
        if (indicator->getType() == kTCPointIndicator)
            indicator->clearLines();
}
