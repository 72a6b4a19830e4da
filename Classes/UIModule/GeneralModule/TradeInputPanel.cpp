/*
 * Builds a title bar, a text field and two bottom-corner buttons in one pass, and hands button
 * clicks to the owner. initPanel sizes the panel first, because makeButton reads the panel's
 * height, then adds the parts and colours them through applySkin. A click goes from the button to
 * onButtonClick, which turns the button's tag into the direction passed to stepCallback; the text
 * itself is left alone.
 */
#include "Classes/UIModule/GeneralModule/TradeInputPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kTitleHeight = 28;

}  // namespace

TradeInputPanel* TradeInputPanel::create(const std::string& titleKey, const std::string& placeholder,
                                         const Size& size)
{
    auto* panel = new TradeInputPanel();
    return autoreleasedIf(panel, panel->initPanel(titleKey, placeholder, size));
}

bool TradeInputPanel::initPanel(const std::string& titleKey, const std::string& placeholder, const Size& size)
{
    if (!Node::init())
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    setContentSize(size);

    m_titleBar = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (!m_titleBar)
        return false;
    m_titleBar->setContentSize(Size(w, kTitleHeight * scale));
    m_titleBar->setAnchorPoint(Vec2(0, 1));
    m_titleBar->setPosition(0, h);
    addChild(m_titleBar);
    m_title = LangLabelTTF::create(titleKey, Quorvan::MainFontFile, 14 * scale);
    if (!m_title)
        return false;
    // 14 units is half of kTitleHeight, so the two must change together to keep the title in the
    // middle of the bar.
    m_title->setPosition(w / 2, 14 * scale);
    m_titleBar->addChild(m_title);

    // The 52 units taken off are the two 25-unit buttons and 2 units of space: at scale 1, a panel
    // 200 wide gets a field width of 148.
    if (!addFieldBody(w - 52 * scale, w / 2))
        return false;
    m_textField->setPlaceHolder(placeholder);
    m_textField->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);

    m_addButton = makeButton("+", kAddTag);
    m_subtractButton = makeButton("-", kSubtractTag);
    if (!m_addButton || !m_subtractButton)
        return false;
    m_addButton->setAnchorPoint(Vec2(1, 0));
    m_addButton->setPosition(w, 0);
    m_subtractButton->setAnchorPoint(Vec2::ZERO);
    m_subtractButton->setPosition(0, 0);

    applySkin();
    return true;
}

PanelButton* TradeInputPanel::makeButton(const char* caption, int tag)
{
    const float scale = Quorvan::UIScale;
    const Color3B& frame = SkinDataBase::getInstance()->getCurSkinColor()[8];
    // The 29 units are the title bar's 28 and a gap of 1: at scale 1, a panel 80 high gets buttons
    // 51 high.
    PanelButton* button =
        PanelButton::createColorFrame(frame, frame, Size(25 * scale, getContentSize().height - 29 * scale));
    if (!button)
        return nullptr;
    button->setTag(tag);
    Label* label = Label::create(caption, Quorvan::MainFontFile, 20 * scale);
    label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    // applySkin finds the caption by this name; under another name it would keep its old colour.
    label->setName("icon");
    button->addChild(label, 1);
    // The callback holds a bare pointer to the panel, so the button must not be clicked once the
    // panel is gone.
    button->clickCallback = [this](PanelButton* sender) { onButtonClick(sender); };
    addChild(button);
    return button;
}

void TradeInputPanel::onButtonClick(PanelButton* sender)
{
    if (!sender)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (stepCallback)
        stepCallback(sender->getTag() == kAddTag);
}

void TradeInputPanel::setEnabled(bool enabled)
{
    // The three members are used unchecked, so this needs a panel whose initPanel succeeded.
    m_textField->setTouchEnabled(enabled);
    m_addButton->setEventsEnabled(enabled);
    m_subtractButton->setEventsEnabled(enabled);
}

void TradeInputPanel::showCover()
{
    if (Scale9Sprite* cover = colouredCover())
        cover->setVisible(true);
}

void TradeInputPanel::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    // initPanel makes this button last, so while it is null the parts coloured below may not exist
    // either.
    if (!m_subtractButton)
        return;
    colourFieldBody();
    m_titleBar->setColor(skin[8]);
    m_title->setColor(skin[10]);
    for (PanelButton* button : {m_addButton, m_subtractButton}) {
        button->setNormalImageColor(skin[8]);
        button->setHoverColor(skin[5]);
        if (Node* caption = button->getChildByName("icon"))
            caption->setColor(skin[10]);
    }
}
