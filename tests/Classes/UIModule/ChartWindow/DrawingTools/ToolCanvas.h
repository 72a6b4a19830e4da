#pragma once

// A view that draws a drawing-tool manager's tools in its draw pass, over
// the K-line view, as the view itself does for the manager it owns, and the
// drawing-tool fixture with it over a window of 64 x 64 pixels that shows
// the scene's 800 x 600 points.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/DirectorServices.h"
#include "engine/scene/Camera.h"

#include <GL/gl.h>

class ToolCanvas : public DrawingView {
public:
    static ToolCanvas* create(DrawingToolManager* tools)
    {
        auto* canvas = new ToolCanvas(tools);
        canvas->init();
        canvas->autorelease();
        return canvas;
    }

    void onDraw(const engine::Mat4& transform, uint32_t flags) override
    {
        m_director->pushMatrix(engine::MatrixStackType::MATRIX_STACK_MODELVIEW);
        m_director->loadMatrix(engine::MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
        m_tools->drawTools(transform, flags, m_shapes);
        m_shapes.flush();
        m_director->popMatrix(engine::MatrixStackType::MATRIX_STACK_MODELVIEW);
    }

private:
    explicit ToolCanvas(DrawingToolManager* tools) : m_tools(tools) {}
    DrawingToolManager* m_tools;
    ShapeGathering m_shapes;
};

class ToolDrawingTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        engine::Camera::setDefaultViewport(mainView, engine::Viewport{0, 0, 64, 64});
        canvas = ToolCanvas::create(tools.get());
        canvas->setViewSize(1000, 500);
        scene->addChild(canvas, 1001);
    }

    void TearDown() override
    {
        canvas->removeFromParent();
        DrawingToolsTest::TearDown();
    }

    // Cases change what a pass draws by hand, past every node setter: the
    // frame is marked as changed so that the director draws it.
    void drawFrame()
    {
        engine::ChangeMark::mark();
        director->drawScene();
        glFinish();
    }

    // The window pixel of a scene point.
    static int column(float x) { return int(x * 64 / 800); }
    static int row(float y) { return int(y * 64 / 600); }

    ToolCanvas* canvas = nullptr;
};
