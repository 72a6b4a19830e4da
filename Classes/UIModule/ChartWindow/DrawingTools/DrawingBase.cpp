/*
 * Holds the control points of a chart drawing and handles their placing, layout, picking, dragging
 * and looks. Time and price are a point's lasting data; the bar position is derived from the time,
 * and the pixel position from bar position, price and the view's current scales. Clicks and drags
 * end in setPoint, while scrolling or zooming goes through updatePointsX and updatePointsY, and
 * both of those call refreshGeometry so that derived tools can rebuild their shapes. The Shift
 * state, last pointer, and current colour and width are static and shared by all drawings.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

constexpr int kPointSkinSlot = 12;
constexpr int kHandleSkinSlot = 5;
constexpr uint8_t kHandleOpacity = 170;
constexpr const char* kPointFrame = "drawingToolCtrlPoint.png";
constexpr const char* kHoverPointFrame = "drawingToolMouseClose.png";
constexpr const char* kHandleFrame = "drawingToolCenter.png";

}  // namespace

bool DrawingBase::s_shiftDown = false;
int DrawingBase::s_colorIndex = DrawingBase::kDefaultColorIndex;
int DrawingBase::s_widthIndex = 0;
Vec2 DrawingBase::s_lastPointer;

DrawingBase::DrawingBase(int type, int maxPoints) : m_type(type), m_maxPoints(maxPoints)
{
    // A new drawing starts with the shared current colour and width; later changes to those leave
    // it alone.
    setColorIndex(s_colorIndex);
    setLineWidthIndex(s_widthIndex);
}

DrawingBase::~DrawingBase()
{
    // The sprites are children of the view, not of this object, so they would stay on the chart if
    // not removed here.
    for (DrawingCtrlPoint& point : m_points)
        if (point.sprite != nullptr)
            point.sprite->removeFromParent();
    if (m_handle != nullptr)
        m_handle->removeFromParent();
}

int DrawingBase::pointSkinSlot() const
{
    return m_type == kAlertType ? kHandleSkinSlot : kPointSkinSlot;
}

void DrawingBase::applySkin()
{
    if (m_type >= 16 && m_type <= 25)
        applyTextSkin();
    for (DrawingCtrlPoint& point : m_points)
        if (point.sprite != nullptr)
            point.sprite->setColor(SkinDataBase::getCurColor(pointSkinSlot()));
    if (m_handle != nullptr)
        m_handle->setColor(SkinDataBase::getCurColor(kHandleSkinSlot));
}

// ---- shared state

void DrawingBase::SetShiftKeyDown(bool down)
{
    s_shiftDown = down;
    APPLOG(applog::LOG_LEVEL_DEBUG, "set shift key down:%d", down ? 1 : 0);
}

void DrawingBase::resetCurrentColorIndex()
{
    s_colorIndex = SkinDataBase::getInstance()->getCurSkin() == 1 ? 10 : kDefaultColorIndex;
}

void DrawingBase::setCurrentColorIndex(int index)
{
    s_colorIndex = std::clamp(index, 0, kLastColorIndex);
}

void DrawingBase::setCurrentLineWidthIndex(int index)
{
    s_widthIndex = std::clamp(index, 0, kLastWidthIndex);
}

float DrawingBase::lineWidthOf(int index)
{
    // Index 0 is a width of 1, index 1 a width of 2 and so on; an index out of range is clamped.
    return float(std::clamp(index, 0, kLastWidthIndex) + 1);
}

// ---- properties

bool DrawingBase::setColorIndex(int index)
{
    // A bad colour index is refused and the old colour kept, unlike the line width, which is
    // clamped.
    if (index < 0 || index > kLastColorIndex)
        return false;
    m_colorIndex = uint32_t(index);
    setColor(indicatorPaletteColor(index));
    return true;
}

bool DrawingBase::setLineWidthIndex(int index)
{
    index = std::clamp(index, 0, kLastWidthIndex);
    m_widthIndex = uint32_t(index);
    setLineWidth(lineWidthOf(index));
    return true;
}

void DrawingBase::getTextValues(uint32_t& first, uint32_t& second) const
{
    first = m_textValues[0];
    second = m_textValues[1];
}

void DrawingBase::setTextValues(uint32_t first, uint32_t second)
{
    m_textValues[0] = first;
    m_textValues[1] = second;
}

void DrawingBase::writeHeader(CCmdPacket& stream, int lowBits) const
{
    DrawingRecordStream::writeHeader(stream, m_type, m_lineWidth, int(m_colorIndex), lowBits, m_locked, !m_visible);
}

bool DrawingBase::writePointRecord(CCmdPacket& stream, size_t fewest, size_t most) const
{
    // Checked before anything is written, so a refused drawing leaves the stream untouched.
    if (m_points.size() < fewest || m_points.size() > most)
        return false;
    // The point count goes into the low bits of the header.
    writeHeader(stream, int(m_points.size()));
    for (const DrawingCtrlPoint& point : m_points)
        DrawingRecordStream::writePoint(stream, point.time, point.price);
    return true;
}

void DrawingBase::hideDrawingTip() const
{
    if (m_view != nullptr && m_view->getChartWindow() != nullptr)
        m_view->getChartWindow()->hideDrawingTip();
}

void DrawingBase::rebuildFromRecord(DrawingKLine* view, const DrawingToolRecord& record)
{
    // The view has to be set before the points are added: without one, setPoint can compute
    // neither bar nor pixel positions.
    attachToView(view);
    // Stored points are where they were put: Shift must not snap them.
    const bool shift = s_shiftDown;
    s_shiftDown = false;
    for (const DrawingCtrlPoint& point : record.points)
        addPoint(point.time, point.price, true);
    // The flag is shared by all drawings, so it must get its real value back before the user goes
    // on.
    s_shiftDown = shift;
    setLineWidth(record.lineWidth);
    setColorIndex(record.colorIndex);
    setId(record.id);
}

// ---- points and placing

bool DrawingBase::addPoint(uint32_t /*time*/, float /*price*/, bool click)
{
    m_touched = true;
    // Only clicks count towards m_placed. The equality holds once, at the click that completes the
    // drawing: with two points, the second click finishes it.
    if (click && ++m_placed == m_maxPoints)
        finishDrawing();
    return isValid();
}

