#pragma once

#include "engine/director/EngineFixture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

#include <string>

// A node that, when drawn, writes its name into the recording renderer's log
// and remembers the transform and visiting camera it was drawn with.
class DrawProbe : public engine::Node {
public:
    static DrawProbe* create(const std::string& name)
    {
        auto* probe = new DrawProbe();
        probe->setName(name);
        probe->autorelease();
        return probe;
    }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t /*flags*/) override
    {
        static_cast<RecordingRenderer*>(renderer)->log.push_back(getName());
        drawnWith = transform;
        cameraAtDraw = engine::Camera::getVisitingCamera(getGLView());
    }

    engine::Mat4 drawnWith;
    engine::Camera* cameraAtDraw = nullptr;
};
