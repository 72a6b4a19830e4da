#pragma once

#include "engine/scene/LayerColor.h"

namespace engine {

// A colour layer whose quad runs from a start colour to an end colour
// along a direction (top to bottom by default). The start colour is the
// node's displayed colour; the layer's opacity scales both ends' alpha.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    // Black to black.
    bool init() override;
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

    std::string getDescription() const override;

    // The node's colour.
    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getStartColor() const { return m_realColor; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return m_endColor; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getStartOpacity() const { return m_startOpacity; }
    void setEndOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return m_endOpacity; }
    // The direction from start to end; (0, 0) shows the start colour alone.
    void setVector(const Vec2& vector);
    const Vec2& getVector() const { return m_alongVector; }

protected:
    LayerGradient() = default;

    void updateColor() override;

    Color3B m_endColor = Color3B::BLACK;
    uint8_t m_startOpacity = 255;
    uint8_t m_endOpacity = 255;
    Vec2 m_alongVector{0, -1};
    // Stretches diagonal vectors so that the colours reach the corners.
    bool m_compressedInterpolation = true;
};

}  // namespace engine
