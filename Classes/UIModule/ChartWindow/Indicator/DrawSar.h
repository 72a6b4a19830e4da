#pragma once

#include "engine/scene/SpriteBatchNode.h"

#include <vector>

namespace engine {
class Sprite;
}
class IndicatorSAR;

// The dots of the parabolic stop-and-reverse overlay: one sprite of the
// frame "sar.png" per visible bar in one batch, placed and coloured from the
// indicator's dots and scaled to the K-line view's candles. Sprites are
// reused; the surplus hides. Main thread.
class DrawSar : public engine::SpriteBatchNode {
public:
    static constexpr const char* kFrameName = "sar.png";
    static constexpr int kCapacity = 1000;
    static constexpr uint8_t kOpacity = 180;

    // Null, with a log line, when the frame is not loaded or the batch
    // cannot be made.
    static DrawSar* create(IndicatorSAR* indicator);
    // The scale of the dots for the candle half-width at the UI scale: the
    // half-width in points times 0.045, at least 0.06.
    static float dotScale(float halfWidth, float uiScale);

    using engine::SpriteBatchNode::init;
    bool init(IndicatorSAR* indicator);
    // Lays the dots out after the indicator placed them.
    void refresh();

    const std::vector<engine::Sprite*>& getDots() const { return m_dots; }

private:
    IndicatorSAR* m_indicator = nullptr;
    std::vector<engine::Sprite*> m_dots;
};
