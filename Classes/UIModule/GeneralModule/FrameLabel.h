#pragma once

#include "engine/scene/Scale9Sprite.h"

#include <string>

namespace engine {
class Label;
}

// A text on a stretched frame that sizes itself to the text: the frame is
// the text's size plus a margin on each axis, and a text wider than the
// maximum width wraps into more lines instead. Main thread only.
class FrameLabel : public engine::Scale9Sprite {
public:
    // The frame of the sprite-frame cache at that size, an empty text in
    // its middle. Autoreleased; null when the frame is missing.
    static FrameLabel* create(const std::string& frameName, const engine::Size& size);

    virtual bool initWithFrame(const std::string& frameName, const engine::Size& size);
    virtual engine::Label* getLabel() const { return m_label; }

    // Resizes the frame; the text stays centred.
    void setContentSize(const engine::Size& size) override;
    // With resize the frame follows the text (wrapped at the maximum width).
    void setText(const std::string& text, bool resize);
    // Sizes the frame again to the current text.
    void setMargins(float horizontal, float vertical);
    // The text is centred on its lines; a text wider than the width less
    // twice the horizontal margin wraps. 0: no maximum.
    void setMaxWidth(float width);

protected:
    FrameLabel();

    // The nine-slice of the frame at that size.
    bool initFrame(const std::string& frameName, const engine::Size& size);
    // The label becomes the frame's text, centred above the frame.
    void placeLabel(engine::Label* label);
    // The frame takes the label's size and the margins; the label is
    // centred.
    void fitToLabel();
    void centreLabel();

    engine::Label* m_label = nullptr;
    float m_marginX;
    float m_marginY;
    float m_maxWidth = 0;
};
