/*
 * Records a freehand stroke and draws it as a chain of quadratic curves. addPoint collects the
 * vertices until canFinish accepts the stroke, which stops further points and creates the two end
 * sprites and the handle. Only a finished stroke can be hit. To move it, pickAt must first find
 * the pointer on the handle; dragWhenSelected then shifts the vertices and places the sprites
 * again.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingHighlighter.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kSkinSlot = 5;
constexpr uint8_t kOpacity = 170;
constexpr float kWidthFactor = 1.5f;
constexpr unsigned kCurveSegments = 10;

}  // namespace

DrawingHighlighter::DrawingHighlighter() : DrawingBase(DRAW_HIGHLIGHTER, 999)
{
    setSaveable(false);
}

DrawingHighlighter::~DrawingHighlighter()
{
    for (Sprite* sprite : {m_start, m_end})
        if (sprite != nullptr)
            sprite->removeFromParent();
}

void DrawingHighlighter::applySkin()
{
    for (Sprite* sprite : {m_start, m_end, getCloseButton()})
        if (sprite != nullptr)
            sprite->setColor(SkinDataBase::getCurColor(kSkinSlot));
}

bool DrawingHighlighter::addPoint(uint32_t x, float y, bool click)
{
    // Moves before the first click are ignored, as is everything after the stroke is finished; the
    // answer is still true.
    if (m_finished || (!click && m_vertices.empty()))
        return true;
    const Vec2 point(float(x), y);
    // The midpoint goes in before the new point, so even entries are pointer positions and odd
    // ones midpoints. Positions (0, 0), (10, 0), (10, 10) are stored as (0, 0), (5, 0), (10, 0),
    // (10, 5), (10, 10), and the count stays odd. draw relies on this pattern.
    if (!m_vertices.empty())
        m_vertices.push_back((m_vertices.back() + point) / 2);
    m_vertices.push_back(point);
    return DrawingBase::addPoint(x, y, click);
}

Sprite* DrawingHighlighter::makeSprite(const char* frameName) const
{
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (sprite == nullptr)
        return nullptr;
    sprite->setColor(SkinDataBase::getCurColor(kSkinSlot));
    sprite->setOpacity(kOpacity);
    if (DrawingKLine* view = getView())
        view->addChild(sprite, kSpriteZOrder);
    return sprite;
}

bool DrawingHighlighter::canFinish()
{
    // True comes back for a stroke that is too short as well, but m_finished stays false, so it
    // gets no sprites and can still take points.
    if (m_finished || m_vertices.size() < kFewestVertices)
        return true;
    m_finished = true;
    m_start = makeSprite("drawingToolCtrlPoint.png");
    m_end = makeSprite("drawingToolCtrlPoint.png");
    // The handle has to be registered before placeEnds, because layoutHandle fetches it through
    // getCloseButton.
    setCloseButton(makeSprite("drawingToolCenter.png"));
    placeEnds();
    return true;
}

// Runs on finishing and after each drag, since the sprites hold their own positions and don't
// follow the vertices.
void DrawingHighlighter::placeEnds()
{
    if (m_vertices.empty())
        return;
    if (m_start != nullptr)
        m_start->setPosition(m_vertices.front());
    if (m_end != nullptr)
        m_end->setPosition(m_vertices.back());
    layoutHandle();
}

void DrawingHighlighter::draw(const Mat4& /*transform*/)
{
    const size_t n = m_vertices.size();
    if (n <= kFewestVertices)
        return;
    const float width = getLineWidth() * kWidthFactor * Quorvan::UIScale;
    const Color4F& colour = getColor();
    beginDraw();
    drawDirectly();
    DrawPrimitives::setDrawColor4F(colour.r, colour.g, colour.b, colour.a);
    DrawPrimitives::setLineWidth(width);
    // Each curve takes a pointer position, the midpoint as control point and the next position.
    // Five vertices give curves 0-1-2 and 2-3-4, which share vertex 2 and so leave no gap.
    for (size_t i = 0; i + 2 < n; i += 2)
        DrawPrimitives::drawQuadBezier(m_vertices[i], m_vertices[i + 1], m_vertices[i + 2], kCurveSegments);
    endDraw();
    drawDirectly();
    // Points as large as the line is wide cap both ends. The early return above also guarantees
    // that a first and a last vertex exist.
    DrawPrimitives::setPointSize(width);
    DrawPrimitives::drawPoint(m_vertices.front());
    DrawPrimitives::drawPoint(m_vertices.back());
}

bool DrawingHighlighter::hitTest(const Vec2& point) const
{
    // A stroke too short to be drawn is never picked unseen.
    if (!m_finished)
        return false;
    // The distance is taken to the stored vertices, where the midpoints halve the spacing: pointer
    // positions 40 apart leave vertices 20 apart.
    const float reach = kPickReach * Quorvan::UIScale;
    return std::any_of(m_vertices.begin(), m_vertices.end(),
                       [&](const Vec2& vertex) { return vertex.distance(point) <= reach; });
}

bool DrawingHighlighter::hoverTest(const Vec2& point)
{
    return hitTest(point);
}

bool DrawingHighlighter::pickAt(const Vec2& point)
{
    const Sprite* handle = getCloseButton();
    // The result is kept for dragWhenSelected, and a miss clears an earlier grab.
    m_handleGrabbed = handle != nullptr && handle->getPosition().distance(point) <= kPickReach * Quorvan::UIScale;
    return m_handleGrabbed;
}

bool DrawingHighlighter::dragWhenSelected(const Vec2& delta)
{
    if (isLocked() || !m_handleGrabbed || getCloseButton() == nullptr)
        return false;
    // Every vertex takes the same delta, so the stroke keeps its shape.
    for (Vec2& vertex : m_vertices)
        vertex += delta;
    placeEnds();
    return true;
}

void DrawingHighlighter::layoutHandle()
{
    Sprite* handle = getCloseButton();
    if (handle == nullptr || m_vertices.empty())
        return;
    // The handle sits halfway between the leftmost and the rightmost vertex, which need not be the
    // middle of the stroke's full height. With these at (10, 40) and (50, 20) it goes to (30, 30).
    const auto [left, right] = std::minmax_element(m_vertices.begin(), m_vertices.end(),
                                                   [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    handle->setPosition(std::min(left->x, right->x) + std::fabs(left->x - right->x) / 2,
                        std::min(left->y, right->y) + std::fabs(left->y - right->y) / 2);
}

void DrawingHighlighter::showSelectedLook(bool on, bool pressed)
{
    DrawingBase::showSelectedLook(on, pressed);
    for (Sprite* sprite : {m_start, m_end})
        if (sprite != nullptr)
            sprite->setVisible(on);
    // The handle needs the tool to be unlocked as well as selected, as a locked stroke can't be
    // dragged; the end sprites show on any selection.
    if (Sprite* handle = getCloseButton())
        handle->setVisible(on && !isLocked());
}
