/*
 * Collects lines and filled shapes in vertex stores and draws them through the renderer's custom
 * commands. The drawing methods only append vertices; draw queues one command for each store that
 * is not empty, and the renderer later calls back into onDraw, onDrawGLLine or onDrawGLPoint,
 * which upload and draw the store. The transform passes from draw to these callbacks through
 * m_drawTransform. Shapes stay from frame to frame until clear.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/scene/DrawNode.h"

#include "engine/core/CurrentGLView.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

#include <GL/gl.h>

#include <climits>
#include <cstddef>
#include <vector>
#include <algorithm>

namespace engine {

namespace {

// A quarter turn counterclockwise with y up: (1, 0) becomes (0, 1).
Vec2 perpendicular(const Vec2& v) { return Vec2(-v.y, v.x); }

// Attributes 0 to 2 from the bound buffer of draw vertices.
void pointAttributesAtDrawVertices()
{
    constexpr GLsizei stride = sizeof(DrawVertex);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    // Normalised, so the colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, texCoord)));
}

}  // namespace

// The callbacks and describers capture this, so the node has to stay alive and in place while its
// commands are in use. They read the stores when called, not when queued.
DrawNode::DrawNode(float defaultLineWidth) : m_lineWidth(defaultLineWidth), m_defaultLineWidth(defaultLineWidth)
{
    m_customCommand.func = [this](GLView* view) { onDraw(view); };
    m_customCommandGLPoint.func = [this](GLView* view) { onDrawGLPoint(view); };
    m_customCommandGLLine.func = [this](GLView* view) { onDrawGLLine(view); };
    m_customCommand.describer = [this](FrameRecord& record) {
        // Without a program state nothing is recorded, just as onDraw then draws nothing.
        if (m_glProgramState) {
            m_glProgramState->describe(record);
            // No program is passed because the program state has already described itself.
            describeStore(record, m_triangles, nullptr);
            touchStore(record, m_triangles, 1);
        }
    };
    m_customCommandGLPoint.describer = [this](FrameRecord& record) {
        GLProgramCache* programs = GLProgramCache::getInstance();
        describeStore(record, m_points, programs->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE));
    };
    m_customCommandGLLine.describer = [this](FrameRecord& record) {
        record.add(m_lineWidth);
        GLProgramCache* programs = GLProgramCache::getInstance();
        describeStore(record, m_lines, programs->getGLProgram(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR));
        // The line width stays set for whatever draws next.
        record.keepState();
        record.setLasting(FrameRecord::Lasting::LINE_WIDTH, m_lineWidth);
        touchStore(record, m_lines, m_lineWidth + 1);
    };
}

void DrawNode::describeStore(FrameRecord& record, const DrawVertexStore& store, const GLProgram* program) const
{
    if (program)
        program->describe(record);
    record.add(m_drawTransform);
    record.add(m_blendFunc);
    // The count goes in before the vertex bytes, and an empty store adds its count alone.
    record.add(store.getCount());
    if (store.getCount() > 0)
        record.add(store.getVertices(), sizeof(DrawVertex) * size_t(store.getCount()));
}

void DrawNode::touchStore(FrameRecord& record, const DrawVertexStore& store, float margin) const
{
    // A negative count is taken as 0 before the cast, which would otherwise turn it into a huge
    // size.
    record.touch(m_drawTransform, store.getVertices(), size_t(std::max(0, store.getCount())), sizeof(DrawVertex), 2,
                 margin);
}

DrawNode* DrawNode::create(float defaultLineWidth)
{
    auto* node = new DrawNode(defaultLineWidth);
    return autoreleasedIf(node, node->init());
}

bool DrawNode::init()
{
    m_blendFunc = BlendFunc{1, 771};
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR));
    m_triangles.ensureCapacity(INITIAL_TRIANGLE_VERTICES);
    m_points.ensureCapacity(INITIAL_POINT_VERTICES);
    m_lines.ensureCapacity(INITIAL_LINE_VERTICES);
    return true;
}

void DrawNode::onEnter()
{
    Node::onEnter();
    m_triangles.makeBuffer();
    m_lines.makeBuffer();
    m_points.makeBuffer();
    // Leaves no array buffer bound, so that later code passing client memory pointers is not read
    // as giving buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Issues no GL calls. The commands are members handed over by pointer, so each store is queued at
// most once per call, in the order triangles, points, lines.
void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // Kept because the GL callbacks receive only the view.
    m_drawTransform = transform;
    GLView* view = getCurrentGLView();
    if (m_triangles.getCount() > 0) {
        m_customCommand.initWithTransform(m_globalZOrder, transform, flags, view);
        renderer->addCommand(&m_customCommand);
    }
    if (m_points.getCount() > 0) {
        m_customCommandGLPoint.initWithTransform(m_globalZOrder, transform, flags, view);
        renderer->addCommand(&m_customCommandGLPoint);
    }
    if (m_lines.getCount() > 0) {
        m_customCommandGLLine.initWithTransform(m_globalZOrder, transform, flags, view);
        renderer->addCommand(&m_customCommandGLLine);
    }
}

// Triangles go through the node's own program state, which can be replaced; lines and points fetch
// fixed programs from the cache.
void DrawNode::onDraw(GLView* view)
{
    if (!m_glProgramState)
        return;
    m_glProgramState->apply(view, m_drawTransform);
    GL::blendFunc(view, m_blendFunc.src, m_blendFunc.dst);
    // Binds the store's buffer, which must happen before the attribute pointers are set, since
    // these are offsets into whatever buffer is bound.
    m_triangles.bindAndUpload();
    GL::enableVertexAttribs(view, GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    pointAttributesAtDrawVertices();
    glDrawArrays(GL_TRIANGLES, 0, m_triangles.getCount());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Renderer::countImmediateDraw(size_t(m_triangles.getCount()));
}

void DrawNode::onDrawGLLine(GLView* view)
{
    GLProgram* program =
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR);
    // Without the program the lines are skipped, and no GL state has been changed yet.
    if (!program)
        return;
    program->use();
    program->setUniformsForBuiltins(view, m_drawTransform);
    GL::blendFunc(view, m_blendFunc.src, m_blendFunc.dst);
    m_lines.bindAndUpload();
    GL::enableVertexAttribs(view, GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    pointAttributesAtDrawVertices();
    glLineWidth(m_lineWidth);
    glDrawArrays(GL_LINES, 0, m_lines.getCount());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Renderer::countImmediateDraw(size_t(m_lines.getCount()));
}

void DrawNode::onDrawGLPoint(GLView* view)
{
    GLProgram* program =
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE);
    if (!program)
        return;
    program->use();
    program->setUniformsForBuiltins(view, m_drawTransform);
    GL::blendFunc(view, m_blendFunc.src, m_blendFunc.dst);
    // As for the triangles, the bind has to precede the attribute offsets.
    m_points.bindAndUpload();
    GL::enableVertexAttribs(view, GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    pointAttributesAtDrawVertices();
    glDrawArrays(GL_POINTS, 0, m_points.getCount());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Renderer::countImmediateDraw(size_t(m_points.getCount()));
}

// Appends two vertices for GL_LINES, so separate lines never join up. When the store gives no
// room, the line is dropped.
void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    DrawVertex* vertices = m_lines.append(2);
    if (!vertices)
        return;
    const Color4B bytes = Color4B::fromColor4F(color);
    vertices[0] = {from, bytes, Vec2::ZERO};
    vertices[1] = {to, bytes, Vec2::ZERO};
}

// Outlines the rectangle as four separate lines, 8 vertices, from any two opposite corners. (0, 0)
// and (4, 2) run through (4, 0), (4, 2) and (0, 2) back to the start.
void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    const Vec2 lowerRight(destination.x, origin.y);
    const Vec2 upperLeft(origin.x, destination.y);
    drawLine(origin, lowerRight, color);
    drawLine(lowerRight, destination, color);
    drawLine(destination, upperLeft, color);
    drawLine(upperLeft, origin, color);
}

// Fills the polygon with a fan around points[0], which covers a convex polygon exactly, then lays
// a border along its edges when width and alpha are both above 0. Fewer than 3 points, a null
// pointer or a full store add nothing.
void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    // Beyond a ninth of the largest count the vertex count would overflow.
    if (!points || count < 3 || count > INT_MAX / 9)
        return;
    const bool outline = borderColor.a > 0 && borderWidth > 0;
    // The fan takes count - 2 triangles and the border two per edge. A square with a border needs
    // 2 + 8 = 10 triangles, 30 vertices.
    const int triangles = outline ? 3 * count - 2 : count - 2;
    // Room for fill and border is taken at once, so the loops below must write exactly this many
    // vertices: 3 * (count - 2) + 6 * count = 9 * count - 6.
    DrawVertex* out = m_triangles.append(3 * triangles);
    if (!out)
        return;

    const Color4B fill = Color4B::fromColor4F(fillColor);
    for (int i = 0; i < count - 2; ++i) {
        *out++ = {points[0], fill, Vec2::ZERO};
        *out++ = {points[i + 1], fill, Vec2::ZERO};
        *out++ = {points[i + 2], fill, Vec2::ZERO};
    }
    if (!outline)
        return;

    // Each corner moves along the mean of its two edges' normals, far
    // enough that both edges move by the border width.
    struct Extrusion {
        Vec2 offset;
        Vec2 normal;
    };
    std::vector<Extrusion> extrusions(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Adding count keeps the index from going negative: for i = 0 of 4 points it gives 3, the
        // last point.
        const Vec2& p = points[(i - 1 + count) % count];
        const Vec2& q = points[i];
        const Vec2& r = points[(i + 1) % count];
        const Vec2 m = perpendicular(q - p).getNormalized();
        const Vec2 n = perpendicular(r - q).getNormalized();
        // With unit normals (0, 1) and (-1, 0) at a square corner the dot product is 0 and the
        // offset (-1, 1): longer than 1, but each edge moves by exactly 1. On a straight run both
        // normals are equal and the offset is that normal.
        const Vec2 offset = (m + n) * (1.0f / (m.x * n.x + m.y * n.y + 1.0f));
        extrusions[size_t(i)] = {offset, n};
    }

    const Color4B border = Color4B::fromColor4F(borderColor);
    // Each edge becomes a quad of two triangles reaching borderWidth to either side, so the border
    // is twice that wide. Neighbouring quads share their corner offsets and meet without a gap.
    // The winding of the points does not matter, as it merely swaps inner and outer.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        const Vec2 normal = extrusions[size_t(i)].normal;
        // The texture coordinate runs from -normal on one side to +normal on the other and passes
        // zero on the polygon's edge, which tells the shader how far across the border a fragment
        // lies.
        const Vec2 inward = -normal;
        const Vec2 innerI = points[i] - extrusions[size_t(i)].offset * borderWidth;
        const Vec2 innerJ = points[j] - extrusions[size_t(j)].offset * borderWidth;
        const Vec2 outerI = points[i] + extrusions[size_t(i)].offset * borderWidth;
        const Vec2 outerJ = points[j] + extrusions[size_t(j)].offset * borderWidth;
        *out++ = {innerI, border, inward};
        *out++ = {innerJ, border, inward};
        *out++ = {outerJ, border, normal};
        *out++ = {innerI, border, inward};
        *out++ = {outerI, border, normal};
        *out++ = {outerJ, border, normal};
    }
}

void DrawNode::drawSolidPoly(const Vec2* points, int count, const Color4F& color)
{
    // Zero width and zero alpha turn the border off, so the fan alone is stored.
    drawPolygon(points, count, color, 0, Color4F(0, 0, 0, 0));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    // The corners go round the rectangle in order; a crossed order would make the fan overlap
    // itself.
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(corners, 4, color);
}

// Also brings the line width back to the constructor's value. With all stores empty, draw queues
// nothing until new shapes are added.
void DrawNode::clear()
{
    m_triangles.clear();
    m_points.clear();
    m_lines.clear();
    m_lineWidth = m_defaultLineWidth;
}

}  // namespace engine
