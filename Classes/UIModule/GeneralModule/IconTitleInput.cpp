/*
 * Lays out one form row from left to right as icon, title and text field, over an invisible button
 * that covers the row. initRow makes the parts in that order because the field's width is what the
 * icon and the title leave over; setRowSize repeats the same sums for a new size. A click on the
 * button opens the keyboard for the field, provided the field still accepts touches. The row is
 * itself a sprite whose rect serves as the background, and applySkin colours it together with the
 * title and the field.
 */
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kFontSize = 11;
constexpr float kDefaultTitleWidth = 86;
constexpr float kFieldHeight = 15;
constexpr float kFieldZ = 20;

}  // namespace

// Starts at the default so that a title width of 0 passed to initRow leaves it in place.
IconTitleInput::IconTitleInput() : m_titleWidth(kDefaultTitleWidth * Quorvan::UIScale) {}

IconTitleInput* IconTitleInput::create(const std::string& titleKey, const std::string& placeholderKey,
                                       const Size& size, float /*unused*/, float maxLength, float titleWidth,
                                       const std::string& iconFrame, int inputMode)
{
    auto* row = new IconTitleInput();
    return autoreleasedIf(
        row, row->initRow(titleKey, placeholderKey, size, int(maxLength), titleWidth, iconFrame, inputMode));
}

// The width the icon takes from the title and the field: at scale 1 an icon 20.6 wide gives
// floor(25.6) = 25, and no icon gives 0.
float IconTitleInput::iconSpace() const
{
    return m_icon ? std::floor(5 * Quorvan::UIScale + m_icon->getContentSize().width) : 0;
}

bool IconTitleInput::initRow(const std::string& titleKey, const std::string& placeholderKey, const Size& size,
                             int maxLength, float titleWidth, const std::string& iconFrame, int inputMode)
{
    if (!Sprite::init())
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    // Gives the sprite the row's size; applySkin's setColor then tints this area.
    setTextureRect(Rect(0, 0, w, h));
    setAnchorPoint(Vec2(0.5f, 0.5f));

    if (!iconFrame.empty()) {
        m_icon = Sprite::createWithSpriteFrameName(iconFrame);
        if (!m_icon)
            return false;
        m_icon->setTag(kIconTag);
        m_icon->setAnchorPoint(Vec2(0, 0.5f));
        m_icon->setPosition(10 * scale, h / 2);
        addChild(m_icon);
    }
    const float icon = iconSpace();
    if (!titleKey.empty()) {
        m_title = LangLabelTTF::create(titleKey, Quorvan::MainFontFile, kFontSize * scale);
        if (!m_title)
            return false;
        m_title->setTag(kTitleTag);
        m_title->setAnchorPoint(Vec2(0, 0.5f));
        m_title->setPosition(10 * scale + icon, h / 2);
        addChild(m_title);
    }
    // This width is reserved whatever the caption measures, so rows with the same icon and title
    // width have their fields aligned. Without a title titleSpace is 0 and the width has no
    // effect.
    if (titleWidth != 0)
        m_titleWidth = titleWidth;
    const float title = titleSpace();

    const std::string placeholder = placeholderKey.empty() ? "" : LanguageDataBase::getText(placeholderKey);
    // The 40 is 20 clear on each side of the field. At scale 1, a row 300 wide with a title of 86
    // and no icon gives a field 174 wide centred on 193, reaching from 106 to 280.
    m_textField = CCCursorTextField::create(placeholder, Quorvan::MainFontFile, kFontSize * scale,
                                            Size(w - title - icon - 40 * scale, kFieldHeight * scale));
    if (!m_textField)
        return false;
    m_textField->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_textField->setPosition((w - title - icon) / 2 + title + icon, h / 2);
    m_textField->setInputMode(inputMode);
    m_textField->setOwner(getParent());
    m_textField->setTag(kFieldTag);
    m_textField->maxLength = maxLength;
    m_textField->setNewlineRefused(true);
    m_textField->setTouchEnabled(true);
    m_textField->setText("");
    addChild(m_textField, int(kFieldZ));

    m_button = PanelButton::createColorFrame(Color3B::WHITE, Color3B::WHITE, size);
    if (!m_button)
        return false;
    m_button->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_button->setPosition(w / 2, h / 2);
    m_button->setTag(kButtonTag);
    // Opacity 0 hides the picture while the button still takes clicks, and z -1 below keeps it
    // under the icon, title and field.
    m_button->setImageOpacity(0);
    m_button->clickCallback = [this](PanelButton* sender) {
        // A field with its touch switched off must not be opened through the row either.
        if (sender && m_textField && m_textField->isTouchEnabled())
            m_textField->openIME();
    };
    addChild(m_button, -1);

    // Comes last because applySkin uses the field without testing it.
    applySkin();
    return true;
}

void IconTitleInput::clearInput()
{
    if (!m_textField)
        return;
    m_textField->setText("");
    m_textField->closeIME();
}

// The icon and title start at 12 here instead of 10, and the field takes half the row's height: at
// scale 1 a row 40 high gets a field 20 high, centred at 14.5.
void IconTitleInput::setRowSize(float width, float height)
{
    const float scale = Quorvan::UIScale;
    setTextureRect(Rect(0, 0, width, height));
    if (m_icon)
        m_icon->setPosition(12 * scale, height / 2);
    const float icon = iconSpace();
    if (Node* title = getChildByTag(kTitleTag))
        title->setPosition(12 * scale + icon, height / 2);
    const float title = titleSpace();
    m_textField->setDimensions(width - title - icon - 40 * scale, height / 2);
    m_textField->setPosition((width - title - icon) / 2 + title + icon, height / 2 - 5.5f * scale);
}

std::string IconTitleInput::getText() const { return m_textField ? m_textField->getString() : std::string(); }

void IconTitleInput::setText(const std::string& text)
{
    if (m_textField)
        m_textField->setText(text);
}

// Both switches are needed: the button covers the row around the field, and the field takes
// touches of its own.
void IconTitleInput::setEnabled(bool enabled)
{
    m_button->setEventsEnabled(enabled);
    m_textField->setTouchEnabled(enabled);
}

void IconTitleInput::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setColor(skin[8]);
    if (m_title)
        m_title->setColor(skin[10]);
    m_textField->setColorSpaceHolder(skin[10]);
    m_textField->setTextColor(Color4B::fromColor3B(skin[5], 255));
    m_textField->setHighlightColor(Color4B::fromColor3B(skin[0], 255));
}
