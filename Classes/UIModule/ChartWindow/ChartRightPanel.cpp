/*
 * Decides what the right column of a chart pane shows and how large it is. A new size, a new
 * symbol and the business event each end in layout, which stores the size, lets updateVisibility
 * choose the panels from height, setting and trade permission, and then places those left visible.
 * The user's wish for the order panel is kept apart in m_tradeOpen, so a low column or a symbol
 * that cannot be traded hides the panel without forgetting it.
 */
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/ChartWindow/ChartNotice.h"
#include "Classes/UIModule/ChartWindow/ChartTradePanel.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/StockTickPanel.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"

#include <algorithm>

using namespace engine;

namespace {

// The tick panel is made at this size; the column's layout sizes it.
constexpr float kTickWidth = ChartRightPanel::kWidth - 10;
constexpr float kTickMadeHeight = 300;
constexpr uint8_t kTickOpacity = 120;
constexpr int kTickZ = 99;

}  // namespace

ChartRightPanel* ChartRightPanel::create(ChartWindow* pane)
{
    auto* panel = new ChartRightPanel();
    return autoreleasedIf(panel, panel->init(pane));
}

ChartRightPanel::~ChartRightPanel()
{
    if (m_businessListener == nullptr)
        return;
    // Without director services there is no dispatcher to tell, but the reference retained in init
    // is still given back.
    if (DirectorServices* director = getDirectorServices())
        director->getEventDispatcher()->removeEventListener(m_businessListener);
    m_businessListener->release();
}

bool ChartRightPanel::init(ChartWindow* pane)
{
    if (!Node::init())
        return false;
    m_pane = pane;
    setAnchorPoint(Vec2::ZERO);
    m_tickPanel = StockTickPanel::create(pane, SkinDataBase::getCurColor(8), kTickWidth, kTickMadeHeight);
    m_tradePanel = ChartTradePanel::create(pane);
    if (m_tickPanel == nullptr || m_tradePanel == nullptr)
        return false;
    m_tickPanel->setAnchorPoint(Vec2::ZERO);
    m_tickPanel->onHide();
    m_tickPanel->setOpacity(kTickOpacity);
    addChild(m_tickPanel, kTickZ);
    // Hung from its top left corner, so layout can fix the top edge and let the height extend
    // downwards.
    m_tradePanel->setAnchorPoint(Vec2(0, 1));
    m_tradePanel->hide();
    addChild(m_tradePanel);
    if (DirectorServices* director = getDirectorServices()) {
        m_businessListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), kBusinessEvent, [this](EventCustom*) { relayout(); });
        // Keeps the pointer valid for the destructor, whatever the dispatcher does with its own
        // reference.
        m_businessListener->retain();
    }
    return true;
}

bool ChartRightPanel::tradeAllowed() const
{
    return m_pane != nullptr && m_pane->isTradeable() && UserData::getInstance()->getLoginType() != 1;
}

void ChartRightPanel::showTickPanel(bool shown)
{
    if (shown)
        m_tickPanel->onShow();
    else
        m_tickPanel->onHide();
}

void ChartRightPanel::updateVisibility()
{
    const float s = Quorvan::UIScale;
    setVisible(true);
    const float h = getContentSize().height;
    const bool ticks = SettingData::getInstance()->showTickPanel.get();
    // At scale 1 an open order panel shows from 270 points and the tick panel joins it from 270 +
    // 250 = 520; at 519 the order panel stands alone.
    if (tradeAllowed() && h >= kMinHeight * s && m_tradeOpen) {
        // Showing it again would set its fields up anew and lose what the
        // user typed.
        if (!m_tradePanel->isVisible())
            m_tradePanel->show();
        showTickPanel(ticks && h >= (kMinHeight + kTickHeight) * s);
        return;
    }
    m_tradePanel->hide();
    if (ticks && h >= kTickHeight * s)
        showTickPanel(true);
    else
        hideAll();
}

void ChartRightPanel::layout(float width, float height)
{
    const float s = Quorvan::UIScale;
    // Stored before the early return, so layoutWithCurrentSize can decide again from the same size
    // once the column may show.
    setContentSize(Size(width, height));
    if (height <= kMinHeight * s || m_hiddenByOwner) {
        hideAll();
        return;
    }
    updateVisibility();
    const float available = height - kMargin * s;
    // The width comes from kWidth, 140 points at scale 1, and not from the argument.
    const float inner = kWidth * s - 10 * s;
    if (m_tradePanel->isVisible()) {
        m_tradePanel->setPosition(0, height - kMargin * s);
        // Held between 270 and 360 points at scale 1: a column of 800 gives the order panel 360
        // and the tick panel 795 - 360 = 435.
        const float tradeHeight = std::min(kTradeMaxHeight * s, std::max(kMinHeight * s, height));
        m_tradePanel->layout(inner, tradeHeight);
        if (m_tickPanel->isVisible())
            m_tickPanel->setPanelSize(inner, available - tradeHeight);
    } else if (m_tickPanel->isVisible()) {
        m_tickPanel->setPanelSize(inner, available);
    } else {
        hideAll();
    }
}

void ChartRightPanel::layoutWithCurrentSize()
{
    layout(getContentSize().width, getContentSize().height);
}

void ChartRightPanel::relayout()
{
    // tradeAllowed asks the pane during the layout, so the pane's state has to be fresh by then.
    if (m_pane != nullptr)
        m_pane->refreshTradeState();
    layoutWithCurrentSize();
}

void ChartRightPanel::setStock(StockInfo* symbol)
{
    m_tickPanel->setStock(symbol);
    relayout();
    m_tradePanel->setStock(symbol);
}

bool ChartRightPanel::toggleTradePanel()
{
    if (!tradeAllowed()) {
        showChartNotice("noAllowTrade");
        return false;
    }
    m_tradeOpen = !m_tradeOpen;
    // The whole pane is laid out, not only this column, because the chart's views gain or lose the
    // column's width.
    if (m_pane != nullptr)
        m_pane->layoutChildren(int(m_pane->getContentSize().width), int(m_pane->getContentSize().height));
    return m_tradeOpen;
}

void ChartRightPanel::setColorsSwapped(bool swapped)
{
    m_tickPanel->setColorInverted(swapped);
    m_tradePanel->setColorsSwapped(swapped);
}

bool ChartRightPanel::isTickDetailShown() const
{
    return m_tickPanel->getCurrentTab() == StockTickPanel::kDistributionTab && isVisible();
}

void ChartRightPanel::onAdvanceQuote()
{
    m_tradePanel->updateHoverPriceLine();
}

void ChartRightPanel::updateTicks(const TickPanelList& first, const TickPanelList& second, uint32_t time)
{
    m_tickPanel->setSubscribeData(first, second, time);
}

void ChartRightPanel::hideAll()
{
    setVisible(false);
    m_tradePanel->hide();
    m_tickPanel->onHide();
}
