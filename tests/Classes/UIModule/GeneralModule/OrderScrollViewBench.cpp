// One frame of an order list of 10,000 records scrolled by one row per
// frame, as the trading pages scroll: the list keeps a view of rows plus
// two, each a coloured row with an icon and two labels, and re-fills the row
// that enters the view. "visitCullQueue" is the CPU of the frame up to the
// queued render commands (the scroll with its re-fill, the scene's visit,
// the container's culling, the commands of the visible rows);
// "visitCullSubmit" also sorts, batches and submits them to GL, and counts
// the draw calls of the frame.
// Run by hand under an X server:
//   DISPLAY=... build/tests/Classes/UIModule/GeneralModule/Classes_UIModule_GeneralModule_bench

#include "Classes/UIModule/GeneralModule/OrderScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/ListBench.h"


#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kRecords = 10000;
constexpr unsigned kRowHeight = 20;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kCodeTag = 1;
constexpr int kPriceTag = 2;

struct Order {
    std::string code;
    std::string price;
};

// An order list over records in memory.
class BenchOrders : public OrderScrollView {
public:
    static BenchOrders* create()
    {
        auto* list = new BenchOrders();
        list->initWithViewSize(Size(300, 400), kRowHeight);
        list->setDirection(Direction::VERTICAL);
        list->autorelease();
        return list;
    }

    int getRecordCount() override { return int(orders.size()); }
    Records getRecords() override { return &orders; }

    ScrollViewItem* createRow(int index, Records records) override
    {
        ScrollViewItem* row = ScrollViewItem::createWithColor(Size(300, kRowHeight - 1), Color3B(30, 34, 50));
        row->setAnchorPoint(Vec2(0, 0.5f));
        Sprite* icon = Sprite::create();
        icon->setTextureRect(Rect(0, 0, 14, 14));
        icon->setPosition(12, kRowHeight / 2.0f);
        row->addChild(icon);
        Label* code = Label::create("", kFont, 12);
        code->setAnchorPoint(Vec2(0, 0.5f));
        code->setPosition(26, kRowHeight / 2.0f);
        row->addChild(code, 1, kCodeTag);
        Label* price = Label::create("", kFont, 12);
        price->setAnchorPoint(Vec2(1, 0.5f));
        price->setPosition(290, kRowHeight / 2.0f);
        row->addChild(price, 1, kPriceTag);
        addItem(row);
        fillRow(row, index, records);
        return row;
    }

    void fillRow(ScrollViewItem* row, int index, Records records) override
    {
        const auto& list = *static_cast<const std::vector<Order>*>(records);
        static_cast<Label*>(row->getChildByTag(kCodeTag))->setString(list[size_t(index)].code);
        static_cast<Label*>(row->getChildByTag(kPriceTag))->setString(list[size_t(index)].price);
    }

    std::vector<Order> orders;
};

// One window with the list in its running scene, made once for all runs.
struct Setup {
    Setup()
    {
        if (!bench.open())
            return;
        Scene* scene = Scene::create();
        list = BenchOrders::create();
        list->setPosition(10, 40);
        for (int i = 0; i < kRecords; ++i)
            list->orders.push_back({"ORD" + std::to_string(100000 + i), std::to_string(1800 + i % 400) + ".25"});
        scene->addChild(list);
        list->reload(false);
        list->setContentOffset(Vec2(0, list->minContainerOffset().y), false);
        bench.run(scene);
    }

    listbench::BenchWindow bench;
    BenchOrders* list = nullptr;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void scrolledFrames(benchmark::State& state, bool submitted)
{
    Setup& s = setup();
    listbench::scrolledFrames(state, s.bench, submitted, [&s] { listbench::scrollOneRow(s.list, float(kRowHeight)); });
    if (s.bench.ready)
        state.counters["rowNodes"] = double(s.list->getItems().size());
}

void visitCullQueue(benchmark::State& state)
{
    scrolledFrames(state, false);
}

void visitCullSubmit(benchmark::State& state)
{
    scrolledFrames(state, true);
}

}  // namespace

BENCHMARK(visitCullQueue)->Unit(benchmark::kMicrosecond);
BENCHMARK(visitCullSubmit)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
