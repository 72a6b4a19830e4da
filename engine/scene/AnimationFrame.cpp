/*
 * Holds a retained sprite frame with its length and user information, and hands out autoreleased
 * frames and copies.
 */
#include "engine/scene/AnimationFrame.h"

#include "engine/scene/SpriteFrame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo)
{
    auto* frame = new AnimationFrame();
    frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo);
    frame->autorelease();
    return frame;
}

AnimationFrame::~AnimationFrame()
{
    if (m_spriteFrame)
        m_spriteFrame->release();
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo)
{
    setSpriteFrame(spriteFrame);
    m_delayUnits = delayUnits;
    m_userInfo = userInfo;
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame)
{
    // Setting the same frame again leaves its reference count alone.
    if (frame == m_spriteFrame)
        return;
    replaceRetained(m_spriteFrame, frame);
}

AnimationFrame* AnimationFrame::clone() const
{
    // The sprite frame may be null, and the copy then has none either.
    return create(m_spriteFrame ? m_spriteFrame->clone() : nullptr, m_delayUnits, m_userInfo);
}

}  // namespace engine
