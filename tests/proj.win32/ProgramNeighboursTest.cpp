// The start-up check: after the program entry's own installs and the scenes
// that start-up makes, every neighbour slot is filled, except the slots of
// the screens still to come, listed below. A slot that such a screen fills
// fails the check until it leaves the list, so the list only shrinks.

#include "Classes/ShellFixture.h"

#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/Quorvan.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartTradeNeighbours.h"
#include "Classes/UIModule/ChartWindow/FrameNeighbours.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/Transaction/UserMenuNeighbours.h"
#include "Classes/WorldNeighbours.h"
#include "proj.win32/ProgramEntry.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The slots that wait for a screen not in the program yet, each with the
// screen it waits for.
const std::set<std::string> kWaiting = {};

// A slot of a registry: whether it is filled, and what puts back what it
// holds now.
struct Slot {
    std::string name;
    std::function<bool()> filled;
    std::function<std::function<void()>()> keep;
};

template <class Function>
Slot function(const char* name, Function& slot)
{
    return {name, [&slot] { return bool(slot); },
            [&slot]() -> std::function<void()> { return [&slot, held = slot] { slot = held; }; }};
}

template <class Neighbour>
Slot pointer(const char* name, Neighbour* (*get)(), void (*set)(Neighbour*))
{
    return {name, [get] { return get() != nullptr; },
            [get, set]() -> std::function<void()> { return [set, held = get()] { set(held); }; }};
}

#define FUNCTION_SLOT(slot) function(#slot, slot)
#define POINTER_SLOT(registry, getter, setter) pointer(#registry "::" #getter, &registry::getter, &registry::setter)

// Every slot of every registry.
std::vector<Slot> allSlots()
{
    return {
        FUNCTION_SLOT(WorldNeighbours::topBar),
        FUNCTION_SLOT(WorldNeighbours::newsPanel),
        FUNCTION_SLOT(WorldNeighbours::calendarPanel),
        FUNCTION_SLOT(WorldNeighbours::favoritePanel),
        FUNCTION_SLOT(WorldNeighbours::tradingArea),
        FUNCTION_SLOT(WorldNeighbours::bindAccount),
        FUNCTION_SLOT(WorldNeighbours::bindAnsweredAfterClose),
        FUNCTION_SLOT(WorldNeighbours::settings),
        FUNCTION_SLOT(WorldNeighbours::candleColours),
        FUNCTION_SLOT(WorldNeighbours::newsImage),
        FUNCTION_SLOT(WorldNeighbours::demoOrderEntry),
        FUNCTION_SLOT(WorldNeighbours::bankOrderEntry),
        FUNCTION_SLOT(WorldNeighbours::shiftKeyDown),
        FUNCTION_SLOT(WorldNeighbours::drawingColourIndex),
        FUNCTION_SLOT(WorldNeighbours::resetDrawingColour),
        FUNCTION_SLOT(WorldNeighbours::visitorTips),
        // The quote wall itself is made on the first ask, by its maker.
        FUNCTION_SLOT(WorldNeighbours::quoteWallMaker),
        POINTER_SLOT(WorldNeighbours, charts, setCharts),
        POINTER_SLOT(WorldNeighbours, layouts, setLayouts),
        POINTER_SLOT(WorldNeighbours, login, setLogin),
        POINTER_SLOT(WorldNeighbours, calendar, setCalendar),
        POINTER_SLOT(WorldNeighbours, newsHistory, setNewsHistory),

        POINTER_SLOT(NetNeighbours, scene, setScene),
        POINTER_SLOT(NetNeighbours, popups, setPopups),
        POINTER_SLOT(NetNeighbours, loading, setLoading),
        POINTER_SLOT(NetNeighbours, settingsDownload, setSettingsDownload),
        POINTER_SLOT(NetNeighbours, notices, setNotices),
        POINTER_SLOT(NetNeighbours, reporter, setReporter),
        POINTER_SLOT(NetNeighbours, trade, setTrade),
        POINTER_SLOT(NetNeighbours, userData, setUserData),

        POINTER_SLOT(QuoteNeighbours, charts, setCharts),

        POINTER_SLOT(TradeNeighbours, bank, setBank),
        POINTER_SLOT(TradeNeighbours, orders, setOrders),
        POINTER_SLOT(TradeNeighbours, ranking, setRanking),
        POINTER_SLOT(TradeNeighbours, charts, setCharts),

        POINTER_SLOT(WidgetNeighbours, mainTips, setMainTips),
        POINTER_SLOT(WidgetNeighbours, world, setWorld),
        POINTER_SLOT(WidgetNeighbours, popupLayer, setPopupLayer),
        // The mini window's slot is left out: the window registers itself
        // when the user turns mini-window mode on, not at start-up.
        POINTER_SLOT(WidgetNeighbours, textFields, setTextFields),
        POINTER_SLOT(WidgetNeighbours, newsRows, setNewsRows),

        FUNCTION_SLOT(UserMenuNeighbours::userName),
        FUNCTION_SLOT(UserMenuNeighbours::userPhone),
        FUNCTION_SLOT(UserMenuNeighbours::countUnread),

        POINTER_SLOT(ChartTradeNeighbours, handRules, setHandRules),
        POINTER_SLOT(ChartTradeNeighbours, bankOrders, setBankOrders),

        FUNCTION_SLOT(FrameNeighbours::userMenu),
        FUNCTION_SLOT(FrameNeighbours::demoTotal),

        FUNCTION_SLOT(ChartNeighbours::drawingTools),
        FUNCTION_SLOT(ChartNeighbours::indicator),
        FUNCTION_SLOT(ChartNeighbours::rsiValues),
        FUNCTION_SLOT(ChartNeighbours::renewTickSubscriptions),
        FUNCTION_SLOT(ChartNeighbours::datePicker),
        POINTER_SLOT(ChartNeighbours, orderRecords, setOrderRecords),

        POINTER_SLOT(BankNeighbours, markers, setMarkers),
        POINTER_SLOT(BankNeighbours, statements, setStatements),
        POINTER_SLOT(BankNeighbours, datePickers, setDatePickers),
        POINTER_SLOT(BankNeighbours, accountSelects, setAccountSelects),

        POINTER_SLOT(ShellNeighbours, connecting, setConnecting),
        POINTER_SLOT(ShellNeighbours, popups, setPopups),
        POINTER_SLOT(ShellNeighbours, chartPopups, setChartPopups),
    };
}

class ProgramNeighboursTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        // The services and the first scene's background layer come before
        // the scenes at start-up. The bank account and the layer are made
        // once per process and register themselves then: they stay, and
        // what the case adds goes again.
        NetClient::init(1);
        Quorvan::InitServices();
        BackgroundLayer::getInstance();
        for (const Slot& slot : allSlots())
            m_restore.push_back(slot.keep());
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        for (const auto& restore : m_restore)
            restore();
        // The trade link that the services' start made went with the
        // case's reset: the slot kept above must not point at it.
        NetNeighbours::setTrade(nullptr);
    }

    // What the running program has once the connecting stage put the world
    // scene and the popup layer into the first scene.
    void startUp()
    {
        installNeighbours();
        MainScene* scene = MainScene::getInstance();
        scene->addChild(BackgroundLayer::getInstance(), 0);
        director->pushScene(scene);
        scene->addChild(WorldScene::getInstance());
        scene->addChild(PopupLayer::getInstance());
        scheduler()->update(0);
    }

    std::vector<std::function<void()>> m_restore;
};

TEST_F(ProgramNeighboursTest, EverySlotIsFilledButThoseOfScreensStillToCome)
{
    startUp();
    std::set<std::string> known;
    for (const Slot& slot : allSlots()) {
        known.insert(slot.name);
        if (kWaiting.count(slot.name) != 0)
            EXPECT_FALSE(slot.filled()) << slot.name << " is filled now: take it off the waiting list";
        else
            EXPECT_TRUE(slot.filled()) << slot.name << " is empty in the running program";
    }
    for (const std::string& waiting : kWaiting)
        EXPECT_EQ(known.count(waiting), 1u) << waiting << " is no slot";
}

}  // namespace
