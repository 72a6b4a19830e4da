/*
 * Checks a list view's layout, selection, item lookup, scrolling and cloning against positions
 * worked out by hand. The fixture puts one vertical list into the scene, and the tests fill it
 * through addItems with items of chosen heights. Most then bring the layout up to date with
 * doLayout or a drawn scene before they read boundaries or send touches. Coordinates grow upwards,
 * so the first item has the highest bottom, and a list resting at its top has an inner position of
 * view height minus inner height. Touches go through press, move and release, with at setting the
 * time between them.
 */
#include "engine/ui/WidgetFixture.h"
#include "support/TestApplication.h"

#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/ListView.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

using Log = std::vector<std::string>;

class ListViewTest : public TimedWidgetTest {
protected:
    // A vertical list 300 x 100 at the scene's origin.
    void SetUp() override
    {
        TimedWidgetTest::SetUp();
        list = ListView::create();
        list->setContentSize(Size(300, 100));
        scene->addChild(list);
    }


    // Items 100 wide and of the given heights, named "item<i>", touchable.
    void addItems(const std::vector<float>& heights, float width = 100)
    {
        for (float height : heights) {
            Widget* item = Widget::create();
            // The number is the item count at that moment, so a second call carries on where the
            // first stopped. After a removal a number can come up twice, so tests that remove
            // items compare indexes and pointers, not names.
            item->setName("item" + std::to_string(list->getItems().size()));
            item->setContentSize(Size(width, height));
            item->setTouchEnabled(true);
            list->pushBackCustomItem(item);
        }
    }

    // Bottom edges in list order, measured inside the inner container, so scrolling does not
    // change them.
    std::vector<float> bottoms() const
    {
        std::vector<float> result;
        for (Widget* item : list->getItems())
            result.push_back(item->getBottomBoundary());
        return result;
    }

    ListView* list = nullptr;
};

TEST_F(ListViewTest, ItemsLineUpFromTheTopWithTheMarginBetweenThem)
{
    list->setItemsMargin(10);
    addItems({50, 50, 50});
    list->doLayout();
    // 3 x 50 + 2 x 10; the first item has no margin above it.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 170));
    // Counted up from the last item at 0: 50 + 10 = 60, then 60 + 50 + 10 = 120. The inner
    // container is 70 taller than the view, so y -70 brings its top to the view's top.
    EXPECT_EQ(bottoms(), (std::vector<float>{120, 60, 0}));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -70));

    // A new margin lays the list out again.
    list->setItemsMargin(0);
    list->doLayout();
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 150));
    EXPECT_EQ(bottoms(), (std::vector<float>{100, 50, 0}));
}

TEST_F(ListViewTest, AnEmptyListFillsTheView)
{
    list->setItemsMargin(10);
    list->doLayout();
    // With no items the margin adds nothing, and the inner container does not shrink below the
    // view's own height.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 100));
    addItems({20});
    list->removeAllChildren();
    list->doLayout();
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 100));
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(ListViewTest, TheGravityPlacesItemsAcrossTheList)
{
    addItems({50, 50});
    struct Case {
        ListView::Gravity gravity;
        float left;
    };
    // An item 100 wide leaves 200 free in a list 300 wide: none of it on the left for LEFT, all of
    // it for RIGHT, half for CENTER_HORIZONTAL.
    for (const Case& c : {Case{ListView::Gravity::LEFT, 0}, Case{ListView::Gravity::RIGHT, 200},
                          Case{ListView::Gravity::CENTER_HORIZONTAL, 100}}) {
        list->setGravity(c.gravity);
        list->doLayout();
        EXPECT_EQ(list->getItem(1)->getLeftBoundary(), c.left) << int(c.gravity);
    }

    ListView* row = ListView::create();
    row->setDirection(ScrollView::Direction::HORIZONTAL);
    row->setContentSize(Size(300, 100));
    row->setItemsMargin(5);
    row->setGravity(ListView::Gravity::BOTTOM);
    for (int i = 0; i < 3; ++i) {
        Widget* item = Widget::create();
        item->setContentSize(Size(40, 30));
        row->pushBackCustomItem(item);
    }
    row->doLayout();
    // Two items and two margins come before the third: 2 x (40 + 5) = 90.
    EXPECT_EQ(row->getItem(2)->getLeftBoundary(), 90);
    EXPECT_EQ(row->getItem(2)->getBottomBoundary(), 0);
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(row->getItem(1)->getLayoutParameter());
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getGravity(), LinearLayoutParameter::LinearGravity::BOTTOM);
    // In a row the gap is kept as the left margin of the later item, just as a column keeps it
    // above the item.
    EXPECT_EQ(parameter->getMargin().left, 5);
}

