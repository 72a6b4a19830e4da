/*
 * Turns mouse and touch input on an indicator pane into cursor shapes, value readouts and
 * resizing, and draws the pane's lines. Hovering near a top or bottom border with a neighbour
 * beyond it arms m_dragMode. A touch then freezes that choice through the static s_dragInProgress,
 * each move trades height between the two panes, and the end of the touch clears both. Panes also
 * share s_cursorOwner, so a pane the mouse leaves does not reset a cursor that another has set.
 * Drawing collects shapes first and flushes them under the node's transform.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/DrawIndicatorGrid.h"
#include "Classes/UIModule/ChartWindow/LineDrawing.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kBorderBand = 10;
constexpr float kMinPaneHeight = 50;

}  // namespace

// ---- cursor

void IndicatorBase::setCursorShape(int shape, IndicatorBase* owner)
{
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setCursor(shape, owner);
    // Recorded even when there is no world to show the cursor, so the ownership tests on hover and
    // leave still hold.
    s_cursorOwner = owner;
}

void IndicatorBase::giveCursorBack()
{
    setCursorShape(kArrowCursor, nullptr);
    m_dragMode = kDragNone;
}

void IndicatorBase::onMouseLeave()
{
    if (s_cursorOwner == this)
        giveCursorBack();
}

// ---- hover

bool IndicatorBase::onMouseMoveAt(float x, float y)
{
    if (!isVisible())
        return false;
    bool taken = false;
    if (updateHover(x, y)) {
        // hoverBorder reads m_cursorPoint, so the point must be in the pane's own coordinates
        // before that call.
        m_cursorPoint = convertToNodeSpace(Vec2(x, y));
        hoverBorder();
        ChartWindow* pane = m_klineView != nullptr ? m_klineView->getChartWindow() : nullptr;
        // A selected view keeps its cursor: its window is already current.
        const bool locked = m_klineView != nullptr && m_klineView->getDecorations().isSelected();
        // The world scene exists exactly while it is registered.
        if (!locked && pane != nullptr && WidgetNeighbours::world() != nullptr)
            WorldScene::getInstance()->showChartWindow(pane, false);
        taken = true;
    } else {
        if (m_valueBox != nullptr)
            m_valueBox->setVisible(false);
        if (s_cursorOwner == this)
            giveCursorBack();
    }
    if (m_titleLabel != nullptr && m_valueLabels[0] != nullptr)
        m_titleLabel->setVisible(!m_valueLabels[0]->isVisible());
    return taken;
}

void IndicatorBase::hoverBorder()
{
    // During a drag the mode and start heights have to stay as they were at the touch, because
    // dragBorder measures from them.
    if (s_dragInProgress || !isVisible())
        return;
    const float s = Quorvan::UIScale;
    const float x = m_cursorPoint.x;
    const float y = m_cursorPoint.y;
    const float height = getContentSize().height;
    DrawingView* below = getLowerPane();
    DrawingView* above = getUpperPane();
    auto arm = [&](DrawingView* neighbour, int mode) {
        m_neighbourStartHeight = int(neighbour->getContentSize().height);
        m_combinedHeight = int(height) + m_neighbourStartHeight;
        // Both panes need room for kMinPaneHeight. At scale 1, two panes of 50 make exactly 100
        // and stay unarmed, as neither has height to give away.
        if (float(m_combinedHeight) > 100 * s && m_dragMode != mode) {
            m_dragMode = mode;
            setCursorShape(kResizeCursor, this);
        }
    };
    if (y < kBorderBand * s && below != nullptr) {
        arm(below, kDragBottom);
    } else if (height - y < kBorderBand * s && above != nullptr) {
        arm(above, kDragTop);
    } else if (m_dragMode != kDragNone) {
        m_dragMode = kDragNone;
        setCursorShape(kArrowCursor, nullptr);
    }

    if (m_valueBox != nullptr)
        m_valueBox->setVisible(true);
    if (m_klineView != nullptr)
        m_klineView->getDecorations().setCursorX(x);
    // The strip up to the margin lies below the plotted range, so no value is formatted there.
    if (y > m_bottomMargin)
        formatValue(y);
    if (m_klineView != nullptr)
        m_klineView->getDecorations().setCrosshairX(x);
}

// ---- value labels

void IndicatorBase::showValueLabels(KLineNode* node, int valueCount,
                                    const std::function<std::string(int, int)>& text)
{
    Label* first = m_valueLabels[0];
    if (first == nullptr)
        return;
    // A bar without values yet (a new symbol's bars before they are
    // computed) shows nothing rather than the figures of the bars before.
    if (m_klineView == nullptr || node == nullptr || node->index < 0 || node->index >= valueCount) {
        for (Label* label : m_valueLabels)
            label->setString(" ");
        first->setVisible(false);
        first->setTag(0);
        // An overlay never shows its title.
        if (m_titleLabel != nullptr)
            m_titleLabel->setVisible(!isOverlay());
        return;
    }
    // The first label's tag holds the time of the bar whose values are shown. Moving within the
    // same bar stops here and builds no strings; forgetShownValues sets the tag to 0 to force a
    // refresh.
    if (uint32_t(first->getTag()) == node->time)
        return;
    first->setVisible(true);
    first->setTag(int(node->time));
    for (int i = 0; i < 3; ++i)
        m_valueLabels[i]->setString(text(i, node->index));
    const float gap = 10 * Quorvan::UIScale;
    // Each offset counts just the width of the label before it, so a position is relative to that
    // label and not to the pane.
    m_valueLabels[1]->setPositionX(first->getContentSize().width + gap);
    m_valueLabels[2]->setPositionX(m_valueLabels[1]->getContentSize().width + gap);
    if (m_titleLabel != nullptr)
        m_titleLabel->setVisible(false);
}

void IndicatorBase::forgetShownValues()
{
    if (m_valueLabels[0] != nullptr)
        m_valueLabels[0]->setTag(0);
}

// ---- border drag

bool IndicatorBase::onTouchBegan(Touch* touch, Event*)
{
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    m_touchStart = point;
    const Size& size = getContentSize();
    if (point.x < 0 || point.y < 0 || point.x > size.width || point.y > size.height)
        return false;
    m_cursorPoint = point;
    if (m_klineView != nullptr)
        m_klineView->getDecorations().setCrosshairX(point.x);
    // Arms the border under the finger even if no hover came first, and measures both heights
    // again for this drag. The flag may be set only afterwards, since hoverBorder does nothing
    // while it is on.
    hoverBorder();
    if (m_dragMode != kDragNone)
        s_dragInProgress = true;
    return true;
}

void IndicatorBase::onTouchMoved(Touch* touch, Event*)
{
    if (m_dragMode == kDragNone)
        return;
    // Measured in the window: the pane itself moves while its bottom border
    // is dragged.
    dragBorder(touch->getLocation().y - touch->getStartLocation().y);
}

void IndicatorBase::onTouchEnded(Touch*, Event*)
{
    // Cleared before the early return: the flag is shared, and if it stayed set no pane could
    // react to its borders.
    s_dragInProgress = false;
    if (m_dragMode == kDragNone)
        return;
    if (ChartWindow* pane = m_klineView != nullptr ? m_klineView->getChartWindow() : nullptr)
        pane->recomputeHeightRatios();
    giveCursorBack();
}

DrawingView* IndicatorBase::dragNeighbour()
{
    return m_dragMode == kDragBottom ? getLowerPane() : m_dragMode == kDragTop ? getUpperPane() : nullptr;
}

// Splits the combined height taken at the start of the touch, so the sum stays fixed and rounding
// does not build up from move to move. Offsets count upwards: a positive one enlarges the lower
// pane.
void IndicatorBase::dragBorder(float offset)
{
    DrawingView* neighbour = dragNeighbour();
    if (neighbour == nullptr)
        return;
    const float least = kMinPaneHeight * Quorvan::UIScale;
    const float combined = float(m_combinedHeight);
    float d = float(m_neighbourStartHeight) + (m_dragMode == kDragBottom ? offset : -offset);
    d = std::max(d, least);
    // Example at scale 1 with a combined height of 300 and a lower neighbour that started at 100:
    // an offset of 30 gives 130 and 170, -80 is held at 50 and 250, and 180 is cut back to 250 and
    // 50.
    if (combined - d < least)
        d = combined - least;
    const int width = int(getContentSize().width);
    const int neighbourWidth = int(neighbour->getContentSize().width);
    auto rescaleNeighbour = [neighbour]() {
        if (!neighbour->isKLineView())
            if (auto* indicator = dynamic_cast<IndicatorBase*>(neighbour))
                indicator->rescale();
    };
    // The lower of the two panes keeps its position and the upper one is moved onto its new top
    // edge, so the outer borders stay where they are.
    if (m_dragMode == kDragBottom) {
        neighbour->setViewSize(neighbourWidth, int(d));
        rescaleNeighbour();
        setViewSize(width, int(combined - d));
        setPositionY(neighbour->getPositionY() + d);
    } else {
        setViewSize(width, int(combined - d));
        neighbour->setPositionY(getPositionY() + combined - d);
        neighbour->setViewSize(neighbourWidth, int(d));
        rescaleNeighbour();
    }
    // Has to follow setViewSize, which sets the draw height and bottom margin that the scale is
    // built from.
    rescale();
}

void IndicatorBase::rescale()
{
    // Repeats the last arguments, as a resize changes neither the zoom nor the bars in view. A
    // progress of 1 puts the points on the new scale at once, without animation.
    computeScale(m_lastBarZoom, m_lastHalfWidth);
    computePoints(1, 1.0f);
}

// ---- drawing

void IndicatorBase::onDraw(const Mat4& transform, uint32_t /*flags*/)
{
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
    if (m_grid != nullptr && m_grid->isVisible())
        m_grid->addTo(m_shapes);
    addShapes();
    // Flushed before the pop, while this node's transform is still the current matrix.
    m_shapes.flush();
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void IndicatorBase::addLines(const std::vector<std::vector<Vec2>>& points, const std::vector<LevelLine>& levels)
{
    if (!hasVisibleNodes())
        return;
    // The level colours are translucent: blended, but sharp.
    m_shapes.setBlending(true);
    m_shapes.setLineSmooth(false);
    m_shapes.setLineWidth(1 * Quorvan::UIScale);
    for (const LevelLine& level : levels)
        m_shapes.addLine(Vec2(0, level.y), Vec2(level.endX, level.y), level.colour);
    beginLineDrawing(m_shapes);
    // Each line over the ones before it.
    for (size_t line = 0; line < points.size() && line < m_lineSettings.size(); ++line) {
        const std::vector<Vec2>& linePoints = points[line];
        if (linePoints.size() < 2)
            continue;
        const IndicatorLineSetting& setting = m_lineSettings[line];
        m_shapes.setLineWidth(setting.lineWidth * Quorvan::UIScale);
        m_shapes.addPolyline(linePoints.data(), linePoints.size(), false, setting.color);
    }
    endLineDrawing(m_shapes);
    // Over the K-line view the view draws the cross-hair itself.
    if (!isOverlay())
        addCursorLines();
}

void IndicatorBase::addCursorLines()
{
    if (m_klineView == nullptr || !m_klineView->getDecorations().isCrosshairEnabled())
        return;
    const float s = Quorvan::UIScale;
    const Size& size = getContentSize();
    m_shapes.setBlending(true);
    m_shapes.setLineSmooth(false);
    m_shapes.setLineWidth(1 * s);
    const float x = m_klineView->getDecorations().getCursorX();
    m_shapes.addLine(Vec2(x, 0), Vec2(x, size.height), m_cursorColor);
    // The vertical line appears in each pane that draws it, at the x shared through the K-line
    // view; the horizontal one belongs to the hovered pane, as its height means a value on that
    // pane's scale.
    if (isHovered()) {
        const float boxWidth = m_valueBox != nullptr ? m_valueBox->getContentSize().width : 0;
        m_shapes.addLine(Vec2(0, m_cursorPoint.y), Vec2(size.width - boxWidth + 10 * s, m_cursorPoint.y),
                         m_cursorColor);
    }
    m_shapes.setBlending(false);
}
