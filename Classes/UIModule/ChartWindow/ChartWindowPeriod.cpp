#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/ChartWindow/ChartBottomPanel.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/SuperimCharWindow.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

const Color3B kTimeSharingMarker(240, 180, 30);
constexpr int kLoadingFrames = 4;
constexpr float kLoadingFrameSeconds = 0.2f;

}  // namespace

void ChartWindow::setStock(StockInfo* symbol, bool request)
{
    if (symbol == nullptr || symbol == m_symbol)
        return;
    // Edits newer than the last periodic upload would be lost with the
    // view's tools: the old symbol's drawings are kept first.
    saveDrawingTools();
    const std::string oldCode = m_code;
    const int oldDataPeriod = getDataPeriod();
    // The new code first: the side panel renews the panes' tick
    // subscription, which collects the panes' codes; with the old one the
    // new symbol got no quotes and its tab kept its first figures.
    storeSymbol(symbol);
    storeCode(symbol->fullKey);
    m_rightPanel->setStock(symbol);
    m_topPanel->setStock(symbol);
    resetView();
    // The period is applied again, so that the new symbol subscribes even
    // when the period stays.
    const int period = m_chartPeriod;
    m_chartPeriod = -1;
    applyPeriod(period, request, oldCode, oldDataPeriod);
    refreshTechnicalLevels();
    if (KLineDecorations* decorations = getViewDecorations()) {
        const SettingData* settings = SettingData::getInstance();
        decorations->applyViewSettings(settings->flashP.get(), settings->cross.get(), settings->grid.get());
    }
    refreshTradeState();
    if (!m_symbolCode.empty())
        ChartWindowManager::getInstance()->sendOpenCodesToTradeServer();
    // The floater's list follows the symbols of the tabs.
    if (m_button != nullptr)
        if (auto* strip = dynamic_cast<StockButtonPanel*>(m_button->getParent()))
            strip->writeChartWindowJson();
}

void ChartWindow::storeSymbol(StockInfo* symbol)
{
    m_symbol = symbol;
    m_exchange = symbol->exchange;
    m_symbolCode = symbol->code;
    m_symbolName = symbol->name;
}

void ChartWindow::storeCode(const std::string& code)
{
    m_code = code;
    m_store.setCode(code);
}

void ChartWindow::subscribeAtPeriod(int period)
{
    m_chartPeriod = -1;
    applyPeriod(period, true, std::string(), 0);
}

void ChartWindow::changePeriod(int period, bool request)
{
    applyPeriod(period, request, m_code, getDataPeriod());
}

void ChartWindow::applyPeriod(int period, bool request, const std::string& oldCode, int oldDataPeriod)
{
    if (!ChartPeriods::isValid(period))
        return;
    if (period < 10)
        setLoadingMarkerColour(SkinDataBase::getInstance()->getCurSkinColor()[3]);
    else if (period == ChartPeriods::kTimeSharing)
        setLoadingMarkerColour(kTimeSharingMarker);
    if (request && period != m_chartPeriod && !m_code.empty()) {
        showLoading(true);
        // A pane that showed nothing has no subscription to give up.
        QuoteRequests::changeRequestKline(m_paneId, oldCode, uint16_t(oldCode.empty() ? 0 : oldDataPeriod), m_code,
                                          uint16_t(ChartPeriods::dataPeriod(period)));
    }
    m_chartPeriod = period;
    m_store.setPeriod(period);
    if (m_klineView != nullptr) {
        m_klineView->setMinutesPerBar(m_store.minutesPerBar());
        m_klineView->setPeriod(period);
    }
    m_periodApplied = true;
    clearNodes();
    // The symbol's own quote, when it has one, stands again: the empty one
    // only keeps the old bars' price away from the new ones.
    if (m_symbol != nullptr && m_symbol->quote.last > 0)
        applyQuote(m_symbol->quote, 0);
    else if (m_symbol != nullptr && m_button != nullptr && m_symbol->shortQuote.last > 0)
        // A symbol without a full quote yet (an index of the ticker): its
        // tab shows the short quote's figures, not zeros.
        m_button->setQuote(m_symbol->shortQuote.last, m_symbol->shortQuote.changePercent);
    setTitle(m_showName ? m_symbolName : m_symbolCode);
    if (m_klineView != nullptr)
        m_klineView->onPeriodChanged();
    requestHistoryFileOfTime(BarStore::kNewestTime, HistoryFileLoader::kBackward);
    if (!m_code.empty())
        SessionMgr::getInstance()->addPeriodEvent(m_code, period);
}

void ChartWindow::setChartPeriod(int period)
{
    if (period == m_chartPeriod)
        return;
    if (period == ChartPeriods::kTimeSharing)
        setTimeSharingMode(true);
    else if (m_chartPeriod == ChartPeriods::kTimeSharing)
        setTimeSharingMode(false);
    saveDrawingTools();
    changePeriod(period, true);
    resetDrawingState();
    for (ChartWindow* pane : m_superimposed)
        pane->changePeriod(period, true);
}

void ChartWindow::showPeriod(int /*value*/, int period)
{
    if (period == 0)
        period = ChartPeriods::kTimeSharing;
    if (period == m_chartPeriod)
        return;
    // A link opens its chart full screen.
    if (m_leftPanel != nullptr)
        m_leftPanel->toggleFullScreen();
    changePeriod(period, true);
}

