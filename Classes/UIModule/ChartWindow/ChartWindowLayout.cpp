/*
 * Places everything inside a chart window, animates its moves between cells and clips its drawing
 * to its own rectangle. layoutViews() does the part cheap enough for each animation step: panel
 * positions, sub-panes and the K-line view. layoutPanels() does the rest once the size is final,
 * and calls layoutViews() again. Height is shared by ratio from the bottom up, and the view gets
 * what is left. While drawing, a pair of render commands encloses the children and sets and
 * restores the scissor.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/Actions/ExScaleWindows.h"
#include "Classes/Common/UIScale.h"
#include "Classes/LayoutCell.h"
#include "Classes/UIModule/ChartWindow/ChartBottomPanel.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/SuperimCharWindow.h"
#include "engine/core/DirectorServices.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Sequence.h"
#include "engine/window/ScissorClip.h"

#include <algorithm>

using namespace engine;

// The order matters: layoutPanels() takes no size and measures the window that layoutViews() has
// just resized.
void ChartWindow::layoutChildren(int width, int height)
{
    layoutViews(width, height);
    layoutPanels();
}

void ChartWindow::layoutViews(int width, int height)
{
    const float scale = Quorvan::UIScale;
    const float w = float(width);
    const float h = float(height);
    if (getFrame() != nullptr)
        drawSelectionFrame();
    setTextureRect(Rect(0, 0, w, h));

    m_leftPanel->layout(w, h);
    m_topPanel->setPosition(kLeftWidth * scale, h - kTopOffset * scale);
    m_rightPanel->setPosition(w - kRightPanelWidth * scale, 5 * scale);
    m_bottomPanel->setPosition(kLeftWidth * scale, 0);
    // The old size is kept for the comparison at the end, so that superimposed panes are laid out
    // again only when the size changed.
    const Size previous = m_laidOut;
    m_laidOut = Size(w, h);

    // The sub-panes stack from the bottom in list order; the K-line view
    // takes what they leave.
    const bool rightShown = m_rightPanel->isVisible();
    const float viewWidth = rightShown ? w - kRightPanelWidth * scale : w;
    const float bottom = kBottomHeight * scale;
    // With h = 600 and two sub-panes of 0.2, they stand at bottom and 120 + bottom. The view
    // starts at 240 + bottom and is 360 - bottom high, so the bottom strip comes out of the view's
    // height and not the panes'.
    float total = 0;
    IndicatorPane* below = nullptr;
    for (size_t i = 0; i < m_indicators.size(); ++i) {
        IndicatorPane* indicator = m_indicators[i];
        if (indicator->isOverlay())
            continue;
        const float ratio = indicator->getHeightRatio();
        indicator->setViewSize(Size(viewWidth, ratio * h));
        // The tool buttons keep their place at the pane's foot, over the
        // lowest sub-panes: their bars and lines stop short of them.
        indicator->setClearLeft(kLeftWidth * scale);
        indicator->getNode()->setPosition(0, total * h + bottom);
        // Looks for the next pane that is not an overlay; it stays null for the topmost sub-pane,
        // as below does for the lowest.
        IndicatorPane* above = nullptr;
        for (size_t j = i + 1; j < m_indicators.size() && above == nullptr; ++j)
            if (!m_indicators[j]->isOverlay())
                above = m_indicators[j];
        indicator->setNeighbours(below, above);
        below = indicator;
        total += ratio;
    }
    if (m_klineView != nullptr) {
        m_klineView->setPosition(0, total * h + bottom);
        m_klineView->setViewSize(int(viewWidth), int((1 - total) * h - bottom));
        // After the loop, below is the topmost sub-pane, or null if there are only overlays or no
        // panes.
        m_klineView->setTopIndicator(below);
    }
    if (m_gauge != nullptr)
        m_gauge->layout(w, h);
    // The superimposed panes are chart windows too and get this window's whole size. Calls that
    // leave the size alone, such as adding an indicator, do not reach them here.
    if (previous.width != w || previous.height != h) {
        placeSuperimposedLabels();
        for (ChartWindow* pane : m_superimposed)
            pane->layoutViews(width, height);
    }
}

void ChartWindow::layoutPanels()
{
    const float scale = Quorvan::UIScale;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // A maximized window keeps its place instead of returning to its cell.
    if (!m_maximized && m_cell != nullptr)
        setPosition(m_cell->x, m_cell->y);
    // This also ends a move: animateTo() sets the flag and calls this method as its last step.
    m_animating = false;
    if (m_background != nullptr) {
        const Size& picture = m_background->getContentSize();
        // The larger scale wins so that the picture covers the window and keeps its proportions:
        // 400 by 400 in a window of 800 by 600 gives 2 and 1.5, so 2 is used and the height
        // overflows.
        if (picture.width > 0 && picture.height > 0)
            m_background->setScale(std::max(w / picture.width, h / picture.height));
    }
    m_rightPanel->setPosition(w - kRightPanelWidth * scale, 5 * scale);
    m_rightPanel->layout(kRightPanelWidth * scale, h - 10 * scale);
    const bool rightShown = m_rightPanel->isVisible();
    // The bottom panel runs from the left column to the right panel, or to a margin of 3 scaled
    // units when that panel is hidden.
    m_bottomPanel->layout(w - (rightShown ? kRightPanelWidth * scale : 3 * scale) - kLeftWidth * scale);
    m_topPanel->onResize();
    // Stands in for the view's size when there is no view; the flash, the loading cover and its
    // label are fitted to it.
    Size viewSize(w, h - kBottomHeight * scale);
    if (m_klineView != nullptr)
        viewSize = m_klineView->getContentSize();
    if (m_alertFlash != nullptr) {
        const Size& picture = m_alertFlash->getContentSize();
        m_alertFlash->setScale(viewSize.width / picture.width, viewSize.height / picture.height);
    }
    m_loading->setTextureRect(Rect(0, 0, viewSize.width, viewSize.height));
    if (m_loadingLabel != nullptr) {
        m_loadingLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_loadingLabel->setPosition(viewSize.width / 2, viewSize.height / 2);
    }
    layoutViews(int(w), int(h));
    // Only a view that shows the latest bar is scrolled, so one scrolled back into history keeps
    // its place after a resize.
    if (m_klineView != nullptr && m_klineView->isShowingLatestBar())
        m_klineView->scrollToFraction(0.8f);
}

void ChartWindow::syncSuperimposed(int width, int height)
{
    for (ChartWindow* pane : m_superimposed)
        pane->syncSuperimposed(width, height);
}

void ChartWindow::setLayoutCell(LayoutCell* cell, bool animated)
{
    // The pointer is kept, not the numbers, so the cell must outlive its use here; layoutPanels()
    // reads it again. A null cell leaves the window where it is.
    m_cell = cell;
    if (cell == nullptr)
        return;
    if (animated)
        animateTo(kMoveSeconds, Vec2(cell->x, cell->y), Size(cell->width, cell->height));
    else
        layoutChildren(int(cell->width), int(cell->height));
}

void ChartWindow::animateTo(float seconds, const Vec2& position, const Size& size)
{
    // A running move is stopped before a new one starts, so two never pull at the window together.
    // The new one begins at the place and size reached so far.
    stopActionByTag(kMoveActionTag);
    m_animating = true;
    // Each step sets place and size and lays out the views only; the panels wait for the closing
    // callback.
    ExScaleWindows* move =
        ExScaleWindows::create(seconds, getPosition(), position, getContentSize(), size,
                               [this](const Vec2& at, const Size& stepSize) {
                                   setPosition(at);
                                   setContentSize(stepSize);
                                   layoutViews(int(stepSize.width), int(stepSize.height));
                               });
    // With no action there will be no closing callback, so the flag has to be cleared here.
    if (move == nullptr) {
        m_animating = false;
        return;
    }
    Action* action = Sequence::createWithTwoActions(move, CallFunc::create([this]() { layoutPanels(); }));
    // The tag goes on the whole sequence, so stopping it also drops the closing layoutPanels().
    action->setTag(kMoveActionTag);
    runAction(action);
}

// ---- clipping

void ChartWindow::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!isVisible())
        return;
    // Without clipping the window draws like an ordinary sprite.
    if (!m_clipping) {
        Sprite::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The order of the commands makes the clip: begin, then the window with its children, then
    // end. The renderer gets the addresses of the two commands, so they are members and not
    // locals.
    m_beginClip.init(getGlobalZOrder(), getGLView());
    renderer->addCommand(&m_beginClip);
    Sprite::visit(renderer, parentTransform, parentFlags);
    m_endClip.init(getGlobalZOrder(), getGLView());
    renderer->addCommand(&m_endClip);
}

Rect ChartWindow::screenRect() const
{
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    const Vec2 corner = convertToWorldSpace(Vec2(getContentSize().width, getContentSize().height));
    // Taking the smaller coordinates and absolute differences keeps the rectangle positive even if
    // the transform flips the corners.
    return Rect(std::min(origin.x, corner.x), std::min(origin.y, corner.y), std::abs(corner.x - origin.x),
                std::abs(corner.y - origin.y));
}

void ChartWindow::onBeginClip()
{
    // Stores the outer scissor and whether to restore it in members, which onEndClip() hands back;
    // the two calls must come in pairs.
    beginScissorClip(clipView(), screenRect(), m_outerScissor, m_restoreScissor);
}

void ChartWindow::onEndClip()
{
    endScissorClip(clipView(), m_outerScissor, m_restoreScissor);
}

// Prefers the node's own view and falls back on the director's; the result is null if there is
// neither.
GLView* ChartWindow::clipView() const
{
    if (GLView* view = getGLView())
        return view;
    return m_director != nullptr ? m_director->getOpenGLView() : nullptr;
}
