/*
 * Turns context-menu commands, key presses and time jumps into work for one chart window. Commands
 * arrive as numbers and are passed on to the drawing tools, the K-line view, the world scene or
 * the popup layer; the order key goes through the same dispatcher as the menu. A number with no
 * case does nothing. A jump leaves its target and attempt count in members and then asks for the
 * history file of that time.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/WorldScene.h"

using namespace engine;

namespace {

enum Command {
    kOrderEntry = 2,
    kAlertLine = 3,
    kForecast = 4,
    kAutoZoom = 10,
    kCandleColours = 12,
    kJumpToTime = 13,
};

constexpr int kAlertLineTool = 28;
constexpr int kForecastTool = 29;
// The letter t.
constexpr int kOrderEntryKey = 143;
constexpr float kLeaveFreeVertical = -1;

}  // namespace

void ChartWindow::onContextCommand(int command)
{
    switch (command) {
    case kOrderEntry:
        openOrderEntry();
        break;
    case kAlertLine:
        startDrawingTool(kAlertLineTool);
        break;
    case kForecast:
        startDrawingTool(kForecastTool);
        break;
    case kAutoZoom:
        if (m_klineView != nullptr)
            m_klineView->stretchVertically(kLeaveFreeVertical);
        break;
    case kCandleColours:
        if (WorldScene::exists())
            WorldScene::getInstance()->showKLineColorPanel(this);
        break;
    case kJumpToTime:
        if (PopupLayer* popups = PopupLayer::getInstance())
            popups->showJumpToTimePanel(this);
        break;
    default:
        break;
    }
}

// The checks run from the general to the particular: a login type other than 0 gets a tip, a
// symbol that refreshTradeState() left untradeable gets nothing, and then the exchange picks the
// demo or the bank form.
void ChartWindow::openOrderEntry()
{
    if (!WorldScene::exists())
        return;
    WorldScene* world = WorldScene::getInstance();
    if (UserData::getInstance()->getLoginType() != 0) {
        world->showNoInformationTip();
        return;
    }
    if (!m_tradeable)
        return;
    if (m_exchange != kBankExchange) {
        world->showDemoOrderEntry(m_code, "", true);
        return;
    }
    if (BusinessManager::getInstance()->checkLoginWithTips(false))
        world->showBankOrderEntry({m_code}, true, m_symbolCode);
}

void ChartWindow::onKey(int keyCode, int /*flags*/)
{
    // The view gets each key first, the order key included, so a drawing tool sees it before the
    // order form opens.
    if (m_klineView != nullptr)
        m_klineView->onToolKey(keyCode);
    if (keyCode == kOrderEntryKey)
        onContextCommand(kOrderEntry);
}

void ChartWindow::jumpToTime(uint32_t time)
{
    // Target and count are set before the request, so a new jump replaces a pending one and starts
    // counting from 0.
    m_jumpTarget = time;
    m_jumpAttempts = 0;
    APPLOG(applog::LOG_LEVEL_INFO, "[%s] jump to :%u", m_code.c_str(), time);
    requestHistoryFileOfTime(time, HistoryFileLoader::kBackward);
}

void ChartWindow::cancelJump()
{
    // A target of 0 stands for no jump.
    m_jumpTarget = 0;
    m_jumpAttempts = 0;
}
