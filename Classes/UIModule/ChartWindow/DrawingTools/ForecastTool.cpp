/*
 * Runs a forecast from sketch to finished bars. Pointer events build the sketch while placing;
 * confirming drops the trailing point and hands the first and last ones to the base class as a
 * box. Sketch points can then be dragged in time order until the done phase fits the box,
 * generates the bars and locks the tool. The generated bars are owned here, while the visible list
 * only borrows pointers to them, so the two must be rebuilt together. View changes come in through
 * the position updates and the reload handler, which lay the bars out again.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/ForecastTool.h"

#include "Classes/Common/RandomSource.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/ForecastBars.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kSketchSkinSlot = 5;
constexpr float kSketchLineWidth = 2;
// The tip's confirm, pressed by the tool itself when the sketch is full.
constexpr int kConfirmTag = 1;

}  // namespace

ForecastTool::ForecastTool() : DrawingLongPos(DRAW_FORECAST, 17, 1)
{
    setSaveable(false);
    setHandleAllowed(false);
    showSelectedLook(true, false);
}

ForecastTool::~ForecastTool()
{
    // The handles are children of the view, not of this tool, so they have to be taken out of it
    // here or they would outlive the sketch.
    removeSketchSprites();
}

// ---- the sketch

void ForecastTool::addSketchPoint(uint32_t time, float price)
{
    DrawingCtrlPoint point;
    point.flag = int32_t(m_sketch.size());
    point.sprite = getView() != nullptr ? Sprite::createWithSpriteFrameName("drawingToolCtrlPoint.png") : nullptr;
    if (point.sprite != nullptr) {
        point.sprite->setColor(SkinDataBase::getCurColor(kSketchSkinSlot));
        point.sprite->setVisible(isVisible());
        getView()->addChild(point.sprite, kSpriteZOrder);
    }
    // The point must be in the list before it is placed, because moveSketchPoint finds it by index
    // and sets its time, price and screen position.
    m_sketch.push_back(point);
    moveSketchPoint(m_sketch.size() - 1, time, price);
}

void ForecastTool::moveSketchPoint(size_t index, uint32_t time, float price)
{
    DrawingCtrlPoint& point = m_sketch[index];
    point.time = time;
    point.price = price;
    if (getView() != nullptr) {
        point.barPosition = getView()->barPositionOfTime(time);
        point.position = getView()->pointOfBar(point.barPosition, price);
    }
    if (point.sprite != nullptr)
        point.sprite->setPosition(point.position);
}

// m_accepted counts the points kept by a click; at most one more, the pending point, follows the
// pointer. After the first click both counts are 1, the next event appends a pending point (size
// 2), and a valid click raises m_accepted to 2.
void ForecastTool::addForecastPoint(uint32_t time, float price, bool click)
{
    if (m_sketch.empty()) {
        if (click) {
            addSketchPoint(time, price);
            m_accepted = 1;
        }
        return;
    }
    // Equal counts mean there is no pending point, so one is appended; otherwise the last point is
    // the pending one and just moves.
    if (int(m_sketch.size()) == m_accepted)
        addSketchPoint(time, price);
    else
        moveSketchPoint(m_sketch.size() - 1, time, price);
    if (!click)
        return;
    // A refused click leaves the point pending, so the next event moves it again. Strictly rising
    // times are what later give every segment a positive length.
    if (m_sketch.back().time <= m_sketch[size_t(m_accepted - 1)].time) {
        DrawingToolManager::showNotice("newPointToRight");
        return;
    }
    ++m_accepted;
    // Confirming happens on the 16th kept point, not the 15th, because buildBox drops the last one
    // and so leaves the full 15.
    if (m_accepted == kMaxSketchPoints + 1 && getView() != nullptr)
        getView()->onToolBarButton(kConfirmTag);
}

bool ForecastTool::addPoint(uint32_t time, float price, bool click)
{
    if (m_phase == kPlacing)
        addForecastPoint(time, price, click);
    // False throughout placing, as isValid holds only in the done phase.
    return isValid();
}

void ForecastTool::removeSketchSprites()
{
    for (DrawingCtrlPoint& point : m_sketch) {
        if (point.sprite != nullptr)
            point.sprite->removeFromParent();
        // Clearing the pointer lets this run again without touching a removed sprite: finish calls
        // it first and the destructor later.
        point.sprite = nullptr;
    }
}

void ForecastTool::showSketch(bool shown)
{
    for (DrawingCtrlPoint& point : m_sketch)
        if (point.sprite != nullptr)
            point.sprite->setVisible(shown && isVisible());
}

// ---- phases

bool ForecastTool::canFinish()
{
    // This is more than a query: while placing, it goes on to build the box and change the phase.
    return m_phase == kPlacing && setPhase(kBuilding);
}

bool ForecastTool::setPhase(int phase)
{
    if (phase == kBuilding && m_phase == kPlacing) {
        // The count includes the last point, which buildBox removes, so three are needed to leave
        // a start and an end for the box.
        if (m_sketch.size() < 3) {
            DrawingToolManager::showNotice("moreThan2Point");
            return false;
        }
        return buildBox();
    }
    if (phase == kDone && m_phase == kAdjusting && m_sketch.size() >= 2) {
        finish();
        return true;
    }
    return false;
}

bool ForecastTool::buildBox()
{
    // The last point is the one that followed the pointer.
    if (m_sketch.back().sprite != nullptr)
        m_sketch.back().sprite->removeFromParent();
    m_sketch.pop_back();
    // If the last point had already been kept by a click, the count has to drop with it; with a
    // pending point it stays unchanged.
    m_accepted = std::min(m_accepted, int(m_sketch.size()));
    const DrawingCtrlPoint& first = m_sketch.front();
    const DrawingCtrlPoint& last = m_sketch.back();
    m_phase = kBuilding;
    // The qualified calls go to the base class's own placing, since the override here takes points
    // for the sketch only.
    DrawingLongPos::addPoint(first.time, first.price, true);
    DrawingLongPos::addPoint(last.time, last.price, true);
    // The box is moved through the sketch, not by points of its own.
    for (DrawingCtrlPoint& point : m_points) {
        if (point.sprite != nullptr)
            point.sprite->removeFromParent();
        point.sprite = nullptr;
    }
    setPlacedCount(getMaxPoints());
    m_phase = kAdjusting;
    relayout();
    DrawingToolManager::showNotice("moveCtrlPoint");
    return true;
}

void ForecastTool::finish()
{
    // The handles go first, so the look changes below, which pass through showSketch, find no
    // sprites left to show.
    removeSketchSprites();
    m_grabbedSketch = -1;
    showSelectedLook(false, false);
    showHoverLook(false);
    const DrawingCtrlPoint& first = m_sketch.front();
    const DrawingCtrlPoint& last = m_sketch.back();
    // Only the two ends decide the direction, whatever lies between them; equal prices count as 1.
    setDirection(first.price > last.price ? -1 : 1);
    m_phase = kDone;
    generateBars();
    if (getView() != nullptr)
        getView()->setNeedsRedraw();
    setLocked(true);
}

void ForecastTool::fitBox()
{
    if (!hasBox() || m_sketch.empty())
        return;
    // The extremes may be any points of the sketch, not just its ends, and the box has to span
    // them all.
    const auto [lowest, highest] = std::minmax_element(
        m_sketch.begin(), m_sketch.end(),
        [](const DrawingCtrlPoint& a, const DrawingCtrlPoint& b) { return a.price < b.price; });
    const DrawingCtrlPoint& first = m_sketch.front();
    // Offsets are relative to the first price, so the upper is never negative and the lower never
    // positive. Prices 100, 120, 90 give +20 and -10.
    m_upperOffset = highest->price - first.price;
    m_lowerOffset = lowest->price - first.price;
    placeBox(first.time, first.price, m_sketch.back().time);
    relayout();
}

// ---- the bars

void ForecastTool::generateBars()
{
    m_bars.clear();
    // These are raw pointers into m_bars, so they must not survive its clearing.
    m_visibleBars.clear();
    // The box is fitted before the view is checked, so it follows the sketch even when no bars can
    // be made.
    fitBox();
    DrawingKLine* view = getView();
    if (view == nullptr || view->getNodeStore() == nullptr)
        return;
    const std::vector<KLineNode*>& real = *view->getNodeStore();
    const int barSeconds = view->getMinutesPerBar() * 60;
    for (size_t i = 1; i < m_sketch.size(); ++i) {
        // All segments append to the same list, so each later one takes its reference and next
        // index from the bar before it, which keeps the numbering unbroken across sketch points.
        ForecastBars::generateSegment({m_sketch[i - 1].time, m_sketch[i - 1].price},
                                      {m_sketch[i].time, m_sketch[i].price}, barSeconds, real, m_bars,
                                      &RandomSource::pick);
    }
    // Bars exist only if there were real ones to copy, so this test also makes real.back() valid.
    if (!m_bars.empty())
        m_anchorTime = real.back()->time;
    relayoutBars();
}

void ForecastTool::relayoutBars()
{
    DrawingKLine* view = getView();
    if (view == nullptr || m_bars.empty())
        return;
    // The view lays out plain pointers; ownership stays in m_bars.
    std::vector<KLineNode*> bars;
    bars.reserve(m_bars.size());
    for (const std::unique_ptr<KLineNode>& bar : m_bars)
        bars.push_back(bar.get());
    view->layoutCandlesX(bars);
    view->layoutCandlesY(bars);
    collectVisibleBars();
}

void ForecastTool::collectVisibleBars()
{
    m_visibleBars.clear();
    DrawingKLine* view = getView();
    if (view == nullptr)
        return;
    const float width = view->getContentSize().width;
    const auto xOf = [view](const KLineNode& bar) {
        return float(bar.index) * view->getBarSpacing() + view->getPlotOrigin().x;
    };
    // Indexes rise along m_bars, so x does too, and one scan from the left finds the start and
    // then the end of the range.
    size_t first = 0;
    while (first < m_bars.size() && xOf(*m_bars[first]) < 0)
        ++first;
    // This also catches an empty list, for which the size() - 1 below would wrap around.
    if (first == m_bars.size())
        return;
    size_t last = first;
    while (last + 1 < m_bars.size() && xOf(*m_bars[last + 1]) <= width)
        ++last;
    // Up to two further bars are kept beyond the last one found: with 10 bars, last 4 becomes 6,
    // and last 8 is capped at 9.
    last = std::min(last + 2, m_bars.size() - 1);
    for (size_t i = first; i <= last; ++i)
        m_visibleBars.push_back(m_bars[i].get());
}

void ForecastTool::onBarsReloaded(bool /*flag*/)
{
    DrawingKLine* view = getView();
    if (view == nullptr || m_bars.empty())
        return;
    // Numbering restarts from the bar that was newest when the forecast was made, found again by
    // its time. If loading older bars moves it from position 199 to 499, the first forecast bar
    // goes from 200 to 500.
    int32_t index = int32_t(std::lround(view->barPositionOfTime(m_anchorTime))) + 1;
    for (std::unique_ptr<KLineNode>& bar : m_bars)
        bar->index = index++;
    relayoutBars();
}

