/*
 * Drives a scroll list through layout, culling, scroll bars, gliding, pull to refresh, skin
 * changes, row removal and row animations. Cases build a list in a 300 x 200 view, usually with
 * rows 20 high, then set its offset or inner scroll distance and read positions, or draw a frame
 * and see which rows were drawn. In a vertical list taller than its view the lowest offset, view
 * height less content height, shows the first rows and offset 0 the last: 50 rows make 1000
 * points, so offsets run from -800 to 0. Time passes only when a case calls advance.
 */
#include "ListFixture.h"

#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/platform/Device.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;
using Direction = engine::extension::ScrollView::Direction;

namespace {

class MyScrollViewTest : public ListTest {
protected:
    void TearDown() override
    {
        // The current skin belongs to a singleton and outlives the list, so a case that switched
        // it would otherwise recolour the cases after it.
        SkinDataBase::getInstance()->setCurSkin(0);
        ListTest::TearDown();
    }

    // Every row gets a child that counts its draws.
    static std::vector<DrawCounter*> countDraws(MyScrollView* list)
    {
        // Counter i belongs to row i. The rows own their counters, so rows must not be removed or
        // reordered while the result is in use.
        std::vector<DrawCounter*> counters;
        for (ScrollViewItem* row : list->getItems()) {
            DrawCounter* counter = DrawCounter::create();
            row->addChild(counter);
            counters.push_back(counter);
        }
        return counters;
    }

    // The indices of the rows drawn by one frame.
    std::vector<int> drawnRows(MyScrollView* list, const std::vector<DrawCounter*>& counters)
    {
        // The counters keep running totals from earlier frames, so only the difference across this
        // one frame tells which rows were drawn.
        std::vector<int> before;
        for (DrawCounter* counter : counters)
            before.push_back(counter->draws);
        director->drawScene();
        std::vector<int> drawn;
        for (size_t i = 0; i < counters.size(); ++i) {
            if (counters[i]->draws > before[i])
                drawn.push_back(int(i));
            // What the container told the row agrees with what it drew.
            EXPECT_EQ(list->getItems()[i]->isInView(), counters[i]->draws > before[i]) << i;
        }
        return drawn;
    }

    // Pulls the list 70 points below its lowest offset and lets it go; the
    // lowest offset.
    static float pullDownAndLetGo(ProbeList* list)
    {
        const float lowest = list->minContainerOffset().y;
        list->setContentOffset(Vec2(0, lowest - 70), false);
        // Half a point is below the 1 point at which a glide ends, so the single step below counts
        // as the moment of letting go.
        list->m_scrollDistance = Vec2(0, -0.5f);
        // Called directly instead of through startDeceleration, so the release is handled before
        // this function returns and the caller can check the state at once.
        list->deaccelerateScrolling(0);
        return lowest;
    }

    // An empty list of the direction given `count` rows of the text and
    // size, laid out.
    ProbeList* laidOutList(Direction direction, int count, const std::string& text, const Size& size)
    {
        // makeList lays the list out while it is still empty, hence the second relayout after the
        // rows are in.
        ProbeList* list = makeList(0, direction);
        for (int i = 0; i < count; ++i)
            addRow(list, text, size);
        list->relayout(false);
        return list;
    }

