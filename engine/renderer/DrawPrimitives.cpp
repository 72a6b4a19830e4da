/*
 * Draws simple two-dimensional shapes at once through OpenGL, or writes them down for later while
 * a Recording is alive. The shape functions build their points and pass them to draw or
 * drawColored, which choose between the two ways: writeDown and keep when recording, drawNow or
 * drawColoredNow otherwise. A CallList holds copies of shapes and state changes and replays them
 * in the order they were added. Colour, point size, programs and the recording target all sit in
 * one shared s_module, so a setting holds for later callers until it is changed.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/DrawPrimitives.h"

#include "engine/renderer/FrameRecord.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace DrawPrimitives {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kUnknownLineWidth = 8;
// Points of a part of a long shape: 16 triangles, 24 lines.
constexpr unsigned int kTrianglesRun = 48;
// A run must hold whole primitives, so each length has to stay a multiple of 3 for triangles and
// of 2 for lines. Otherwise a primitive would be split between two parts.
constexpr unsigned int kLinesRun = 48;

// State shared by all the functions here. The programs and locations are filled in by the first
// real draw, while colour and point size can be set before that and survive free.
struct Module {
    bool initialized = false;
    GLProgram* program = nullptr;
    // The program that takes the colour from each vertex.
    GLProgram* coloredProgram = nullptr;
    int colorLocation = -1;
    int pointSizeLocation = -1;
    Color4F color{1, 1, 1, 1};
    // In pixels once set, since setPointSize has already applied the content scale.
    float pointSize = 1;
    // Where the calls are written down instead of drawn; null: drawn.
    FrameRecord* recording = nullptr;
    // Where they are kept to be drawn again, while recording; may be null.
    CallList* calls = nullptr;
};

Module s_module;

// Called at the start of each real draw, so no separate set-up is needed. After free has cleared
// the flag, the next draw looks everything up again.
void lazyInit()
{
    if (s_module.initialized)
        return;
    s_module.program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    // This reference, like the one on the coloured program, is given back in free.
    s_module.program->retain();
    s_module.coloredProgram = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    s_module.coloredProgram->retain();
    s_module.colorLocation = s_module.program->getUniformLocation("u_color");
    s_module.pointSizeLocation = s_module.program->getUniformLocation("u_pointSize");
    s_module.initialized = true;
}

// What a draw call would draw: the shape, its points and colours, where;
// returns the pixels it can touch. Separate triangles and lines are written
// down in runs of a few, each a part of the record with its own pixels: a
// chart whose newest candle or line end moved differs from the last frame
// only there.
PixelBox writeDown(GLenum mode, const void* points, size_t size, unsigned int count, const Color4F& color)
{
    // The caller has already checked that a recording is running.
    FrameRecord& record = *s_module.recording;
    const Mat4& modelView = getDirectorServices()->getMatrixForView(getCurrentGLView(), MatrixStackType::MATRIX_STACK_MODELVIEW);
    const float lineWidth = record.getLasting(FrameRecord::Lasting::LINE_WIDTH);
    // Lines of a width not set in this frame: a wide margin all the same.
    const float spread = std::max(std::isnan(lineWidth) ? kUnknownLineWidth : lineWidth, s_module.pointSize);
    // The stride comes from the sizes, so plain and coloured points share this code: 200 points in
    // 1600 bytes give 8. The max avoids a division by zero for an empty shape.
    const size_t stride = size / std::max(1u, count);
    // Strips, loops and fans share points between neighbours and cannot be cut, so they go down as
    // one run.
    const unsigned int run = mode == GL_TRIANGLES ? kTrianglesRun : mode == GL_LINES ? kLinesRun : count;
    const auto* bytes = static_cast<const unsigned char*>(points);
    PixelBox area;
    unsigned int first = 0;
    // The body runs at least once, so an empty shape still leaves a part. With 120 triangle points
    // the parts take 48, 48 and 24.
    do {
        const unsigned int taken = std::min(run, count - first);
        record.beginPart();
        record.add(mode);
        record.add(taken);
        record.add(bytes + first * stride, taken * stride);
        // Colour, point size and matrix are repeated in each part, so a change to one of them
        // shows in every part and not just the first.
        record.add(color);
        record.add(s_module.pointSize);
        record.add(modelView);
        record.addLasting();
        // The box grows by the wider of line width and point size, plus 2: width 3 and point size
        // 1 give a margin of 5. An unknown width counts as 8, giving 10.
        area = area.unitedWith(record.touch(modelView, bytes + first * stride, taken, stride, 2, spread + 2));
        record.endPart();
        first += taken;
    } while (first < count);
    return area;
}

// Kept to be drawn again, when a list is kept.
void keep(GLenum mode, const void* points, size_t size, unsigned int count, const Color4F& color, bool colored,
          const PixelBox& area)
{
    if (s_module.calls != nullptr) {
        // Matrix and point size are taken now, because both may have changed by the time the list
        // is drawn.
        const Mat4& modelView =
            getDirectorServices()->getMatrixForView(getCurrentGLView(), MatrixStackType::MATRIX_STACK_MODELVIEW);
        s_module.calls->addShape(mode, points, size, count, color, s_module.pointSize, colored, modelView, area);
    }
}

// The sequence every shape shares: program and matrices of the current
// view, the colour, positions from the points, one draw call; points take
// the point size.
void drawNow(GLenum mode, const Vec2* points, unsigned int count, const Color4F& color, float pointSize)
{
    // The point size comes as an argument and not from s_module, so that a replayed shape keeps
    // the size it was recorded with.
    lazyInit();
    GLView* view = getCurrentGLView();
    s_module.program->use();
    s_module.program->setUniformsForBuiltins(view);
    s_module.program->setUniformLocationWith4f(s_module.colorLocation, color.r, color.g, color.b, color.a);
    if (mode == GL_POINTS)
        s_module.program->setUniformLocationWith1f(s_module.pointSizeLocation, pointSize);
    GL::enableVertexAttribs(view, GL::VERTEX_ATTRIB_FLAG_POSITION);
    // Stride 0 means tightly packed pairs of floats. The points are read from client memory during
    // glDrawArrays, so they need to live only until then; with a buffer bound to GL_ARRAY_BUFFER
    // the pointer would be taken as an offset into it.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, points);
    glDrawArrays(mode, 0, GLsizei(count));
    Renderer::countImmediateDraw(count);
}

void draw(GLenum mode, const Vec2* points, unsigned int count, const Color4F& color)
{
    if (s_module.recording != nullptr) {
        // The box has to be worked out first, as keep stores it for the clipping test in
        // CallList::draw.
        const PixelBox area = writeDown(mode, points, sizeof(Vec2) * count, count, color);
        keep(mode, points, sizeof(Vec2) * count, count, color, false, area);
        return;
    }
    drawNow(mode, points, count, color, s_module.pointSize);
}

void drawColoredNow(GLenum mode, const ColoredPoint* points, unsigned int count)
{
    lazyInit();
    GLView* view = getCurrentGLView();
    s_module.coloredProgram->use();
    s_module.coloredProgram->setUniformsForBuiltins(view);
    GL::enableVertexAttribs(view, GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    // Position and colour are interleaved: both pointers start inside the first element, and the
    // stride leads to the same member of the next one.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredPoint),
                          &points->point);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredPoint),
                          &points->color);
    glDrawArrays(mode, 0, GLsizei(count));
    Renderer::countImmediateDraw(count);
}

void drawColored(GLenum mode, const ColoredPoint* points, unsigned int count)
{
    // Returns before anything is written down, so an empty coloured shape leaves no trace in the
    // record or the list.
    if (count == 0)
        return;
    if (s_module.recording != nullptr) {
        // Each point's colour is among the written bytes.
        const PixelBox area = writeDown(mode, points, sizeof(ColoredPoint) * count, count, Color4F(0, 0, 0, 0));
        keep(mode, points, sizeof(ColoredPoint) * count, count, Color4F(0, 0, 0, 0), true, area);
        return;
    }
    drawColoredNow(mode, points, count);
}

// The GL state the setters change, as written down.
enum StateKind : uint8_t { kLineWidth = 1, kLineSmooth, kPointSmooth, kAlphaBlending };

FrameRecord::Lasting lasting(StateKind kind)
{
    switch (kind) {
    case kLineWidth:
        return FrameRecord::Lasting::LINE_WIDTH;
    case kLineSmooth:
        return FrameRecord::Lasting::LINE_SMOOTH;
    case kPointSmooth:
        return FrameRecord::Lasting::POINT_SMOOTH;
    // Leaves the switch for the return at the end, so the function gives a value on every path.
    case kAlphaBlending:
        break;
    }
    return FrameRecord::Lasting::ALPHA_BLENDING;
}

// True when the setting was written down instead of made.
template <typename Value>
bool recorded(StateKind kind, Value value)
{
    if (s_module.recording == nullptr)
        return false;
    FrameRecord& record = *s_module.recording;
    record.add(kind);
    record.add(value);
    // Later drawing, perhaps of other commands, draws with it.
    record.keepState();
    // Switches are stored as 1 or 0, which the replay turns back with a test against 0. The line
    // width stored here is what writeDown later reads for its margin.
    record.setLasting(lasting(kind), float(value));
    if (s_module.calls != nullptr)
        s_module.calls->addState(kind, float(value));
    return true;
}

}  // namespace

// Returns segments + 1 rim points, the last repeating the first to close the circle, and then the
// centre. Radius 1, angle 0 and 4 segments around the origin, unscaled, give (1,0), (0,1), (-1,0),
// (0,-1), (1,0) and (0,0). At least one segment is required, as the angle step is the full turn
// divided by their number.
std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY)
{
    std::vector<Vec2> points(segments + 2);
    const float coef = kTwoPi / float(segments);
    for (unsigned int i = 0; i <= segments; ++i) {
        const float a = float(i) * coef + angle;
        points[i] = Vec2(radius * std::cos(a) * scaleX + center.x, radius * std::sin(a) * scaleY + center.y);
    }
    points[segments + 1] = center;
    return points;
}

void drawPoint(const Vec2& point)
{
    draw(GL_POINTS, &point, 1, s_module.color);
}

void drawLine(const Vec2& origin, const Vec2& destination)
{
    const Vec2 points[] = {origin, destination};
    draw(GL_LINES, points, 2, s_module.color);
}

void drawStippledLine(const Vec2& origin, const Vec2& destination, int factor, uint16_t pattern)
{
    const float length = origin.distance(destination);
    // A zero length would divide by zero below, and a factor of zero or less would never move the
    // loop forward.
    if (factor <= 0 || length <= 0)
        return;
    const Vec2 step = (destination - origin) * (1.0f / length);
    std::vector<Vec2> dashes;
    // Runs of set bits become one dash each.
    float dashStart = -1;
    // The lowest bit comes first, at the origin. Each bit covers factor units of the points' own
    // coordinates, and the pattern repeats after 16 bits.
    int bit = 0;
    // With length 20, factor 1 and pattern 0x000F, bits 0 to 3 open a dash at 0 that closes at 4.
    // Bit 0 comes round again at 16, and that dash is still open when the loop ends at 20.
    for (float at = 0; at < length; at += float(factor), bit = (bit + 1) % 16) {
        const bool on = (pattern >> bit) & 1;
        if (on && dashStart < 0)
            dashStart = at;
        if (!on && dashStart >= 0) {
            dashes.push_back(origin + step * dashStart);
            dashes.push_back(origin + step * at);
            dashStart = -1;
        }
    }
    // A dash still open at the end stops exactly at the destination, even when its last bit would
    // reach beyond it.
    if (dashStart >= 0) {
        dashes.push_back(origin + step * dashStart);
        dashes.push_back(destination);
    }
    if (!dashes.empty())
        draw(GL_LINES, dashes.data(), unsigned(dashes.size()), s_module.color);
}

// Each pair of points is a separate line; use drawPoly for a connected one.
void drawLines(const Vec2* points, unsigned int numberOfPoints)
{
    draw(GL_LINES, points, numberOfPoints, s_module.color);
}

// The two points are opposite corners. The outline is four separate line draws, so a recording
// holds four shapes for it.
void drawRect(const Vec2& origin, const Vec2& destination)
{
    drawLine(Vec2(origin.x, origin.y), Vec2(destination.x, origin.y));
    drawLine(Vec2(destination.x, origin.y), Vec2(destination.x, destination.y));
    drawLine(Vec2(destination.x, destination.y), Vec2(origin.x, destination.y));
    drawLine(Vec2(origin.x, destination.y), Vec2(origin.x, origin.y));
}

// A closed polygon needs no repeated first point, as the line loop joins the last point to it.
void drawPoly(const Vec2* points, unsigned int numberOfPoints, bool closePolygon)
{
    draw(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, points, numberOfPoints, s_module.color);
}

// The fan spreads from the first point, which fills convex polygons correctly. The colour is the
// argument, and the one from setDrawColor4F is left alone.
void drawSolidPoly(const Vec2* points, unsigned int numberOfPoints, const Color4F& color)
{
    draw(GL_TRIANGLE_FAN, points, numberOfPoints, color);
}

void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    // The corners go round the rectangle, so the fan makes the triangles 0-1-2 and 0-2-3.
    // Crosswise order would not fill it.
    const Vec2 corners[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(corners, 4, color);
}

void drawTriangles(const Vec2* points, unsigned int numberOfPoints, const Color4F& color)
{
    draw(GL_TRIANGLES, points, numberOfPoints, color);
}

void drawColoredTriangles(const ColoredPoint* points, unsigned int numberOfPoints)
{
    drawColored(GL_TRIANGLES, points, numberOfPoints);
}

void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                float scaleX, float scaleY)
{
    const std::vector<Vec2> points = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // The first segments + 1 points close the rim back at the starting angle. One point more
    // carries the strip on to the centre, drawing the radius at that angle.
    draw(GL_LINE_STRIP, points.data(), drawLineToCenter ? segments + 2 : segments + 1, s_module.color);
}

void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                     float scaleY)
{
    const std::vector<Vec2> points = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // The fan starts from the first rim point, so the centre at the end of the list is left out.
    draw(GL_TRIANGLE_FAN, points.data(), segments + 1, s_module.color);
}

// Samples the curve at even steps of t. From (0,0) by control (1,2) to (2,0) with 2 segments, the
// points are (0,0), (1,1) at t = 0.5, and (2,0).
void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments)
{
    std::vector<Vec2> points(segments + 1);
    float t = 0;
    for (unsigned int i = 0; i < segments; ++i) {
        const float u = 1 - t;
        points[i] = Vec2(u * u * origin.x + 2 * u * t * control.x + t * t * destination.x,
                         u * u * origin.y + 2 * u * t * control.y + t * t * destination.y);
        t += 1.0f / float(segments);
    }
    // Set directly, so that rounding in the summed t cannot move the end of the curve.
    points[segments] = destination;
    draw(GL_LINE_STRIP, points.data(), segments + 1, s_module.color);
}

// Changes no GL state and writes nothing down, since each shape carries its own colour when drawn
// or recorded.
void setDrawColor4F(float r, float g, float b, float a)
{
    s_module.color = Color4F(r, g, b, a);
}

void setPointSize(float pointSize)
{
    // With a content scale of 2, a size of 3 is kept as 6.
    s_module.pointSize = pointSize * getDirectorServices()->getContentScaleFactor();
}

void setLineWidth(float width)
{
    // While recording, GL is left untouched; the setting takes effect when the list is drawn.
    if (recorded(kLineWidth, width))
        return;
    glLineWidth(width);
}

void setLineSmooth(bool on)
{
    if (recorded(kLineSmooth, on))
        return;
    if (on)
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
}

void setPointSmooth(bool on)
{
    if (recorded(kPointSmooth, on))
        return;
    if (on)
        glEnable(GL_POINT_SMOOTH);
    else
        glDisable(GL_POINT_SMOOTH);
}

void setAlphaBlending(bool on)
{
    if (recorded(kAlphaBlending, on))
        return;
    // Turning it off hands blending back to the state cache and does not disable it here.
    GLView* view = getCurrentGLView();
    if (on)
        GL::blendFunc(view, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        GL::blendResetToCache(view);
}

// Redirects drawing for as long as the object lives. Recordings can nest, and an inner one without
// a list also stops keeping into the outer list. The record and list are held by pointer, so they
// must outlive this object.
Recording::Recording(FrameRecord& record, CallList* calls)
    : m_previous(s_module.recording), m_previousCalls(s_module.calls)
{
    s_module.recording = &record;
    s_module.calls = calls;
}

// Puts back what was there before, which is right only if nested recordings end in reverse order.
Recording::~Recording()
{
    s_module.recording = m_previous;
    s_module.calls = m_previousCalls;
}

// Both go together, because the calls refer to positions within the points.
void CallList::clear()
{
    m_calls.clear();
    m_points.clear();
}

void CallList::addShape(unsigned int mode, const void* points, size_t size, unsigned int count,
                        const Color4F& color, float pointSize, bool colored, const Mat4& modelView,
                        const PixelBox& area)
{
    Call call;
    call.area = area;
    call.mode = mode;
    call.colored = colored;
    // An offset and not a pointer, as the bytes may move when the vector grows.
    call.pointsAt = m_points.size();
    call.count = count;
    call.color = color;
    call.pointSize = pointSize;
    call.modelView = modelView;
    const auto* bytes = static_cast<const unsigned char*>(points);
    m_points.insert(m_points.end(), bytes, bytes + size);
    m_calls.push_back(call);
}

// State changes share one sequence with the shapes, so each shape is replayed under the settings
// that preceded it.
void CallList::addState(uint8_t kind, float value)
{
    Call call;
    call.state = kind;
    call.value = value;
    m_calls.push_back(call);
}

// Replays the calls in order; a null box draws all of them. The setters reach GL only when no
// Recording is alive.
void CallList::draw(const PixelBox* within) const
{
    DirectorServices* director = getDirectorServices();
    for (const Call& call : m_calls) {
        // In the state cases, continue moves on to the next call, so only shapes get past the
        // switch.
        switch (call.state) {
        case kLineWidth:
            setLineWidth(call.value);
            continue;
        case kLineSmooth:
            setLineSmooth(call.value != 0);
            continue;
        case kPointSmooth:
            setPointSmooth(call.value != 0);
            continue;
        case kAlphaBlending:
            setAlphaBlending(call.value != 0);
            continue;
        default:
            break;
        }
        // Only shapes are skipped. State calls outside the box must still run, because later
        // shapes depend on them.
        if (within != nullptr && !call.area.meets(*within))
            continue;
        director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        // Replaces the current matrix instead of multiplying it, so the shape lands where it was
        // recorded whatever transform is active now.
        director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, call.modelView);
        const unsigned char* points = m_points.data() + call.pointsAt;
        if (call.colored)
            drawColoredNow(call.mode, reinterpret_cast<const ColoredPoint*>(points), call.count);
        else
            drawNow(call.mode, reinterpret_cast<const Vec2*>(points), call.count, call.color, call.pointSize);
        director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    }
}

bool isRecording()
{
    return s_module.recording != nullptr;
}

// Gives back the references taken by lazyInit. Clearing the pointers and the flag lets it be
// called twice, and lets drawing start afresh afterwards.
void free()
{
    if (s_module.program)
        s_module.program->release();
    if (s_module.coloredProgram)
        s_module.coloredProgram->release();
    s_module.program = nullptr;
    s_module.coloredProgram = nullptr;
    s_module.initialized = false;
}

}  // namespace DrawPrimitives
}  // namespace engine
