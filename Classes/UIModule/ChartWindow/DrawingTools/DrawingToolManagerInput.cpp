/*
 * Turns pointer and key events into work on drawings, steered by m_state. In kPlacing points go to
 * m_current, in kIdle finished drawings are found, selected and dragged, and in kForecastBars
 * presses go to m_forecast. A press records where a drag starts, drags move on from there, and
 * hovering feeds placePoint without a click so that an unfinished drawing follows the pointer.
 * Edits set m_changed and queue the drawing through markModified, which is how they reach the save
 * and the upload.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/ForecastTool.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kTipAbovePoint = 30;

bool isHighlighter(const DrawingBase* tool)
{
    return tool != nullptr && tool->getType() == DRAW_HIGHLIGHTER;
}

}  // namespace

// ---- pressing and releasing

bool DrawingToolManager::onMouseDown(const Vec2& point)
{
    // Set on every press, before any branch, since onDrag measures its first step from here.
    m_dragFrom = point;
    if (m_state == kPlacing && m_current != nullptr) {
        placePoint(point, true);
        return true;
    }
    // hitTestTools finds nothing outside kIdle, so in kForecastBars a press goes on to pickAt
    // below.
    if (DrawingBase* tool = hitTestTools(point, true)) {
        selectTool(tool, true);
        m_dragging = true;
        redraw();
        return true;
    }
    // A press on empty space clears the selection. The result is still false, as no drawing took
    // the press.
    if (m_state == kIdle)
        selectTool(nullptr, false);
    else if (m_state == kForecastBars && m_forecast != nullptr)
        m_forecast->pickAt(point);
    redraw();
    return false;
}

bool DrawingToolManager::onDrag(const Vec2& point)
{
    const Vec2 delta = point - m_dragFrom;
    // Moves along with the pointer, so delta is the step since the last event: x going 10, 14, 17
    // gives 4 and then 3.
    m_dragFrom = point;
    // A highlighter stroke is made of the drag itself, so each event adds a point.
    if (m_state == kPlacing && isHighlighter(m_current)) {
        placePoint(point, true);
        return true;
    }
    if (m_current == nullptr || m_current->isLocked())
        return false;
    // A grabbed point goes before the whole shape; with neither, the drag is not used and false is
    // returned.
    if (m_current->getDraggedPoint() != nullptr) {
        dragCurrentPoint(point);
    } else if (m_current->isShapeDragArmed() || (isHighlighter(m_current) && m_current->getCloseButton() != nullptr)) {
        if (!m_current->dragWhenSelected(delta))
            return false;
        m_changed = true;
        redraw();
    } else {
        return false;
    }
    markModified();
    return true;
}

void DrawingToolManager::dragCurrentPoint(const Vec2& point)
{
    uint32_t time = 0;
    // Where the pointer's x has no time, the drawing stays as it was.
    if (!DrawingBase::timeAtX(m_view, point.x, m_periodKey, &time))
        return;
    m_changed = true;
    markModified();
    m_current->dragPoint(time, m_view->yToPrice(point.y));
    m_current->relayout();
    redraw();
    placeDrawingTip(m_current);
}

bool DrawingToolManager::onMouseUp(const Vec2& point)
{
    m_dragging = false;
    if (m_state == kPlacing && isHighlighter(m_current)) {
        placePoint(point, false);
        return true;
    }
    // An unfinished drawing keeps its selection, so that releasing the button between two points
    // does not end it.
    if (m_current != nullptr && !m_current->isValid())
        return true;
    // The range test needs the text types to stay together in the enum. For them the release runs
    // the hit test again, and a miss clears the selection.
    const bool textTool = m_current != nullptr && m_current->getType() >= DRAW_TEXT &&
                          m_current->getType() <= DRAW_NOTE_AREA;
    if (m_current != nullptr && !textTool) {
        m_current->finishedChange();
        return true;
    }
    selectTool(hitTestTools(point, true), false);
    return false;
}

// ---- placing

void DrawingToolManager::placePoint(Vec2 point, bool click)
{
    if (m_current == nullptr)
        return;
    point.y = std::max(point.y, kLowestPointY);
    DrawingBase::setLastPointer(point);
    m_changed = true;
    markModified();
    // A highlighter keeps view coordinates instead of time and price, so it branches off before
    // the conversion.
    if (isHighlighter(m_current)) {
        if (click) {
            // Negative x is raised to 0 first, because converting a negative float to an unsigned
            // integer is undefined: -3.5 is stored as 0.
            m_current->addPoint(uint32_t(std::max(0.0f, point.x)), point.y, true);
            return;
        }
        // The release ends the stroke.
        m_current->canFinish();
        m_current->showSelectedLook(false, false);
        // The finished stroke is let go before the next one starts, so the user can draw stroke
        // after stroke without choosing the tool again.
        m_current = nullptr;
        m_state = kIdle;
        startDrawing(DRAW_HIGHLIGHTER);
        return;
    }
    uint32_t time = 0;
    if (!DrawingBase::timeAtX(m_view, point.x, m_view->getMinutesPerBar(), &time))
        return;
    DrawingBase* tool = m_current;
    const bool complete = tool->addPoint(time, m_view->yToPrice(point.y), click);
    tool->relayout();
    if (click)
        placeDrawingTip(tool);
    // A complete forecast is not closed here; it stays in kPlacing until onTipConfirm moves it on
    // to kForecastBars.
    if (complete && tool != m_forecast) {
        selectTool(tool, false);
        m_state = kIdle;
        setCursor(kArrowCursor);
    }
    redraw();
}

// The tip moves only for a polyline or polygon still open while it is placed, and for the forecast
// in its two stages.
void DrawingToolManager::placeDrawingTip(DrawingBase* tool)
{
    if (m_pane == nullptr || tool == nullptr)
        return;
    const int type = tool->getType();
    const bool open = (type == DRAW_POLYGONAL_LINE || type == DRAW_POLYGON) && m_state == kPlacing && tool->isOpen();
    const bool forecast = tool == m_forecast && (m_state == kPlacing || m_state == kForecastBars);
    if (!open && !forecast)
        return;
    m_pane->moveDrawingTip(tool->getLastPoint() + Vec2(0, kTipAbovePoint * Quorvan::UIScale));
}

// ---- hovering

void DrawingToolManager::onHover(const Vec2& point)
{
    hoverTool(point);
}

DrawingBase* DrawingToolManager::hoverTool(const Vec2& point)
{
    if (m_state != kIdle)
        setCursor(kCrosshairCursor);
    else if (point.x >= m_view->getContentSize().width - kPriceAxisWidth * Quorvan::UIScale)
        setCursor(kResizeCursor);
    else
        setCursor(kArrowCursor);
    // The preview needs a first point to start from. Before that click, hovering changes nothing
    // in the drawing.
    if (m_state == kPlacing && m_current != nullptr && m_current->getPointCount() > 0 && !isHighlighter(m_current)) {
        placePoint(point, false);
        return nullptr;
    }
    if (m_tools.empty() || m_view->isDragging())
        return nullptr;
    DrawingBase* found = hitTestTools(point, false);
    if (found != nullptr)
        setCursor(kArrowCursor);
    return found;
}

// Takes the first visible hit in list order, and 0 means none. Unlike hitTestTools it ignores
// m_state and changes no hover look.
int DrawingToolManager::toolTypeAt(const Vec2& point) const
{
    for (const DrawingBase* tool : m_tools)
        if (tool->isVisible() && tool->hitTest(point))
            return tool->getType();
    return 0;
}

DrawingBase* DrawingToolManager::hitTestTools(const Vec2& point, bool pressing)
{
    if (m_state != kIdle)
        return nullptr;
    // A press asks pickAt first; only when no tool accepts does it fall back to the hover test.
    if (pressing) {
        for (DrawingBase* tool : m_tools)
            if (tool->pickAt(point))
                return tool;
    }
    DrawingBase* found = nullptr;
    // The loop runs on after a hit so that the remaining tools lose their hover look and a single
    // one can stay lit.
    for (DrawingBase* tool : m_tools) {
        if (found == nullptr && tool->hoverTest(point))
            found = tool;
        else
            tool->showHoverLook(false);
    }
    return found;
}

// ---- keys and the drawing tip

void DrawingToolManager::onKey(int keyCode)
{
    // Escape ends only a highlighter being placed. It throws away the started stroke and, unlike a
    // release, does not begin another.
    if (keyCode == kEscapeKey && m_state == kPlacing && isHighlighter(m_current)) {
        deleteTool(m_current);
        m_state = kIdle;
        setCursor(kArrowCursor);
    } else if (keyCode == kBackspaceKey || keyCode == kDeleteKey) {
        deleteSelected();
    }
    redraw();
}

void DrawingToolManager::onTipConfirm()
{
    // When canFinish refuses, the state and the tip stay and placing goes on.
    if (m_current == nullptr || !m_current->canFinish())
        return;
    if (m_current == m_forecast) {
        if (m_pane != nullptr)
            m_pane->setDrawingTipText(2);
        m_state = kForecastBars;
    } else {
        // A confirmed highlighter is left unselected, other drawings stay selected.
        selectTool(isHighlighter(m_current) ? nullptr : m_current, false);
        hideTip();
        m_state = kIdle;
    }
    redraw();
}

void DrawingToolManager::onTipBuildKline()
{
    hideTip();
    // The phase changes only if the forecast is still the current drawing; the return to kIdle
    // happens either way.
    if (m_forecast != nullptr && m_current == m_forecast)
        m_forecast->setPhase(ForecastTool::kDone);
    selectTool(m_current, false);
    m_state = kIdle;
    redraw();
}
