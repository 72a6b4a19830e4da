// CPU time of one frame of a list: a scroll view of 2,000 rows (each a row
// sprite with an icon sprite on it) scrolled by one row per frame, as the
// application's lists are. The scene is visited through its camera: every
// row's transform follows the container, rows outside the window are culled
// and the visible ones queue their quads; "Rendered" also sorts, batches and
// submits them to GL.
// Run by hand under an X server: DISPLAY=... build/tests/engine/extension/engine_extension_bench

#include "engine/extension/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "support/ListBench.h"

using namespace engine;
using engine::extension::ScrollView;

namespace {

constexpr int kRows = 2000;
constexpr float kRowHeight = 20;

// One window with the list in its running scene, made once for all runs.
struct Setup {
    Setup()
    {
        if (!bench.open())
            return;
        Scene* scene = Scene::create();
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
        bench.run(scene);
    }

    listbench::BenchWindow bench;
    ScrollView* list = nullptr;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void scrolledFrames(benchmark::State& state, bool rendered)
{
    Setup& s = setup();
    listbench::scrolledFrames(state, s.bench, rendered, [&s] { listbench::scrollOneRow(s.list, kRowHeight); });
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
