/*
 * Fills the owner's triangle list from the render command that the base class queues, overriding
 * only onDraw.
 */
#include "Classes/UIModule/GeneralModule/DrawTriangle.h"

#include "engine/core/DirectorServices.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/GLStateCache.h"

using namespace engine;

DrawTriangle* DrawTriangle::create(const std::vector<Vec2>* points)
{
    if (points == nullptr)
        return nullptr;
    auto* node = new DrawTriangle();
    node->init();
    // Only the pointer is kept: changes the owner makes to the list show at the next draw, and the
    // list must outlive the node.
    node->m_points = points;
    node->placeAtOrigin();
    node->autorelease();
    return node;
}

void DrawTriangle::onDraw(const Mat4& transform, uint32_t /*flags*/)
{
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
    GL::blendResetToCache(m_drawView);
    // Six points give two triangles; an empty list draws nothing.
    if (!m_points->empty())
        DrawPrimitives::drawTriangles(m_points->data(), unsigned(m_points->size()), m_fill);
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    GL::blendResetToCache(m_drawView);
}