    // Both ends are included: range(0, 9) gives ten values.
    static std::vector<int> range(int first, int last)
    {
        std::vector<int> values;
        for (int i = first; i <= last; ++i)
            values.push_back(i);
        return values;
    }
};

// ---------------------------------------------------------------- layout

TEST_F(MyScrollViewTest, RelayoutStacksVisibleRowsFromTheTopAndCountsTheGapForHiddenRows)
{
    ProbeList* list = makeList(4);
    list->setItemGap(2);
    list->getItems()[2]->setVisible(false);
    list->relayout(false);
    // Three visible rows and a gap for each of the four rows.
    EXPECT_FLOAT_EQ(list->getContentSize().height, 3 * 20 + 4 * 2);
    const auto& rows = list->getItems();
    // Rows are placed by their middle, 10 below their top edge, and each visible row moves the
    // next one down by 20 + 2. The hidden row takes no step, so row 3 sits at 14, right after row
    // 1 at 36.
    EXPECT_FLOAT_EQ(rows[0]->getPositionY(), 68 - 10);
    EXPECT_FLOAT_EQ(rows[1]->getPositionY(), 68 - 22 - 10);
    // The hidden row is parked at -40, wholly below the content, where it cannot overlap a visible
    // one.
    EXPECT_FLOAT_EQ(rows[2]->getPositionY(), -2 * kRowHeight);
    EXPECT_FLOAT_EQ(rows[3]->getPositionY(), 68 - 44 - 10);
    EXPECT_EQ(list->getPageCount(), 1);

    // Reversed, the same steps of 22 run up from the bottom: 10, 32, 54.
    list->setReversed(true);
    list->relayout(false);
    EXPECT_FLOAT_EQ(rows[0]->getPositionY(), 10);
    EXPECT_FLOAT_EQ(rows[1]->getPositionY(), 32);
    EXPECT_FLOAT_EQ(rows[3]->getPositionY(), 54);
}

TEST_F(MyScrollViewTest, RelayoutTruncatesToWholePointsAndAnimatesWhenAsked)
{
    ProbeList* list = makeList(0);
    for (int i = 0; i < 3; ++i)
        addRow(list, "r", Size(kViewWidth, 15));
    list->relayout(false);
    // 45 - 7.5 would put the first row between pixels.
    EXPECT_FLOAT_EQ(list->getItems()[0]->getPositionY(), 37);
    // 45 - 2 x 15 - 7.5 = 7.5, cut to 7.
    EXPECT_FLOAT_EQ(list->getItems()[2]->getPositionY(), 7);

    list->setReversed(true);
    // Animated, the rows are still at their old places when the call returns and reach the new
    // ones within a quarter of a second.
    list->relayout(true);
    EXPECT_FLOAT_EQ(list->getItems()[0]->getPositionY(), 37);
    advance(0.25f);
    EXPECT_FLOAT_EQ(list->getItems()[0]->getPositionY(), 7);
    EXPECT_FLOAT_EQ(list->getItems()[2]->getPositionY(), 37);
}

TEST_F(MyScrollViewTest, HorizontalRelayoutLaysRowsLeftToRightAcrossTheMiddle)
{
    ProbeList* list = makeList(0, Direction::HORIZONTAL);
    for (int i = 0; i < 8; ++i)
        addRow(list, "c" + std::to_string(i), Size(50, kRowHeight));
    list->setItemGap(1);
    list->relayout(false);
    // Each cell takes 50 + 1, the last one included: 408 points, which is more than one view width
    // of 300 and so makes two pages. Cell 3 starts at 3 x 51 = 153.
    EXPECT_FLOAT_EQ(list->getContentSize().width, 8 * 51);
    EXPECT_FLOAT_EQ(list->getItems()[0]->getPositionX(), 0);
    EXPECT_FLOAT_EQ(list->getItems()[3]->getPositionX(), 153);
    EXPECT_FLOAT_EQ(list->getItems()[3]->getPositionY(), kViewHeight / 2);
    EXPECT_EQ(list->getPageCount(), 2);
}

// ---------------------------------------------------------------- culling

TEST_F(MyScrollViewTest, AVerticalListDrawsOnlyTheRowsThatReachIntoTheView)
{
    ProbeList* list = makeList(50);
    const std::vector<DrawCounter*> counters = countDraws(list);
    showTop(list);
    // At offset -800 the view shows the content from 800 to 1000. Row 10 spans 780 to 800 and only
    // touches the edge, which does not count as reaching in.
    EXPECT_EQ(drawnRows(list, counters), range(0, 9));
    // Half a row further: the eleventh row overlaps the bottom edge.
    list->setContentOffset(list->getContentOffset() + Vec2(0, 5), false);
    // The view now shows 795 to 995, so row 10 reaches in by 5 points while row 0, from 980 to
    // 1000, is still partly seen.
    EXPECT_EQ(drawnRows(list, counters), range(0, 10));
    list->setContentOffset(Vec2(0, 0), false);
    EXPECT_EQ(drawnRows(list, counters), range(40, 49));
}

TEST_F(MyScrollViewTest, AHorizontalListCullsAcrossItsWidth)
{
    ProbeList* list = laidOutList(Direction::HORIZONTAL, 20, "c", Size(50, kRowHeight));
    const std::vector<DrawCounter*> counters = countDraws(list);
    // The view shows x 75 to 375: cell 1 (50 to 100) and cell 7 (350 to 400) are both cut by an
    // edge and still drawn.
    list->setContentOffset(Vec2(-75, 0), false);
    EXPECT_EQ(drawnRows(list, counters), range(1, 7));
}

TEST_F(MyScrollViewTest, AListScrollingBothWaysCullsByTheBarsShown)
{
    ProbeList* list = laidOutList(Direction::BOTH, 30, "r", Size(500, kRowHeight));
    const std::vector<DrawCounter*> counters = countDraws(list);
    showTop(list);
    // No bar: every row is drawn.
    EXPECT_EQ(drawnRows(list, counters).size(), 30u);

    list->setScrollBarWanted(true);
    ASSERT_NE(list->createScrollBar("slider.png", Size(6, 0)), nullptr);
    // Content taller only: the vertical bar alone, rows culled by height.
    list->setContentSize(Size(kViewWidth, list->getContentSize().height));
    // The size was changed by hand, so the bars are updated by hand too before the cull mode is
    // read.
    list->updateScrollBar();
    EXPECT_EQ(list->getContainerBg()->getCullSubMode(), ScrollViewBG::kOnlyVerticalBar);
    EXPECT_EQ(drawnRows(list, counters), range(0, 9));
    // Wider and taller: both bars, every row drawn.
    list->setContentSize(Size(500, list->getContentSize().height));
    // With both bars culling is off again, so all 30 rows are drawn although only ten fit the
    // view.
    list->updateScrollBar();
    EXPECT_EQ(list->getContainerBg()->getCullSubMode(), ScrollViewBG::kBothBars);
    EXPECT_EQ(drawnRows(list, counters).size(), 30u);
}

// ---------------------------------------------------------------- scroll bar

TEST_F(MyScrollViewTest, TheSliderFollowsTheOffset)
{
    ProbeList* list = makeList(50);
    int callbacks = 0;
    list->setScrollCallback([&](MyScrollView*) { ++callbacks; });
    list->setScrollBarWanted(true);
    Sprite* slider = list->createScrollBar("slider.png", Size(6, 0));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(list->getVerticalTrack(), nullptr);
    // The way the slider can travel: the track's length less its own height.
    const float range = kViewHeight - slider->getContentSize().height;
    const float lowest = list->minContainerOffset().y;

    struct Case {
        float offset;
        float sliderY;
    };
    // The slider's height is offset / lowest x range. With lowest at -800, an offset of -200 puts
    // it a quarter of the way up, and the list's top puts it at the top of the track.
    for (const Case& c : {Case{lowest, range}, Case{0, 0}, Case{lowest / 2, range / 2}, Case{lowest / 4, range / 4}}) {
        list->setContentOffset(Vec2(0, c.offset), false);
        EXPECT_NEAR(slider->getPositionY(), c.sliderY, 0.01f) << c.offset;
        EXPECT_FLOAT_EQ(slider->getPositionX(), kViewWidth - 3);
    }
    EXPECT_TRUE(slider->isVisible());
    // At least one call for each of the four offsets; more are allowed.
    EXPECT_GE(callbacks, 4);
    // Pulled past either end, the slider stays on the track.
    list->setContentOffset(Vec2(0, 50), false);
    EXPECT_FLOAT_EQ(slider->getPositionY(), 0);
    list->setContentOffset(Vec2(0, lowest - 50), false);
    EXPECT_FLOAT_EQ(slider->getPositionY(), range);

    // Content that fits hides the bar.
    while (list->getItems().size() > 5)
        list->removeItem(list->getItems().back());
    // Five rows are 100 points high in a view of 200. Nothing here calls relayout or
    // updateScrollBar, so removeItem alone has to bring the bar up to date.
    EXPECT_FALSE(slider->isVisible());
    EXPECT_FALSE(list->getVerticalTrack()->isVisible());
}

TEST_F(MyScrollViewTest, DraggingTheBarScrollsInProportion)
{
    ProbeList* list = makeList(50);
    list->setScrollBarWanted(true);
    list->createScrollBar("slider.png", Size(6, 0));
    const float lowest = list->minContainerOffset().y;
    // The point is in the list's own coordinates, with x 295 on the bar at the right edge. Its
    // height as a share of the view picks the offset: 200 / 200 gives -800, and 50 / 200 gives
    // -200.
    list->dragBarTo(Vec2(295, kViewHeight), 1);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, lowest);
    list->dragBarTo(Vec2(295, kViewHeight / 4), 1);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, lowest / 4);
    // A point below the list is held to the end of the track, so the offset stops at 0.
    list->dragBarTo(Vec2(295, -40), 1);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 0);
}