TEST_F(ListViewTest, AClickSelectsTheItemAndTellsTheListeners)
{
    list->setItemsMargin(10);
    addItems({50, 50, 50});
    // The touch points below assume items in their final places, so a frame is drawn before the
    // first press.
    director->drawScene();
    Log events;
    // Three kinds of listener share one log, which fixes their order for each event: the member
    // selector, then the typed listener, then the general callback. Event 0 comes with the press
    // and 1 with the release.
    list->addEventListener([&events](Ref*, ListView::EventType type) { events.push_back(std::to_string(int(type))); });
    list->addEventCallback([&events](Ref*, int type) { events.push_back("any " + std::to_string(type)); });
    struct Listener : Ref {
        Log* log;
        void onEvent(Ref*, ListView::ListViewEventType type) { log->push_back("member " + std::to_string(int(type))); }
    } listener;
    listener.log = &events;
    list->addEventListenerListView(&listener, static_cast<ListView::ListViewSelector>(&Listener::onEvent));

    // The second item spans y -10 to 40 of the scene.
    press(50, 20);
    release(50, 20);
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    EXPECT_EQ(events, (Log{"member 0", "0", "any 0", "member 1", "1", "any 1"}));

    // A drag that takes the press over is no selection event at its end.
    events.clear();
    at(1000);
    press(50, 20);
    at(2000);
    // Moving 20 units turns the press into a scroll of the list, so event 1 does not follow.
    move(50, 40);
    release(50, 40);
    EXPECT_EQ(events, (Log{"member 0", "0", "any 0"}));
}

TEST_F(ListViewTest, TheSelectionFollowsItsItemWhenOthersGoOrTheListIsLaidOutAgain)
{
    addItems({30, 30, 30});
    director->drawScene();
    // The list's top is at 100: the third item spans 10 to 40.
    press(50, 20);
    release(50, 20);
    ASSERT_EQ(list->getCurSelectedIndex(), 2);
    Widget* selected = list->getItem(2);

    list->setItemsMargin(5);
    // 3 x 30 + 2 x 5 still fits the 100 of the view; the new layout must not reset the selected
    // index.
    list->doLayout();
    EXPECT_EQ(list->getCurSelectedIndex(), 2);
    list->removeChild(list->getItem(0));
    // The index drops from 2 to 1 because an item before the selected one went; the selected
    // widget is the same.
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    EXPECT_EQ(list->getItem(1), selected);
    // Removing one after it changes nothing; removing it clears the selection.
    addItems({30});
    list->removeChild(list->getItem(2));
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    list->removeChild(selected);
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
}

TEST_F(ListViewTest, TheClosestItemToAPoint)
{
    addItems({50, 50, 50, 50, 50});
    list->doLayout();
    EXPECT_EQ(list->getItem(-1), nullptr);
    EXPECT_EQ(list->getItem(5), nullptr);
    // Centres at y 225, 175, 125, 75 and 25 of the inner container.
    const Vec2 centre(0.5f, 0.5f);
    // The point 190 is 15 from centre 175 and 35 from 225, so index 1 wins. -100 lies below the
    // list and gives the last item. 100 is 25 from both 125 and 75, and the tie goes to the lower
    // index.
    const std::pair<float, int> cases[] = {{240, 0}, {190, 1}, {130, 2}, {80, 3}, {-100, 4}, {100, 2}};
    for (const auto& [y, index] : cases)
        EXPECT_EQ(list->getClosestItemToPosition(Vec2(50, y), centre), list->getItem(index)) << y;
    EXPECT_EQ(ListView::create()->getClosestItemToPosition(Vec2::ZERO, centre), nullptr);
}

TEST_F(ListViewTest, ScrollingToAnItemBringsItsPointToThePlaceInTheView)
{
    addItems({50, 50, 50, 50, 50});
    // The third item's top at the view's top.
    list->scrollToItem(2, Vec2(0, 1), Vec2(0, 1), 0.5f);
    // One step of the full duration ends the scroll. The third item's top is at 150 of the inner
    // container and the view's top at 100, so the container stops at 100 - 150 = -50.
    list->update(0.5f);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -50);
    // Index 7 is past the five items, so no scroll starts.
    list->scrollToItem(7, Vec2(0, 1), Vec2(0, 1), 0.5f);
    EXPECT_FALSE(list->isAutoScrolling());
}

TEST_F(ListViewTest, ASnapToTheCentreStopsWithTheNearestItemInTheMiddle)
{
    addItems({50, 50, 50, 50, 50});
    list->setMagneticType(ListView::MagneticType::CENTER);
    director->drawScene();
    EXPECT_EQ(list->getInnerContainerPosition().y, -150);
    // A slow drag up by 30: no glide, then the snap.
    at(0);
    // x 250 lies beside the items, which are 100 wide and cover x 50, so the drag starts on the
    // list itself.
    press(250, 50);
    at(1000);
    move(250, 80);
    at(2000);
    release(250, 80);
    ASSERT_TRUE(list->isAutoScrolling());
    list->update(1.0f);
    EXPECT_FALSE(list->isAutoScrolling());
    // The second item (centre at 175 of the inner container) in the middle.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -125);
}

TEST_F(ListViewTest, ACloneHasClonedItemsAndTheSameSettings)
{
    list->setItemsMargin(10);
    list->setGravity(ListView::Gravity::RIGHT);
    list->setMagneticType(ListView::MagneticType::TOP);
    addItems({50, 50});
    auto* copy = dynamic_cast<ListView*>(list->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDescription(), "ListView");
    EXPECT_EQ(copy->getItemsMargin(), 10);
    EXPECT_EQ(copy->getGravity(), ListView::Gravity::RIGHT);
    EXPECT_EQ(copy->getMagneticType(), ListView::MagneticType::TOP);
    ASSERT_EQ(copy->getItems().size(), 2u);
    // The copy has item widgets of its own, so changing one list's items leaves the other's alone.
    EXPECT_NE(copy->getItem(0), list->getItem(0));
    EXPECT_EQ(copy->getItem(1)->getName(), "item1");
    copy->doLayout();
    EXPECT_EQ(copy->getInnerContainerSize(), Size(300, 110));
}

}  // namespace
