#pragma once

// The calendar's lists in the widget fixture's window, with the pack's
// image and flag sheets, the main font and the language table; the store
// starts empty on a known day and the server clock at its morning.

#include "Classes/UIModule/GeneralModule/WidgetFixture.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/UIModule/Calendar/CalendarBaseScrollView.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

#include <string>
#include <vector>

// A list of uniform rows: row i shows "r<i>".
class PlainList : public CalendarBaseScrollView {
public:
    static PlainList* create(const engine::Size& viewSize, unsigned rowHeight, int count)
    {
        auto* list = new PlainList();
        list->count = count;
        if (!list->initList(viewSize, rowHeight)) {
            delete list;
            return nullptr;
        }
        list->autorelease();
        return list;
    }
    int rowCount() override { return count; }
    ScrollViewItem* newRow(int index) override
    {
        ScrollViewItem* row = ScrollViewItem::create(engine::Size(m_viewSize.width, float(m_rowHeight)));
        row->setAnchorPoint(engine::Vec2(0, 0.5f));
        addItem(row);
        bindRow(row, index);
        ++made;
        return row;
    }
    void bindRow(ScrollViewItem* row, int index) override
    {
        row->setText("r" + std::to_string(index));
        ++bound;
    }

    int count = 0;
    int made = 0;
    int bound = 0;
};

class CalendarListTest : public WidgetTest {
protected:
    // 2025-01-10 10:00 on the exchange's clock.
    static constexpr int64_t kMorning = 1736474400;
    static constexpr const char* kToday = "2025-01-10";

    void SetUp() override
    {
        WidgetTest::SetUp();
        const std::string folder = ResourcesMgr::sheetFolder(Quorvan::UIScale);
        ASSERT_TRUE(PackEnvironment::resources().initSpriteFrame(folder + "flags.plist", folder + "flags.png"));
        ASSERT_TRUE(registerMainFont());
        LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
        CountryFlagTable::getInstance()->reload();
        setServerTime(kMorning - 1);
        calendar->selectToday();
        calendar->clearDays();
        calendar->statusSelection = CalendarStatusSelection();
        calendar->filter = CalendarFilter();
    }
    void TearDown() override
    {
        calendar->clearDays();
        resetServerTime();
        WidgetTest::TearDown();
    }

    // The list in the scene at (kLeft, kBottom).
    template <class List>
    List* show(List* list)
    {
        list->setPosition(kLeft, kBottom);
        list->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        scene->addChild(list);
        return list;
    }

    // The indexes of the list's rows, in list order.
    static std::vector<int> indexes(const MyScrollView* list)
    {
        std::vector<int> out;
        for (ScrollViewItem* row : list->getItems())
            out.push_back(row->getUserValue());
        return out;
    }

    static std::string text(engine::Node* parent, int tag)
    {
        auto* label = dynamic_cast<engine::Label*>(parent->getChildByTag(tag));
        return label != nullptr ? label->getString() : std::string("<none>");
    }
    static std::string named(engine::Node* parent, const std::string& name)
    {
        auto* label = dynamic_cast<engine::Label*>(parent->getChildByName(name));
        return label != nullptr ? label->getString() : std::string("<none>");
    }

    static constexpr float kLeft = 50;
    static constexpr float kBottom = 50;
    CalendarData* calendar = CalendarData::getInstance();
};
