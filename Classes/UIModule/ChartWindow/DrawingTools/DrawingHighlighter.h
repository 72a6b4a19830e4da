#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

#include <vector>

// A freehand stroke: the press and every drag step add a point in view
// coordinates, with the middle of it and the previous point between them,
// drawn as quadratic curves through those middles at one and a half times
// the line width. It stays where it was drawn when the view scrolls or
// zooms, has a sprite on each end and a handle of its own, and is never
// saved.
class DrawingHighlighter : public DrawingBase {
public:
    // Vertices a stroke needs to be finished at the release.
    static constexpr size_t kFewestVertices = 6;

    DrawingHighlighter();
    ~DrawingHighlighter() override;

    // The three sprites in skin colour 5.
    void applySkin() override;
    void draw(const engine::Mat4& transform) override;
    // The handle within 20 grabs the stroke.
    bool pickAt(const engine::Vec2& point) override;
    // A finished stroke with any vertex within 20.
    bool hoverTest(const engine::Vec2& point) override;
    bool hitTest(const engine::Vec2& point) const override;
    // The time is the x, the price the y of the point.
    bool addPoint(uint32_t x, float y, bool click) override;
    bool isValid() const override { return m_finished; }
    void refreshGeometry(bool /*xChanged*/) override {}
    // The release: at least six vertices finish the stroke and give it its
    // sprites and handle. Always true.
    bool canFinish() override;
    void showSelectedLook(bool on, bool pressed) override;
    bool dragWhenSelected(const engine::Vec2& delta) override;
    // The middle between the leftmost and the rightmost vertex.
    void layoutHandle() override;
    // Never saved.
    void serialize(CCmdPacket& /*stream*/) const override {}

    const std::vector<engine::Vec2>& getVertices() const { return m_vertices; }
    bool isHandleGrabbed() const { return m_handleGrabbed; }

private:
    engine::Sprite* makeSprite(const char* frameName) const;
    void placeEnds();

    bool m_finished = false;
    std::vector<engine::Vec2> m_vertices;
    engine::Sprite* m_start = nullptr;
    engine::Sprite* m_end = nullptr;
    bool m_handleGrabbed = false;
};
