// The news list: one frame scrolled by one row, for a list of 50 items and
// for one of 1,000 ("visitCullQueue", the CPU of the frame up to the queued
// render commands: the scroll, the scene's visit, the culling, the commands
// of the rows in view), which should cost about the same however long the
// list; and a history page of 20 items appended below 1,000 rows
// ("appendPage", the page read into rows and the list laid out again).
// Run by hand under an X server:
//   DISPLAY=... build/tests/Classes/UIModule/News/Classes_UIModule_News_bench

#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/News/NewsPanel.h"
#include "Classes/UIModule/News/NewsScrollView.h"
#include "support/ListBench.h"
#include "support/PackBench.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <string>

using namespace engine;

namespace {

// A page of plain items, ids from `first` on, a minute apart going back.
std::string page(int first, int count)
{
    std::string json = "{\"status\": 200, \"data\": [";
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        char item[320];
        std::snprintf(item, sizeof(item),
                      "%s{\"id\": \"b%d\", \"time\": \"2025-01-%02d %02d:%02d:00\", \"type\": 0, \"channel\": [1], "
                      "\"data\": {\"content\": \"<b>Gold</b> holds near its highs as the dollar eases, item %d\"}}",
                      i > 0 ? ", " : "", id, 28 - (id / 1440) % 27, 23 - (id / 60) % 24, 59 - id % 60, id);
        json += item;
    }
    return json + "]}";
}

// One window with a page per list size in its running scene, made once.
struct Setup {
    Setup()
    {
        if (!bench.open(420, 560) || !packbench::loadPack({"image"}))
            return;
        Scene* scene = Scene::create();
        for (int count : {50, 1000}) {
            NewsPanel* panel = NewsPanel::create(Color3B::WHITE, 400, 540, false);
            rapidjson::Document reply;
            reply.Parse(page(count * 10, count).c_str());
            panel->addHistoryNews(reply);
            panel->setPosition(10, 10);
            scene->addChild(panel);
            panels[count] = panel;
        }
        bench.run(scene);
    }

    listbench::BenchWindow bench;
    std::map<int, NewsPanel*> panels;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void visitCullQueue(benchmark::State& state)
{
    Setup& s = setup();
    listbench::visitListOfSize(state, s.bench, s.panels, 45, [](NewsPanel* panel) { return panel->getNewsList(); });
}

void appendPage(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.bench.ready || s.panels.count(1000) == 0) {
        state.SkipWithError("no GL window (is DISPLAY set?)");
        return;
    }
    NewsPanel* panel = s.panels[1000];
    int next = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        rapidjson::Document reply;
        reply.Parse(page(next, 20).c_str());
        state.ResumeTiming();
        panel->addHistoryNews(reply);
        state.PauseTiming();
        for (int i = 0; i < 20; ++i)
            panel->removeNews("b" + std::to_string(next + i));
        next += 20;
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(visitCullQueue)->Arg(50)->Arg(1000);
BENCHMARK(appendPage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
