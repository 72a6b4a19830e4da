/*
 * Confirms an accepted request with a picture, a line of text and a button leading to the status
 * popup. init builds the content and sends both the view button and the close button through
 * onButton, which either moves on to BusinessOpenStatus or just hides. Whichever way it closes,
 * hide leaves the removal to the next frame.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenSuccess.h"
#include "Classes/UIModule/BusinessOpen/SinglePopup.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenStatus.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace BankPanelKit;

BusinessOpenSuccess* BusinessOpenSuccess::s_instance = nullptr;

void BusinessOpenSuccess::openPanel()
{
    openSinglePopup(s_instance);
}

BusinessOpenSuccess::~BusinessOpenSuccess()
{
    // Another instance may be recorded by the time this one is destroyed, and its pointer must
    // survive.
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessOpenSuccess::init()
{
    const float scale = Quorvan::UIScale;
    const Size size(360 * scale, 300 * scale);
    if (!initPanel(skinColour(7), size, true))
        return false;
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag) == nullptr)
        return false;
    // The picture is decoration: if its frame cannot be found the popup still opens, whereas a
    // missing text or button below makes init fail.
    if (Sprite* picture = Sprite::createWithSpriteFrameName("businessOpen_Ok.png")) {
        picture->setPosition(size.width / 2, 213 * scale);
        addChild(picture);
    }
    LangLabelTTF* text = LangLabelTTF::create("businessOpen_S_0", Quorvan::MainFontFile, 14 * scale);
    PanelButton* view = captionedButton(skinColour(4), Size(size.width - 30 * scale, 36 * scale), "businessOpen_S_1",
                                        14 * scale, Color3B::WHITE, kViewStatusTag);
    if (text == nullptr || view == nullptr)
        return false;
    // Anchored at the middle of its bottom edge, so the text stays centred for any language and a
    // taller one grows upwards from 128.
    text->setAnchorPoint(Vec2(0.5f, 0));
    text->setColor(skinColour(5));
    text->setPosition(size.width / 2, 128 * scale);
    addChild(text);
    view->setPosition(size.width / 2, 45 * scale);
    view->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(view);
    addChild(view);
    applySkin();
    return true;
}

void BusinessOpenSuccess::hide()
{
    BusinessPanelBase::hide();
    // m_removing belongs to this instance and goes along with the request, so that hiding twice
    // does not ask for a second removal.
    removeNextFrameOnce(this, m_removing);
}

void BusinessOpenSuccess::onButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playHover();
    if (button->getTag() == kViewStatusTag)
        onViewStatus();
    else if (button->getTag() == kCloseTag)
        hide();
}

void BusinessOpenSuccess::onViewStatus()
{
    // The status popup keeps its own instance pointer, so both popups can exist together until
    // this one is removed.
    BusinessOpenStatus::openPanel();
    hide();
}
