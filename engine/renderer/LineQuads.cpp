#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/LineQuads.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Whether a point whose fractions of a pixel are these lies outside the
// diamond about that pixel's centre (or on its edge), where a GL line that
// ends there has not entered that pixel, or has left it.
bool outsideDiamond(float major, float minor)
{
    return std::fabs(major - 0.5f) + std::fabs(minor - 0.5f) >= 0.5f;
}

// The rasteriser places vertices on a grid of 1/256 pixel: rules that look
// at where in its pixel an end lies look where the rasteriser sees it, not
// at the rounding of the way from points to pixels.
constexpr float kSubpixels = 256;

Vec2 snapped(const Vec2& pixel)
{
    return Vec2(std::round(pixel.x * kSubpixels) / kSubpixels, std::round(pixel.y * kSubpixels) / kSubpixels);
}

constexpr int kFirstHalf[3] = {0, 1, 2};
constexpr int kSecondHalf[3] = {0, 2, 3};

float fraction(float value)
{
    return value - std::floor(value);
}

// The pixel boundary along the major axis where a line's pixels start (or
// stop) at an end whose major coordinate is at: GL draws a pixel when the
// line leaves the diamond about its centre. A line that runs leftwards
// and starts on a diamond's corner level with the centre leaves it out.
float cut(float at, float minor, bool increasing, bool leftwardStart)
{
    const float f = fraction(at);
    const bool outside = outsideDiamond(f, fraction(minor));
    if (increasing)
        return std::floor(at) + (f > 0.5f && outside ? 1.0f : 0.0f);
    const bool below = leftwardStart ? f <= 0.5f : f < 0.5f;
    return std::floor(at) + (below && outside ? 0.0f : 1.0f);
}

}  // namespace

LineQuads::LineQuads(float widthPixels, bool smooth) : m_width(widthPixels), m_smooth(smooth)
{
    const DirectorServices* director = getDirectorServices();
    GLView* view = getCurrentGLView();
    if (director == nullptr || view == nullptr)
        return;
    Mat4 pointsToClip;
    Mat4::multiply(director->getMatrixForView(view, MatrixStackType::MATRIX_STACK_PROJECTION),
                   director->getMatrixForView(view, MatrixStackType::MATRIX_STACK_MODELVIEW), &pointsToClip);
    int viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    *this = LineQuads(widthPixels, smooth, pointsToClip, viewport);
}

LineQuads::LineQuads(float widthPixels, bool smooth, const Mat4& pointsToClip, const int viewport[4])
    : m_width(widthPixels), m_smooth(smooth)
{
    const float* m = pointsToClip.m;
    // A flat view: w is the same everywhere in the plane of the points.
    const float w = m[15];
    if (viewport[2] <= 0 || viewport[3] <= 0 || m[3] != 0 || m[7] != 0 || w == 0)
        return;
    const float halfWidth = float(viewport[2]) / 2;
    const float halfHeight = float(viewport[3]) / 2;
    const float forward[6] = {m[0] * halfWidth / w,  m[4] * halfWidth / w,
                              (m[12] / w + 1) * halfWidth + float(viewport[0]),
                              m[1] * halfHeight / w, m[5] * halfHeight / w,
                              (m[13] / w + 1) * halfHeight + float(viewport[1])};
    const float determinant = forward[0] * forward[4] - forward[1] * forward[3];
    if (!std::isfinite(determinant) || determinant == 0)
        return;
    std::copy(forward, forward + 6, m_forward);
    m_inverse[0] = forward[4] / determinant;
    m_inverse[1] = -forward[1] / determinant;
    m_inverse[3] = -forward[3] / determinant;
    m_inverse[4] = forward[0] / determinant;
    m_inverse[2] = -(m_inverse[0] * forward[2] + m_inverse[1] * forward[5]);
    m_inverse[5] = -(m_inverse[3] * forward[2] + m_inverse[4] * forward[5]);
    m_known = true;
}

float LineQuads::pointsPerPixel() const
{
    if (!m_known)
        return 0;
    const float alongX = std::hypot(m_forward[0], m_forward[3]);
    const float alongY = std::hypot(m_forward[1], m_forward[4]);
    return 1 / std::min(alongX, alongY);
}

Vec2 LineQuads::toPixels(const Vec2& p) const
{
    const float* m = m_forward;
    return Vec2(m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]);
}

Vec2 LineQuads::toPoints(const Vec2& p) const
{
    const float* m = m_inverse;
    return Vec2(m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]);
}

void LineQuads::append(const Vec2& a, const Vec2& b, const Color4F& colour,
                       std::vector<DrawPrimitives::ColoredPoint>& out) const
{
    if (m_smooth)
        appendSmooth(a, b, colour, out);
    else
        appendSharp(a, b, colour, out);
}

