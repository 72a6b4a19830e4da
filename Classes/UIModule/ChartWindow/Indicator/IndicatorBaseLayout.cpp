/*
 * Lays out an indicator pane and maps values to heights. setViewSize derives the bottom margin and
 * draw height, setRange turns them into pixels per unit, and makePoints moves the shown scale
 * towards that target before valueToY places each point. The order matters: a new size needs a new
 * range, and a new range needs new points. An overlay takes its scale from the K-line view
 * instead. The rest keeps axis figures, value labels, time labels and the sweep fitted to the
 * pane.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/AxisFigureLayout.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorPointBars.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/WindowBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Hide.h"
#include "engine/scene/Label.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;

namespace {

constexpr float kSweepSeconds = 0.5f;

}  // namespace

// ---- layout

void IndicatorBase::setViewSize(const Size& size)
{
    setViewSize(int(size.width), int(size.height));
}

void IndicatorBase::setViewSize(int width, int height)
{
    const float s = Quorvan::UIScale;
    const float w = float(width);
    const float h = float(height);
    setContentSize(Size(w, h));
    if (m_sweep != nullptr)
        m_sweep->setTextureRect(Rect(0, 0, w, h));

    m_tall = h >= 100 * s;
    // A tall pane keeps room for the time labels. At scale 1 a height of 120 leaves 120 - 18 - 2 =
    // 100 to draw in, while a height of 60 leaves 56.
    m_bottomMargin = (m_tall ? 18 : 2) * s;
    for (Label* label : m_timeLabels)
        label->setVisible(m_tall && label->getTag() == 1);
    m_drawHeight = h - m_bottomMargin - 2 * s;
    // valueAtY divides by the draw height, so it must not be 0.
    if (m_drawHeight == 0)
        m_drawHeight = 2;

    if (m_valueBox != nullptr)
        m_valueBox->setPositionX(w);
    if (m_closeButton != nullptr)
        m_closeButton->setPosition(60 * s, h - m_closeButton->getContentSize().height * 0.5f - 5 * s);

    const IndicatorTypeInfo* info = findIndicatorType(m_type);
    const int n = info != nullptr ? info->levelCount : 0;
    // One level gives no interval to divide the height by; n - 1 would be 0.
    if (n < 2)
        return;
    const float step = m_drawHeight / float(n - 1);
    for (int i = 0; i < n; ++i) {
        // The outer figures are pulled inwards to stay clear of the edges. With three levels, a
        // margin of 18, a draw height of 100 and scale 1, the heights are 26, 68 and 110.
        float y = std::trunc(m_bottomMargin + float(i) * step);
        if (i == 0)
            y += 8 * s;
        else if (i == n - 1)
            y -= 8 * s;
        updateInfoPos(i, Vec2(w - 10 * s, y));
    }
}

void IndicatorBase::fitTitleRow()
{
    if (m_axisLabels.empty() || m_closeButton == nullptr)
        return;
    // Goes first, because shrinking the values changes the box measured for the row below.
    fitValueLabels();
    // The title row: the buttons with the title or the values beside them,
    // as they show now.
    const auto shown = [](const Node* node) { return node != nullptr && node->isVisible() ? node : nullptr; };
    const bool values = m_valueLabels[0] != nullptr && m_valueLabels[0]->isVisible();
    const Rect row = windowBoxOf({m_closeButton, m_settingButton, shown(m_titleLabel),
                                  values ? m_valueLabels[0] : nullptr, values ? m_valueLabels[1] : nullptr,
                                  values ? m_valueLabels[2] : nullptr});
    // The row box is in window coordinates and the axis labels are placed in the pane's, so both
    // corners are converted.
    const Vec2 low = convertToNodeSpace(row.origin);
    const Vec2 high = convertToNodeSpace(Vec2(row.getMaxX(), row.getMaxY()));
    const Rect header(low.x, low.y, high.x - low.x, high.y - low.y);

    std::vector<AxisFigureLayout::Figure> figures;
    for (size_t i = 0; i < m_axisLabels.size(); ++i)
        figures.push_back({m_axisWantedY[i], m_axisLabels[i]->getContentSize(), m_axisWanted[i]});
    const float right = m_axisLabels.front()->getPositionX();
    const std::vector<AxisFigureLayout::Place> places =
        AxisFigureLayout::place(figures, right, header, 3 * Quorvan::UIScale);
    // places runs parallel to figures, so index i means the same label in both.
    for (size_t i = 0; i < m_axisLabels.size(); ++i) {
        m_axisLabels[i]->setPositionY(places[i].y);
        m_axisLabels[i]->setVisible(places[i].shown);
    }
}

void IndicatorBase::fitValueLabels()
{
    Label* first = m_valueLabels[0];
    if (first == nullptr || m_valueBox == nullptr)
        return;
    // Undoes an earlier shrink before measuring; otherwise the labels could not grow back when the
    // pane gets wider.
    first->setScale(1);
    if (!first->isVisible())
        return;
    const Rect row = windowBoxOf({first, m_valueLabels[1], m_valueLabels[2]});
    const float left = convertToNodeSpace(row.origin).x;
    const float right = convertToNodeSpace(Vec2(row.getMaxX(), row.origin.y)).x;
    // With a pane width of 400, a value box of 60, the row starting at 100 and scale 1, the room
    // is 235. A row 300 wide is scaled to about 0.78, though not below kLeastValueScale.
    const float room = getContentSize().width - m_valueBox->getContentSize().width - 5 * Quorvan::UIScale - left;
    if (right - left > room && room > 0)
        first->setScale(std::max(kLeastValueScale, room / (right - left)));
}

// ---- scale and points

void IndicatorBase::setRange(double maxValue, double minValue)
{
    const double span = maxValue - minValue;
    // A range of -10 to 10 over a draw height of 100 gives 5 pixels per unit. A flat range counts
    // as a span of 1 to avoid dividing by zero.
    m_pixelsPerUnit = double(m_drawHeight) / (span == 0 ? 1.0 : span);
    // The animation starts from the scale now on screen, so a range that changes midway causes no
    // jump in scale. The shown scale itself moves in makePoints.
    m_previousPixelsPerUnit = m_shownPixelsPerUnit;
    m_maxValue = maxValue;
    m_minValue = minValue;
}

void IndicatorBase::applyRange(double maxValue, double minValue, bool showMiddle)
{
    setRange(maxValue, minValue);
    const int top = int(m_axisLabels.size()) - 1;
    if (top < 1)
        return;
    updateInfo(0, formatIndicatorValue("", minValue).c_str());
    updateInfo(top, formatIndicatorValue("", maxValue).c_str());
    // Only a three-figure axis has a middle figure: 10 and -4 give 3.
    if (top == 2)
        updateInfo(1, showMiddle ? formatIndicatorValue("", (maxValue + minValue) / 2).c_str() : nullptr);
}

// Leaves the draw height and margin alone, since valueToY reads an overlay's scale from the K-line
// view.
void IndicatorBase::placeOverlay(int width, int height)
{
    const float s = Quorvan::UIScale;
    setContentSize(Size(float(width), float(height)));
    if (m_sweep != nullptr)
        m_sweep->setTextureRect(Rect(0, 0, float(width), float(height)));
    // The place beside the K-line view's header in its ordinary text size
    // and without a quick-order panel.
    if (m_titleLabel != nullptr)
        m_titleLabel->setPosition(10 * s, float(height) - 35 * s);
}

float IndicatorBase::valueToY(int mode, double value) const
{
    if (!isOverlay() || m_klineView == nullptr)
        return float((value - m_minValue) * m_shownPixelsPerUnit + double(m_bottomMargin));
    const DrawingKLine& view = *m_klineView;
    const double scale = view.getVerticalScale();
    // The mode picks the fixed point that heights are measured from: centre price, top of range or
    // bottom of range. Anchored to the top at y 300 with a high of 50 and a scale of 4, the value
    // 45 lands at 280.
    switch (mode) {
    case DrawingKLine::kFree:
        return float((value - double(view.getCenterPrice())) * scale + double(view.getPlotOrigin().y));
    case DrawingKLine::kAnchoredTop:
        return float(double(view.getPlotTopY()) - (double(view.getRangeHigh()) - value) * scale);
    default:
        return float((value - double(view.getRangeLow())) * scale + double(view.getPlotBottomY()));
    }
}

// Inverts valueToY for a pane with its own scale once the animation has finished. With a margin of
// 18, a draw height of 100 and a range of -10 to 10, y 68 gives 0.
double IndicatorBase::valueAtY(float y) const
{
    return double(y - m_bottomMargin) * (m_maxValue - m_minValue) / double(m_drawHeight) + m_minValue;
}

void IndicatorBase::showCursorValue(float y)
{
    if (m_valueBox == nullptr || m_valueBoxLabel == nullptr)
        return;
    m_valueBox->setPositionY(y);
    char text[64];
    // Narrowing to float bounds the text: the largest finite value takes 46 characters with its
    // sign, which fits the buffer.
    std::snprintf(text, sizeof text, "%.5f", double(float(valueAtY(m_cursorPoint.y))));
    m_valueBoxLabel->setString(text);
}

void IndicatorBase::makePoints(int mode, float progress, const std::vector<const std::vector<float>*>& values,
                               std::vector<std::vector<Vec2>>& points)
{
    makePoints(mode, progress, values, points, m_cycle);
}

void IndicatorBase::makePoints(int mode, float progress, const std::vector<const std::vector<float>*>& values,
                               std::vector<std::vector<Vec2>>& points, int firstIndex, bool skipZeros)
{
    // One list per line even when no bar is visible, so callers can index points by line.
    points.assign(values.size(), std::vector<Vec2>());
    if (!hasVisibleNodes())
        return;
    // Set before the loop because valueToY reads it. Going from 4 to 5 pixels per unit, a progress
    // of 0.5 shows 4.5.
    m_shownPixelsPerUnit = (m_pixelsPerUnit - m_previousPixelsPerUnit) * double(progress) + m_previousPixelsPerUnit;
    const uint32_t step = pointStep();
    const std::vector<KLineNode*>& visible = *m_visibleNodes;
    for (size_t i = 0; i < visible.size(); ++i) {
        const KLineNode* node = visible[i];
        // Drops the bars before firstIndex, whose values are not to be drawn, and those that the
        // point step thins out.
        if (node->index < firstIndex || !isPointBar(visible, i, int(step)))
            continue;
        const float x = node->points[KLineNode::WickTop].x;
        for (size_t line = 0; line < values.size(); ++line) {
            const std::vector<float>& lineValues = *values[line];
            if (size_t(node->index) >= lineValues.size())
                continue;
            const float value = lineValues[size_t(node->index)];
            // A skipped zero leaves no gap: the polyline joins the points on either side.
            if (!(skipZeros && value == 0))
                points[line].emplace_back(x, valueToY(mode, double(value)));
        }
    }
}

uint32_t IndicatorBase::pointStep() const
{
    return m_klineView != nullptr ? uint32_t(m_klineView->getPointStep()) : 1u;
}

// Label 0 takes the lower height and label 1 the upper. Returns an x to the left of the widest of
// them: 345 for a width of 400, a widest label of 40 and scale 1.
float IndicatorBase::placeLevelLabels(float lowerY, float upperY)
{
    const float s = Quorvan::UIScale;
    const float width = getContentSize().width;
    float widest = 0;
    const float heights[2] = {lowerY, upperY};
    for (size_t i = 0; i < 2 && i < m_axisLabels.size(); ++i) {
        updateInfoPos(int(i), Vec2(width - 10 * s, heights[i]));
        widest = std::max(widest, m_axisLabels[i]->getContentSize().width);
    }
    return width - widest - 15 * s;
}

// ---- time labels and sweep

void IndicatorBase::updateTimeLabels(const std::vector<KLineTimeLabel>& labels)
{
    const float s = Quorvan::UIScale;
    for (size_t i = 0; i < labels.size(); ++i) {
        const KLineTimeLabel& source = labels[i];
        Label* label = nullptr;
        if (i < m_timeLabels.size()) {
            label = m_timeLabels[i];
            label->setString(source.text);
        } else {
            label = Label::createWithTTF(source.text, Quorvan::MainFontFile, 11 * s);
            // Stopping here leaves no stale label showing, as the existing ones were all updated
            // before a new one was needed.
            if (label == nullptr)
                return;
            label->setColor(SkinDataBase::getCurColor(10));
            label->setPosition(0, 9 * s);
            addChild(label, 10);
            m_timeLabels.push_back(label);
        }
        label->setPosition(source.position);
        // The tag remembers whether the source wants the label, so setViewSize can show it again
        // when the pane becomes tall.
        label->setTag(source.visible ? 1 : 0);
        label->setVisible(source.visible && m_tall);
        label->setFontSize(source.fontSize);
    }
    // Surplus labels are hidden and kept for a later call that needs more.
    for (size_t i = labels.size(); i < m_timeLabels.size(); ++i)
        m_timeLabels[i]->setVisible(false);
}

void IndicatorBase::playSweep(float x)
{
    if (x < 1 || m_sweep == nullptr)
        return;
    // A sweep still running would go on moving the sprite and hide it too early; the tag set below
    // is how it is found.
    m_sweep->stopActionByTag(kSweepActionTag);
    m_sweep->setPositionX(x);
    m_sweep->setVisible(true);
    FiniteTimeAction* move = MoveTo::create(kSweepSeconds, Vec2(0, 0));
    FiniteTimeAction* hide = Hide::create();
    if (move == nullptr || hide == nullptr)
        return;
    Action* sweep = Sequence::createWithTwoActions(move, hide);
    sweep->setTag(kSweepActionTag);
    m_sweep->runAction(sweep);
}
