/*
 * Supplies the shared body of panels that hold one number field: a frame, the text field on it and
 * a cover made on demand. A derived panel sets its content size, calls addFieldBody and only then
 * uses the text methods or colourFieldBody, which go straight to the field without a null check.
 */
#include "Classes/UIModule/GeneralModule/TradeFieldPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/TradeCover.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

// Above the cover and the body frame.
constexpr int kFieldZ = 10;
constexpr float kTopRowHeight = 29;
// Skin slots.
constexpr int kTextSlot = 5;
constexpr int kCoverSlot = 7;
constexpr int kFrameSlot = 8;
constexpr int kFaintSlot = 10;

}  // namespace

std::string TradeFieldPanel::getText() const { return m_textField->getString(); }

void TradeFieldPanel::setText(const std::string& text) { m_textField->setText(text); }

void TradeFieldPanel::setDecimals(int decimals) { m_textField->setDecimals(decimals); }

void TradeFieldPanel::setInputMode(int mode) { m_textField->setInputMode(mode); }

void TradeFieldPanel::setPlaceHolder(const std::string& text) { m_textField->setPlaceHolder(text); }

bool TradeFieldPanel::addFieldBody(float fieldWidth, float fieldX)
{
    const float scale = Quorvan::UIScale;
    const Size size = getContentSize();
    // With a panel 79 high at scale 1 the body is 50 high and the field sits at y 21.
    const float bodyHeight = size.height - kTopRowHeight * scale;
    m_fieldFrame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (!m_fieldFrame)
        return false;
    m_fieldFrame->setContentSize(Size(size.width, bodyHeight));
    m_fieldFrame->setAnchorPoint(Vec2::ZERO);
    m_fieldFrame->setPosition(0, 0);
    addChild(m_fieldFrame);

    m_textField = CCCursorTextField::create("", Quorvan::MainFontFile, 14 * scale, Size(fieldWidth, 25 * scale));
    if (!m_textField)
        return false;
    m_textField->setTouchEnabled(true);
    m_textField->setPosition(fieldX, 0.42f * bodyHeight);
    addChild(m_textField, kFieldZ);
    return true;
}

Scale9Sprite* TradeFieldPanel::colouredCover()
{
    // A failed creation leaves m_cover null, so the next call tries again.
    if (!m_cover) {
        m_cover = TradeCover::create(getContentSize());
        if (!m_cover)
            return nullptr;
        // Added at the default depth, below kFieldZ, so the field's text is drawn over the cover.
        addChild(m_cover);
    }
    m_cover->setColor(SkinDataBase::getCurColor(kCoverSlot));
    return m_cover;
}

void TradeFieldPanel::colourFieldBody()
{
    m_fieldFrame->setColor(SkinDataBase::getCurColor(kFrameSlot));
    m_textField->setTextColor(Color4B::fromColor3B(SkinDataBase::getCurColor(kTextSlot), 255));
    m_textField->setColorSpaceHolder(SkinDataBase::getCurColor(kFaintSlot));
    // The cover exists only once colouredCover has been called.
    if (m_cover)
        m_cover->setColor(SkinDataBase::getCurColor(kCoverSlot));
}
