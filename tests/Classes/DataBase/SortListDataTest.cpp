/*
 * Checks that SortListData replaces what it holds per id or code and announces the change through
 * a custom event. EventProbe registers a listener, counts the events and keeps their user data,
 * while the tests read the store's public maps directly. The store is a singleton, and a probe
 * must exist before the setter call whose event it is to count.
 */
#include "Classes/DataBase/SortListData.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/director/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Listens to one custom event in a window of its own while it lives.
class EventProbe {
public:
    // The view number cycles through 1 to 7, so two probes alive together, as in the second test,
    // get different windows.
    explicit EventProbe(const std::string& name) : m_window(fakeView(1 + s_probes++ % 7))
    {
        engine::Director* director = engine::Director::getInstance();
        director->addSubWindow(&m_window);
        // A Director without a main window keeps its dispatcher off.
        director->getEventDispatcher()->setEnabled(true);
        // The listener captures this, so the probe must stay where it was built until its
        // destructor has removed the listener.
        m_listener = director->getEventDispatcher()->addCustomEventListener(
            m_window.view, name, [this](engine::EventCustom* event) {
                ++count;
                data = event->getUserData();
                if (onEvent)
                    onEvent(data);
            });
    }
    ~EventProbe()
    {
        // The listener goes before its window does, and before the members its callback writes to
        // are destroyed.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        engine::Director::getInstance()->removeSubWindow(&m_window);
    }

    int count = 0;
    void* data = nullptr;
    // Runs during the dispatch; tests copy what they need out of the pointer here instead of
    // following it later.
    std::function<void(void*)> onEvent;

private:
    static inline int s_probes = 0;
    FakeSubWindow m_window;
    engine::EventListenerCustom* m_listener;
};

SortItem item(const std::string& code, float price) { return SortItem{code, price, 1.5f, -2.25f}; }

TEST(SortListData, SortIdListsReplacePerId)
{
    SortListData* store = SortListData::getInstance();
    EventProbe probe("onParseSortIdList");
    uint16_t seenId = 0;
    probe.onEvent = [&seenId](void* data) { seenId = static_cast<SortIdList*>(data)->id; };

    SortIdList first{7, {item("A", 1), item("B", 2)}, {}, {item("A", 1), item("B", 2)}};
    store->setSortIdList(first);
    EXPECT_EQ(probe.count, 1);
    EXPECT_EQ(seenId, 7);
    // An empty list is still stored under its id; without the entry, at() would throw.
    EXPECT_TRUE(store->sortFirst.at(7).empty());
    ASSERT_EQ(store->sortAll.at(7).size(), 2u);
    EXPECT_EQ(store->sortAll.at(7)[1].code, store->sortSecond.at(7)[1].code);

    store->setSortIdList(SortIdList{8, {item("C", 3)}, {item("C", 3)}, {}});
    EXPECT_EQ(store->sortAll.at(7).size(), 2u) << "another id keeps the first id's lists";
    EXPECT_EQ(store->sortFirst.at(8)[0].code, "C");
    EXPECT_EQ(seenId, 8);
}

TEST(SortListData, TypesAndDayLines)
{
    SortListData* store = SortListData::getInstance();
    EventProbe types("onParseSortTypeList");
    store->setSortTypes({{1, "Gainers"}, {2, "Losers"}});
    EXPECT_EQ(store->sortTypes.size(), 2u);
    // An empty list replaces the two types rather than being ignored, and it raises the event
    // again, hence the count of 2.
    store->setSortTypes({});
    EXPECT_TRUE(store->sortTypes.empty());
    EXPECT_EQ(types.count, 2);

    EventProbe lines("onParseStockDayLine");
    std::string seenCode;
    lines.onEvent = [&seenCode](void* data) { seenCode = *static_cast<std::string*>(data); };
    store->setDayLine("600000.SH", {1, 2, 3});
    // The second call for the same code replaces the three values with none; the entry itself
    // stays.
    store->setDayLine("600000.SH", {});
    EXPECT_TRUE(store->dayLines.at("600000.SH").empty());
    EXPECT_EQ(seenCode, "600000.SH");
    EXPECT_EQ(lines.count, 2);
}

} // namespace
