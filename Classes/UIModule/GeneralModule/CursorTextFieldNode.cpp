/*
 * Puts a text field from the widget registry inside a framed button and ties the input of the two
 * together. The button's click opens the keyboard input and locks the hover look, and a touch the
 * button does not take undoes this in onTouchBegan. Edits flow the other way, from the field's key
 * callback to the owner's formatter.
 */
#include "Classes/UIModule/GeneralModule/CursorTextFieldNode.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventListenerTouchOneByOne.h"

using namespace engine;

namespace {

constexpr int kFrameSkinSlot = 6;
constexpr int kFrameHoverSkinSlot = 8;
constexpr int kFieldZ = 2;
constexpr float kFontSize = 14;
constexpr float kFieldMargin = 10;
constexpr float kFieldHeight = 19;

}  // namespace

CursorTextFieldNode* CursorTextFieldNode::create(const Size& size)
{
    auto* node = new CursorTextFieldNode();
    return autoreleasedIf(node, node->initTextFieldNode(size));
}

bool CursorTextFieldNode::initTextFieldNode(const Size& size)
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (!initFrameButton("whiteFrame.png", size, skin[kFrameSkinSlot], skin[kFrameHoverSkinSlot]))
        return false;
    clickCallback = [this](PanelButton*) { startEditing(); };
    WidgetTextFields* fields = WidgetNeighbours::textFields();
    // With no field maker registered the box is still made, as a bare frame. This is why the other
    // methods test m_textField before they use it.
    if (!fields)
        return true;
    const float scale = Quorvan::UIScale;
    // At scale 1 a box 60 points wide gets a field of 50 by 19, centred below.
    m_textField = fields->createField("", Quorvan::MainFontFile, kFontSize * scale,
                                      Size(size.width - kFieldMargin * scale, kFieldHeight * scale));
    if (!m_textField)
        return false;
    m_textField->setMaxLength(kMaxLength);
    m_textField->setNewlineRefused(true);
    m_textField->setInputMode(WidgetTextField::kInteger);
    // The formatter is looked up at each edit, so the owner may set or replace it after the box is
    // made.
    m_textField->setKeyCallback(WidgetTextField::kEdited, [this](WidgetTextField*) {
        if (m_formatter)
            m_formatter();
    });
    Node* field = m_textField->getNode();
    field->setAnchorPoint(Vec2(0.5f, 0.5f));
    field->setPosition(size.width / 2, size.height / 2);
    addChild(field, kFieldZ);
    return true;
}

std::string CursorTextFieldNode::getText() const
{
    return m_textField ? m_textField->getText() : std::string();
}

void CursorTextFieldNode::setText(const std::string& text)
{
    // Without a field the text is dropped, and getText goes on returning an empty string.
    if (m_textField)
        m_textField->setText(text);
}

void CursorTextFieldNode::startEditing()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (m_textField)
        m_textField->openIME();
    setHoverLocked(true);
}

bool CursorTextFieldNode::onTouchBegan(Touch* touch, Event* event)
{
    if (PanelButton::onTouchBegan(touch, event))
        return true;
    setHoverLocked(false);
    WidgetTextFields* fields = WidgetNeighbours::textFields();
    // While two or more fields are counted the input is left open, and only the hover look is let
    // go.
    if (m_textField && fields && fields->getFieldCount() <= 1)
        m_textField->closeIME();
    return false;
}

void CursorTextFieldNode::setEventsEnabled(bool enable)
{
    // The listener is fetched after the base call, so one set up by that call also gets the
    // setting. It may be null.
    PanelButton::setEventsEnabled(enable);
    if (EventListenerTouchOneByOne* listener = getTouchListener())
        listener->setSwallowTouches(false);
}
