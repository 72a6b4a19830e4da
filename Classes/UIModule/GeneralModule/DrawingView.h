#pragma once

#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/PrimitiveCommand.h"
#include "engine/window/ScissorClip.h"

// The base node of every chart view drawn with GL primitives, and a plain
// clipping container elsewhere. Everything drawn inside it is clipped to its
// rectangle on the screen of the window it is drawn in (nested views to the
// overlap of their boxes); its own drawing runs in onDraw from a render
// command. It also carries what a chart pane needs to stack its views: the
// neighbours above and below, the share of the height and the overlay flag.
// Main thread; the commands run later in the same frame.
class DrawingView : public EventBaseNode, public SkinNode {
public:
    static DrawingView* create();

    virtual void setViewSize(int width, int height);
    // The GL drawing of the view, with the transform of its draw call.
    virtual void onDraw(const engine::Mat4& transform, uint32_t flags);
    // Not owned: the pane that stacks the views owns them.
    virtual DrawingView* getUpperPane() { return m_upperPane; }
    virtual void setUpperPane(DrawingView* pane) { m_upperPane = pane; }
    virtual DrawingView* getLowerPane() { return m_lowerPane; }
    virtual void setLowerPane(DrawingView* pane) { m_lowerPane = pane; }
    virtual bool isKLineView() const { return m_isKLineView; }
    virtual float getHeightRatio() const { return m_heightRatio; }
    virtual void setHeightRatio(float ratio) { m_heightRatio = ratio; }
    virtual bool isOverlay() const { return m_overlay; }
    // The width at the view's left edge that its drawing keeps clear of: a
    // column of its pane's buttons stands over it there.
    virtual void setClearLeft(float width) { m_clearLeft = width; }
    float getClearLeft() const { return m_clearLeft; }

    bool init() override { return true; }
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    // The children are visited in the order they stand, not sorted.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

    bool isClippingEnabled() const { return m_clippingEnabled; }
    void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }

protected:
    DrawingView();
    ~DrawingView() override;

    // The window the view is drawn in; the main window when it names none.
    engine::GLView* drawingGLView() const;

    bool m_isKLineView = false;
    bool m_overlay = false;

private:
    // The view's rectangle on the screen less the column kept clear.
    engine::Rect clipFrame() const;
    void onBeginClip();
    void onEndClip();

    bool m_clippingEnabled = true;
    // The box in force when the view began to draw, and whether to put it back.
    engine::Rect m_outerScissor;
    bool m_restoreScissor = false;
    engine::CustomCommand m_beginClip;
    engine::CustomCommand m_endClip;
    DrawingView* m_upperPane = nullptr;
    DrawingView* m_lowerPane = nullptr;
    float m_heightRatio = 1.0f;
    float m_clearLeft = 0;
    engine::Mat4 m_drawTransform;
    uint32_t m_drawFlags = 0;
    engine::PrimitiveCommand m_drawCommand;
};
