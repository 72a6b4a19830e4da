/*
 * Turns two colours and a direction into four corner colours, which the base class then draws. The
 * setters store a value and call updateColor, which computes how much of the start colour each
 * corner gets. The start colour has no field of its own: it is the node's colour, so setColor
 * changes it too.
 */
#include "engine/scene/LayerGradient.h"

#include "engine/core/StringUtils.h"

#include <cmath>

namespace engine {

LayerGradient* LayerGradient::create()
{
    auto* layer = new LayerGradient();
    return autoreleasedIf(layer, layer->init());
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end)
{
    return create(start, end, Vec2(0, -1));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    auto* layer = new LayerGradient();
    return autoreleasedIf(layer, layer->initWithColor(start, end, vector));
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end)
{
    return initWithColor(start, end, Vec2(0, -1));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    // These fields come first because the base initialisation calls the virtual updateColor, which
    // reads them.
    m_endColor = Color3B(end.r, end.g, end.b);
    m_endOpacity = end.a;
    m_startOpacity = start.a;
    m_alongVector = vector;
    m_compressedInterpolation = true;
    // The alpha passed is 255 because the start alpha is kept in m_startOpacity; passing it here
    // as well would apply it twice.
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

std::string LayerGradient::getDescription() const
{
    return StringUtils::format("<LayerGradient | Tag = %d>", m_tag);
}

void LayerGradient::setEndColor(const Color3B& color)
{
    m_endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity)
{
    m_startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity)
{
    m_endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector)
{
    m_alongVector = vector;
    updateColor();
}

void LayerGradient::updateColor()
{
    LayerColor::updateColor();
    const float h = std::sqrt(m_alongVector.x * m_alongVector.x + m_alongVector.y * m_alongVector.y);
    // Without a direction the division below would fail; the base call has already filled the
    // corners with one colour.
    if (h == 0)
        return;

    const float c = std::sqrt(2.0f);
    Vec2 u(m_alongVector.x / h, m_alongVector.y / h);
    if (m_compressedInterpolation) {
        // Makes |u.x| + |u.y| equal c, so the outermost corners get exactly 0 and 1. For (0, -1) u
        // becomes (0, -1.414): the lower corners get t = 0, the end colour, and the upper ones t =
        // 1, the start colour. Unstretched they would get 0.146 and 0.854. A 45 degree diagonal
        // has a stretch of 1.
        const float stretch = c / (std::fabs(u.x) + std::fabs(u.y));
        u = Vec2(u.x * stretch, u.y * stretch);
    }

    const float opacity = m_displayedOpacity / 255.0f;
    const Color4F start(m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f, m_displayedColor.b / 255.0f,
                        m_startOpacity * opacity / 255.0f);
    const Color4F end(m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                      m_endOpacity * opacity / 255.0f);
    // Lower left, lower right, upper left, upper right.
    const float t[4] = {(c + u.x + u.y) / (2 * c), (c - u.x + u.y) / (2 * c), (c + u.x - u.y) / (2 * c),
                        (c - u.x - u.y) / (2 * c)};
    for (int i = 0; i < 4; ++i) {
        m_squareColors[i] = Color4F(end.r + (start.r - end.r) * t[i], end.g + (start.g - end.g) * t[i],
                                    end.b + (start.b - end.b) * t[i], end.a + (start.a - end.a) * t[i]);
    }
}

}  // namespace engine
