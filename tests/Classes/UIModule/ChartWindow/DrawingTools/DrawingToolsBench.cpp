// Fifty drawings of every tool type that the pointer places and that
// exists (the six line tools, the ellipse, the two rectangles, the polygon,
// the three ranges, the Fibonacci retracement, the Gann fan and highlighter
// strokes; alert lines come from the alert store) on one K-line view of
// 1000 x 500 points over 2,000 bars, with their labels in the pack's main
// face. "drawPass/0" is the CPU of the manager's draw pass of a frame,
// "drawPass/<type>" that of the fifty drawings of one type, each frame
// finished; "layoutAfterZoom" that of the layout pass (every tool's x and
// y, labels and derived figures) after the view's zoom changed. Run by hand
// under an X server:
//   DISPLAY=... scripts/bench Classes_UIModule_ChartWindow_DrawingTools_bench

#include "PlaceTool.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/ListBench.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 500;
constexpr int kBars = 2000;
constexpr int kEach = 50;
constexpr int kMinutes = 15;

// The main face and the image sheet of the pack that the build made, as
// start-up registers them.
void loadPack()
{
    CExtendFile pack;
    if (pack.openExtenFile(QUORVAN_PACK_FILE, "") == 0)
        return;
    if (const ExtenEntry* font = pack.findEntry(Quorvan::MainFontFile)) {
        FileUtils::addVirtualFile(Quorvan::MainFontFile);
        FontFreeType::addFontData(Quorvan::MainFontFile, font->data, font->length);
    }
    const ExtenEntry* picture = pack.findEntry("res/plist/image.png");
    const ExtenEntry* sheet = pack.findEntry("res/plist/image.plist");
    if (picture == nullptr || sheet == nullptr)
        return;
    auto* image = new Image;
    if (image->initWithImageData(picture->data, picture->length)) {
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImageObject(image, "res/plist/image.png");
        SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(
            std::string(reinterpret_cast<const char*>(sheet->data), sheet->length), texture);
    }
    image->release();
}

struct Setup {
    Setup()
    {
        Quorvan::UIScale = 1;
        Quorvan::ChartScale = 1;
        if (!bench.open(kWidth, kHeight))
            return;
        loadPack();
        DrawingToolManager::install();
        Scene* scene = Scene::create();
        for (int i = 0; i < kBars; ++i) {
            const float price = 1800.0f + float((i * 7) % 23);
            auto node = std::make_unique<KLineNode>(uint32_t(1700000000 + 60 * kMinutes * i), price, price + 4,
                                                    price - 4, price + 1, 10, price, false);
            node->index = i;
            pointers.push_back(node.get());
            owned.push_back(std::move(node));
        }
        view = DrawingKLine::create(nullptr);
        scene->addChild(view);
        view->setViewSize(kWidth, kHeight);
        view->setMinutesPerBar(kMinutes);
        view->setNodes(&pointers);
        view->setZoom(6, 1);
        view->applyZoom(nullptr);
        view->onBarsAdded(kBars, false);
        view->showView();
        bench.run(scene);
        for (int frame = 0; frame < 30; ++frame)
            bench.director->getScheduler()->update(1.0f / 60);
        tools.reset(DrawingToolManager::create(view, nullptr));
        if (tools == nullptr) {
            bench.ready = false;
            return;
        }
        tools->setPeriodKey(kMinutes);
        tools->resize(kWidth, kHeight);
        const int types[] = {DRAW_HORIZONTAL_LINE, DRAW_VERTICAL_LINE,   DRAW_RAY,
                             DRAW_ARROW,           DRAW_POLYGONAL_LINE,  DRAW_PARALLEL_LINE,
                             DRAW_POLYGON,         DRAW_CIRCLE,          DRAW_RECT,
                             DRAW_NO_SIDE_RECT,    DRAW_DATA_RANGE,      DRAW_PRICE_RANGE,
                             DRAW_DATA_PRICE_RANGE, DRAW_FIB_RETRACEMENT, DRAW_GANN_FAN};
        for (int n = 0; n < kEach; ++n) {
            const float x = 40.0f + float(n * 17 % 800);
            const float y = 120.0f + float(n * 13 % 260);
            for (int type : types)
                placeTool(*tools, type, {Vec2(x, y), Vec2(x + 90, y + 60), Vec2(x + 40, y + 90)});
            stroke(Vec2(x, y));
        }
    }

