/*
 * Keeps a chart window in step with quotes, trading state, rise and fall colours and the skin.
 * Three custom events bring changes in: an advance update for this window's code goes through
 * applyQuote() to the tab, the panels, the ask and bid lines and the newest bar, while the two
 * order events refresh the tab. Trading state is worked out from the symbol and its exchange and
 * decides whether the long-short gauge may show. Most parts of the window are optional here and
 * are tested for null before use.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr int kAdvanceOrderBook = 2;
// The first value of an order event that concerns the quotes.
constexpr int32_t kBankQuoteEvent = 0;
constexpr int32_t kDemoQuoteEvent = 2;

// Reads the first integer of the event's data. A missing event or missing data gives -1, which
// matches neither quote event, so the callers ignore it.
int32_t firstValueOf(const EventCustom* event)
{
    return event != nullptr && event->getUserData() != nullptr ? *static_cast<const int32_t*>(event->getUserData())
                                                                : -1;
}

}  // namespace

// ---- listeners

void ChartWindow::registerListeners()
{
    DirectorServices* director = getDirectorServices();
    // The advance listener stands for all three: they are added together and cleared together, so
    // a second call adds nothing.
    if (director == nullptr || m_advanceListener != nullptr)
        return;
    EventDispatcher* dispatcher = director->getEventDispatcher();
    GLView* view = director->getOpenGLView();
    m_advanceListener = dispatcher->addCustomEventListener(view, WorldScene::kAdvanceEvent,
                                                           [this](EventCustom* event) { onUpdateAdvance(event); });
    m_bankOrderListener =
        dispatcher->addCustomEventListener(view, "updateBOrder", [this](EventCustom* event) { onUpdateBOrder(event); });
    m_orderListener =
        dispatcher->addCustomEventListener(view, "updateOrder", [this](EventCustom* event) { onUpdateOrder(event); });
}

// The listeners' callbacks capture this window, so they have to be removed before it goes away.
void ChartWindow::unregisterListeners()
{
    DirectorServices* director = getDirectorServices();
    // Each pointer is cleared even when there is no director, which lets registerListeners() run
    // again later.
    for (EventListenerCustom** listener : {&m_advanceListener, &m_bankOrderListener, &m_orderListener}) {
        if (*listener != nullptr && director != nullptr)
            director->getEventDispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
}

void ChartWindow::onUpdateAdvance(EventCustom* event)
{
    const auto* update = event != nullptr ? static_cast<const WorldScene::AdvanceUpdate*>(event->getUserData())
                                          : nullptr;
    // The event reaches every registered window, so each one keeps only updates for its own code,
    // and only while it is in use. The figures are then read from m_symbol; the event supplies
    // just the code and the kind.
    if (update == nullptr || !m_inUse || m_symbol == nullptr || update->code != m_code)
        return;
    applyQuote(m_symbol->quote, update->kind);
}

void ChartWindow::onUpdateBOrder(EventCustom* event)
{
    if (firstValueOf(event) == kBankQuoteEvent && m_exchange == kBankExchange)
        showTabQuote();
}

void ChartWindow::onUpdateOrder(EventCustom* event)
{
    // Demo order events concern the symbols of all exchanges but the bank's; onUpdateBOrder()
    // handles those.
    if (firstValueOf(event) != kDemoQuoteEvent || m_exchange == kBankExchange || m_button == nullptr)
        return;
    if (DemoOrderStore* orders = TradeNeighbours::orders())
        if (m_symbol != nullptr)
            orders->updateSymbolProfit(m_code, m_symbol->quote);
    showTabQuote();
}

void ChartWindow::showTabQuote()
{
    if (m_button != nullptr && m_symbol != nullptr)
        m_button->setQuote(m_symbol->quote.last, m_symbol->quote.changePercent);
}

// ---- quotes

void ChartWindow::applyQuote(const QuoteRecord& quote, int kind)
{
    // The copy is stored before any panel is told, so a panel that reads the window's quote finds
    // the new one.
    m_quote = quote;
    if (m_button != nullptr)
        m_button->setQuote(quote.last, quote.changePercent);
    if (m_topPanel != nullptr)
        m_topPanel->updateQuote(quote, kind);
    if (KLineDecorations* decorations = getViewDecorations())
        decorations->refreshAskBid();
    if (m_rightPanel != nullptr)
        m_rightPanel->onAdvanceQuote();
    // The pointer and tag move only when the store returns a bar for this price; with a null
    // result they stay where they were.
    if (m_store.applyQuotePrice(quote.last) != nullptr)
        showLastPrice();
    // The order book is refilled only for updates of kind 2. The bank exchange is looked for
    // inside the code here, not compared with m_exchange.
    if (kind == kAdvanceOrderBook && m_code.find(kBankExchange) != std::string::npos)
        fillBankOrderBook(quote);
}

void ChartWindow::fillBankOrderBook(const QuoteRecord& quote)
{
    // Without a bank record the previous order book stays as it is.
    const IcbcRecord* record = IcbcData::getInstance()->getRecord(m_code);
    if (record == nullptr)
        return;
    // Half of the slots are asks and half are bids, so the book reads from the highest ask level
    // down to the last bid level.
    constexpr int kSide = BankOrderBook::kLevels / 2;
    BankOrderBook book;
    for (int level = 0; level < kSide; ++level) {
        // Asks from the fifth level down, then bids from the first up.
        book.prices[level] = record->sellPrices[kSide - 1 - level];
        // With kSide at 5, slot 0 takes sell level index 4 and slot 4 takes index 0; the bids then
        // fill slots 5 to 9 from index 0 upwards.
        book.volumes[level] = record->sellVolumes[kSide - 1 - level];
        book.prices[kSide + level] = record->buyPrices[level];
        book.volumes[kSide + level] = record->buyVolumes[level];
    }
    book.settlement = record->settlement;
    book.upperLimit = record->upperLimit;
    book.lowerLimit = record->lowerLimit;
    book.average = record->average;
    book.last = quote.last;
    book.bid = quote.bid;
    book.ask = quote.ask;
    // The book is filled in a local and assigned whole, so fields not set here hold their defaults
    // and not values of the previous book.
    m_orderBook = book;
}

// ---- trading

void ChartWindow::refreshTradeState()
{
    // Starts from untradeable with kind 2, which is also the result with no symbol. A bank symbol
    // depends on the bank login, so this has to run again after a login or logout; other symbols
    // carry their own flag.
    m_tradeable = false;
    m_tradeKind = 2;
    if (m_symbol != nullptr) {
        if (m_exchange == kBankExchange)
            m_tradeable = BusinessManager::getInstance()->isLogin();
        else
            m_tradeable = m_symbol->isTrade;
    }
    // Kind 0 is a tradeable symbol of SH or SZ and kind 1 a tradeable symbol of another exchange.
    if (m_tradeable)
        m_tradeKind = m_exchange == "SH" || m_exchange == "SZ" ? 0 : 1;
    refreshGauge();
}

// All conditions must hold at once. The bank exchange has to be excluded by name, because a
// logged-in bank symbol also gets kind 1.
bool ChartWindow::canShowGauge() const
{
    const bool visitor = UserData::getInstance()->getLoginType() == 1;
    return m_gaugeEnabled && m_tradeable && !visitor && m_tradeKind == 1 && m_exchange != kBankExchange;
}

void ChartWindow::setGaugeEnabled(bool enabled)
{
    m_gaugeEnabled = enabled;
    refreshGauge();
}

void ChartWindow::refreshGauge()
{
    if (m_gauge == nullptr)
        return;
    // The gauge is first told whether it may show and then works out its visibility from that.
    m_gauge->setEnabled(canShowGauge());
    m_gauge->refreshVisibility();
}

void ChartWindow::setLongShortRatio(uint32_t first, uint32_t second)
{
    if (m_gauge != nullptr)
        m_gauge->setRatio(int32_t(first), int32_t(second));
}

void ChartWindow::setColourSwapped(bool swapped)
{
    // The store comes first because showLastPrice() at the end reads the rising flag from its
    // newest bar.
    m_store.setColourSwapped(swapped);
    if (m_button != nullptr)
        m_button->updateRiseFallColor(swapped);
    if (KLineDecorations* decorations = getViewDecorations())
        decorations->setColourSwapped(swapped);
    if (KLineDrawingTools* tools = getDrawingToolManager())
        tools->setColorInverted(swapped);
    if (m_gauge != nullptr)
        m_gauge->setColorsSwapped(swapped);
    if (m_rightPanel != nullptr)
        m_rightPanel->setColorsSwapped(swapped);
    showLastPrice();
}

// The pointer and tag stand on the newest bar's close: with no quote (a
// closed market) that is the last close.
void ChartWindow::showLastPrice()
{
    KLineDecorations* decorations = getViewDecorations();
    // An empty store has no last bar to read, so the pointer and tag keep their previous state.
    if (m_store.empty() || decorations == nullptr)
        return;
    const KLineNode* newest = m_store.sortedNodes().back();
    decorations->updateLastPrice(newest->close, newest->rising);
}

// ---- skin

void ChartWindow::setLoadingMarkerColour(const Color3B& colour)
{
    if (m_klineView != nullptr && m_klineView->getLoadingMarker() != nullptr)
        m_klineView->getLoadingMarker()->setColor(colour);
}

void ChartWindow::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setColor(skin[7]);
    // The loading marker takes skin colour 4 once the history is complete and colour 3 before
    // that, so it depends on the loading state as well as on the skin.
    setLoadingMarkerColour(skin[isHistoryComplete() ? 4 : 3]);
    if (m_closedBackground != nullptr)
        m_closedBackground->setColor(skin[6]);
    if (m_closedOverlay != nullptr)
        m_closedOverlay->setColor(skin[6]);
    if (m_background != nullptr)
        m_background->setColor(skin[10]);
    if (m_gauge != nullptr)
        m_gauge->applySkin();
    if (m_loading != nullptr)
        m_loading->setColor(skin[7]);
    if (m_loadingLabel != nullptr)
        m_loadingLabel->setColor(skin[5]);
    // The superimposed labels are placed again as part of the skin change, after the window's own
    // parts have their colours.
    placeSuperimposedLabels();
}
