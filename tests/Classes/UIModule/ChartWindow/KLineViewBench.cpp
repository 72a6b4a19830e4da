// Frames of the main window of 1600 x 1000 points with nine K-line views in
// a 3 x 3 grid, each over 2,000 bars of its own drawn as candles. "atRest"
// is the CPU of a frame when nothing moves (the per-frame update of each
// view, the scene's visit, sorting, batching and submitting to GL);
// "scrolling" moves every view by one bar each frame, so that each lays its
// bars out and fits its prices again. Both count the draw calls of one pane.
// Run by hand under an X server:
//   DISPLAY=... scripts/bench Classes_UIModule_ChartWindow_view_bench

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/core/Scheduler.h"
#include "support/ListBench.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kColumns = 3;
constexpr int kPanes = kColumns * kColumns;
constexpr int kBars = 2000;
constexpr float kFrame = 1.0f / 60;

// A pane's bars: a walk around 1,800 with a spread of a few units.
struct Bars {
    explicit Bars(int seed)
    {
        float price = 1800.0f + float(seed);
        for (int i = 0; i < kBars; ++i) {
            const float next = price + float((i * 7 + seed) % 11) - 5.0f;
            auto node = std::make_unique<KLineNode>(uint32_t(1700000000 + 60 * i), price, std::max(price, next) + 2,
                                                    std::min(price, next) - 2, next, 10, price, false);
            node->index = i;
            pointers.push_back(node.get());
            owned.push_back(std::move(node));
            price = next;
        }
    }
    std::vector<KLineNode*> pointers;
    std::vector<std::unique_ptr<KLineNode>> owned;
};

struct Setup {
    Setup()
    {
        Quorvan::UIScale = 1;
        Quorvan::ChartScale = 1;
        if (!bench.open(kWidth, kHeight))
            return;
        Scene* scene = Scene::create();
        const int width = kWidth / kColumns;
        const int height = kHeight / kColumns;
        for (int i = 0; i < kPanes; ++i) {
            bars.push_back(std::make_unique<Bars>(i));
            DrawingKLine* view = DrawingKLine::create(nullptr);
            view->setPosition(float(i % kColumns * width), float(i / kColumns * height));
            scene->addChild(view);
            view->setViewSize(width, height);
            view->setNodes(&bars.back()->pointers);
            view->setScale(6, 1);
            view->applyZoom(nullptr);
            view->onBarsAdded(kBars, false);
            view->showView();
            views.push_back(view);
        }
        bench.run(scene);
        for (int frame = 0; frame < 30; ++frame)
            bench.director->getScheduler()->update(kFrame);
    }

    listbench::BenchWindow bench;
    std::vector<std::unique_ptr<Bars>> bars;
    std::vector<DrawingKLine*> views;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

// Frames of the grid, each after move() and the per-frame update.
template <class Move>
void frames(benchmark::State& state, Move move)
{
    Setup& s = setup();
    listbench::scrolledFrames(state, s.bench, true, [&s, &move] {
        move(s);
        s.bench.director->getScheduler()->update(kFrame);
    });
    if (s.bench.ready) {
        state.counters["drawCallsPerPane"] = state.counters["drawCalls"] / kPanes;
        state.counters["visibleBarsPerPane"] = double(s.views.front()->getVisibleNodes().size());
    }
}

void atRest(benchmark::State& state)
{
    frames(state, [](Setup&) {});
}

// One bar to the left each frame, back to the newest bars after 200.
void scrolling(benchmark::State& state)
{
    int step = 0;
    frames(state, [&step](Setup& s) {
        const bool back = ++step % 200 == 0;
        for (DrawingKLine* view : s.views) {
            const float x = view->getPlotOrigin().x;
            view->setOriginX(back ? 0.8f * view->getContentSize().width - view->getTotalWidth()
                                  : x + view->getBarSpacing(),
                             false);
        }
    });
}

}  // namespace

BENCHMARK(atRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(scrolling)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
