/*
 * Lets the K-line capture drive a chart pane through the CapturePane interface. install registers
 * a factory that wraps the selected pane, and the methods pass each step on to the pane, its
 * K-line view or its decorations. The adapter holds a plain pointer, so the pane has to outlive
 * it. Steps that need a view do nothing when the pane has none.
 */
#include "Classes/UIModule/ChartWindow/ChartCapturePane.h"

#include "Classes/CaptureKline.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/UIModule/ChartWindow/ChartLayoutBinder.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/WorldScene.h"

#include <memory>

void ChartCapturePane::install()
{
    // The pane is looked up at each call, not at installation. The result is null when no window
    // is current or it is not a ChartWindow.
    CaptureKline::selectedPane = []() -> std::unique_ptr<CapturePane> {
        auto* pane = dynamic_cast<ChartWindow*>(ChartWindowManager::getInstance()->getCurrentChartWindow());
        return pane ? std::make_unique<ChartCapturePane>(pane) : nullptr;
    };
}

engine::Node* ChartCapturePane::getNode()
{
    return m_pane;
}

void ChartCapturePane::prepareForCapture()
{
    const bool fullScreen = WorldScene::exists() && WorldScene::getInstance()->isFullScreen();
    // A layout that is already full screen is left as it is; without a world scene the pane is
    // made the full-screen window.
    if (!fullScreen)
        ChartLayoutBinder::getInstance()->setFullScreenWindow(m_pane);
    if (KLineDecorations* view = m_pane->getViewDecorations())
        view->clearForCapture();
    m_pane->setRightPanelHidden(false);
    const bool showName = SettingData::getInstance()->codeOrName.get();
    // The name setting goes to all windows, not just the captured one.
    ChartWindowManager::getInstance()->callOnAllWindows([showName](ChartWindow& pane) { pane.setShowName(showName); });
}

bool ChartCapturePane::showSymbol(const std::string& code)
{
    // An unknown code returns false before the pane is touched.
    StockInfo* symbol = StockData::getInstance()->getStockInfo(code);
    if (!symbol)
        return false;
    m_pane->setStock(symbol, true);
    return true;
}

void ChartCapturePane::setHorizontalScale(float scale)
{
    // The current vertical scale is passed back in, so only the horizontal one changes.
    if (DrawingKLine* view = m_pane->getKLineView())
        view->setZoom(scale, view->getVerticalScale());
}

void ChartCapturePane::changePeriod(int period)
{
    m_pane->changePeriod(period, true);
}

void ChartCapturePane::requestHistoryFileOfTime(uint32_t time)
{
    m_pane->requestHistoryFileOfTime(time, HistoryFileLoader::kBackward);
}

bool ChartCapturePane::jumpToTime(uint32_t time, CaptureBar& bar)
{
    KLineDecorations* view = m_pane->getViewDecorations();
    KLineNode* node = m_pane->findNode(time);
    // The jump is tried only when both the view and the node exist, and the bar is filled only
    // after it succeeds, so on false the caller's values are unchanged.
    if (!view || !node || !view->jumpToTime(time))
        return false;
    bar.open = node->open;
    bar.close = node->close;
    return true;
}

void ChartCapturePane::hideViewButtons()
{
    if (KLineDecorations* view = m_pane->getViewDecorations())
        view->hideViewButtons();
}

void ChartCapturePane::markBar(uint32_t time)
{
    if (KLineDecorations* view = m_pane->getViewDecorations()) {
        view->setCrosshairEnabled(false);
        view->markBar(time);
    }
}