// ---------------------------------------------------------------- deceleration

TEST_F(MyScrollViewTest, AFlickSlowsByTheRateOfItsSpeed)
{
    // The limit between fast and slow depends on the screen's density: at 96 dots per inch it
    // would be 20.16 points a step.
    const float threshold = 0.21f * float(Device::getDPI());
    struct Case {
        float distance;
        float factor;
    };
    // The middle case sits exactly on the limit and counts as slow: only a distance above it keeps
    // 98 percent per step.
    for (const Case& c : {Case{threshold + 1, 0.98f}, Case{threshold, 0.92f}, Case{4, 0.92f}}) {
        ProbeList* list = makeList(200);
        // 200 rows give offsets from -3800 to 0, so neither bound interferes with a step taken at
        // -1000.
        list->setContentOffset(Vec2(0, -1000), false);
        list->m_scrollDistance = Vec2(0, c.distance);
        list->deaccelerateScrolling(0);
        // A step moves by the whole distance first and shrinks it afterwards: from 4, the list
        // moves 4 and 3.68 is left for the next step.
        EXPECT_FLOAT_EQ(list->getContentOffset().y, -1000 + c.distance) << c.distance;
        EXPECT_FLOAT_EQ(list->m_scrollDistance.y, c.distance * c.factor) << c.distance;
        list->removeFromParent();
    }
}

