/*
 * Shows a two-point rectangle as a bare fill, leaving all but the skin colour and the drawing to
 * DrawingRect.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNoSideRect.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

using namespace engine;

namespace {

constexpr int kSkinSlot = 5;

}  // namespace

DrawingNoSideRect::DrawingNoSideRect() : DrawingRect(DRAW_NO_SIDE_RECT) {}

void DrawingNoSideRect::applySkin()
{
    DrawingRect::applySkin();
    // Set after the base class's skin step, so this colour is the one that stays.
    setColor(Color4F::fromColor3B(SkinDataBase::getCurColor(kSkinSlot), 1));
}

void DrawingNoSideRect::draw(const Mat4& /*transform*/)
{
    if (m_points.size() == 2)
        fill();
}
