// Frames of the main window of 1600 x 1000 points with nine chart panes in
// a 3 x 3 grid as a user has them: each over 2,000 bars of its own drawn as
// candles, with the view's decorations (grids, axis labels, the last-price
// pointer and tag), two indicator sub-panes (MACD and RSI) and ten drawings.
// "atRest" is the CPU of a frame when nothing moves (the per-frame update of
// each pane, the scene's visit, sorting, batching and submitting to GL);
// "scrolling" moves every view by one bar each frame, so that each lays its
// bars, drawings and indicator lines out and fits its prices again. Both
// count the draw calls of one pane. Run by hand under an X server:
//   DISPLAY=... scripts/bench Classes_UIModule_ChartWindow_view_bench

#include "DrawingTools/PlaceTool.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/KLineBar.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/ListBench.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kColumns = 3;
constexpr int kPanes = kColumns * kColumns;
constexpr int kBars = 2000;
constexpr float kFrame = 1.0f / 60;

// The main face and the image sheet of the pack that the build made, as
// start-up registers them; false without them.
bool loadPack()
{
    CExtendFile pack;
    if (pack.openExtenFile(QUORVAN_PACK_FILE, "") == 0)
        return false;
    if (const ExtenEntry* font = pack.findEntry(Quorvan::MainFontFile)) {
        FileUtils::addVirtualFile(Quorvan::MainFontFile);
        FontFreeType::addFontData(Quorvan::MainFontFile, font->data, font->length);
    }
    bool loaded = false;
    for (const char* name : {"res/plist/image", "res/plist/loading"}) {
        const ExtenEntry* picture = pack.findEntry(std::string(name) + ".png");
        const ExtenEntry* sheet = pack.findEntry(std::string(name) + ".plist");
        if (picture == nullptr || sheet == nullptr)
            continue;
        auto* image = new Image;
        if (image->initWithImageData(picture->data, picture->length)) {
            Texture2D* texture = Director::getInstance()->getTextureCache()->addImageObject(image, name);
            SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
                std::string(reinterpret_cast<const char*>(sheet->data), sheet->length), texture);
            loaded = true;
        }
        image->release();
    }
    for (const char* name : {"res/bg/lineTypeBg.png", "res/bg/loadingLeft.png"})
        if (const ExtenEntry* picture = pack.findEntry(name)) {
            auto* image = new Image;
            if (image->initWithImageData(picture->data, picture->length))
                Director::getInstance()->getTextureCache()->addImageObject(image, name);
            image->release();
        }
    return loaded;
}

// A pane's bars: a walk around 1,800 with a spread of a few units.
std::vector<KLineBar> barsOf(int seed)
{
    std::vector<KLineBar> bars;
    float price = 1800.0f + float(seed);
    for (int i = 0; i < kBars; ++i) {
        const float next = price + float((i * 7 + seed) % 11) - 5.0f;
        KLineBar bar;
        bar.time = uint32_t(1700000040 + 60 * i);
        bar.open = price;
        bar.close = next;
        bar.high = std::max(price, next) + 2;
        bar.low = std::min(price, next) - 2;
        bar.volume = uint64_t(10 + i % 17);
        bars.push_back(bar);
        price = next;
    }
    return bars;
}

// Ten drawings of the line and shape tools over the visible bars, placed by
// presses as the user places them.
void drawTen(DrawingToolManager& tools, float width, float height)
{
    const int types[] = {DRAW_HORIZONTAL_LINE, DRAW_RAY,  DRAW_ARROW,         DRAW_PARALLEL_LINE, DRAW_RECT,
                         DRAW_CIRCLE,          DRAW_GANN_FAN, DRAW_FIB_RETRACEMENT, DRAW_PRICE_RANGE, DRAW_VERTICAL_LINE};
    int n = 0;
    for (int type : types) {
        const Vec2 from(width * (0.1f + 0.07f * float(n)), height * (0.3f + 0.04f * float(n % 5)));
        ++n;
        placeTool(tools, type, {from, from + Vec2(90, 40), from + Vec2(40, 80)});
    }
    tools.selectTool(nullptr, false);
}

struct Setup {
    Setup()
    {
        Quorvan::UIScale = 1;
        Quorvan::ChartScale = 1;
        if (!bench.open(kWidth, kHeight) || !loadPack())
            return;
        IndicatorBase::install();
        DrawingToolManager::install();
        Scene* scene = Scene::create();
        const int width = kWidth / kColumns;
        const int height = kHeight / kColumns;
        for (int i = 0; i < kPanes; ++i) {
            ChartWindow* pane = ChartWindow::create("", "", Size(float(width), float(height)));
            if (pane == nullptr)
                return;
            pane->setPosition(float(i % kColumns * width), float(i / kColumns * height));
            scene->addChild(pane);
            pane->setInUse(true);
            pane->addIndicator(INDICATOR_MACD);
            pane->addIndicator(INDICATOR_RSI);
            pane->layoutChildren(width, height);
            pane->getStore().setAllHours(true);
            pane->onKLineList(barsOf(i));
            pane->showWindow();
            panes.push_back(pane);
        }
        bench.run(scene);
        for (int frame = 0; frame < 30; ++frame)
            bench.director->getScheduler()->update(kFrame);
        for (ChartWindow* pane : panes) {
            DrawingKLine* view = pane->getKLineView();
            auto* tools = dynamic_cast<DrawingToolManager*>(view->getToolManager());
            if (tools == nullptr)
                return;
            drawTen(*tools, view->getContentSize().width, view->getContentSize().height);
            drawings = std::min(drawings == 0 ? 1000 : drawings, int(tools->getTools().size()));
        }
        for (int frame = 0; frame < 30; ++frame)
            bench.director->getScheduler()->update(kFrame);
        ready = true;
    }

    listbench::BenchWindow bench;
    std::vector<ChartWindow*> panes;
    int drawings = 0;
    bool ready = false;
};

// With QUORVAN_BENCH_FRAME set, the last frame of each benchmark is read
// back whole into "<that prefix><benchmark>.ppm", so that two builds can be
// compared pixel for pixel.
void writeFrame(const char* name)
{
    const char* prefix = std::getenv("QUORVAN_BENCH_FRAME");
    if (prefix == nullptr)
        return;
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (FILE* file = std::fopen((std::string(prefix) + name + ".ppm").c_str(), "wb")) {
        std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
        std::fwrite(pixels.data(), 1, pixels.size(), file);
        std::fclose(file);
    }
}

Setup& setup()
{
    static Setup instance;
    return instance;
}

// Frames of the grid, each after move() and the per-frame update.
template <class Move>
void frames(benchmark::State& state, const char* name, Move move)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no X server, no resource pack or a pane that could not be made");
        return;
    }
    listbench::scrolledFrames(state, s.bench, true, [&s, &move] {
        move(s);
        s.bench.director->getScheduler()->update(kFrame);
    });
    state.counters["drawCallsPerPane"] = state.counters["drawCalls"] / kPanes;
    state.counters["visibleBarsPerPane"] = double(s.panes.front()->getKLineView()->getVisibleNodes().size());
    state.counters["drawingsPerPane"] = double(s.drawings);
    writeFrame(name);
}

void atRest(benchmark::State& state)
{
    frames(state, "atRest", [](Setup&) {});
}

// One bar to the left each frame, back to the newest bars after 200.
void scrolling(benchmark::State& state)
{
    int step = 0;
    frames(state, "scrolling", [&step](Setup& s) {
        const bool back = ++step % 200 == 0;
        for (ChartWindow* pane : s.panes) {
            DrawingKLine* view = pane->getKLineView();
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