bool ForecastTool::getVisibleRange(float& high, float& low) const
{
    // The outputs are left untouched on false, so callers must check the result before using them.
    if (m_visibleBars.empty())
        return false;
    high = m_visibleBars.front()->high;
    low = m_visibleBars.front()->low;
    for (const KLineNode* bar : m_visibleBars) {
        high = std::max(high, bar->high);
        low = std::min(low, bar->low);
    }
    return true;
}

// ---- adjusting

bool ForecastTool::pickAt(const Vec2& point)
{
    // Each attempt drops the earlier grab, so a miss leaves dragPoint and getDraggedPoint with
    // nothing to act on.
    m_grabbedSketch = -1;
    if (m_phase != kAdjusting)
        return false;
    const float reach = kPickReach * Quorvan::UIScale;
    // The first handle within reach wins in sketch order, even if a later one is nearer.
    for (size_t i = 1; i < m_sketch.size(); ++i) {
        if (m_sketch[i].position.distance(point) <= reach) {
            m_grabbedSketch = int(i);
            return true;
        }
    }
    return false;
}

bool ForecastTool::dragPoint(uint32_t time, float price)
{
    // Requiring an index of at least 1 also makes the i - 1 below valid.
    if (isLocked() || m_grabbedSketch < 1 || size_t(m_grabbedSketch) >= m_sketch.size())
        return false;
    const size_t i = size_t(m_grabbedSketch);
    const bool last = i + 1 == m_sketch.size();
    // Times must stay strictly ordered, as a segment without positive length yields no bars.
    // Between neighbours at 600 and 1200, 601 to 1199 is accepted; the last point has no upper
    // limit.
    if (time <= m_sketch[i - 1].time || (!last && time >= m_sketch[i + 1].time))
        return false;
    moveSketchPoint(i, time, price);
    // The box ends where the sketch ends.
    if (last && hasBox()) {
        // Only the end time follows the sketch; the price stays at the entry's, since fitBox sets
        // the height later.
        setPoint(kEnd, time, m_points[kEntry].price);
        onPointMoved(m_points[kEnd]);
    }
    return true;
}

