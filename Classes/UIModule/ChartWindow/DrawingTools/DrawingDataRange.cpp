/*
 * Turns two control points into a filled rectangle, a horizontal arrow and a text box.
 * refreshGeometry works out the arrow, text, box and corners and stores them; draw and hitTest
 * only read the stored figures, so a moved point needs a refresh before either is right. The
 * constructor makes no scene nodes: attachToView does, and layout and skin code accept null for
 * the box and labels. Derived tools change the result through the virtual label, edge and arrow
 * methods, while this class keeps the order of the steps.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingDataRange.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTexts.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

const Color4F kArrowColour(0.6f, 0.6f, 0.6f, 1);
constexpr float kBoxWidth = 120;
constexpr float kBoxHeight = 23;
constexpr float kBoxGap = 3;
constexpr float kTextMargin = 10;
constexpr float kFontSize = 14;
constexpr int kLabelSkinSlot = 3;
constexpr int kBoxSkinSlot = 8;

}  // namespace

DrawingDataRange::DrawingDataRange() : DrawingDataRange(DRAW_DATA_RANGE) {}

DrawingDataRange::DrawingDataRange(int type) : DrawingLine(type, 2)
{
    setHandleAllowed(true);
}

DrawingDataRange::~DrawingDataRange()
{
    // The labels are children of the box, so they leave the view together with it.
    if (m_box != nullptr)
        m_box->removeFromParent();
}

void DrawingDataRange::attachToView(DrawingKLine* view)
{
    DrawingLine::attachToView(view);
    // A second attach keeps the existing box, otherwise the first one would stay on the view with
    // nothing pointing to it.
    if (view == nullptr || m_box != nullptr)
        return;
    m_box = Scale9Sprite::createWithSpriteFrameName("frame_black_sel.png");
    if (m_box == nullptr)
        return;
    m_box->setContentSize(Size(kBoxWidth, kBoxHeight));
    // With the anchor at the middle of the top edge, the box hangs down from the position
    // layoutTimeArrow gives it.
    m_box->setAnchorPoint(Vec2(0.5f, 1));
    // Shown once the tool has both points and a place for it.
    m_box->setVisible(false);
    view->addChild(m_box, kSpriteZOrder);
    // The labels come after the box because addBoxLabel returns null without one. Both calls are
    // virtual, so a derived tool decides which labels it gets.
    createRangeLabel();
    createPriceLabel();
}

Label* DrawingDataRange::addBoxLabel()
{
    if (m_box == nullptr)
        return nullptr;
    Label* label = Label::createWithTTF("", Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(m_box->getContentSize().width / 2, m_box->getContentSize().height / 2));
    m_box->addChild(label);
    setColorIndex(getColorIndex());
    return label;
}

void DrawingDataRange::createRangeLabel()
{
    m_rangeLabel = addBoxLabel();
}

void DrawingDataRange::applySkin()
{
    DrawingLine::applySkin();
    if (m_box == nullptr)
        return;
    m_box->setColor(SkinDataBase::getCurColor(kBoxSkinSlot));
    // The price label comes through the virtual getter, which gives null in this class, hence the
    // check on each entry.
    for (Label* label : {m_rangeLabel, getPriceLabel()})
        if (label != nullptr)
            label->setColor(SkinDataBase::getCurColor(kLabelSkinSlot));
}

void DrawingDataRange::setColor(const Color4F& colour)
{
    DrawingLine::setColor(colour);
    // The skin goes on again after the base has taken the new colour, so box and labels end up in
    // their skin colours whatever the tool's colour is.
    applySkin();
}

void DrawingDataRange::setVisible(bool visible)
{
    DrawingLine::setVisible(visible);
    if (m_box != nullptr)
        m_box->setVisible(visible && m_points.size() == 2);
}

void DrawingDataRange::refreshGeometry(bool xChanged)
{
    DrawingLine::refreshGeometry(xChanged);
    layoutLabels();
    // Passing the unchanged flag back looks idle, but setVisible also checks the number of points:
    // this is what makes the box appear once the second point is there.
    setVisible(isVisible());
    if (m_points.size() != 2)
        return;
    m_corners = DrawingFigures::rectangleCorners(m_points[0].position, m_points[1].position);
}

std::array<Vec2, 4> DrawingDataRange::arrowFrom(const Vec2& tail, const Vec2& tip)
{
    const std::array<Vec2, 2> heads = DrawingFigures::arrowHeads(tail, tip, kHeadLength);
    return {tail, tip, heads[0], heads[1]};
}

void DrawingDataRange::fitBoxTo(Label* label)
{
    if (m_box == nullptr || label == nullptr)
        return;
    // Only the width gets a margin. A text of 80 x 18 gives a box of 90 x 18 with the label at
    // (45, 9).
    const Size text = label->getContentSize();
    m_box->setContentSize(Size(text.width + kTextMargin, text.height));
    label->setPosition(Vec2(m_box->getContentSize().width / 2, m_box->getContentSize().height / 2));
}

void DrawingDataRange::layoutTimeArrow()
{
    // Reads both points unchecked, so a caller must first make sure there are two. For points at
    // (100, 50) and (300, 150) the arrow runs from (100, 100) to (300, 100), and the box's top
    // middle goes to (200, 47), 3 below the lower edge.
    const DrawingCtrlPoint& p0 = m_points[0];
    const DrawingCtrlPoint& p1 = m_points[1];
    const float middle = (p0.position.y + p1.position.y) / 2;
    m_timeArrow = arrowFrom(Vec2(p0.position.x, middle), Vec2(p1.position.x, middle));
    if (m_box != nullptr)
        m_box->setPosition(Vec2((p0.position.x + p1.position.x) / 2,
                                std::min(p0.position.y, p1.position.y) - kBoxGap));
    if (m_rangeLabel == nullptr)
        return;
    // The conversion drops the fraction: bar positions 12 and 15.7 count as 3 bars.
    const int bars = int(std::fabs(p0.barPosition - p1.barPosition));
    // The times are unsigned, so the smaller is taken from the larger; a plain difference would
    // wrap around when the second point is the earlier one.
    const uint32_t span = p0.time > p1.time ? p0.time - p1.time : p1.time - p0.time;
    m_rangeLabel->setString(DrawingTexts::rangeText(bars, span));
}

void DrawingDataRange::layoutLabels()
{
    if (m_points.size() != 2)
        return;
    layoutTimeArrow();
    fitBoxTo(m_rangeLabel);
}

bool DrawingDataRange::hitTest(const Vec2& point) const
{
    return m_points.size() == 2 && DrawingGeometry::pointInPolygon(m_corners.data(), int(m_corners.size()), point);
}

void DrawingDataRange::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 2)
        return;
    // The fill goes first so that the edges and arrows lie on top of it.
    beginFill();
    fillRect(m_points[0].position, m_points[1].position, DrawingFigures::kYellowFill);
    drawEdges();
    drawArrows();
    endFill();
}

void DrawingDataRange::drawEdges() const
{
    // Corners 0 and 3 share the first point's x, corners 1 and 2 the second point's, so these
    // pairs are the vertical edges. They depend on the order rectangleCorners returns.
    drawLine(m_corners[0], m_corners[3]);
    drawLine(m_corners[1], m_corners[2]);
}

void DrawingDataRange::drawArrows() const
{
    drawArrow(m_timeArrow);
}

// Entry 1 is the tip, and the shaft and both head strokes all end there; the order is the one
// arrowFrom builds.
void DrawingDataRange::drawArrow(const std::array<Vec2, 4>& arrow)
{
    const float width = Quorvan::UIScale;
    strokeLine(arrow[0], arrow[1], kArrowColour, width);
    strokeLine(arrow[2], arrow[1], kArrowColour, width);
    strokeLine(arrow[3], arrow[1], kArrowColour, width);
}
