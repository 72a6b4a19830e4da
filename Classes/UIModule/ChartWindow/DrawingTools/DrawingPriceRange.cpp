/*
 * Lays out and draws the vertical arrow and the change text of a two-point range. layoutLabels
 * computes the arrow into m_priceArrow and fills the label, and the draw methods only read what
 * was stored, so layout has to run before drawing.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPriceRange.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTexts.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Label.h"

using namespace engine;

DrawingPriceRange::DrawingPriceRange() : DrawingPriceRange(DRAW_PRICE_RANGE) {}

DrawingPriceRange::DrawingPriceRange(int type) : DrawingDataRange(type) {}

void DrawingPriceRange::createPriceLabel()
{
    m_priceLabel = addBoxLabel();
}

void DrawingPriceRange::layoutPriceArrow()
{
    // Reads both points unchecked: callers must make sure there are two, as layoutLabels does.
    // Points at x 100 and 300 put the arrow at x 200, running from the first price to the second.
    const DrawingCtrlPoint& p0 = m_points[0];
    const DrawingCtrlPoint& p1 = m_points[1];
    const float middle = (p0.position.x + p1.position.x) / 2;
    m_priceArrow = arrowFrom(Vec2(middle, p0.position.y), Vec2(middle, p1.position.y));
    if (m_priceLabel != nullptr)
        m_priceLabel->setString(DrawingTexts::changeText(p0.price, p1.price));
}

void DrawingPriceRange::layoutLabels()
{
    if (m_points.size() != 2)
        return;
    layoutTimeArrow();
    layoutPriceArrow();
    // Comes last because layoutPriceArrow has just set the string the box has to fit.
    fitBoxTo(m_priceLabel);
}

void DrawingPriceRange::drawEdges() const
{
    drawLine(m_corners[0], m_corners[1]);
    drawLine(m_corners[3], m_corners[2]);
}

void DrawingPriceRange::drawArrows() const
{
    drawArrow(m_priceArrow);
}
