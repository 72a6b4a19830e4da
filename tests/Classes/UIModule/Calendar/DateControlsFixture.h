#pragma once

// The calendar's date controls in the widget fixture's window: the store's
// today and selected day set by the case, a counter of "calendar_dataUpdate"
// posts, and clicks at the centre of a node.

#include "CalendarListFixture.h"

#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"

class DateControlsTest : public CalendarListTest {
protected:
    void SetUp() override
    {
        CalendarListTest::SetUp();
        updates = director->getEventDispatcher()->addCustomEventListener(
            mainView, "calendar_dataUpdate", [this](engine::EventCustom*) { ++posts; });
    }
    void TearDown() override
    {
        director->getEventDispatcher()->removeEventListener(updates);
        calendar->pickerYear = calendar->pickerMonth = -1;
        CalendarListTest::TearDown();
    }

    static CalendarDate dateOf(int year, int month, int day)
    {
        CalendarDate date;
        date.year = year;
        date.month = month;
        date.day = day;
        date.updateText();
        return date;
    }
    void setDays(const CalendarDate& today, const CalendarDate& selected)
    {
        calendar->today = today;
        calendar->selectedDate = selected;
    }

    // The window point at the node's centre.
    static engine::Vec2 centreOf(engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void clickOn(engine::Node* node)
    {
        const engine::Vec2 point = centreOf(node);
        click(point.x, point.y);
    }

    engine::EventListenerCustom* updates = nullptr;
    int posts = 0;
};
