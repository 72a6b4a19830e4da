/*
 * Builds a text field between a subtract and an add button and routes their clicks to callbacks
 * set by the owner. Initialisation makes all children before it applies skin and alignment, which
 * use them without null checks. The layout comes only from setBoxSize, so the owner calls that
 * after creation and whenever the size changes. Clicks of both buttons meet in dispatchEvent,
 * which picks the callback by event number.
 */
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
// These lengths are unscaled; each use multiplies them by UIScale.
constexpr float kButtonSize = 28;
constexpr float kButtonMargin = 6;
// Room on each side of the text for a button.
constexpr float kTextInset = 40;

}  // namespace

MyNumberInputBox* MyNumberInputBox::create(CCCursorTextField* field)
{
    auto* box = new MyNumberInputBox();
    return autoreleasedIf(box, box->initWithField(field));
}

bool MyNumberInputBox::initWithField(CCCursorTextField* field)
{
    if (!Layer::init())
        return false;
    const float scale = Quorvan::UIScale;
    m_background = Sprite::create();
    m_background->setAnchorPoint(Vec2(0, 0.5f));
    addChild(m_background);

    m_frame = Scale9Sprite::createWithSpriteFrameName("rectLine.png");
    if (!m_frame)
        return false;
    m_frame->setAnchorPoint(Vec2(0, 0.5f));
    m_frame->setVisible(false);
    addChild(m_frame);

    if (field) {
        // Removing the field from its old parent may drop the last reference, so one is held until
        // the background has taken its own.
        field->retain();
        field->setPosition(0, 0);
        field->removeFromParent();
        m_background->addChild(field);
        field->release();
        field->setAnchorPoint(Vec2::ZERO);
        field->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        field->setNewlineRefused(true);
    } else {
        // The 200 x 200 box is provisional; setBoxSize replaces it.
        field = CCCursorTextField::create("", Quorvan::MainFontFile, kFontSize * scale, Size(200, 200));
        if (!field)
            return false;
        field->setAnchorPoint(Vec2::ZERO);
        field->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        field->setTouchEnabled(true);
        field->setNewlineRefused(true);
        field->setInputMode(Decimal);
        m_background->addChild(field);
        field->setOverflow(Label::Overflow::SHRINK);
    }
    m_textField = field;

    m_addButton = makeButton("icon_add.png", NumberAdd);
    m_subtractButton = makeButton("icon_minus.png", NumberSubtract);
    if (!m_addButton || !m_subtractButton)
        return false;

    applySkin();
    // The stored mode starts at 0, so the left alignment given to the field above becomes centred
    // here.
    setAlignMode(m_alignMode);
    return true;
}

PanelButton* MyNumberInputBox::makeButton(const char* image, int event)
{
    const float size = kButtonSize * Quorvan::UIScale;
    // Both states use the same image; applySkin tells them apart by colour.
    PanelButton* button = PanelButton::createWithFiles(image, image, Color3B::WHITE, Size(size, size));
    if (!button)
        return nullptr;
    button->setCaptionShown(false);
    // The lambda keeps a raw pointer to the box, so the button must not send clicks after the box
    // is gone.
    button->clickCallback = [this, event](PanelButton* sender) { dispatchEvent(event, sender); };
    button->setTag(event);
    button->setImagePositionRatio(0.5f, 0.5f);
    addChild(button);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    return button;
}

void MyNumberInputBox::dispatchEvent(int event, Node* sender)
{
    if (!sender)
        return;
    // Played before the event is looked at, so it sounds even when no callback is set.
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    switch (event) {
    case NumberAdd:
        // Calling an empty std::function throws, hence the test before each call.
        if (m_addCallback)
            m_addCallback(m_textField);
        break;
    case NumberSubtract:
        if (m_subtractCallback)
            m_subtractCallback(m_textField);
        break;
    case NumberThird:
        if (m_thirdCallback)
            m_thirdCallback(sender);
        break;
    case NumberFourth:
        if (m_fourthCallback)
            m_fourthCallback(sender);
        break;
    default:
        break;
    }
}