void DrawingBase::addPointSprite(uint32_t time, float price, int flag)
{
    DrawingCtrlPoint point;
    point.flag = flag;
    point.sprite = Sprite::createWithSpriteFrameName(kPointFrame);
    if (point.sprite != nullptr && m_view != nullptr) {
        point.sprite->setColor(SkinDataBase::getCurColor(pointSkinSlot()));
        m_view->addChild(point.sprite, kSpriteZOrder);
    } else {
        // A null sprite marks a point without one, and the loops over the points test for it; the
        // point itself is still kept.
        point.sprite = nullptr;
    }
    // The point must be in the vector first, since setPoint reaches it by index.
    m_points.push_back(point);
    setPoint(m_points.size() - 1, time, price);
}

void DrawingBase::removeLastPoint()
{
    if (m_points.empty())
        return;
    if (m_points.back().sprite != nullptr)
        m_points.back().sprite->removeFromParent();
    // Keeps m_grabbed from pointing past the end of the shortened vector.
    if (m_grabbed == int(m_points.size()) - 1)
        m_grabbed = -1;
    m_points.pop_back();
}

// Moves the point that is not clicked yet. Before the first click a single point is created, and
// further calls leave it where it is.
void DrawingBase::placePendingPoint(uint32_t time, float price)
{
    if (m_placed == 0) {
        if (m_points.empty())
            addPointSprite(time, price, 0);
        return;
    }
    if (s_shiftDown && m_points.size() >= 2) {
        // The last clicked point is the centre of the snapping. If the snapped place has no time,
        // time and price keep the values passed in.
        const Vec2& anchor = m_points[size_t(m_placed) - 1].position;
        timeAndPriceAt(DrawingGeometry::snapToAngle(anchor, s_lastPointer), &time, &price);
    }
    // As many points as clicks means that the pending point does not exist yet. After one click
    // the next call adds point 1, and the calls after it move that point.
    if (int(m_points.size()) == m_placed)
        addPointSprite(time, price, 0);
    else
        setPoint(m_points.size() - 1, time, price);
}

