/*
 * Builds a one-line text input with an icon, a frame and a placeholder, and passes its edits to an
 * owner's callback. initPanel makes the parts, colours them with applySkin and places them with
 * setPanelSize, which later resizes use too. Edits arrive in onTextChanged, which updates the
 * placeholder before the owner hears of them. onShow and onHide form a pair: the first locks the
 * input open, the second lifts that lock and empties the field.
 */
#include "Classes/UIModule/GeneralModule/SearchStockBar.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kBoxHeight = 40;
// The line of the frame, the icon and the placeholder, as a fraction of the
// bar's height.
constexpr float kMiddle = 0.42f;
constexpr uint8_t kFaint = 100;
constexpr int kPanelSkinSlot = 7;
constexpr int kTextSkinSlot = 5;

}  // namespace

SearchStockBar* SearchStockBar::create(const Color3B& colour, float width, float height)
{
    auto* bar = new SearchStockBar();
    return autoreleasedIf(bar, bar->initPanel(colour, width, height));
}

bool SearchStockBar::initPanel(const Color3B& colour, float width, float height)
{
    if (!CPanelBase::initPanel(colour, width, height))
        return false;
    const float scale = Quorvan::UIScale;
    m_frame = Scale9Sprite::createWithSpriteFrameName("rectLine.png");
    m_icon = Sprite::createWithSpriteFrameName("search.png");
    if (!m_frame || !m_icon)
        return false;
    m_frame->setAnchorPoint(Vec2(0, 0.5f));
    m_frame->setOpacity(kFaint);
    addChild(m_frame);
    addChild(m_icon);

    m_textField = CCCursorTextField::create("", Quorvan::MainFontFile, kFontSize * scale,
                                            Size(width - 130 * scale, kBoxHeight * scale));
    if (!m_textField)
        return false;
    m_textField->setAnchorPoint(Vec2(0, 0.5f));
    m_textField->maxLength = kMaxLength;
    // Both codes share one handler that gets only the field, so the owner's callback runs for
    // Return too and cannot tell it from an edit.
    for (int code : {Return, Changed})
        m_textField->setKeyCallback(code, [this](CCCursorTextField* field) { onTextChanged(field); });
    m_textField->setTouchEnabled(true);
    m_textField->setNewlineRefused(true);
    addChild(m_textField);

    m_placeholder = LangLabelTTF::create("", Quorvan::MainFontFile, kFontSize * scale);
    if (!m_placeholder)
        return false;
    m_placeholder->setAnchorPoint(Vec2(0, 0.5f));
    m_placeholder->setOpacity(kFaint);
    addChild(m_placeholder);

    // Also paints the bar in skin slot 7, over the colour passed to create.
    applySkin();
    setPanelSize(width, height);
    return true;
}

// Needs the parts that initPanel makes. The box keeps its height while the lines follow the bar:
// at height 100 the frame, icon and placeholder sit at y 42 and the field, with the default
// fraction 0.22, at y 22.
void SearchStockBar::setPanelSize(float width, float height)
{
    const float scale = Quorvan::UIScale;
    setTextureRect(Rect(0, 0, width, height));
    m_frame->setContentSize(Size(width, kBoxHeight * scale));
    m_frame->setPosition(0, kMiddle * height);
    m_icon->setPosition(20 * scale, kMiddle * height);
    m_textField->setContentSize(Size(width - 40 * scale, kBoxHeight * scale));
    m_textField->setPosition(40 * scale, m_fieldFraction * height);
    m_placeholder->setPosition(40 * scale, kMiddle * height);
}

void SearchStockBar::onShow()
{
    CPanelBase::onShow();
    m_textField->setTouchEnabled(true);
    m_textField->openIME();
    // Clicks elsewhere in the picker must not end the search.
    m_textField->setClosable(false);
    m_placeholder->setVisible(true);
}

void SearchStockBar::onHide()
{
    CPanelBase::onHide();
    // Undoes the setClosable(false) of onShow, and does so before closeIME because the field is
    // locked open until then.
    m_textField->setClosable(true);
    m_textField->closeIME();
    m_textField->setTouchEnabled(false);
    m_textField->replaceText("");
}

void SearchStockBar::clearText()
{
    m_textField->setText("");
    m_placeholder->setVisible(true);
}

void SearchStockBar::setPlaceholderKey(const std::string& key) { m_placeholder->setLangKey(key, true); }

void SearchStockBar::setTextFieldPosition(float fraction)
{
    // Kept so that the next setPanelSize puts the field at this fraction again.
    m_fieldFraction = fraction;
    m_textField->setPosition(40 * Quorvan::UIScale, fraction * getContentSize().height);
}

void SearchStockBar::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setColor(skin[kPanelSkinSlot]);
    // A skin change during construction finds the parts not made yet.
    if (!m_placeholder)
        return;
    // initPanel makes the placeholder last, so once it exists the frame, icon and field do too and
    // need no checks.
    m_placeholder->setColor(skin[kTextSkinSlot]);
    m_frame->setColor(skin[kTextSkinSlot]);
    m_icon->setColor(skin[kTextSkinSlot]);
    m_textField->setTextColor(Color4B::fromColor3B(skin[kTextSkinSlot], 255));
}

void SearchStockBar::onTextChanged(CCCursorTextField* field)
{
    m_placeholder->setVisible(field->getString().empty());
    if (textCallback)
        textCallback(field);
}