void ChartWindow::setTitle(const std::string& title)
{
    armTimer();
    // The bottom panel shows no title, but follows the period that came
    // with it.
    m_bottomPanel->applySkin();
    if (m_button != nullptr && m_button->getNameLabel() != nullptr)
        m_button->setName(title);
}

void ChartWindow::setShowName(bool show)
{
    m_showName = show;
    if (m_symbol != nullptr)
        setTitle(LanguageDataBase::getCurLanguage() == LanguageDataBase::kChinese ? m_symbolName : m_symbolCode);
}

// ---- bars and history

void ChartWindow::clearNodes()
{
    // The view lets go of the old bars in the step that replaces them.
    if (m_klineView != nullptr)
        m_klineView->clearView(false);
    m_store.clear();
    m_history.clear();
    for (IndicatorPane* indicator : m_indicators)
        indicator->resetScale();
    hideDrawingTip();
    // A jump asked on the old bars must not re-centre the new ones.
    cancelJump();
    applyQuote(QuoteRecord(), 0);
}

void ChartWindow::resetView()
{
    if (m_klineView != nullptr)
        m_klineView->resetView();
}

void ChartWindow::onKLineList(const std::vector<KLineBar>& bars)
{
    showLoading(false);
    m_store.onKLineList(bars);
}

void ChartWindow::onKLinePush(const KLineBar& bar)
{
    m_store.onKLinePush(bar);
}

void ChartWindow::onGetHistoryFileName(const std::vector<std::string>& names, bool allGot, uint64_t time,
                                       uint8_t mode)
{
    m_history.onGetHistoryFileName(names, allGot, time, mode);
}

void ChartWindow::requestHistoryFileOfTime(uint32_t time, uint8_t direction)
{
    m_history.requestHistoryFileOfTime(time, direction);
}

void ChartWindow::requestLatestHistoryFile()
{
    m_history.requestLatestHistoryFile();
}

void ChartWindow::requestNewestHistory()
{
    requestHistoryFileOfTime(BarStore::kNewestTime, HistoryFileLoader::kBackward);
}

void ChartWindow::reapplyPeriod()
{
    clearNodes();
    requestNewestHistory();
}

void ChartWindow::onBarsFinished(int addedCount, bool partial)
{
    showLastPrice();
    for (IndicatorPane* indicator : m_indicators)
        indicator->computeAll();
    const float slidFrom = m_klineView != nullptr ? m_klineView->onBarsAdded(addedCount, partial) : 0;
    for (IndicatorPane* indicator : m_indicators)
        indicator->playSweep(slidFrom);
}

void ChartWindow::onBarPushed(KLineNode* node, bool appended)
{
    for (IndicatorPane* indicator : m_indicators)
        indicator->computeBar(node);
    if (m_klineView != nullptr)
        m_klineView->updateNode(node, appended);
    showLastPrice();
}

void ChartWindow::onStoreReplaced(std::vector<KLineNode*>* nodes)
{
    if (m_klineView != nullptr)
        m_klineView->setNodes(nodes);
    for (IndicatorPane* indicator : m_indicators)
        indicator->setNodes(nodes);
}

void ChartWindow::onHistoryNamesReceived(bool allGot)
{
    showLoading(false);
    if (allGot)
        setLoadingMarkerColour(SkinDataBase::getInstance()->getCurSkinColor()[4]);
}

// ---- the loading animation and the timer

void ChartWindow::showLoading(bool show)
{
    if (m_loading == nullptr)
        return;
    m_loading->setVisible(show);
    if (m_loadingAnim == nullptr)
        return;
    m_loadingAnim->stopAllActions();
    if (!show) {
        m_loadingAnim->setSpriteFrame("topLogin01.png");
        return;
    }
    Vector<SpriteFrame*> frames;
    for (int i = 1; i <= kLoadingFrames; ++i)
        if (SpriteFrame* frame =
                SpriteFrameCache::getInstance()->getSpriteFrameByName("topLogin0" + std::to_string(i) + ".png"))
            frames.pushBack(frame);
    Animation* animation = Animation::createWithSpriteFrames(frames, kLoadingFrameSeconds);
    animation->setRestoreOriginalFrame(true);
    m_loadingAnim->runAction(RepeatForever::create(Animate::create(animation)));
}

bool ChartWindow::isLoadingShown() const
{
    return m_loading != nullptr && m_loading->isVisible();
}

void ChartWindow::armTimer()
{
    if (m_timerArmed)
        return;
    m_timerArmed = true;
    // Mostly it finds neither a gap to fill nor a jump to finish; the gap
    // check marks a change itself.
    getScheduler()->schedulePoll(scheduleSelector(&ChartWindow::onTimer), this, kTimerSeconds, !isRunning());
}

void ChartWindow::stopTimer()
{
    if (!m_timerArmed)
        return;
    m_timerArmed = false;
    unschedule(scheduleSelector(&ChartWindow::onTimer));
}

void ChartWindow::onTimer(float /*elapsed*/)
{
    if (m_klineView == nullptr)
        return;
    if (m_jumpTarget != 0)
        ChangeMark::mark();
    m_history.checkHistoryGaps(m_klineView->getVisibleNodes());
    KLineDecorations* decorations = getViewDecorations();
    if (m_jumpTarget != 0 && decorations != nullptr && decorations->jumpToTime(m_jumpTarget) != nullptr &&
        ++m_jumpAttempts >= kJumpAttempts)
        cancelJump();
}
