// CPU time of one frame of a list: a scroll view of 2,000 rows (each a row
// sprite with an icon sprite on it) scrolled by one row per frame, as the
// application's lists are. The scene is visited through its camera: every
// row's transform follows the container, rows outside the window are culled
// and the visible ones queue their quads; "Rendered" also sorts, batches and
// submits them to GL.
// Run by hand under an X server: DISPLAY=... build/tests/engine/extension/engine_extension_bench

#include "engine/core/CurrentGLView.h"
#include "engine/director/Director.h"
#include "engine/extension/ScrollView.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/window/layer/WindowLayer.h"
#include "support/FakeGLView.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

using namespace engine;
using engine::extension::ScrollView;

namespace {

constexpr int kRows = 2000;
constexpr float kRowHeight = 20;
constexpr int kWidth = 320;
constexpr int kHeight = 480;

// One window with the list in its running scene, made once for all runs.
struct Setup {
    Setup()
    {
        if (!wndInit())
            return;
        window = wndCreateWindow(kWidth, kHeight, "bench", nullptr, nullptr);
        if (!window)
            return;
        wndMakeContextCurrent(window);
        director = Director::getInstance();
        director->setOpenGLView(view);
        view->setFrameSize(kWidth, kHeight);
        director->setWinSizeForView(view, kWidth, kHeight);
        Camera::setDefaultViewport(view, Viewport{0, 0, kWidth, kHeight});
        GLProgramState* sprites =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        sprites->setUniformFloat("u_saturation", 1);
        sprites->setUniformFloat("u_brightness", 1);

        scene = Scene::create();
        list = ScrollView::create(Size(300, 400), nullptr);
        list->setPosition(10, 40);
        list->setDirection(ScrollView::Direction::VERTICAL);
        list->setContentSize(Size(300, kRows * kRowHeight));
        for (int i = 0; i < kRows; ++i) {
            Sprite* row = Sprite::create();
            row->setTextureRect(Rect(0, 0, 300, kRowHeight - 1));
            row->setAnchorPoint(Vec2::ZERO);
            row->setPosition(0, float(i) * kRowHeight);
            Sprite* icon = Sprite::create();
            icon->setTextureRect(Rect(0, 0, 16, 16));
            icon->setPosition(12, kRowHeight / 2);
            row->addChild(icon);
            list->addChild(row);
        }
        scene->addChild(list);
        director->pushScene(scene);
        // Running, so that its camera culls.
        director->drawScene();
        renderer = director->getRendererForView(view);
        ready = true;
    }

    // The next row's offset, back to the top after the last.
    void scrollOneRow()
    {
        float y = list->getContentOffset().y + kRowHeight;
        if (y > 0)
            y = list->minContainerOffset().y;
        list->setContentOffset(Vec2(0, y), false);
    }

    bool ready = false;
    WndWindow* window = nullptr;
    FakeGLView* view = fakeView(0);
    Director* director = nullptr;
    Scene* scene = nullptr;
    ScrollView* list = nullptr;
    Renderer* renderer = nullptr;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void scrolledFrames(benchmark::State& state, bool rendered)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no GL window (is DISPLAY set?)");
        return;
    }
    for (auto _ : state) {
        s.scrollOneRow();
        s.renderer->clearDrawStats();
        s.view->renderScene(s.scene, s.renderer);
        if (rendered)
            s.renderer->render();
        else
            s.renderer->clean();
    }
    if (rendered) {
        glFinish();
        state.counters["drawCalls"] = double(s.renderer->getDrawnBatches());
        state.counters["vertices"] = double(s.renderer->getDrawnVertices());
    }
}

void visitAndCull(benchmark::State& state)
{
    scrolledFrames(state, false);
}

void visitCullAndRender(benchmark::State& state)
{
    scrolledFrames(state, true);
}

}  // namespace

BENCHMARK(visitAndCull)->Unit(benchmark::kMicrosecond);
BENCHMARK(visitCullAndRender)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