void DrawingBase::setPoint(size_t index, uint32_t time, float price)
{
    if (index >= m_points.size())
        return;
    DrawingCtrlPoint& point = m_points[index];
    point.time = time;
    point.price = price;
    // Without a view the bar position is 0 and the pixel position stays as it was.
    point.barPosition = m_view != nullptr ? m_view->barPositionOfTime(time) : 0;
    if (m_view != nullptr)
        point.position = m_view->pointOfBar(point.barPosition, price);
    if (point.sprite != nullptr)
        point.sprite->setPosition(point.position);
}

void DrawingBase::finishDrawing()
{
    // An existing handle ends the call, so finishing twice does not add a second one.
    if (!m_handleAllowed || m_view == nullptr || m_handle != nullptr)
        return;
    m_handle = Sprite::createWithSpriteFrameName(kHandleFrame);
    if (m_handle == nullptr)
        return;
    m_handle->setColor(SkinDataBase::getCurColor(kHandleSkinSlot));
    m_handle->setOpacity(kHandleOpacity);
    // The drawing may be hovered or selected already at this moment, and the handle has to match.
    m_handle->setVisible(m_hoverShown || m_selectedShown);
    m_view->addChild(m_handle, kSpriteZOrder);
    layoutHandle();
}

// ---- layout

void DrawingBase::updatePointsX(float originX, float barWidth)
{
    // Uses the stored bar position, not the time: bar 4.5 at width 8 and origin 10 gives x = 46.
    for (DrawingCtrlPoint& point : m_points)
        point.position.x = point.barPosition * barWidth + originX;
    refreshGeometry(true);
}

void DrawingBase::updatePointsY(float scale, float originY, float centrePrice)
{
    // For example price 105 around centre 100, at scale 2 and origin 50, gives y = 60.
    for (DrawingCtrlPoint& point : m_points)
        point.position.y = (point.price - centrePrice) * scale + originY;
    refreshGeometry(false);
}

// Recomputes both coordinates from bar positions and prices, overwriting any pixel position set by
// hand. refreshGeometry runs twice, first for x and then for y.
void DrawingBase::relayout()
{
    if (m_view == nullptr)
        return;
    updatePointsX(m_view->getPlotOrigin().x, m_view->getBarSpacing());
    updatePointsY(m_view->getVerticalScale(), m_view->getPlotOrigin().y, m_view->getCenterPrice());
}

void DrawingBase::refreshGeometry(bool /*xChanged*/)
{
    for (DrawingCtrlPoint& point : m_points)
        if (point.sprite != nullptr)
            point.sprite->setPosition(point.position);
    layoutHandle();
}

// A bar position is an index into the view's nodes, so it goes stale when the nodes change. Only
// the index is renewed here; the pixels follow with the next updatePointsX or relayout.
void DrawingBase::updateBarPositions()
{
    if (m_view == nullptr)
        return;
    for (auto point = m_points.rbegin(); point != m_points.rend(); ++point)
        point->barPosition = m_view->barPositionOfTime(point->time);
}