// The two triangles of the quad whose corners (in window pixels) go around
// it; a triangle without area (a quad's side of no length) is left out.
void LineQuads::quad(const Vec2* pixels, const Color4F* colours, std::vector<DrawPrimitives::ColoredPoint>& out) const
{
    for (const int* triangle : {kFirstHalf, kSecondHalf}) {
        const Vec2& p = pixels[triangle[0]];
        const Vec2& q = pixels[triangle[1]];
        const Vec2& r = pixels[triangle[2]];
        if ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x) == 0)
            continue;
        for (int i = 0; i < 3; ++i)
            out.push_back({toPoints(pixels[triangle[i]]), colours[triangle[i]]});
    }
}

// As GL rasterises a line without smoothing: along its major axis, each
// column (or row) of pixels between the cut ends takes the pixels whose
// centres lie within half the width of the line, measured across that axis.
void LineQuads::appendSharp(const Vec2& a, const Vec2& b, const Color4F& colour,
                            std::vector<DrawPrimitives::ColoredPoint>& out) const
{
    const Vec2 from = snapped(toPixels(a));
    const Vec2 to = snapped(toPixels(b));
    const bool xMajor = std::fabs(to.x - from.x) >= std::fabs(to.y - from.y);
    const float s = xMajor ? from.x : from.y;
    const float e = xMajor ? to.x : to.y;
    const float sMinor = xMajor ? from.y : from.x;
    const float eMinor = xMajor ? to.y : to.x;
    if (s == e)
        return;
    const bool increasing = e > s;
    const float start = cut(s, sMinor, increasing, xMajor);
    const float end = cut(e, eMinor, increasing, false);
    if (start == end)
        return;
    // GL widens a sharp line by whole pixels.
    const float half = std::max(1.0f, std::round(m_width)) / 2;
    float minors[4];
    if (sMinor == eMinor) {
        // Along an axis: the pixels whose centres lie in [c - half, c + half),
        // as whole pixels, so that no rounding of the way back to points
        // moves an edge across a centre.
        const float low = std::ceil(sMinor - half - 0.5f);
        const float high = std::ceil(sMinor + half - 0.5f);
        minors[0] = minors[1] = low;
        minors[2] = minors[3] = high;
    } else {
        const float slope = (eMinor - sMinor) / (e - s);
        const float atStart = sMinor + (start - s) * slope;
        const float atEnd = sMinor + (end - s) * slope;
        minors[0] = atStart - half;
        minors[1] = atEnd - half;
        minors[2] = atEnd + half;
        minors[3] = atStart + half;
    }
    const float majors[4] = {start, end, end, start};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = xMajor ? Vec2(majors[i], minors[i]) : Vec2(minors[i], majors[i]);
    const Color4F colours[4] = {colour, colour, colour, colour};
    quad(corners, colours, out);
}

// A band of the line's width with a fringe of one pixel about it: the
// opacity falls from whole half a pixel inside the edge to none half a pixel
// outside, which is how much of a pixel a sharp-edged band covers there.
// The inner band and the ring of four slopes around it.
void LineQuads::appendSmooth(const Vec2& a, const Vec2& b, const Color4F& colour,
                             std::vector<DrawPrimitives::ColoredPoint>& out) const
{
    const Vec2 from = toPixels(a);
    const Vec2 to = toPixels(b);
    const Vec2 d = to - from;
    const float length = std::hypot(d.x, d.y);
    if (length <= 0)
        return;
    const Vec2 along = d * (1 / length);
    const Vec2 across(-along.y, along.x);
    const float half = m_width / 2;
    const float inner = std::max(half - 0.5f, 0.0f);
    const float outer = half + 0.5f;
    const auto at = [&](float alongAt, float acrossAt) { return from + along * alongAt + across * acrossAt; };
    const float innerStart = std::min(0.5f, length / 2);
    const float innerEnd = std::max(length - 0.5f, length / 2);
    const Vec2 inside[4] = {at(innerStart, -inner), at(innerEnd, -inner), at(innerEnd, inner),
                            at(innerStart, inner)};
    const Vec2 outside[4] = {at(-0.5f, -outer), at(length + 0.5f, -outer), at(length + 0.5f, outer),
                             at(-0.5f, outer)};
    // A line thinner than a pixel covers that share of the pixels it crosses.
    Color4F solid = colour;
    solid.a *= std::min(1.0f, m_width);
    Color4F clear = colour;
    clear.a = 0;
    const Color4F band[4] = {solid, solid, solid, solid};
    quad(inside, band, out);
    const Color4F slope[4] = {clear, clear, solid, solid};
    for (int side = 0; side < 4; ++side) {
        const int next = (side + 1) % 4;
        const Vec2 corners[4] = {outside[side], outside[next], inside[next], inside[side]};
        quad(corners, slope, out);
    }
}

}  // namespace engine
