// Every indicator type the factory makes, over 10,000 bars: the CPU time of
// computing all bars (computeAll) and of one live update of the newest bar
// (computeBar), one pair of figures per type. The panes are built for real,
// so the program needs a GL window.
// Run by hand under an X server:
//   DISPLAY=... scripts/bench Classes_UIModule_ChartWindow_Indicator_bench

#include "Classes/Common/FontFiles.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/core/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/ListBench.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kBars = 10000;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The two pictures of a sub-pane's buttons, the SAR dot and the analysis
// levels' button and badge, as plain squares.
constexpr const char* kButtonFrames = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>close_stock.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>
<key>setting_small.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>
<key>sar.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>
<key>btn_info.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>
<key>pointer_red2.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";

// Builds the window, the font, the button pictures, the bars and one pane per type before anything
// is measured. If the window cannot be opened the constructor returns at once and panes stays
// empty, so paneOf reports every benchmark as an error instead of running it.
struct Setup {
    Setup()
    {
        if (!bench.open())
            return;
        std::ifstream font(kFont, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
        // The font has to be registered under the same name in both calls, and before the panes
        // are created further down.
        FileUtils::addVirtualFile(Quorvan::MainFontFile);
        FontFreeType::addFontData(Quorvan::MainFontFile, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size());
        const unsigned char white[4 * 4 * 4] = {255};
        auto* texture = new Texture2D();
        texture->initWithData(white, sizeof white, Texture2D::PixelFormat::RGBA8888, 4, 4, Size(4, 4));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(kButtonFrames, texture);
        texture->release();
        bench.run(Scene::create());

        for (int i = 0; i < kBars; ++i) {
            // A slow wave of 10 around 100 with a sawtooth of 0 to 1.2 on top, so the values keep
            // moving and are the same in every run. Bar 0 has price 100: open 99.7, high 101, low
            // 99, close 100.3.
            const float price = 100.0f + 10.0f * std::sin(float(i) * 0.01f) + float(i % 13) * 0.1f;
            auto node = std::make_unique<KLineNode>(uint32_t(1700000000 + 60 * i), price - 0.3f, price + 1.0f,
                                                    price - 1.0f, price + 0.3f, uint64_t(1000 + i % 97), price,
                                                    false);
            // The index must equal the bar's place in nodes.
            node->index = i;
            nodes.push_back(node.get());
            // Moving the unique_ptr leaves the bar at its address, so the plain pointer just
            // stored in nodes stays valid for as long as owned holds it.
            owned.push_back(std::move(node));
        }
        for (int type = 1; type <= INDICATOR_TYPE_COUNT; ++type) {
            IndicatorBase* pane = IndicatorBase::createByType(nullptr, 800, 150, type, {});
            // A type the factory does not make gets no pane; its two benchmarks then end in
            // paneOf's error.
            if (pane == nullptr)
                continue;
            // No parent holds the pane, so this reference keeps it alive between the benchmarks.
            pane->retain();
            pane->setNodes(&nodes);
            panes.push_back(pane);
        }
    }

    // Declared first, so the window is destroyed last, after the bars.
    listbench::BenchWindow bench;
    std::vector<KLineNode*> nodes;
    std::vector<std::unique_ptr<KLineNode>> owned;
    std::vector<IndicatorBase*> panes;
};

Setup& setup()
{
    // Built on the first call, not at program start, so merely listing the benchmarks opens no
    // window. Later calls share the same bars and panes.
    static Setup instance;
    return instance;
}

IndicatorBase* paneOf(benchmark::State& state)
{
    // The benchmark's argument is the type number. The search, and the set-up that the first call
    // triggers, run before the caller's timed loop and do not count.
    for (IndicatorBase* pane : setup().panes)
        if (pane->getType() == int(state.range(0))) {
            state.SetLabel(pane->getName());
            return pane;
        }
    state.SkipWithError("no pane of the type (is DISPLAY set?)");
    return nullptr;
}

void BM_ComputeAll(benchmark::State& state)
{
    IndicatorBase* pane = paneOf(state);
    if (pane == nullptr)
        return;
    for (auto _ : state)
        pane->computeAll();
}

void BM_LiveUpdate(benchmark::State& state)
{
    IndicatorBase* pane = paneOf(state);
    if (pane == nullptr)
        return;
    // Gives every earlier bar its values first, so that the loop times the newest bar alone and
    // not the filling of the 9,999 before it.
    pane->computeAll();
    KLineNode* last = setup().nodes.back();
    for (auto _ : state) {
        // Changes the input on each pass, as a live price would. The bar is shared by all panes,
        // so the raised close carries over into the benchmarks that follow.
        last->close += 0.01f;
        pane->computeBar(last);
    }
}

// Both ends are included, matching the loop over the types in Setup.
BENCHMARK(BM_ComputeAll)->DenseRange(1, INDICATOR_TYPE_COUNT);
BENCHMARK(BM_LiveUpdate)->DenseRange(1, INDICATOR_TYPE_COUNT);

}  // namespace

BENCHMARK_MAIN();
