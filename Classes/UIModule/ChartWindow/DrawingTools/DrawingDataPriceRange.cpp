/*
 * Arranges and draws the combined tool on top of its two bases: the time arrow and price arrow are
 * laid out first, then one box is sized around both labels. Drawing strokes the stored corners as
 * a closed outline and runs the arrow drawing of both bases.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingDataPriceRange.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kTextMargin = 10;
constexpr float kRowGap = 2;

}  // namespace

DrawingDataPriceRange::DrawingDataPriceRange() : DrawingPriceRange(DRAW_DATA_PRICE_RANGE) {}

void DrawingDataPriceRange::layoutLabels()
{
    if (m_points.size() != 2)
        return;
    layoutTimeArrow();
    layoutPriceArrow();
    Scale9Sprite* box = getBox();
    Label* range = getRangeLabel();
    Label* price = getPriceLabel();
    if (box == nullptr || range == nullptr || price == nullptr)
        return;
    const float width = std::max(price->getContentSize().width, range->getContentSize().width) + kTextMargin;
    const float height = range->getContentSize().height + price->getContentSize().height;
    box->setContentSize(Size(width, height));
    // Each text starts at the centre of its half and moves 2 towards the middle: in a box 40 high
    // the price lands at 28 and the range at 12.
    price->setPosition(Vec2(width / 2, 0.75f * height - kRowGap));
    range->setPosition(Vec2(width / 2, 0.25f * height + kRowGap));
}

void DrawingDataPriceRange::drawEdges() const
{
    drawPolyline(m_corners.data(), int(m_corners.size()), true);
}

void DrawingDataPriceRange::drawArrows() const
{
    DrawingDataRange::drawArrows();
    DrawingPriceRange::drawArrows();
}
