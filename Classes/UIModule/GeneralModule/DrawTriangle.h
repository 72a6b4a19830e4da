#pragma once

#include "Classes/UIModule/GeneralModule/DrawLineNode.h"

// Fills a list of triangles, three points each, in one colour (apart from
// the node colour of the scene graph). The list
// belongs to the owner, who rebuilds it when the shape changes.
class DrawTriangle : public DrawLineNode {
public:
    // Null for a null list.
    static DrawTriangle* create(const std::vector<engine::Vec2>* points);

    virtual engine::Color4F getFillColor() const { return m_fill; }
    virtual void setFillColor(const engine::Color4F& colour) { m_fill = colour; }

    void onDraw(const engine::Mat4& transform, uint32_t flags) override;

private:
    DrawTriangle() = default;

    engine::Color4F m_fill{1, 0, 0, 0};
    const std::vector<engine::Vec2>* m_points = nullptr;
};
