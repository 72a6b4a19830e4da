#pragma once

#include "engine/core/Clonable.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {

class Node;
class SpriteFrame;

// One frame of an animation: the sprite frame to show, its length in the
// animation's delay units, and user information that is announced when the
// frame is shown.
class AnimationFrame : public Ref, public Clonable {
public:
    // What a shown frame announces with the event
    // "CCAnimationFrameDisplayedNotification": the node that shows it and
    // the frame's user information.
    struct DisplayedEventInfo {
        Node* target = nullptr;
        const ValueMap* userInfo = nullptr;
    };

    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    // A copy with a copy of the sprite frame.
    AnimationFrame* clone() const override;

    SpriteFrame* getSpriteFrame() const { return m_spriteFrame; }
    // Retained.
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return m_delayUnits; }
    void setDelayUnits(float delayUnits) { m_delayUnits = delayUnits; }
    const ValueMap& getUserInfo() const { return m_userInfo; }
    void setUserInfo(const ValueMap& userInfo) { m_userInfo = userInfo; }

protected:
    AnimationFrame() = default;
    ~AnimationFrame() override;

    SpriteFrame* m_spriteFrame = nullptr;
    float m_delayUnits = 0;
    ValueMap m_userInfo;
};

}  // namespace engine
