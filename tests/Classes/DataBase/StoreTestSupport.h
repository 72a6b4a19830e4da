/*
 * Loads small configuration and language tables into the stores and supplies fakes that record
 * what the stores ask of them. A test passes its records as rows of texts, attaches a fake to the
 * store, acts on the store and then compares the fake's list or counter with what it expects. The
 * lists grow in call order and are public, so a test can clear one between two steps and see just
 * the calls that follow.
 */
#pragma once

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CalendarUsage.h"
#include "Classes/DataBase/ChartLayoutSource.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingsNeighbours.h"
#include "FakeStoreNotices.h"
#include "engine/director/Director.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "support/FakeGLView.h"
#include "support/LanguageRecords.h"
#include "support/TempHome.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The configuration becomes these keys and values alone.
inline void loadConfigRecords(const std::vector<std::vector<std::string>>& keysAndValues)
{
    CCmdPacket packet;
    writeRecords(packet, keysAndValues);
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // whatever configuration is in place.
    ASSERT_TRUE(ConfigDataBase::loadConfig(packet));
}

// The language table becomes these keys alone: key, Chinese, English.
inline void loadLanguageRecords(const std::vector<std::vector<std::string>>& texts)
{
    std::vector<std::vector<std::string>> records;
    // Each text needs three entries, as they are read by index without a size check. {"K", "C",
    // "E"} becomes the four-column record {"K", "", "C", "E"}.
    for (const std::vector<std::string>& text : texts)
        records.push_back({text[0], "", text[1], text[2]});
    ASSERT_TRUE(loadLanguageTable(records));
}

// The machine zones every time-dependent test runs under: UTC, and New York
// and Sydney with their daylight saving (POSIX rules, no zone files needed).
inline const char* const kMachineZones[] = {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "AEST-10AEDT,M10.1.0,M4.1.0/3"};

// A Director whose main window is a fake view, and the custom events that
// reach it, by name, in order.
class EventLog {
public:
    explicit EventLog(std::vector<std::string> names)
    {
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(fakeView(0));
        for (const std::string& name : names) {
            // The callback copies the name, because the names parameter ends with the constructor,
            // and keeps the address of this log to append to it.
            auto* listener = engine::EventListenerCustom::create(
                fakeView(0), name, [this, name](engine::EventCustom*) { events.push_back(name); });
            director->getEventDispatcher()->addEventListenerWithFixedPriority(fakeView(0), listener, 1);
            m_listeners.push_back(listener);
        }
    }
    ~EventLog()
    {
        // The callbacks write into this log, so they must leave the dispatcher before the log is
        // gone.
        for (engine::EventListener* listener : m_listeners)
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
    // A copy would remove the same listeners a second time, while their callbacks would still
    // write to the first log.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> events;

private:
    std::vector<engine::EventListener*> m_listeners;
};

// A chart window that fills records from what the test gives it.
class FakeChartWindow : public ChartLayoutSource {
public:
    FakeChartWindow(std::string code, int period, bool inUse, bool selected = false)
        : code(std::move(code)), period(period), inUse(inUse), selected(selected)
    {
    }
    void fillLayoutTemplate(ChartLayoutTemplate& record) override
    {
        // Fields other than these four keep what the caller had in the record.
        record.code = code;
        record.timeT = period;
        record.inUse = inUse;
        record.chartT = 2;
    }
    bool isSelectedWindow() const override { return selected; }

    std::string code;
    int period;
    bool inUse;
    bool selected;
};

class FakeScene : public SettingsScene {
public:
    void updateBottomBar() override { calls.push_back("bottomBar"); }
    void refreshNewsCalendarCharts() override { calls.push_back("refreshTimes"); }
    // The caller's list is replaced, not extended. The windows belong to the test and must outlive
    // their use through the list.
    void getAllChartWindows(std::vector<ChartLayoutSource*>& list) override { list = windows; }
    int getLayoutId() const override { return layoutId; }

    std::vector<std::string> calls;
    std::vector<ChartLayoutSource*> windows;
    int layoutId = 4;
};

class FakeRequests : public SettingsRequests {
public:
    void requestSettingUpload() override { ++uploads; }
    int uploads = 0;
};

class FakeRiseColors : public RiseColorTarget {
public:
    void setRiseColorMode(uint8_t value) override { modes.push_back(value); }
    // Wider than the uint8_t that comes in, so that a failed comparison prints numbers and not
    // characters.
    std::vector<int> modes;
};

class FakeCalendarUsage : public CalendarUsage {
public:
    void addCalendarStateEvent(int state, const std::string& countryOrRegion) override
    {
        // The leading number tells the three kinds of event apart in the one list: state 1 for
        // "US" is kept as "16 1 US".
        events.push_back("16 " + std::to_string(state) + " " + countryOrRegion);
    }
    void addRemindEvent(const std::string& remind, int64_t addTime) override
    {
        events.push_back("17 " + remind + " " + std::to_string(addTime));
    }
    void addCalendarFilterEvent(bool firstList, int type1, int type2) override
    {
        // The bool becomes 1 or 0, so (true, 2, 3) is kept as "18 1 2 3".
        events.push_back("18 " + std::to_string(firstList) + " " + std::to_string(type1) + " " + std::to_string(type2));
    }
    std::vector<std::string> events;
};
