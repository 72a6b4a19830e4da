#include "Classes/UIModule/TradingArea/TransactionOrderEmpty.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;

TransactionOrderEmpty* TransactionOrderEmpty::create()
{
    auto* placeholder = new TransactionOrderEmpty();
    return autoreleasedIf(placeholder, placeholder->init());
}

bool TransactionOrderEmpty::init()
{
    if (!Layer::init())
        return false;
    const float s = Quorvan::UIScale;
    m_image = Sprite::createWithSpriteFrameName("nullBg.png");
    // Without the frame an empty sprite takes its place, since setSize moves the picture without a
    // null test.
    if (m_image == nullptr)
        m_image = Sprite::create();
    m_image->setAnchorPoint(Vec2(0.5f, 0));
    addChild(m_image);
    m_tips = createLangLabelAt("phone_order_empty_tips", 14 * s, SkinDataBase::getCurColor(5), Vec2::ZERO,
                               Vec2(0.5f, 0), 0, this, 1);
    const Color3B& colour = SkinDataBase::getCurColor(0);
    // The callback is looked up at press time, so the owner may set or replace it after creation;
    // with none set a press does nothing.
    m_orderButton = createColorButtonAt(0, Vec2::ZERO, Vec2(0.5f, 0.5f), Size(148 * s, 40 * s), colour, colour, this,
                                        [this](PanelButton* button) {
                                            if (m_orderCallback)
                                                m_orderCallback(button);
                                        });
    if (m_tips == nullptr || m_orderButton == nullptr)
        return false;
    createLangLabelAt("pone_order_send", 14 * s, Color3B::WHITE,
                      Vec2(m_orderButton->getContentSize().width / 2, m_orderButton->getContentSize().height / 2),
                      Vec2(0.5f, 0.5f), 1, m_orderButton, 1);
    setTouchEnabled(false);
    return true;
}

void TransactionOrderEmpty::show()
{
    APPLOG(applog::LOG_LEVEL_INFO, "TransactionOrderEmpty::show");
    setVisible(true);
    // hide turned the button's events off but left the flag alone, so the flag is applied again
    // here to revive a button that should show.
    setButtonShown(m_buttonShown);
    applySkin();
}

void TransactionOrderEmpty::hide()
{
    setVisible(false);
    if (m_orderButton != nullptr)
        m_orderButton->setEventsEnabled(false);
}

void TransactionOrderEmpty::setSize(float width, float height)
{
    const float s = Quorvan::UIScale;
    const float h = std::floor(height - 20 * s);
    setContentSize(Size(width, h));
    const float block = m_buttonShown ? 50 * s : 0;
    const float needed = m_buttonShown ? 300 * s : 250 * s;
    const float x = width / 2;
    // With scale 1 and the button shown, a height of 400 gives h = 380; (380 - 300) / 2 = 40, so
    // the picture's lower edge is at 200, the text at 170 and the button at 120. A height of 320
    // gives h = 300 and no spare room: the picture hides, the text goes to 175 and the button to
    // 125.
    if ((h - needed) / 2 > 0) {
        m_image->setVisible(true);
        m_image->setPosition(x, h / 2 + 10 * s);
        m_tips->setPosition(x, h / 2 - 20 * s);
        m_orderButton->setPosition(x, h / 2 - 20 * s - block);
    } else {
        m_image->setVisible(false);
        m_tips->setPosition(x, h / 2 + block / 2);
        m_orderButton->setPosition(x, h / 2 - block / 2);
    }
}

void TransactionOrderEmpty::setButtonShown(bool shown)
{
    m_buttonShown = shown;
    if (m_orderButton == nullptr)
        return;
    m_orderButton->setVisible(shown);
    m_orderButton->setEventsEnabled(shown);
}

void TransactionOrderEmpty::applySkin()
{
    if (m_tips != nullptr)
        m_tips->setColor(SkinDataBase::getCurColor(5));
}
