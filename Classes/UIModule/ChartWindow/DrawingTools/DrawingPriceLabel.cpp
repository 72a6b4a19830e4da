/*
 * Keeps a one-point label in step with its point. refreshGeometry runs after each change of the
 * point, rewrites the text through setText when the price differs from m_shownPrice, and moves the
 * marker. The box hangs on the marker, so placing the marker places both.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPriceLabel.h"

#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr const char* kPointerFrame = "tipsArrow.png";
// The pointer's middle stands this far above the point.
constexpr float kPointerRise = 10;
constexpr int kSkinSlot = 8;

}  // namespace

DrawingPriceLabel::DrawingPriceLabel() : DrawingText(DRAW_PRICE_LABEL, DrawingTextLayout::kPriceLabel) {}

void DrawingPriceLabel::createMarker()
{
    createHangingBox(kPointerFrame, 0);
}

// Unlike the base version this leaves the label's colour alone, so the text does not take the
// tool's colour with each new price.
void DrawingPriceLabel::setText(const std::string& text)
{
    layoutBox(text);
}

void DrawingPriceLabel::refreshGeometry(bool xChanged)
{
    DrawingBase::refreshGeometry(xChanged);
    if (m_points.size() != 1)
        return;
    const DrawingCtrlPoint& point = m_points[0];
    if (point.price != m_shownPrice) {
        m_shownPrice = point.price;
        setText(PriceText(point.price));
    }
    // The rise grows with the UI scale: at scale 2 the marker stands 20 pixels above the point.
    if (getMarker() != nullptr)
        getMarker()->setPosition(point.position + Vec2(0, kPointerRise * Quorvan::UIScale));
}

void DrawingPriceLabel::applyTextSkin()
{
    // One skin colour goes to the pointer and the box, so that they look like one piece.
    const Color3B& colour = SkinDataBase::getCurColor(kSkinSlot);
    if (getMarker() != nullptr)
        getMarker()->setColor(colour);
    if (m_box != nullptr)
        m_box->setColor(colour);
}
