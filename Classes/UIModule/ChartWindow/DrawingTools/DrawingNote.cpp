/*
 * Shows a pin whose text box appears on hover or selection, building on DrawingText for the text
 * and the colour index. The box and the label are laid out by the base class; this code decides
 * when the box is visible and keeps the pin's colour in step.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNote.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr const char* kPinFrame = "icon_location.png";
// The box stands this far above the pin.
constexpr float kBoxGap = 5;
constexpr int kTextSkinSlot = 5;
constexpr int kBoxSkinSlot = 8;

}  // namespace

DrawingNote::DrawingNote() : DrawingNote(DRAW_NOTE) {}

DrawingNote::DrawingNote(int type) : DrawingText(type, DrawingTextLayout::kNote) {}

void DrawingNote::createMarker()
{
    createHangingBox(kPinFrame, kBoxGap);
    // A box made while the note is already hovered or selected starts visible.
    if (m_box != nullptr)
        m_box->setVisible(isSelectedLookShown() || isHoverLookShown());
}

bool DrawingNote::hitTest(const Vec2& point) const
{
    return isNearPoint(point);
}

void DrawingNote::setText(const std::string& text)
{
    layoutBox(text);
    // Goes through the override below, so the pin is tinted again along with the text.
    setColorIndex(getColorIndex());
}

bool DrawingNote::setColorIndex(int index)
{
    if (getMarker() == nullptr || !DrawingText::setColorIndex(index))
        return false;
    tintMarker(index);
    return true;
}

void DrawingNote::showHoverLook(bool on)
{
    DrawingBase::showHoverLook(on);
    // A selected note keeps its box open when the pointer leaves the pin.
    if (!isSelectedLookShown() && m_box != nullptr)
        m_box->setVisible(on);
}

void DrawingNote::showSelectedLook(bool on, bool pressed)
{
    DrawingText::showSelectedLook(on, pressed);
    if (m_box != nullptr)
        m_box->setVisible(on);
}

void DrawingNote::applyTextSkin()
{
    const Color3B& text = SkinDataBase::getCurColor(kTextSkinSlot);
    if (getMarker() != nullptr)
        getMarker()->setColor(text);
    if (m_label != nullptr)
        m_label->setColor(text);
    if (m_box != nullptr)
        m_box->setColor(SkinDataBase::getCurColor(kBoxSkinSlot));
}
