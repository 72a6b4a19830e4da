#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {
class Scale9Sprite;
} // namespace engine
class PanelButton;

// One notification of a stack: a solid rectangle (its texture rectangle is
// its size) that the stack moves into place, counts down and animates out.
// A notification with a key replaces an earlier one of the same key. Closing
// it marks it expired, so that the stack's next frame takes it away. Main
// thread only.
class RemindPanel : public engine::Sprite, public SkinNode {
public:
    // Out of its parent.
    virtual void removeSelf();
    // Kept no longer, placed and expired: the next frame removes it.
    virtual void close();
    virtual void setExpired(bool expired) { m_expired = expired; }
    virtual bool isExpired() const { return m_expired; }
    virtual void clearPlaced() { m_placed = false; }
    // Set when its first move into the stack has ended.
    virtual void setPlaced() { m_placed = true; }
    virtual bool isPlaced() const { return m_placed; }
    // Kept, it stays until it is closed.
    virtual void setKeep(bool keep) { m_keep = keep; }
    virtual bool isKeep() const { return m_keep; }
    // New, it pops in at the next layout.
    virtual void setNew(bool isNew) { m_new = isNew; }
    virtual bool isNew() const { return m_new; }
    virtual const std::string& getKey() const { return m_key; }
    virtual void setKey(const std::string& key) { m_key = key; }

    engine::Scale9Sprite* getFrame() const { return m_frame; }

protected:
    RemindPanel() = default;

    // A solid rectangle of the size whose opacity reaches its parts.
    bool initRect(const engine::Size& size);
    void setPanelSize(const engine::Size& size);
    // The soft "panelBgRect.png" frame 5 points of the interface scale
    // around the panel, behind it; false when the frame is missing.
    bool addFrame();
    // The close button of a notification: a click plays the hover sound and
    // closes it. Null when its images are missing.
    PanelButton* createCloseButton();

private:
    std::string m_key;
    bool m_placed = false;
    bool m_expired = false;
    bool m_keep = false;
    bool m_new = false;
    engine::Scale9Sprite* m_frame = nullptr;
};