    // A highlighter stroke of twenty drag steps, then the mode ends.
    void stroke(const Vec2& from)
    {
        if (!tools->startDrawing(DRAW_HIGHLIGHTER))
            return;
        tools->onMouseDown(from);
        for (int i = 1; i <= 20; ++i)
            tools->onDrag(from + Vec2(float(6 * i), float(i % 4) * 8));
        tools->onMouseUp(from + Vec2(120, 0));
        tools->onKey(DrawingToolManager::kEscapeKey);
    }

    listbench::BenchWindow bench;
    std::vector<KLineNode*> pointers;
    std::vector<std::unique_ptr<KLineNode>> owned;
    DrawingKLine* view = nullptr;
    std::unique_ptr<DrawingToolManager> tools;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

// The draw pass of the fifty drawings of the type given (0: every type),
// each frame finished, so that the GL driver's own work on this machine's
// processor counts too.
void drawPass(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.bench.ready) {
        state.SkipWithError("no X server or no resource pack");
        return;
    }
    const int type = int(state.range(0));
    std::vector<DrawingBase*> drawn;
    for (DrawingBase* tool : s.tools->getTools())
        if (type == 0 || tool->getType() == type)
            drawn.push_back(tool);
    for (auto _ : state) {
        if (type == 0) {
            ShapeGathering shapes;
            s.tools->drawTools(Mat4::IDENTITY, 0, shapes);
            shapes.flush();
        } else {
            for (DrawingBase* tool : drawn)
                tool->draw(Mat4::IDENTITY);
        }
        glFinish();
    }
    state.counters["tools"] = double(drawn.size());
}

// The zoom between two bar widths, every tool laid out again as the view
// does after it.
void layoutAfterZoom(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.bench.ready) {
        state.SkipWithError("no X server or no resource pack");
        return;
    }
    float zoom = 6;
    for (auto _ : state) {
        state.PauseTiming();
        zoom = zoom == 6 ? 7 : 6;
        s.view->setZoom(zoom, s.view->getVerticalScale());
        s.view->applyZoom(nullptr);
        state.ResumeTiming();
        s.tools->updateToolsX(s.view->getPlotOrigin().x, s.view->getBarSpacing());
        s.tools->updateToolsY(s.view->getVerticalScale(), s.view->getPlotOrigin().y, s.view->getCenterPrice());
    }
    state.counters["tools"] = double(s.tools->getTools().size());
}

}  // namespace

BENCHMARK(drawPass)
    ->Arg(0)
    ->Arg(DRAW_HORIZONTAL_LINE)
    ->Arg(DRAW_VERTICAL_LINE)
    ->Arg(DRAW_RAY)
    ->Arg(DRAW_ARROW)
    ->Arg(DRAW_POLYGONAL_LINE)
    ->Arg(DRAW_PARALLEL_LINE)
    ->Arg(DRAW_POLYGON)
    ->Arg(DRAW_CIRCLE)
    ->Arg(DRAW_RECT)
    ->Arg(DRAW_NO_SIDE_RECT)
    ->Arg(DRAW_DATA_RANGE)
    ->Arg(DRAW_PRICE_RANGE)
    ->Arg(DRAW_DATA_PRICE_RANGE)
    ->Arg(DRAW_FIB_RETRACEMENT)
    ->Arg(DRAW_GANN_FAN)
    ->Arg(DRAW_HIGHLIGHTER)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(layoutAfterZoom)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
