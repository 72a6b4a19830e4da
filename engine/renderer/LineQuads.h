#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec2.h"
#include "engine/renderer/DrawPrimitives.h"

#include <vector>

namespace engine {

// Lines as coloured triangles, so that lines and fills of several colours
// share one draw call. A sharp line covers the pixels a GL line of its
// width covers: a band as wide as the line along its major axis, its ends
// cut where GL's diamond rule starts and stops a line (a one-pixel line
// along an axis is the same pixels, wherever its ends fall). A smoothed line
// gets a soft edge one pixel wide on each side and end, its vertices there
// carrying no opacity, which blended by the source's alpha fades as the
// area a GL smooth line covers of each pixel does.
class LineQuads {
public:
    // The width in window pixels; the map from the points of the current
    // view (its model-view, projection and viewport) to window pixels.
    LineQuads(float widthPixels, bool smooth);
    LineQuads(float widthPixels, bool smooth, const Mat4& pointsToClip, const int viewport[4]);

    // The triangles of the line from a to b, in the points of the view.
    void append(const Vec2& a, const Vec2& b, const Color4F& colour,
                std::vector<DrawPrimitives::ColoredPoint>& out) const;

    // How many points of the view a window pixel spans along the finer of
    // the two axes; 0 when the map cannot be told (no viewport, a view in
    // perspective).
    float pointsPerPixel() const;

private:
    Vec2 toPixels(const Vec2& point) const;
    Vec2 toPoints(const Vec2& pixel) const;
    void appendSharp(const Vec2& a, const Vec2& b, const Color4F& colour,
                     std::vector<DrawPrimitives::ColoredPoint>& out) const;
    void appendSmooth(const Vec2& a, const Vec2& b, const Color4F& colour,
                      std::vector<DrawPrimitives::ColoredPoint>& out) const;
    void quad(const Vec2* pixels, const Color4F* colours, std::vector<DrawPrimitives::ColoredPoint>& out) const;

    float m_width;
    bool m_smooth;
    bool m_known = false;
    // Points to pixels: x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5].
    float m_forward[6] = {1, 0, 0, 0, 1, 0};
    float m_inverse[6] = {1, 0, 0, 0, 1, 0};
};

}  // namespace engine
