#pragma once

#include "Classes/UIModule/GeneralModule/PolylineRecord.h"
#include "engine/core/Color4B.h"
#include "engine/scene/ClippingNode.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class DrawingKLine;
class KLineNode;

// The area chart of a K-line view: a shading image shown only under the
// close line (down to 50 points below the view's bottom), through a stencil
// of the triangulated area. The close line itself is a record that the
// view's line node draws on top. Main thread only.
class AreaChart : public engine::ClippingNode {
public:
    // Null when the clipping node cannot initialise or the view is null.
    static AreaChart* create(const std::string& imageFile, DrawingKLine* view);

    virtual bool initWithImage(const std::string& imageFile, DrawingKLine* view);
    virtual bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    virtual int getMode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }

    void setAreaSize(int width, int height, int y);
    void setLineColor(const engine::Color4F& colour);
    void setShadeColor(const engine::Color4B& colour);
    // The close line of the visible bars, every step-th bar and always the
    // first and the last, and the area under it.
    void rebuild();

    PolylineRecord& getLine() { return m_line; }
    const std::vector<engine::Vec2>& getTriangles() const { return m_triangles; }

private:
    AreaChart() = default;

    bool m_enabled = true;
    int m_mode = 2;
    engine::Sprite* m_shading = nullptr;
    engine::Node* m_stencilNode = nullptr;
    engine::Size m_imageSize;
    PolylineRecord m_line;
    std::vector<engine::Vec2> m_triangles;
    DrawingKLine* m_view = nullptr;
};