TEST_F(MyScrollViewTest, AGlideStopsWhenSlowOrAtTheBounds)
{
    ProbeList* list = makeList(200);
    int stops = 0;
    list->setScrollStoppedCallback([&](MyScrollView*) { ++stops; });
    list->setContentOffset(Vec2(0, -1000), false);
    // A slow flick: it moves by 10, 9.2, ... and stops once a step would be
    // 1 point or less (10 x 0.92^28 < 1).
    ASSERT_LT(10, 0.21f * float(Device::getDPI()));
    list->m_scrollDistance = Vec2(0, 10);
    list->startDeceleration();
    advance(10, 1.0f / 60);
    // The glide is over after 28 steps, long before the ten seconds are, and the callback must not
    // come again in the remaining time.
    EXPECT_EQ(stops, 1);
    EXPECT_LE(std::fabs(list->m_scrollDistance.y), 1.0f);
    // The sum of the 28 moves, 10 x (1 - 0.92^28) / (1 - 0.92), is about 112.9, so the list rests
    // near -887.1.
    EXPECT_NEAR(list->getContentOffset().y, -1000 + 10 * (1 - std::pow(0.92f, 28)) / 0.08f, 0.01f);

    // Gliding into the top bound stops there and springs back.
    list->setContentOffset(Vec2(0, -10), false);
    // A first step of 30 from -10 would pass the highest offset, 0, so the glide ends at the bound
    // although its speed is still well above 1.
    list->m_scrollDistance = Vec2(0, 30);
    list->startDeceleration();
    advance(0.1f, 1.0f / 60);
    EXPECT_EQ(stops, 2);
    advance(0.5f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 0);
}