// Puts the handle in the middle of the box between the earliest and the latest point. With two
// points their order does not matter.
void DrawingBase::layoutHandle()
{
    if (m_handle == nullptr || m_points.size() < 2 || !m_handleAllowed)
        return;
    const DrawingCtrlPoint* earliest = &m_points[0];
    const DrawingCtrlPoint* latest = &m_points[1];
    if (m_points.size() > 2) {
        for (const DrawingCtrlPoint& point : m_points) {
            if (point.time < earliest->time)
                earliest = &point;
            if (point.time > latest->time)
                latest = &point;
        }
    }
    const Vec2& a = earliest->position;
    const Vec2& b = latest->position;
    // With x 30 and 10 this is 10 + 20 / 2 = 20.
    m_handle->setPosition(std::min(a.x, b.x) + std::fabs(a.x - b.x) / 2, std::min(a.y, b.y) + std::fabs(a.y - b.y) / 2);
}

void DrawingBase::attachToView(DrawingKLine* view)
{
    m_view = view;
    // Read once on attaching; this class does not follow a later change of the window's setting
    // here.
    m_inverted = view != nullptr && view->getChartWindow() != nullptr && view->getChartWindow()->isColourSwapped();
}

// ---- picking and dragging

bool DrawingBase::pickAt(const Vec2& point)
{
    const float reach = kPickReach * Quorvan::UIScale;
    // Each pick decides anew whether dragWhenSelected may move the whole shape.
    m_shapeDragArmed = false;
    // The handle is tried before the control points, so it wins where both are within reach.
    if (m_handle != nullptr && m_handleAllowed && m_handle->getPosition().distance(point) <= reach) {
        m_shapeDragArmed = true;
        return true;
    }
    return pickControlPoint(point);
}

bool DrawingBase::pickControlPoint(const Vec2& point)
{
    const float reach = kPickReach * Quorvan::UIScale;
    // The first point within reach is taken, even if a later one is nearer.
    for (size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i].position.distance(point) <= reach)
            return grabPoint(int(i));
    return grabPoint(-1);
}

// For shapes hit as a whole: a hit is recorded as a grab of point 0.
bool DrawingBase::grabFirstPointIf(bool hit)
{
    return grabPoint(hit ? 0 : -1);
}

bool DrawingBase::grabPoint(int index)
{
    if (index >= 0) {
        m_grabbed = index;
        showHoverLook(true);
        return true;
    }
    showHoverLook(false);
    // A selected drawing keeps its grabbed point after a miss.
    if (!m_selectedShown)
        m_grabbed = -1;
    return false;
}

bool DrawingBase::hoverTest(const Vec2& point)
{
    if (hitTest(point)) {
        showHoverLook(true);
        // Hovering only shows the points; it must not leave one grabbed for a later dragPoint.
        m_grabbed = -1;
        return true;
    }
    showHoverLook(false);
    if (!m_selectedShown)
        m_grabbed = -1;
    return false;
}

bool DrawingBase::dragPoint(uint32_t time, float price)
{
    if (m_locked || m_grabbed < 0 || size_t(m_grabbed) >= m_points.size())
        return false;
    setPoint(size_t(m_grabbed), time, price);
    // Called after the new time, price and position are stored, so the hook sees the moved point.
    onPointMoved(m_points[size_t(m_grabbed)]);
    return true;
}

// Moves each point in turn by making it the grabbed one, because dragPoint acts on m_grabbed. A
// point whose new place yields no time keeps its old time and price.
void DrawingBase::dragShape(const Vec2& delta)
{
    for (size_t i = 0; i < m_points.size(); ++i) {
        m_grabbed = int(i);
        const Vec2 moved = m_points[i].position + delta;
        m_points[i].position = moved;
        uint32_t time = 0;
        float price = 0;
        if (timeAndPriceAt(moved, &time, &price))
            dragPoint(time, price);
    }
    // Lays the points out from their stored times and prices, so a point that could not be
    // converted returns to its old place.
    relayout();
    m_grabbed = -1;
}

bool DrawingBase::dragWhenSelected(const Vec2& delta)
{
    // Needs a preceding pickAt that hit the handle.
    if (!m_handleAllowed || !m_shapeDragArmed || m_locked || m_view == nullptr)
        return false;
    dragShape(delta);
    return true;
}

