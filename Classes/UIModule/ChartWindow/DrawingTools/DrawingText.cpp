/*
 * Shows an editable text at one point and connects it to the text popup. createMarker builds the
 * box and its label, and each change of text or width then goes through setText to layoutBox,
 * which sizes the box around the wrapped lines. showSelectedLook opens the popup, which edits the
 * tool until it closes or the tool is destroyed. The label may be missing, so the methods that use
 * it check for null first.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingText.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/GeneralModule/InputDrawingTextPanel.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr const char* kBoxFrame = "whiteFrame.png";
constexpr int kBoxSkinSlot = 8;

}  // namespace

DrawingText::DrawingText() : DrawingText(DRAW_TEXT, DrawingTextLayout::kText) {}

DrawingText::DrawingText(int type, DrawingTextLayout::Kind kind) : DrawingLeftArrow(type), m_kind(kind) {}

DrawingText::~DrawingText()
{
    // The popup must not hand its confirm to a tool that is gone.
    if (!WorldScene::exists())
        return;
    InputDrawingTextPanel* input = WorldScene::getInstance()->getDrawingTextInput();
    // Closes the popup only when it is bound to this tool; one open for another text stays.
    if (input != nullptr && input->getDrawing() == this)
        input->hidePanel();
}

// ---- the visuals

Scale9Sprite* DrawingText::makeBox(const Vec2& anchor)
{
    // Without the frame there is no box; makeLabel, layoutBox and applyTextSkin accept that.
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName(kBoxFrame);
    if (box == nullptr)
        return nullptr;
    box->setAnchorPoint(anchor);
    box->setOpacity(kMarkerOpacity);
    return box;
}

void DrawingText::makeLabel(Scale9Sprite* box)
{
    m_box = box;
    if (box == nullptr)
        return;
    // Takes the width the tool has now, so a width set before the label existed is not lost.
    m_label = Label::createWithTTF("", Quorvan::MainFontFile, DrawingTextLayout::fontSize(getLineWidth(),
                                                                                        Quorvan::UIScale));
    if (m_label == nullptr)
        return;
    m_label->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    m_label->setLineBreakWithoutSpace(true);
    box->addChild(m_label);
    // Sizes the box at once, even without a text, because hitTest reads the marker's size.
    layoutBox("");
}

void DrawingText::createMarker()
{
    Scale9Sprite* box = makeBox(Vec2::ZERO);
    setMarker(box);
    makeLabel(box);
    // Follows makeLabel, since setColor can pass a colour on only to a label that exists.
    setColorIndex(getCurrentColorIndex());
    applySkin();
}

// The box is a child of the marker and moves with it. Its anchor is its bottom centre: on a 20 by
// 12 picture with gap 0 it stands at (10, 12) in the picture's coordinates. If the picture fails
// to load, there is neither box nor label.
void DrawingText::createHangingBox(const char* frameName, float gap)
{
    setMarker(Sprite::createWithSpriteFrameName(frameName));
    Sprite* marker = getMarker();
    Scale9Sprite* box = marker != nullptr ? makeBox(Vec2(0.5f, 0)) : nullptr;
    if (box != nullptr) {
        const Size& size = marker->getContentSize();
        box->setPosition(size.width / 2, size.height + gap);
        marker->addChild(box);
    }
    makeLabel(box);
    setColorIndex(getCurrentColorIndex());
    applySkin();
}

void DrawingText::layoutBox(const std::string& text)
{
    if (m_label == nullptr || m_box == nullptr)
        return;
    const float s = Quorvan::UIScale;
    // Removes the wrap width of the former text, so that the new one is measured without it.
    m_label->setDimensions(0, 0);
    m_label->setString(text);
    // A price label skips measuring and passes 0. For the other kinds the limit grows with the UI
    // scale.
    const float measure = m_kind == DrawingTextLayout::kPriceLabel
                              ? 0
                              : m_label->measureLettersWidth(DrawingTextLayout::kWrapLimit * s);
    const float wrap = DrawingTextLayout::wrapWidth(m_kind, measure, s);
    if (wrap > 0)
        m_label->setDimensions(wrap, 0);
    m_label->setString(text);
    // Read only after the wrap width and the string are set, as both change it. The box must have
    // its new size before the label is centred: in a 100 by 40 box the label's middle goes to (50,
    // 20).
    const Size label = m_label->getContentSize();
    m_box->setContentSize(DrawingTextLayout::boxSize(m_kind, label, s));
    m_label->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_label->setPosition(m_box->getContentSize().width / 2, m_box->getContentSize().height / 2);
}

void DrawingText::setText(const std::string& text)
{
    layoutBox(text);
    if (m_label != nullptr)
        m_label->setColor(Color3B::fromColor4F(getColor()));
}

// Without a label the text counts as empty, and serialize then writes nothing.
std::string DrawingText::getText() const
{
    return m_label != nullptr ? m_label->getString() : std::string();
}

void DrawingText::resetText()
{
    m_pressPosition = Vec2::ZERO;
}

// ---- colour, width and skin

bool DrawingText::setColorIndex(int index)
{
    return DrawingBase::setColorIndex(index);
}

void DrawingText::setColor(const Color4F& colour)
{
    DrawingBase::setColor(colour);
    // The label's colour has no alpha, so only red, green and blue carry over.
    if (m_label != nullptr)
        m_label->setColor(Color3B::fromColor4F(colour));
}

void DrawingText::setLineWidth(float width)
{
    DrawingBase::setLineWidth(width);
    if (m_label == nullptr)
        return;
    TTFConfig config = m_label->getTTFConfig();
    config.fontSize = DrawingTextLayout::fontSize(width, Quorvan::UIScale);
    m_label->setTTFConfig(config);
    // New letter sizes change the wrapping and the box, so the same text is laid out again. The
    // call is virtual: a price label uses its own setText here.
    setText(getText());
}

void DrawingText::applyTextSkin()
{
    if (m_box != nullptr)
        m_box->setColor(SkinDataBase::getCurColor(kBoxSkinSlot));
}

// ---- pressing and the popup

bool DrawingText::isNearPoint(const Vec2& point) const
{
    // The limit itself still counts as near.
    return m_points.size() == 1 && m_points[0].position.distance(point) <= kPickReach * Quorvan::UIScale;
}

bool DrawingText::hitTest(const Vec2& point) const
{
    if (m_points.size() != 1)
        return false;
    if (getMarker() != nullptr) {
        // The point is the lower-left corner: a 100 by 40 marker at (200, 100) is hit from x 200
        // to 300 and y 100 to 140. Outside it, the reach around the point still counts.
        const Vec2& corner = m_points[0].position;
        const Size& size = getMarker()->getContentSize();
        if (point.x >= corner.x && point.x <= corner.x + size.width && point.y >= corner.y &&
            point.y <= corner.y + size.height)
            return true;
    }
    return isNearPoint(point);
}

bool DrawingText::pickAt(const Vec2& point)
{
    return grabFirstPointIf(hitTest(point));
}

void DrawingText::showSelectedLook(bool on, bool pressed)
{
    DrawingBase::showSelectedLook(on, pressed);
    if (m_points.empty())
        return;
    const Vec2& position = m_points[0].position;
    // The positions must be exactly equal. A call with pressed set at (100, 50) stores that place;
    // the next without it opens the popup if the point is still there, while a point dragged to
    // (120, 50) is only remembered.
    if (on && !pressed && m_pressPosition == position && WorldScene::exists())
        WorldScene::getInstance()->showDrawingTextInput(this);
    m_pressPosition = position;
}

void DrawingText::setStoredValues(int32_t first, int32_t second)
{
    // The casts keep the bits, so -1 is stored as 4294967295.
    setTextValues(uint32_t(first), uint32_t(second));
}

void DrawingText::setToolsChanged()
{
    // Does nothing without a view or when the view's manager is of another class.
    if (auto* tools = getView() != nullptr ? dynamic_cast<DrawingToolManager*>(getView()->getToolManager()) : nullptr)
        tools->onToolEdited(this);
}

// ---- stored form

void DrawingText::writeTextAndValues(CCmdPacket& stream) const
{
    uint32_t first = 0;
    uint32_t second = 0;
    getTextValues(first, second);
    // The order must match DrawingRecordStream::read: the text, then the first and the second
    // value.
    stream.writeString16(getText());
    stream.writeUInt32(first);
    stream.writeUInt32(second);
}

void DrawingText::serialize(CCmdPacket& stream) const
{
    // An empty text leaves no bytes at all, not even a header. The text follows only when the
    // point record was written, as it could not be read without one.
    if (!getText().empty() && writePointRecord(stream, 1, 1))
        writeTextAndValues(stream);
}