// ---------------------------------------------------------------- pull to refresh

TEST_F(MyScrollViewTest, ReleasingAListPulledPastItsTopRefreshesOnce)
{
    ProbeList* list = makeList(50);
    list->setPullToRefreshEnabled(true);
    Node* header = list->getRefreshHeader();
    ASSERT_NE(header, nullptr);
    // The cast gives null both when the child is missing and when it is not a label, so one check
    // covers both.
    auto* label = dynamic_cast<Label*>(header->getChildByName("topRefresh"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LanguageDataBase::getText("releaseRefresh"));
    int refreshes = 0;
    list->setRefreshCallback([&](MyScrollView*) { ++refreshes; });

    // The refresh state is set and touch switched off within the release itself, before any frame
    // has run.
    const float lowest = pullDownAndLetGo(list);
    EXPECT_TRUE(list->isRefreshing());
    EXPECT_FALSE(list->isTouchEnabled());
    advance(0.25f);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(label->getString(), LanguageDataBase::getText("refreshing"));
    EXPECT_FALSE(header->getChildByName("stopSprite")->isVisible());
    EXPECT_TRUE(header->getChildByName("actionSprite")->isVisible());
    // The callback only counts and tells the list nothing, so the list must end the refresh by
    // itself: touch comes back, the offset returns to the lowest and the text is restored.
    advance(1.0f);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(list->isRefreshing());
    EXPECT_TRUE(list->isTouchEnabled());
    EXPECT_FLOAT_EQ(list->getContentOffset().y, lowest);
    EXPECT_EQ(label->getString(), LanguageDataBase::getText("releaseRefresh"));

    // The header follows a change of language.
    const std::string before = label->getString();
    const int language = LanguageDataBase::getCurLanguage();
    // Switches between languages 0 and 1, so the current one has to be one of these.
    LanguageDataBase::setCurLanguage(1 - language);
    // Setting the language is followed by this call, which has the existing labels fetch their
    // text again.
    LangLabelTTF::updateAllLangLabels();
    EXPECT_EQ(label->getString(), LanguageDataBase::getText("releaseRefresh"));
    // Guards the check above: if both languages had the same text, it would pass without any
    // update.
    EXPECT_NE(label->getString(), before);
    // The language is held statically and outlives the list, so it is put back for later cases.
    LanguageDataBase::setCurLanguage(language);
}

TEST_F(MyScrollViewTest, WithoutPullToRefreshAPulledListSpringsBack)
{
    ProbeList* list = makeList(50);
    int refreshes = 0;
    list->setRefreshCallback([&](MyScrollView*) { ++refreshes; });
    // The same pull as in the refresh case with a callback set as well, so the only difference is
    // that pull to refresh was never enabled.
    const float lowest = pullDownAndLetGo(list);
    advance(1.0f);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(list->isRefreshing());
    EXPECT_FLOAT_EQ(list->getContentOffset().y, lowest);
}

// ---------------------------------------------------------------- rows

TEST_F(MyScrollViewTest, ASkinChangeRecoloursRowsByTheirItemType)
{
    // One row of the table: for an item type, which node is recoloured and from which slot of the
    // skin. The same tag can give another result under another type: 1001 takes slot 5 under type
    // 4 and is left alone under type 99.
    struct Case {
        int type;
        int tag;  // 0: the row itself
        int slot;  // -1: left as it was
    };
    const std::vector<Case> cases = {
        {4, 1001, 5},  {4, 2002, 7},   {13, 0, 7},   {13, 1, 5},   {19, 0, 7},  {19, 1001, 5},
        {19, 1002, 10}, {30, 0, -1},   {30, 1002, 10}, {26, 1, 10}, {38, 0, 7},  {38, 1002, 10},
        {3, 17545, 5}, {29, 3, 7},     {99, 1001, -1}, {99, 0, -1},
    };
    ProbeList* list = makeList(0);
    // Given to every row and child beforehand, so a node the skin change leaves alone can be told
    // from a recoloured one.
    const Color3B marker(1, 2, 3);
    std::vector<Node*> targets;
    for (const Case& c : cases) {
        ScrollViewItem* row = addRow(list, "r");
        row->setItemType(c.type);
        row->setSkinBackground(false);
        row->setColor(marker);
        Node* child = Node::create();
        child->setColor(marker);
        // When the row itself is the target, its child gets a tag that no case uses.
        row->addChild(child, 0, c.tag == 0 ? 7777 : c.tag);
        // Kept in the order of the cases, so target i is checked against case i below.
        targets.push_back(c.tag == 0 ? static_cast<Node*>(row) : child);
    }
    // The skin changes only after the rows are built, so the expected colours must come from
    // applying it and not from creating the rows.
    SkinDataBase::getInstance()->setCurSkin(1);
    SkinNode::applySkinToAll();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Color3B expected = cases[i].slot < 0 ? marker : skin[cases[i].slot];
        EXPECT_TRUE(targets[i]->getColor() == expected) << "type " << cases[i].type << " tag " << cases[i].tag;
    }
}