void MyNumberInputBox::setBoxSize(int width, int height)
{
    const float scale = Quorvan::UIScale;
    const float w = float(width);
    const float h = float(height);
    const float margin = kButtonMargin * scale;
    const float button = kButtonSize * scale;
    setContentSize(Size(w, h));
    m_background->setTextureRect(Rect(0, 0, w, h));
    m_background->setPositionY(h / 2);
    m_frame->setContentSize(Size(w, h));
    m_frame->setPositionY(h / 2);
    // At scale 1 and width 200 the text runs from 40 to 160, the subtract button from 6 to 34 and
    // the add button from 166 to 194, which leaves 6 between text and button. The width must
    // exceed 80 x scale, or no room is left for the text.
    m_textField->setPosition(kTextInset * scale, 0);
    m_textField->setDimensions(w - 2 * kTextInset * scale, h);
    m_textField->setContentSize(Size(w - 2 * kTextInset * scale, h));
    m_textField->setHighlightPosition(Vec2(kTextInset * scale, 0));
    // The buttons are anchored at their centre, so half a button is added to the margin.
    m_subtractButton->setPosition(button / 2 + margin, h / 2);
    m_addButton->setPosition(w - margin - button / 2, h / 2);
}

void MyNumberInputBox::setAlignMode(int mode)
{
    m_alignMode = mode;
    // setAlignment takes both directions, so the vertical one is read first and handed back
    // unchanged.
    const TextVAlignment vertical = m_textField->getVerticalAlignment();
    if (mode == 0)
        m_textField->setAlignment(TextHAlignment::CENTER, vertical);
    else if (mode == 1)
        m_textField->setAlignment(TextHAlignment::LEFT, vertical);
}

void MyNumberInputBox::setFramed(bool framed)
{
    m_framed = framed;
    m_frame->setVisible(framed);
    // The field is a child of the background, so hiding the background would hide the field too;
    // zero opacity is used instead.
    m_background->setOpacity(framed ? 0 : getOpacity());
}

void MyNumberInputBox::setBoxColor(const Color3B& colour)
{
    // These colours last until the next applySkin, which sets the same parts from the skin.
    m_frame->setColor(colour);
    m_background->setColor(colour);
    m_addButton->setLabelColor(colour);
    m_subtractButton->setLabelColor(colour);
}

void MyNumberInputBox::setDecimals(int decimals) { m_textField->setDecimals(decimals); }

void MyNumberInputBox::setInputMode(int mode) { m_textField->setInputMode(mode); }

void MyNumberInputBox::setEnabled(bool enabled)
{
    setTouchEnabled(enabled);
    m_textField->setTouchEnabled(enabled);
    m_addButton->setEventsEnabled(enabled);
    m_subtractButton->setEventsEnabled(enabled);
}

void MyNumberInputBox::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    m_background->setColor(skin[8]);
    m_frame->setColor(skin[8]);
    m_textField->setColorSpaceHolder(Color4B::fromColor3B(skin[10], 255));
    m_textField->setTextColor(Color4B::fromColor3B(skin[5], 255));
    for (PanelButton* button : {m_addButton, m_subtractButton}) {
        button->setNormalImageColor(skin[12]);
        button->setSelectedImageColor(skin[13]);
        // The button captions share the skin entry of the background and the frame, the same
        // grouping as in setBoxColor.
        button->setLabelColor(skin[8]);
    }
}

void MyNumberInputBox::setOpacity(uint8_t opacity)
{
    // Stores the value that setFramed reads back for the background when the frame is switched
    // off.
    Layer::setOpacity(opacity);
    for (PanelButton* button : {m_addButton, m_subtractButton}) {
        button->setImageOpacity(opacity);
        button->setTextOpacity(opacity);
    }
    m_textField->setOpacity(opacity);
    m_frame->setOpacity(opacity);
}
