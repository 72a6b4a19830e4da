#pragma once

// Benchmarks of lists: one GL window whose running scene holds the list, made
// once for all runs, and frames of that list scrolled by one row each.

#include "engine/director/Director.h"
#include "engine/core/Vec2.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/window/layer/WindowLayer.h"
#include "support/FakeGLView.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <map>

namespace listbench {

constexpr int kWidth = 320;
constexpr int kHeight = 480;

struct BenchWindow {
    // The window and the Director on a view of it, sprites drawn in their
    // colours; false without an X server.
    bool open(int width = kWidth, int height = kHeight)
    {
        using namespace engine;
        if (!wndInit())
            return false;
        window = wndCreateWindow(width, height, "bench", nullptr, nullptr);
        if (!window)
            return false;
        wndMakeContextCurrent(window);
        director = Director::getInstance();
        director->setOpenGLView(view);
        view->setFrameSize(float(width), float(height));
        director->setWinSizeForView(view, width, height);
        Camera::setDefaultViewport(view, Viewport{0, 0, float(width), float(height)});
        GLProgramState* sprites =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        sprites->setUniformFloat("u_saturation", 1);
        sprites->setUniformFloat("u_brightness", 1);
        return true;
    }

    // Runs the scene, drawn once so that its camera culls.
    void run(engine::Scene* running)
    {
        scene = running;
        director->pushScene(scene);
        director->drawScene();
        renderer = director->getRendererForView(view);
        ready = true;
    }

    bool ready = false;
    WndWindow* window = nullptr;
    FakeGLView* view = fakeView(0);
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Renderer* renderer = nullptr;
};

// The list's next row offset, back to the top after the last.
template <class List>
void scrollOneRow(List* list, float rowHeight)
{
    float y = list->getContentOffset().y + rowHeight;
    if (y > 0)
        y = list->minContainerOffset().y;
    list->setContentOffset(engine::Vec2(0, y), false);
}

// Frames of the scene, each after scroll(); submitted: also sorted, batched
// and submitted to GL, with the last frame's draw calls and vertices.
template <class Scroll>
void scrolledFrames(benchmark::State& state, BenchWindow& bench, bool submitted, Scroll scroll)
{
    if (!bench.ready) {
        state.SkipWithError("no GL window (is DISPLAY set?)");
        return;
    }
    for (auto _ : state) {
        scroll();
        bench.renderer->clearDrawStats();
        bench.view->renderScene(bench.scene, bench.renderer);
        if (submitted)
            bench.renderer->render();
        else
            bench.renderer->clean();
    }
    if (submitted) {
        glFinish();
        state.counters["drawCalls"] = double(bench.renderer->getDrawnBatches());
        state.counters["vertices"] = double(bench.renderer->getDrawnVertices());
    }
}

// Frames of the list of one size: the nodes of the sizes (state.range(0)
// picks one) hold lists that listOf gives; the others are hidden while it
// scrolls by a row a frame. The list, or null when there is none.
template <class Node, class ListOf>
auto visitListOfSize(benchmark::State& state, BenchWindow& bench, std::map<int, Node*>& nodes, float rowHeight,
                     ListOf listOf)
{
    const int count = int(state.range(0));
    for (auto& [size, node] : nodes)
        node->setVisible(size == count);
    auto* list = nodes.count(count) != 0 ? listOf(nodes[count]) : nullptr;
    scrolledFrames(state, bench, false, [list, rowHeight] {
        if (list != nullptr)
            scrollOneRow(list, rowHeight);
    });
    return list;
}

}  // namespace listbench
