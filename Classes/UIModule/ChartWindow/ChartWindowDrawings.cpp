/*
 * Passes drawing-tool requests from the window to the tool manager and runs the small tip button
 * that accompanies a drawing. The manager is fetched anew on each call and may be null, in which
 * case the request is dropped. The tip has a cycle of its own: it is shown out of sight, moved to
 * a point of the view, possibly retagged for building bars, and hidden again.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

using namespace engine;

namespace {

// Tools of the drawing-tool manager are 1 to 30.
constexpr int kFirstTool = 1;
constexpr int kLastTool = 30;
// The tip ends a tool of many points (tag 1) or builds a forecast's bars.
constexpr int kEndTag = 1;
constexpr float kOutOfSight = -99999;

}  // namespace

// Returns false with no manager, with no bars loaded or with a type outside 1 to 30; the context
// menu's 28 and 29 pass the range check.
bool ChartWindow::startDrawingTool(int type)
{
    KLineDrawingTools* tools = getDrawingToolManager();
    if (tools == nullptr || m_store.empty() || type < kFirstTool || type > kLastTool)
        return false;
    return tools->startDrawing(type);
}

void ChartWindow::startDrawingToolWithSound(int type)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    startDrawingTool(type);
}

void ChartWindow::clearDrawingTools()
{
    // The tip goes first, even when there is no manager, so it cannot outlast the drawings it
    // belongs to.
    hideDrawingTip();
    if (KLineDrawingTools* tools = getDrawingToolManager())
        tools->removeAllDrawings();
}

void ChartWindow::toggleDrawingToolsLocked()
{
    if (KLineDrawingTools* tools = getDrawingToolManager())
        tools->toggleAllLocked();
}

void ChartWindow::toggleDrawingToolsVisible()
{
    if (KLineDrawingTools* tools = getDrawingToolManager())
        tools->toggleAllVisible();
}

bool ChartWindow::areDrawingToolsLocked() const
{
    const KLineDrawingTools* tools = getDrawingToolManager();
    return tools != nullptr && tools->isAllLocked();
}

// With no manager this is false, just as areDrawingToolsLocked() is, so false does not prove that
// drawings were hidden.
bool ChartWindow::areDrawingToolsVisible() const
{
    const KLineDrawingTools* tools = getDrawingToolManager();
    return tools != nullptr && tools->isAllShown();
}

void ChartWindow::showDrawingTip()
{
    if (m_drawingTip == nullptr)
        return;
    // Tag and text are set back on each showing, because setDrawingTipText() may have left those
    // of a forecast.
    m_drawingTip->setTag(kEndTag);
    m_drawingTip->setEventsEnabled(true);
    m_drawingTip->setVisible(true);
    // The tip is visible but parked far outside the window until moveDrawingTip() gives it a
    // place.
    m_drawingTip->setPosition(kOutOfSight, kOutOfSight);
    if (auto* label = dynamic_cast<LangLabelTTF*>(m_drawingTip->getChildByName("labText")))
        label->setLangKey("end", true);
}

void ChartWindow::hideDrawingTip()
{
    if (m_drawingTip == nullptr)
        return;
    m_drawingTip->setEventsEnabled(false);
    m_drawingTip->setVisible(false);
}

void ChartWindow::setDrawingTipText(int tag)
{
    if (m_drawingTip == nullptr)
        return;
    m_drawingTip->setTag(tag);
    if (auto* label = dynamic_cast<LangLabelTTF*>(m_drawingTip->getChildByName("labText")))
        label->setLangKey("buildKline", true);
}

void ChartWindow::moveDrawingTip(const Vec2& viewPoint)
{
    if (m_drawingTip == nullptr)
        return;
    // The point counts from the view's corner and the tip from the window's: with the view at (0,
    // 120), point (50, 30) becomes (50, 150).
    const Vec2 origin = m_klineView != nullptr ? m_klineView->getPosition() : Vec2::ZERO;
    m_drawingTip->setPosition(origin + viewPoint);
}
