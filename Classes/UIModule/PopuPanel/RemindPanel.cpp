/*
 * Gives a notification its solid background, its frame and its close button. Subclasses call
 * initRect before addFrame, because the frame takes its size from the panel's content size at that
 * moment. Closing changes flags only.
 */
#include "Classes/UIModule/PopuPanel/RemindPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

void RemindPanel::removeSelf()
{
    removeFromParent();
}

void RemindPanel::close()
{
    // No node is removed here, so the button whose click led here still exists when its callback
    // returns.
    setKeep(false);
    setPlaced();
    setExpired(true);
}

bool RemindPanel::initRect(const Size& size)
{
    if (!Sprite::init())
        return false;
    setCascadeOpacityEnabled(true);
    setPanelSize(size);
    return true;
}

void RemindPanel::setPanelSize(const Size& size)
{
    setTextureRect(Rect(0, 0, size.width, size.height));
}

bool RemindPanel::addFrame()
{
    const float scale = Quorvan::UIScale;
    m_frame = Scale9Sprite::createWithSpriteFrameName("panelBgRect.png");
    if (!m_frame)
        return false;
    const Size& size = getContentSize();
    // Ten points larger and moved by -5, the frame shows 5 points on each side: at scale 1, a
    // 300-wide panel gets a 310-wide frame. A later setPanelSize does not resize it.
    m_frame->setContentSize(Size(size.width + 10 * scale, size.height + 10 * scale));
    m_frame->setAnchorPoint(Vec2::ZERO);
    m_frame->setPosition(-5 * scale, -5 * scale);
    m_frame->setOpacity(150);
    addChild(m_frame, -1);
    return true;
}

PanelButton* RemindPanel::createCloseButton()
{
    PanelButton* button = PanelButton::create("close.png", "close_sel.png");
    if (!button)
        return nullptr;
    button->clickCallback = [this](PanelButton* sender) {
        playEffectIfEnabled("res/audio/mouseHover.mp3");
        if (sender)
            close();
    };
    return button;
}
