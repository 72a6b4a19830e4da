// One frame of the economic-data list scrolled by one row per frame, for a
// day of 50 releases and for one of 5,000: the list keeps the rows of its
// view plus two and re-binds the row that enters, so a frame should cost
// about the same however long the day. "visitCullQueue" is the CPU of the
// frame up to the queued render commands (the scroll with its re-binding,
// the scene's visit, the culling, the commands of the visible rows).
// Run by hand under an X server:
//   DISPLAY=... build/tests/Classes/UIModule/Calendar/Classes_UIModule_Calendar_bench

#include "Classes/DataBase/CalendarData.h"
#include "Classes/UIModule/Calendar/CalendarDateScrollView.h"
#include "support/ListBench.h"
#include "support/PackBench.h"

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr unsigned kRowHeight = 60;

// A day of that many releases in the store, as the shown day.
void storeDay(int count, int day)
{
    CalendarData* calendar = CalendarData::getInstance();
    const char* const areas[] = {"United States", "China", "Euro Zone", "Japan"};
    std::vector<CalendarDataItem> items;
    for (int i = 0; i < count; ++i) {
        CalendarDataItem item;
        item.dataId = day * 100000 + i;
        item.area = item.areaFilter = areas[i % 4];
        item.title = std::string(areas[i % 4]) + "Dec" + (i % 5 == 0 ? "Nonfarm Payrolls and the revisions of the two months before" : "CPI");
        item.unit = i % 2 == 0 ? "%" : "K";
        item.previous = "3.1";
        item.consensus = "3.2";
        item.actual = i % 3 == 0 ? "3.4" : "";
        item.hasActual = !item.actual.empty();
        item.result = item.hasActual ? 1 : 0;
        item.star = i % 6;
        item.iPubTime = 1736474400 + i * 60;
        items.push_back(item);
    }
    calendar->selectedDate.year = 2025;
    calendar->selectedDate.month = 1;
    calendar->selectedDate.day = day;
    calendar->selectedDate.updateText();
    calendar->setDataOfDay(calendar->selectedDate.text, items);
}

// One window with a list per day size in its running scene, made once.
struct Setup {
    Setup()
    {
        if (!bench.open(620, 480) || !packbench::loadPack({"image", "flags"}))
            return;
        Scene* scene = Scene::create();
        int day = 1;
        for (int count : {50, 5000}) {
            storeDay(count, day++);
            CalendarDateScrollView* list = CalendarDateScrollView::create(Size(600, 440), kRowHeight);
            list->setDirection(extension::ScrollView::Direction::VERTICAL);
            list->setPosition(10, 20);
            scene->addChild(list);
            list->resize(600, 440);
            lists[count] = list;
        }
        bench.run(scene);
    }

    listbench::BenchWindow bench;
    std::map<int, CalendarDateScrollView*> lists;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void visitCullQueue(benchmark::State& state)
{
    Setup& s = setup();
    CalendarDateScrollView* list = listbench::visitListOfSize(state, s.bench, s.lists, float(kRowHeight),
                                                              [](CalendarDateScrollView* node) { return node; });
    if (list != nullptr)
        state.counters["rowNodes"] = double(list->getItems().size());
}

}  // namespace

BENCHMARK(visitCullQueue)->Arg(50)->Arg(5000);

BENCHMARK_MAIN();