Vec2 DrawingBase::getGrabbedPoint() const
{
    return m_grabbed >= 0 && size_t(m_grabbed) < m_points.size() ? m_points[size_t(m_grabbed)].position : Vec2::ZERO;
}

// The pointer is into m_points and becomes invalid when a point is added or removed.
DrawingCtrlPoint* DrawingBase::getDraggedPoint()
{
    return m_grabbed >= 0 && size_t(m_grabbed) < m_points.size() ? &m_points[size_t(m_grabbed)] : nullptr;
}

Vec2 DrawingBase::getLastPoint() const
{
    return m_points.empty() ? Vec2::ZERO : m_points.back().position;
}

float DrawingBase::priceAt45Degrees(uint32_t time, float price) const
{
    if (m_view == nullptr || m_points.empty())
        return price;
    const DrawingCtrlPoint& first = m_points.front();
    const float x = m_view->pointOfBar(m_view->barPositionOfTime(time), price).x;
    const float rise = std::fabs(x - first.position.x);
    // Makes the vertical distance in pixels equal to the horizontal one. With the first point at
    // (100, 50) and x = 130 the rise is 30, so y is 80 for a price above the first point's and 20
    // otherwise.
    return m_view->yToPrice(price > first.price ? first.position.y + rise : first.position.y - rise);
}

bool DrawingBase::timeAtX(const DrawingKLine* view, float x, int minutesPerBar, uint32_t* time)
{
    int extra = 0;
    const KLineNode* node = view != nullptr ? view->nodeAtX(x, &extra) : nullptr;
    if (node == nullptr)
        return false;
    // Summed in 64 bits and clamped to 0 up to the largest int32_t; a failed call returns earlier
    // and leaves *time alone.
    const int64_t seconds = int64_t(node->time) + int64_t(extra) * minutesPerBar * 60;
    *time = uint32_t(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
    return true;
}

bool DrawingBase::timeAndPriceAt(const Vec2& point, uint32_t* time, float* price) const
{
    // Both outputs stay untouched on failure, which placePendingPoint relies on.
    if (m_view == nullptr || !timeAtX(m_view, point.x, m_view->getMinutesPerBar(), time))
        return false;
    *price = m_view->yToPrice(point.y);
    return true;
}

Vec2 DrawingBase::snappedPointer() const
{
    if (!s_shiftDown || m_points.empty())
        return s_lastPointer;
    // Snaps around the first point, whereas placePendingPoint snaps around the last clicked one.
    return DrawingGeometry::snapToAngle(m_points.front().position, s_lastPointer);
}

// ---- looks

void DrawingBase::showPoints(const char* frameName)
{
    for (DrawingCtrlPoint& point : m_points)
        if (point.sprite != nullptr)
            point.sprite->setSpriteFrame(frameName);
    // A locked drawing shows its points but not the handle, since it cannot be moved.
    setSpritesVisible(true, !m_locked);
}

void DrawingBase::setSpritesVisible(bool points, bool handle)
{
    for (DrawingCtrlPoint& point : m_points)
        if (point.sprite != nullptr)
            point.sprite->setVisible(points);
    if (m_handle != nullptr)
        m_handle->setVisible(handle);
}

void DrawingBase::showHoverLook(bool on)
{
    // Remembered even while selected, when the selected look takes precedence, so that
    // showSelectedLook can fall back to it on deselection.
    m_hoverShown = on;
    if (m_selectedShown)
        return;
    if (on) {
        showPoints(kHoverPointFrame);
    } else {
        m_grabbed = -1;
        setSpritesVisible(false, false);
    }
}

void DrawingBase::showSelectedLook(bool on, bool /*pressed*/)
{
    m_selectedShown = on;
    if (on)
        showPoints(kPointFrame);
    else
        setSpritesVisible(m_hoverShown, m_hoverShown && !m_locked);
}