TEST_F(MyScrollViewTest, ATimeZoneRowRecoloursTheCountryLabelInsideItsFlag)
{
    ProbeList* list = makeList(0);
    ScrollViewItem* row = addRow(list, "zone");
    row->setItemType(3);
    // Both nodes carry tag 1001, the country label one level down, so it is reached only by
    // looking inside the flag.
    Node* flag = Node::create();
    Node* country = Node::create();
    flag->addChild(country, 0, 1001);
    row->addChild(flag, 0, 1001);
    SkinDataBase::getInstance()->setCurSkin(1);
    list->applySkin();
    EXPECT_TRUE(country->getColor() == SkinDataBase::getInstance()->getCurSkinColor()[5]);
}

TEST_F(MyScrollViewTest, RemovingASymbolUnbindsItsRowAndDropsItAtTheNextFrame)
{
    ProbeList* list = makeList(3);
    StockInfo gold("GOODS", "Gold", "XAUUSD", "metal", 0);
    StockInfo other("GOODS", "Silver", "XAGUSD", "metal", 1);
    ScrollViewItem* row = addRow(list, gold.fullKey);
    gold.bindRow(row);
    // Removal must also clear the hover item, or the list would go on pointing at a row that is
    // about to be dropped.
    list->setHoverItem(row);

    // Neither a symbol without a row in the list nor null removes anything; both calls report
    // false.
    EXPECT_FALSE(list->removeStockItem(&other));
    EXPECT_FALSE(list->removeStockItem(nullptr));
    EXPECT_TRUE(list->removeStockItem(&gold));
    EXPECT_EQ(order(list), (std::vector<std::string>{"row0", "row1", "row2"}));
    EXPECT_EQ(list->getHoverItem(), nullptr);
    EXPECT_EQ(gold.getBoundRow(), nullptr);
    // Still a child until the next frame.
    EXPECT_EQ(row->getParent(), list->getContainer());
    // Once these frames have run the container has let go of the row, so the pointer must not be
    // used after this line.
    advance(0.02f, 0.01f);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 3u);
}

TEST_F(MyScrollViewTest, TheVisibleItemsAreTheRowsDrawnWithTheirMiddleInTheView)
{
    ProbeList* list = makeList(50);
    showTop(list);
    list->setContentOffset(list->getContentOffset() + Vec2(0, 15), false);
    // The answer depends on which rows were drawn, so a frame has to run after the offset changes
    // and before the rows are asked for.
    director->drawScene();
    std::vector<ScrollViewItem*> rows;
    // Row 0 has its middle above the view; row 10 inside at y 5.
    EXPECT_EQ(list->getVisibleItems(rows), 10);
    EXPECT_EQ(rows.front(), list->getItems()[1]);
    EXPECT_EQ(rows.back(), list->getItems()[10]);
    // The vector still holds the ten rows from the call above; a hidden list must empty it, not
    // just return 0.
    list->setVisible(false);
    EXPECT_EQ(list->getVisibleItems(rows), 0);
    EXPECT_TRUE(rows.empty());
}

