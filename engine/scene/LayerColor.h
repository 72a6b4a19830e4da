#pragma once

#include "engine/core/Color4B.h"
#include "engine/core/Color4F.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/BlendProtocol.h"
#include "engine/scene/Layer.h"

namespace engine {

class FrameRecord;

// A layer that fills its content size with one colour: a quad whose four
// vertex colours are the displayed colour and opacity. The quad's corners
// are multiplied by the model-view transform on the CPU at every draw, so
// the program needs only the projection.
class LayerColor : public Layer, public BlendProtocol {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    // Transparent black over the main window.
    bool init() override;
    // The colour over the main window.
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    std::string getDescription() const override;
    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return m_blendFunc; }

    // The corners' colours: lower left, lower right, upper left, upper
    // right.
    const Color4F* getSquareColors() const { return m_squareColors; }

protected:
    LayerColor() = default;
    ~LayerColor() override = default;

    void updateColor() override;
    void onDraw(GLView* view);
    // What onDraw draws, for the frame's record.
    void describeDraw(FrameRecord& record) const;

    BlendFunc m_blendFunc{1, 771};
    // Lower left, lower right, upper left, upper right; one triangle strip.
    Vec2 m_squareVertices[4];
    Color4F m_squareColors[4];
    CustomCommand m_customCommand;
    // The corners times the model-view transform of the last draw.
    Vec3 m_noMVPVertices[4];
    // The transform the command draws with.
    Mat4 m_drawTransform;
};

}  // namespace engine
