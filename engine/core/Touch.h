#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

class GLView;

// One finger, or the mouse with a button held, in one view. Points are kept
// in the view's coordinates; the locations convert them to GL coordinates
// of that same view.
class Touch : public Ref {
public:
    explicit Touch(GLView* view) : m_glView(view) {}

    GLView* getGLView() const { return m_glView; }
    int getId() const { return m_id; }

    Vec2 getLocationInView() const { return m_point; }
    Vec2 getPreviousLocationInView() const { return m_prevPoint; }
    Vec2 getStartLocationInView() const { return m_startPoint; }

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // getLocation - getPreviousLocation.
    Vec2 getDelta() const;

    float getCurrentForce() const { return m_curForce; }
    float getMaxForce() const { return m_maxForce; }

    // Moves the point to (x, y), forces 0; the first update also sets the
    // start and previous points.
    void setTouchInfo(int id, float x, float y);
    void setTouchInfo(int id, float x, float y, float force, float maxForce);

private:
    int m_id = 0;
    bool m_startPointCaptured = false;
    Vec2 m_startPoint;
    Vec2 m_point;
    Vec2 m_prevPoint;
    float m_curForce = 0;
    float m_maxForce = 0;
    GLView* m_glView;
};

}  // namespace engine