TEST_F(MyScrollViewTest, RefreshViewEmptiesTheContainerAndRebuildsTheRefreshHeader)
{
    ProbeList* list = makeList(5);
    list->setPullToRefreshEnabled(true);
    Node* oldHeader = list->getRefreshHeader();
    list->refreshView();
    EXPECT_TRUE(list->getItems().empty());
    ASSERT_NE(list->getRefreshHeader(), nullptr);
    EXPECT_NE(list->getRefreshHeader(), oldHeader);
    // The header is a child of the container without being one of the list's items, so it is the
    // one child left.
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 1u);
    list->setPullToRefreshEnabled(false);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 0u);
}

TEST_F(MyScrollViewTest, AListThatLeavesTheSceneListensAgainWhenItComesBack)
{
    ProbeList* list = makeList(5);
    list->setTouchEnabled(true);
    list->setMouseEnabled(true);
    // The scene holds the list's reference, and removing the list would delete it. The extra
    // reference keeps it alive until the scene holds it again, after which it is released.
    list->retain();
    list->removeFromParent();
    EXPECT_FALSE(list->isMouseListening());
    EXPECT_FALSE(list->isTouchEnabled());
    // Off the scene the list no longer listens, but the states keep what was asked for, and that
    // is what turns listening on again when it returns.
    EXPECT_EQ(list->getTouchState(), 1);
    EXPECT_EQ(list->getMouseState(), 1);
    scene->addChild(list);
    list->release();
    EXPECT_TRUE(list->isMouseListening());
    EXPECT_TRUE(list->isTouchEnabled());

    // Switched off on purpose before leaving, the mouse must stay off on return; state 2 records
    // this.
    list->setMouseEnabled(false);
    list->retain();
    list->removeFromParent();
    scene->addChild(list);
    list->release();
    EXPECT_FALSE(list->isMouseListening());
    EXPECT_EQ(list->getMouseState(), 2);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- stacked layouts and animations

TEST_F(MyScrollViewTest, StackedLayoutsPutTheFirstRowAtTheBottom)
{
    ProbeList* list = makeList(3);
    list->stackFromBottom(false);
    // Three rows of 20 without a gap, with their middles at 10, 30 and 50.
    EXPECT_FLOAT_EQ(list->getContentSize().height, 60);
    EXPECT_FLOAT_EQ(list->getItems()[0]->getPositionY(), 10);
    EXPECT_FLOAT_EQ(list->getItems()[2]->getPositionY(), 50);
    list->stackWithGap();
    // Here each row takes 25, a gap of 5 that the case never set: 3 x 25 = 75, with middles at 10,
    // 35 and 60.
    EXPECT_FLOAT_EQ(list->getContentSize().height, 75);
    EXPECT_FLOAT_EQ(list->getItems()[1]->getPositionY(), 35);
    EXPECT_FLOAT_EQ(list->getItems()[2]->getPositionY(), 60);
    // Only vertical lists stack.
    list->setDirection(Direction::HORIZONTAL);
    // Stacking would bring the height back to 60; the 75 left from before shows that the call did
    // nothing.
    list->stackFromBottom(false);
    EXPECT_FLOAT_EQ(list->getContentSize().height, 75);
}

TEST_F(MyScrollViewTest, StackingWithAFlashLiftsTheLastRowsContentAndFadesItsFrame)
{
    ProbeList* list = makeList(2);
    ScrollViewItem* last = addRow(list, "new");
    Node* content = Node::create();
    content->setPosition(5, 4);
    // The animation finds its two nodes by this tag and by the name given to the frame below.
    last->addChild(content, 0, 98431);
    Node* frame = Node::create();
    frame->setName("scale9Bg");
    last->addChild(frame);
    list->stackFromBottom(true);
    // The content starts 20 points above its place, 4 + 20 = 24, and is back within a quarter of a
    // second.
    EXPECT_FLOAT_EQ(content->getPositionY(), 24);
    advance(0.25f);
    EXPECT_EQ(content->getPosition(), Vec2(5, 4));
    EXPECT_EQ(frame->getOpacity(), 255);
    advance(2.5f);
    // The frame is removed when its fade ends, so its pointer is dead from here on; the content
    // stays in the row.
    EXPECT_EQ(last->getChildByName("scale9Bg"), nullptr);
    EXPECT_EQ(last->getChildByTag(98431), content);
}

TEST_F(MyScrollViewTest, ThePopInAnimatesTheFirstThirteenVisibleRows)
{
    ProbeList* list = makeList(20);
    // A hidden row does not count towards the thirteen, so the animation covers rows 1 to 13 and
    // row 14 is the first left alone.
    list->getItems()[0]->setVisible(false);
    list->playPopIn();
    // Animated rows start out hidden and at 0.7 of their size, and are shown again as the
    // animation runs.
    EXPECT_FALSE(list->getItems()[1]->isVisible());
    EXPECT_FLOAT_EQ(list->getItems()[13]->getScale(), 0.7f);
    EXPECT_TRUE(list->getItems()[14]->isVisible());
    EXPECT_FLOAT_EQ(list->getItems()[14]->getScale(), 1.0f);
    // The pop-in must not show a row that was hidden before it began.
    EXPECT_FALSE(list->getItems()[0]->isVisible());
    advance(1.5f);
    for (int i = 1; i <= 13; ++i) {
        EXPECT_TRUE(list->getItems()[size_t(i)]->isVisible()) << i;
        EXPECT_FLOAT_EQ(list->getItems()[size_t(i)]->getScale(), 1.0f) << i;
    }
}

TEST_F(MyScrollViewTest, HighlightOnlySelectsOneRow)
{
    ProbeList* list = makeList(3);
    for (ScrollViewItem* row : list->getItems())
        row->useSkinHighlight();
    // The highlight nodes are set up for every row first, because the checks below read them on
    // rows that are not selected too. The 200 becomes the opacity of the chosen row's highlight.
    list->highlightOnly(list->getItems()[1], 200, 50);
    EXPECT_TRUE(list->getItems()[1]->isSelected());
    EXPECT_EQ(list->getItems()[1]->getHighlightNode()->getOpacity(), 200);
    EXPECT_FALSE(list->getItems()[0]->getHighlightNode()->isVisible());
    list->resetItemsHighlight();
    EXPECT_FALSE(list->getItems()[1]->getHighlightNode()->isVisible());
}

TEST_F(MyScrollViewTest, TheHorizontalBarsStripIsNotPartOfTheList)
{
    ProbeList* list = laidOutList(Direction::BOTH, 30, "r", Size(500, kRowHeight));
    // Wider than 300 and, with 30 rows, 600 high against 200, so both bars are needed.
    list->setContentSize(Size(500, list->getContentSize().height));
    list->setScrollBarWanted(true);
    list->createScrollBar("slider.png", Size(6, 0));
    list->updateScrollBar();
    ASSERT_NE(list->getHorizontalTrack(), nullptr);
    // hitTest takes window points. Three points above the list's lower edge lies within the
    // 6-point horizontal bar, and ten lies above it.
    EXPECT_FALSE(list->hitTest(int(kLeft + 50), int(kBottom + 3)));
    EXPECT_TRUE(list->hitTest(int(kLeft + 50), int(kBottom + 10)));
    // The vertical bar's strip, by contrast, still counts as part of the list.
    EXPECT_TRUE(list->hitTest(int(kLeft + kViewWidth - 2), int(kBottom + 100)));
    // Visible tracks raise the highest offsets by their thickness.
    EXPECT_EQ(list->maxContainerOffset(), Vec2(6, 6));
    // A hit parent that misses hides the list from the pointer.
    Node* parent = Node::create();
    // Covers only (0, 0) to (10, 10) in the window, far from the tested point at (150, 110), which
    // was a hit before the parent was set.
    parent->setContentSize(Size(10, 10));
    scene->addChild(parent);
    list->setHitParent(parent);
    EXPECT_FALSE(list->hitTest(int(kLeft + 50), int(kBottom + 10)));
}

}  // namespace
