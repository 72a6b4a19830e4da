/*
 * Lays other symbols' charts over this pane as child windows and takes them off again. An added
 * symbol has to pass a run of checks before its window is created, given its stock and entered in
 * m_superimposed. The order of that list decides the slots and close buttons, so adding and
 * removing both end by placing the labels anew.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/UIModule/ChartWindow/ChartNotice.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/SuperimCharWindow.h"
#include "engine/scene/RemoveSelf.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr size_t kMaxSuperimposed = 2;

}  // namespace

void ChartWindow::addSuperimCharWindow(StockInfo* symbol)
{
    if (symbol == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "failed to add stock, stock is null!!!!");
        return;
    }
    if (m_chartPeriod == ChartPeriods::kTimeSharing) {
        showChartNotice("canNotSuperVariety");
        return;
    }
    if (m_superimposed.size() >= kMaxSuperimposed) {
        showChartNotice("haveMoreVarieties");
        return;
    }
    if (symbol->fullKey == m_code) {
        showChartNotice("canNotSupOneself");
        return;
    }
    // Codes stay unique in the list, which lets removeSuperimposed find a pane by code alone.
    for (const ChartWindow* pane : m_superimposed) {
        if (pane->getCode() == symbol->fullKey) {
            showChartNotice("haveVarieties");
            return;
        }
    }
    SuperimCharWindow* pane = SuperimCharWindow::create(symbol->fullKey, symbol->name, getContentSize(), this);
    if (pane == nullptr)
        return;
    pane->setPosition(0, 0);
    pane->setAnchorPoint(Vec2::ZERO);
    addChild(pane, 1);
    pane->setStock(symbol, true);
    pane->setPanelsVisible(false);
    m_superimposed.push_back(pane);
    placeSuperimposedLabels();
}

void ChartWindow::placeSuperimposedLabels()
{
    if (m_superimposed.empty())
        return;
    const float scale = Quorvan::UIScale;
    // Each call returns the x at which the next button starts, so the buttons line up in list
    // order. Slots are renumbered too: when the first of two panes goes, the other moves from slot
    // 1 to slot 0.
    float x = kLeftWidth * scale - 3 * scale;
    const float y = getContentSize().height - kTopOffset * scale;
    for (size_t i = 0; i < m_superimposed.size(); ++i) {
        m_superimposed[i]->setSlotIndex(int(i));
        x = m_superimposed[i]->placeCloseButton(x, y);
    }
    if (m_klineView != nullptr)
        m_klineView->setNeedsRedraw();
}

void ChartWindow::removeSuperimposed(const std::string& code)
{
    auto found = std::find_if(m_superimposed.begin(), m_superimposed.end(),
                              [&code](const ChartWindow* pane) { return pane->getCode() == code; });
    if (found == m_superimposed.end())
        return;
    // Copied out because the erase below invalidates the iterator.
    SuperimCharWindow* pane = *found;
    QuoteRequests::changeRequestKline(pane->getPaneId(), pane->getCode(), uint16_t(pane->getDataPeriod()), "", 0);
    pane->setVisible(false);
    pane->runAction(RemoveSelf::create());
    m_superimposed.erase(found);
    placeSuperimposedLabels();
    // Needed when the last pane goes: placeSuperimposedLabels returns early on an empty list,
    // before its own redraw request.
    if (m_klineView != nullptr)
        m_klineView->setNeedsRedraw();
}

void ChartWindow::clearSuperimposedCharts()
{
    // Every pass erases one entry, since the front pane's code is sure to be found, so the loop
    // ends.
    while (!m_superimposed.empty())
        removeSuperimposed(m_superimposed.front()->getCode());
}

void ChartWindow::collectSuperimposedSubscriptions(std::vector<std::pair<std::string, uint16_t>>& list) const
{
    // The period paired with each code is this pane's, not one read from the overlay.
    for (const ChartWindow* pane : m_superimposed)
        list.emplace_back(pane->getCode(), uint16_t(getDataPeriod()));
}
