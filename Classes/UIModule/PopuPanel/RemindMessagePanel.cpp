/*
 * Builds a titled tip whose height follows its wrapped text. initMessage makes the parts, measures
 * the body, sizes the panel from it and then places the parts and the frame; applySkin colours
 * them last. A colour given through setBodyColor is remembered and wins over the skin's.
 */
#include "Classes/UIModule/PopuPanel/RemindMessagePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kWidth = 300;
constexpr float kBodyWidth = 220;
const Color3B kStripColour(251, 181, 25);

}  // namespace

RemindMessagePanel* RemindMessagePanel::create(const std::string& text, bool isKey, const std::string& titleKey)
{
    auto* p = new RemindMessagePanel();
    return autoreleasedIf(p, p->initMessage(text, isKey, titleKey));
}

bool RemindMessagePanel::initMessage(const std::string& text, bool isKey, const std::string& titleKey)
{
    const float scale = Quorvan::UIScale;
    // Starts empty, since the height is known only after the body has been measured below.
    if (!initRect(Size::ZERO))
        return false;
    m_title = LangLabelTTF::create(titleKey, Quorvan::MainFontFile, kFontSize * scale);
    const Size bodyBox(kBodyWidth * scale, 0);
    if (isKey)
        m_body = LangLabelTTF::createFull(text, Quorvan::MainFontFile, kFontSize * scale, bodyBox, TextHAlignment::LEFT,
                                          TextVAlignment::CENTER);
    else
        m_body = Label::create(text, Quorvan::MainFontFile, kFontSize * scale, bodyBox, TextHAlignment::LEFT,
                               TextVAlignment::CENTER);
    m_closeButton = createCloseButton();
    Sprite* mark = Sprite::createWithSpriteFrameName("ic_remind_tips.png");
    if (!m_title || !m_body || !m_closeButton || !mark)
        return false;
    // Must come before the measuring, which needs the height that the wrapped text takes up.
    m_body->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    const float bodyHeight = m_body->getContentSize().height;
    // At scale 1 a 20 high body gives a panel 54 high: the body spans y 7 to 27, the title starts
    // at 29 and the close button ends 7 short of the right edge.
    const float height = bodyHeight + 34 * scale;
    setPanelSize(Size(kWidth * scale, height));

    m_title->setAnchorPoint(Vec2::ZERO);
    m_title->setPosition(40 * scale, bodyHeight + 9 * scale);
    addChild(m_title);
    m_body->setAnchorPoint(Vec2(0, 0.5f));
    m_body->setPosition(40 * scale, (bodyHeight + 14 * scale) / 2);
    addChild(m_body);
    m_closeButton->setAnchorPoint(Vec2(1, 0.5f));
    m_closeButton->setPosition(293 * scale, height / 2);
    addChild(m_closeButton);

    Sprite* strip = Sprite::create();
    strip->setTextureRect(Rect(0, 0, 2 * scale, height));
    strip->setAnchorPoint(Vec2::ZERO);
    strip->setColor(kStripColour);
    addChild(strip);
    mark->setAnchorPoint(Vec2(0, 0.5f));
    mark->setPosition(12 * scale, height / 2);
    addChild(mark);
    // Added once the panel has its final size and before applySkin, which tints the frame.
    if (!addFrame())
        return false;
    applySkin();
    return true;
}

void RemindMessagePanel::setBodyColor(const Color3B& colour)
{
    // Kept as well as applied, so that the next applySkin does not put the skin's colour back.
    m_bodyColour = colour;
    if (m_body)
        m_body->setColor(colour);
}

void RemindMessagePanel::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setColor(skin[17]);
    if (getFrame()) {
        getFrame()->setColor(skin[7]);
        getFrame()->setOpacity(100);
    }
    if (m_title)
        m_title->setColor(skin[5]);
    if (m_body)
        m_body->setColor(m_bodyColour.value_or(skin[10]));
    if (m_closeButton)
        m_closeButton->setImageColor(skin[12]);
}
