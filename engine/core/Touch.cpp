/*
 * Turns a touch's stored view points into GL coordinates on each request, and shifts the current
 * point into the previous one at each update.
 */
#include "engine/core/Touch.h"

#include "engine/core/DirectorServices.h"

namespace engine {

Vec2 Touch::getLocation() const
{
    return getDirectorServices()->convertToGLForView(m_point, m_glView);
}

Vec2 Touch::getPreviousLocation() const
{
    return getDirectorServices()->convertToGLForView(m_prevPoint, m_glView);
}

Vec2 Touch::getStartLocation() const
{
    return getDirectorServices()->convertToGLForView(m_startPoint, m_glView);
}

Vec2 Touch::getDelta() const
{
    return getLocation() - getPreviousLocation();
}

void Touch::setTouchInfo(int id, float x, float y)
{
    setTouchInfo(id, x, y, 0, 0);
}

void Touch::setTouchInfo(int id, float x, float y, float force, float maxForce)
{
    m_id = id;
    m_prevPoint = m_point;
    m_point = Vec2(x, y);
    m_curForce = force;
    m_maxForce = maxForce;
    // On the first update m_prevPoint has just taken the still unset m_point, so it is overwritten
    // here and the first getDelta is zero instead of a jump.
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_prevPoint = m_point;
        m_startPointCaptured = true;
    }
}

}  // namespace engine
