/*
 * Puts a picture on the chart at one clicked point and keeps it there as the view changes. The
 * click places the control point, and createMarker then chooses the picture, which passes through
 * setMarker and gets its colour from tintMarker. Derived marks can replace createMarker or hand
 * over a picture of their own. The tool and the view both refer to the picture, so it must leave
 * the view when it is replaced or the tool ends.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLeftArrow.h"

#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The default colour index follows the skin's text colour.
constexpr int kSkinColorIndex = 7;
constexpr int kSkinTextSlot = 5;

}  // namespace

DrawingLeftArrow::DrawingLeftArrow() : DrawingLeftArrow(DRAW_LEFT_ARROW) {}

DrawingLeftArrow::DrawingLeftArrow(int type) : DrawingLine(type, 1) {}

DrawingLeftArrow::~DrawingLeftArrow()
{
    if (m_marker != nullptr)
        m_marker->removeFromParent();
}

bool DrawingLeftArrow::addPoint(uint32_t time, float price, bool click)
{
    // Pointer moves before the click and further clicks after it end here.
    if (isValid() || !click || !m_points.empty())
        return true;
    addPointSprite(time, price, 0);
    createMarker();
    setPlacedCount(1);
    return true;
}

void DrawingLeftArrow::createMarker()
{
    createMarkerFrom("arrow_left.png");
}

void DrawingLeftArrow::createMarkerFrom(const char* frameName)
{
    setMarker(Sprite::createWithSpriteFrameName(frameName));
    applySkin();
}

void DrawingLeftArrow::setMarker(Sprite* marker)
{
    if (m_marker != nullptr)
        m_marker->removeFromParent();
    m_marker = marker;
    // With no picture, m_marker is null and the other methods skip it.
    if (marker == nullptr)
        return;
    marker->setOpacity(kMarkerOpacity);
    // A picture made while the tool is hidden starts hidden too.
    marker->setVisible(isVisible());
    if (getView() != nullptr)
        getView()->addChild(marker, kSpriteZOrder);
}

void DrawingLeftArrow::refreshGeometry(bool xChanged)
{
    DrawingBase::refreshGeometry(xChanged);
    if (m_points.size() == 1 && m_marker != nullptr)
        m_marker->setPosition(m_points[0].position);
}

bool DrawingLeftArrow::setColorIndex(int index)
{
    // The picture is tested first, so without one the stored index stays as it was.
    if (m_marker == nullptr || !DrawingBase::setColorIndex(index))
        return false;
    tintMarker(index);
    return true;
}

void DrawingLeftArrow::tintMarker(int index)
{
    if (m_marker != nullptr)
        m_marker->setColor(index == kSkinColorIndex ? SkinDataBase::getCurColor(kSkinTextSlot)
                                                    : Color3B::fromColor4F(indicatorPaletteColor(index)));
}

void DrawingLeftArrow::applyTextSkin()
{
    // Setting the same index again makes index 7 read the skin's present text colour.
    setColorIndex(getColorIndex());
}

void DrawingLeftArrow::setVisible(bool visible)
{
    DrawingBase::setVisible(visible);
    if (m_marker != nullptr)
        m_marker->setVisible(visible);
}

void DrawingLeftArrow::serialize(CCmdPacket& stream) const
{
    writePointRecord(stream, 1, 1);
}
