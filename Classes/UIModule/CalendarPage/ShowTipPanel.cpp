/*
 * Builds a notice whose lower 30 percent is the OK button and whose upper part holds the title and
 * the message. The button takes touches only between showPanel and hidePanel. Hiding runs the
 * close function first and then starts the delayed removal, and leaving the scene clears the
 * button's callback.
 */
#include "Classes/UIModule/CalendarPage/ShowTipPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/Calendar/CaImageButton.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

Sprite* plainRectangle(const Size& size, const Color3B& colour)
{
    // The sprite has no image: its size comes from the texture rectangle and its look from the
    // colour alone.
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, size.width, size.height));
    sprite->setColor(colour);
    return sprite;
}

}  // namespace

ShowTipPanel* ShowTipPanel::create(const Color3B& colour, const Size& size, const std::string& title,
                                   const std::string& message)
{
    auto* tip = new ShowTipPanel();
    if (!tip->initTip(colour, size, title, message)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool ShowTipPanel::initTip(const Color3B& colour, const Size& size, const std::string& title,
                           const std::string& message)
{
    if (!initPanel(colour, size, true))
        return false;
    addShadowFrame();
    m_message = message;
    const int W = int(size.width);
    const int H = int(size.height);
    const Color3B text = SkinDataBase::getCurColor(5);
    Label* heading = Label::create(title, Quorvan::MainFontFile, 14 * s());
    heading->setAnchorPoint(Vec2(0.5f, 1));
    heading->setPosition(float(W) * 0.5f, float(H) * 0.95f);
    heading->setColor(text);
    addChild(heading, 1);

    // The message is centred between the lower edge of the title and the button's upper edge. With
    // a height of 95 and a title 17 high, top is 73 and bottom is 28, so the centre lies at 22 +
    // 28 = 50.
    const int top = int(size.height * 0.95f - heading->getContentSize().height);
    const int bottom = int(size.height * 0.3f);
    Label* body = Label::create(message, Quorvan::MainFontFile, 14 * s());
    body->setAnchorPoint(Vec2(0.5f, 0.5f));
    body->setPosition(float(W) * 0.5f, float((top - bottom) / 2 + bottom));
    body->setColor(text);
    // Only a message wider than the tip gets a fixed box to wrap in. A shorter one keeps its own
    // size, so its anchor alone centres it.
    if (body->getContentSize().width > size.width)
        body->setDimensions(size.width, float(top - bottom));
    addChild(body, 1);

    Sprite* line = plainRectangle(Size(size.width, 1 * s()), SkinDataBase::getCurColor(7));
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(0, float(H) * 0.3f);
    addChild(line, 1);

    const Size buttonSize(size.width, float(H) * 0.3f);
    m_okButton = CaImageButton::create(plainRectangle(buttonSize, colour),
                                       plainRectangle(buttonSize, SkinDataBase::getCurColor(7)));
    // This check lets showPanel, hidePanel and onExit use the button without testing it, as create
    // never hands out a tip that failed here.
    if (m_okButton == nullptr)
        return false;
    m_okButton->setAnchorPoint(Vec2(0.5f, 1));
    m_okButton->setPosition(float(W) * 0.5f, float(H) * 0.3f);
    m_okButton->setClickCallback(this, [this](CaImageButton*) { hidePanel(); });
    Label* caption = Label::create(LanguageDataBase::getText("rili_tip_ok"), Quorvan::MainFontFile, 14 * s());
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    caption->setColor(text);
    m_okButton->addChild(caption, 1);
    // The button stays off until showPanel, so a tip that was added but not yet shown cannot be
    // pressed.
    m_okButton->setTouchEnabled(false, false);
    addChild(m_okButton, 2);
    setMaskShown(false);
    return true;
}

void ShowTipPanel::showPanel()
{
    PopuPanelBase::showPanel();
    m_okButton->setTouchEnabled(true, false);
}

void ShowTipPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_okButton->setTouchEnabled(false, false);
    // The close function runs while the tip is still in its parent, and it must leave the tip
    // alive because the removal action is started on it afterwards.
    if (m_close)
        m_close(this);
    // The short delay lets the OK button's own click callback return before the tip and the button
    // go.
    runAction(Sequence::create(DelayTime::create(kRemoveDelay), CallFunc::create([this] { removeFromParent(); }),
                               nullptr));
}

bool ShowTipPanel::hitTestTouch(Touch* /*touch*/)
{
    return true;
}

void ShowTipPanel::onExit()
{
    // The callback is set only in initTip, so a tip that has left the scene no longer closes by
    // its OK button, even if it is added again.
    m_okButton->setClickCallback(nullptr, {});
    PopuPanelBase::onExit();
}