DrawingCtrlPoint* ForecastTool::getDraggedPoint()
{
    // The pointer refers into m_sketch, so it holds only until points are added or removed.
    return m_grabbedSketch >= 0 && size_t(m_grabbedSketch) < m_sketch.size() ? &m_sketch[size_t(m_grabbedSketch)]
                                                                             : nullptr;
}

// ---- layout

void ForecastTool::updatePointsX(float originX, float barWidth)
{
    for (DrawingCtrlPoint& point : m_sketch) {
        // Uses the cached bar position: position 10 at width 8 and origin 5 gives x = 85. After
        // the bars change, updateBarPositions must therefore run first.
        point.position.x = point.barPosition * barWidth + originX;
        if (point.sprite != nullptr)
            point.sprite->setPosition(point.position);
    }
    DrawingLongPos::updatePointsX(originX, barWidth);
    if (getView() != nullptr && !m_bars.empty())
        relayoutBars();
}

void ForecastTool::updatePointsY(float scale, float originY, float centrePrice)
{
    for (DrawingCtrlPoint& point : m_sketch) {
        // A price of 105 around centre 100, at scale 4 and origin 200, gives y = 220.
        point.position.y = (point.price - centrePrice) * scale + originY;
        if (point.sprite != nullptr)
            point.sprite->setPosition(point.position);
    }
    DrawingLongPos::updatePointsY(scale, originY, centrePrice);
    if (getView() != nullptr && !m_bars.empty())
        relayoutBars();
}

