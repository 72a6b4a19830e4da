/*
 * Shows one of two stacked images depending on hover or press, and runs a click function when a
 * press ends on the button. create passes both images to setImages, which makes them children of
 * the button; from then on showHover just swaps their visibility. A touch enters through
 * claimResult, which notes the down point, and finishes in onTouchEnded.
 */
#include "Classes/UIModule/Calendar/CaImageButton.h"

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

CaImageButton* CaImageButton::create(Node* normal, Node* hover)
{
    auto* button = new CaImageButton();
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    button->setImages(normal, hover);
    return button;
}

CaImageButton::CaImageButton()
{
    setMouseEnabled(true);
    setTouchEnabled(true, false);
}

CaImageButton::~CaImageButton()
{
    // Gives back the reference that setClickCallback took on the target.
    if (m_target != nullptr)
        m_target->release();
}

void CaImageButton::setImages(Node* normal, Node* hover)
{
    m_normal = normal;
    m_hover = hover;
    // The pointers are already stored here, so with one image missing the button has no size or
    // children, and showHover tests each pointer by itself.
    if (normal == nullptr || hover == nullptr)
        return;
    const Size size = normal->getContentSize();
    setContentSize(size);
    // Cut to whole numbers: a 25 by 25 image is centred at (12, 12), not (12.5, 12.5).
    const Vec2 centre(float(int(size.width * 0.5f)), float(int(size.height * 0.5f)));
    for (Node* image : {normal, hover}) {
        image->setAnchorPoint(Vec2(0.5f, 0.5f));
        image->setPosition(centre);
        addChild(image);
    }
    hover->setVisible(false);
}

void CaImageButton::setClickCallback(Ref* target, const Click& click)
{
    replaceRetained(m_target, target);
    m_click = click;
}

void CaImageButton::showHover(bool hover)
{
    if (m_normal != nullptr)
        m_normal->setVisible(!hover);
    if (m_hover != nullptr)
        m_hover->setVisible(hover);
}

bool CaImageButton::onHoverEnter(const Vec2& /*location*/)
{
    showHover(true);
    return true;
}

void CaImageButton::onHoverLeave(const Vec2& /*location*/)
{
    showHover(false);
}

bool CaImageButton::claimResult(Touch* touch, Event* /*event*/, bool hit)
{
    setTouchDownPoint(touch->getLocation());
    if (hit)
        showHover(true);
    return true;
}

void CaImageButton::onTouchEnded(Touch* touch, Event* /*event*/)
{
    if (!isPressed())
        return;
    showHover(false);
    const Vec2 location = touch->getLocation();
    // The release point is tested again, so dragging off the button before letting go cancels the
    // click.
    if (hitTest(int(location.x), int(location.y)) && m_target != nullptr && m_click)
        m_click(this);
}

Sprite* createSpriteWithFallback(const std::string& frameName)
{
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        return Sprite::createWithSpriteFrame(frame);
    return Sprite::createWithSpriteFrameName("rili_event_tip.png");
}
