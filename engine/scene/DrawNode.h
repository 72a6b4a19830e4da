#pragma once

#include "engine/core/Color4F.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/DrawVertexStore.h"
#include "engine/scene/Node.h"

namespace engine {

class FrameRecord;
class GLProgram;

// Coloured primitives collected in node space: lines, rectangle outlines,
// filled polygons with an optional border and filled rectangles. They are
// drawn with at most three commands a frame (triangles, points, lines), each
// from a vertex buffer that is uploaded only when its primitives changed.
class DrawNode : public Node {
public:
    // Triangles first, then points, then lines.
    static constexpr int INITIAL_TRIANGLE_VERTICES = 512;
    static constexpr int INITIAL_POINT_VERTICES = 64;
    static constexpr int INITIAL_LINE_VERTICES = 256;

    static DrawNode* create(float defaultLineWidth = 2);

    bool init() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Makes the GL buffers.
    void onEnter() override;

    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // Four lines: origin, (destination x, origin y), destination, (origin x,
    // destination y), back to origin.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A fan of triangles in the fill colour and, when the border is opaque
    // at all and wider than 0, a border reaching the width inside and
    // outside the outline. Fewer than three points draw nothing.
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* points, int count, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Forgets every primitive and the line width set; the arrays stay.
    void clear();

    void setLineWidth(float width) { m_lineWidth = width; }
    float getLineWidth() const { return m_lineWidth; }
    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    const DrawVertexStore& getTriangles() const { return m_triangles; }
    const DrawVertexStore& getPoints() const { return m_points; }
    const DrawVertexStore& getLines() const { return m_lines; }

protected:
    explicit DrawNode(float defaultLineWidth);
    ~DrawNode() override = default;

    // The three commands' callbacks, drawing into the window being drawn.
    // What they draw is written into the frame's record by describeStore;
    // a class that draws otherwise must describe it otherwise too.
    virtual void onDraw(GLView* view);
    virtual void onDrawGLLine(GLView* view);
    virtual void onDrawGLPoint(GLView* view);
    void describeStore(FrameRecord& record, const DrawVertexStore& store, const GLProgram* program) const;
    // The window pixels the store's vertices cover, spread by margin.
    void touchStore(FrameRecord& record, const DrawVertexStore& store, float margin) const;

    DrawVertexStore m_triangles;
    DrawVertexStore m_points;
    DrawVertexStore m_lines;
    BlendFunc m_blendFunc{1, 771};
    CustomCommand m_customCommand;
    CustomCommand m_customCommandGLPoint;
    CustomCommand m_customCommandGLLine;
    // The transform the commands draw with.
    Mat4 m_drawTransform;
    float m_lineWidth;
    float m_defaultLineWidth;
};

}  // namespace engine