void ForecastTool::updateBarPositions()
{
    DrawingLongPos::updateBarPositions();
    if (getView() == nullptr)
        return;
    for (auto point = m_sketch.rbegin(); point != m_sketch.rend(); ++point)
        point->barPosition = getView()->barPositionOfTime(point->time);
}

int ForecastTool::getPointCount() const
{
    // The pending point is not counted, only those kept by a click.
    return DrawingLongPos::getPointCount() + m_accepted;
}

Vec2 ForecastTool::getLastPoint() const
{
    // Unlike the count above, this includes the pending point.
    return m_sketch.empty() ? Vec2::ZERO : m_sketch.back().position;
}

float ForecastTool::entryLabelY() const
{
    return (m_points[kUpper].position.y + m_points[kLower].position.y) / 2;
}

// ---- looks and drawing

void ForecastTool::setVisible(bool visible)
{
    DrawingLongPos::setVisible(visible);
    // Labels and handles need a look as well as visibility, so showing the tool again does not
    // bring them back by itself.
    setLabelsVisible(visible && (isHoverLookShown() || isSelectedLookShown()));
    showSketch(isHoverLookShown() || isSelectedLookShown());
}

void ForecastTool::applySkin()
{
    DrawingLongPos::applySkin();
    for (DrawingCtrlPoint& point : m_sketch)
        if (point.sprite != nullptr)
            point.sprite->setColor(SkinDataBase::getCurColor(kSketchSkinSlot));
}

void ForecastTool::showHoverLook(bool on)
{
    DrawingLongPos::showHoverLook(on);
    // Both looks are read after the base class has updated them, so ending a hover keeps the
    // handles while the tool is still selected.
    showSketch(isHoverLookShown() || isSelectedLookShown());
}

void ForecastTool::showSelectedLook(bool on, bool pressed)
{
    DrawingLongPos::showSelectedLook(on, pressed);
    showSketch(isHoverLookShown() || isSelectedLookShown());
}

void ForecastTool::draw(const Mat4& /*transform*/)
{
    if (getView() != nullptr && !m_visibleBars.empty()) {
        drawDirectly();
        getView()->drawCandlesOf(m_visibleBars);
    }
    beginDraw();
    // The sketch line, pending point included, is drawn until the bars replace it in the done
    // phase.
    if (m_phase != kDone && m_sketch.size() >= 2) {
        std::vector<Vec2> line;
        line.reserve(m_sketch.size());
        for (const DrawingCtrlPoint& point : m_sketch)
            line.push_back(point.position);
        strokePolyline(line.data(), int(line.size()), false, getColor(), kSketchLineWidth);
    }
    // While placing there is only the sketch; the box is drawn from buildBox onwards.
    if (m_phase != kPlacing && hasBox())
        drawPosition();
    endDraw();
}
