/*
 * Checks OrderScrollView, which shows a long list of records with a few row items that it fills
 * again as it scrolls. The tests use a subclass over plain texts: they change the records, call
 * reload or move the content offset, and the list calls back for the count, the records and the
 * rows. They then compare the record index, text and position of the rows with values worked out
 * from the offset. Rows that are dropped leave the item list at once but the container only at a
 * later frame, so frames are run before the remaining children are counted.
 */
#include "ListFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/OrderScrollView.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using Direction = engine::extension::ScrollView::Direction;

namespace {

// A trading list over a list of texts: each row shows the text of the
// record whose index it holds.
class TextOrders : public OrderScrollView {
public:
    static TextOrders* create(const Size& viewSize, unsigned rowHeight)
    {
        auto* list = new TextOrders();
        // When init fails the object is not yet in the autorelease pool, so it has to be deleted
        // here.
        if (!list->initWithViewSize(viewSize, rowHeight)) {
            delete list;
            return nullptr;
        }
        list->autorelease();
        return list;
    }

    int getRecordCount() override { return int(records.size()); }
    // The pointer carries no element type, so fillRow must cast it back to exactly this vector
    // type.
    Records getRecords() override { return &records; }

    ScrollViewItem* createRow(int index, Records list) override
    {
        ScrollViewItem* row = ScrollViewItem::create(Size(m_viewSize.width, float(m_rowHeight)));
        // With the anchor at half height a row's y is its middle, which is what the position
        // checks below compare.
        row->setAnchorPoint(Vec2(0, 0.5f));
        // createRow has to add the row itself; the row then counts among both the items and the
        // container's children.
        addItem(row);
        ++created;
        fillRow(row, index, list);
        return row;
    }

    void fillRow(ScrollViewItem* row, int index, Records list) override
    {
        const auto* texts = static_cast<const std::vector<std::string>*>(list);
        // The index can be past the end, because a reload with a kept count may ask for records
        // that have since been removed. The row then keeps its earlier text.
        if (texts && index >= 0 && index < int(texts->size()))
            row->setText((*texts)[size_t(index)]);
        ++fills;
    }

    std::vector<std::string> records;
    // Grows only when a row is made, so a steady value during scrolling proves that rows are
    // reused.
    int created = 0;
    int fills = 0;

private:
    TextOrders() = default;
};

class OrderScrollViewTest : public ListTest {
protected:
    // Rows of 20 in a view of 200: 10 rows fit, 12 are kept.
    TextOrders* makeOrders(int records)
    {
        TextOrders* list = TextOrders::create(Size(kViewWidth, kViewHeight), unsigned(kRowHeight));
        list->setDirection(Direction::VERTICAL);
        list->setPosition(kLeft, kBottom);
        scene->addChild(list);
        setRecords(list, records);
        return list;
    }

    static void setRecords(TextOrders* list, int count)
    {
        // Only the data changes here. The list learns of a new count when the test calls reload.
        list->records.clear();
        for (int i = 0; i < count; ++i)
            list->records.push_back("rec" + std::to_string(i));
    }

    // Every record whose row reaches into the view has a row showing it, in
    // its place.
    static void expectViewCovered(TextOrders* list)
    {
        const float height = list->getContentSize().height;
        const float offset = list->getContentOffset().y;
        for (int r = 0; r < int(list->records.size()); ++r) {
            // Record 0 is at the top of the content and y grows upwards. With 100 records the
            // height is 2000; at offset -1800 record 0 has its bottom at 180 and record 9 at 0,
            // while record 10 is at -20 and out of view.
            const float bottom = height - kRowHeight * float(r + 1) + offset;
            // A row that merely touches an edge of the view does not count as visible.
            if (bottom >= kViewHeight || bottom + kRowHeight <= 0)
                continue;
            const auto& rows = list->getItems();
            // Rows are looked up by the record index they hold, since reuse leaves no fixed link
            // between a row's place in the item list and its record.
            const auto found = std::find_if(rows.begin(), rows.end(),
                                             [r](ScrollViewItem* row) { return row->getUserValue() == r; });
            // A failed ASSERT leaves only this function; the calling test goes on with its next
            // offset.
            ASSERT_NE(found, rows.end()) << "record " << r << " at offset " << offset;
            EXPECT_EQ((*found)->getText(), list->records[size_t(r)]);
            // The row's y is relative to the container, which moves as a whole, so the offset
            // plays no part in it.
            EXPECT_FLOAT_EQ((*found)->getPositionY(), height - kRowHeight * (float(r) + 0.5f));
        }
    }
};

TEST_F(OrderScrollViewTest, TheListKeepsAViewOfRowsPlusTwoAtMost)
{
    struct Case {
        int records;
        size_t rows;
    };
    TextOrders* list = makeOrders(0);
    // The cases run in this order on one list, so it grows, stays at the limit and shrinks again
    // without being rebuilt.
    for (const Case& c : {Case{3, 3}, Case{50, 12}, Case{10000, 12}, Case{11, 11}, Case{0, 0}}) {
        setRecords(list, c.records);
        list->reload(false);
        // Lets the dropped rows leave the container, or the child count would still include them
        // when going from 12 to 11 and then to 0.
        advance(0.02f, 0.01f);
        EXPECT_EQ(list->getItems().size(), c.rows) << c.records;
        EXPECT_EQ(list->getContainer()->getChildrenCount(), c.rows) << c.records;
    }
    // Growing from 3 to 50 made rows only up to the kept count.
    EXPECT_EQ(list->created, 12);
}

TEST_F(OrderScrollViewTest, ShrinkingDropsTheSurplusRowsAtTheNextFrame)
{
    TextOrders* list = makeOrders(12);
    list->reload(false);
    ASSERT_EQ(list->getItems().size(), 12u);
    // Index 7 is past the four rows that remain, so this row is sure to be dropped while it is the
    // hover item.
    ScrollViewItem* surplus = list->getItems()[7];
    list->setHoverItem(surplus);
    setRecords(list, 4);
    list->reload(false);
    EXPECT_EQ(list->getItems().size(), 4u);
    // The hover item must be cleared together with its row, or it would point at a row that is no
    // longer in the list.
    EXPECT_EQ(list->getHoverItem(), nullptr);
    // Still children until the next frame.
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 12u);
    advance(0.02f, 0.01f);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 4u);
}

TEST_F(OrderScrollViewTest, AKeptCountIsReusedUntilCountedAgain)
{
    TextOrders* list = makeOrders(30);
    // No count is kept yet, so even reload(true) has to ask for it the first time.
    list->reload(true);
    EXPECT_EQ(list->getCachedRecordCount(), 30);
    setRecords(list, 5);
    // The kept count of 30 stands although only 5 records are left, so rows are filled for indices
    // that no longer exist.
    list->reload(true);
    EXPECT_EQ(list->getCachedRecordCount(), 30);
    EXPECT_FLOAT_EQ(list->getContentSize().height, 30 * kRowHeight);
    list->reload(false);
    EXPECT_EQ(list->getCachedRecordCount(), 5);
    // Content never smaller than the view.
    EXPECT_FLOAT_EQ(list->getContentSize().height, kViewHeight);
}

TEST_F(OrderScrollViewTest, ScrollingRefillsTheKeptRowsForEveryRecordInView)
{
    TextOrders* list = makeOrders(100);
    list->reload(false);
    // The most negative offset shows the start of the list and 0 shows its end. Steps of 7 and 13
    // do not divide the row height of 20, so most stops cut through rows at the edges.
    const float top = list->minContainerOffset().y;
    // Down through the whole list in steps that are not whole rows, then
    // back up, then jumps.
    for (float offset = top; offset <= 0; offset += 7) {
        list->setContentOffset(Vec2(0, offset), false);
        expectViewCovered(list);
    }
    for (float offset = 0; offset >= top; offset -= 13) {
        list->setContentOffset(Vec2(0, offset), false);
        expectViewCovered(list);
    }
    // A jump of 1000 passes 50 rows, far more than the 12 kept, so every row must get a new record
    // in one step.
    for (float offset : {top + 1000, top, 0.0f, top + 333}) {
        list->setContentOffset(Vec2(0, offset), false);
        expectViewCovered(list);
    }
    EXPECT_EQ(list->getItems().size(), 12u);
    EXPECT_EQ(list->created, 12);
}

TEST_F(OrderScrollViewTest, AReloadShowsTheRecordsAtTheOffsetItKeeps)
{
    TextOrders* list = makeOrders(100);
    list->reload(false);
    // Record 40 is now at the top, so record 45 is in view and its row already holds the old text.
    // The reload must fill that row again even though the count is reused.
    list->setContentOffset(Vec2(0, list->minContainerOffset().y + 40 * kRowHeight), false);
    list->records[45] = "changed";
    list->reload(true);
    expectViewCovered(list);
}

TEST_F(OrderScrollViewTest, TenThousandRecordsScrolledRowByRowDrawAViewOfRows)
{
    TextOrders* list = makeOrders(10000);
    list->reload(false);
    showTop(list);
    for (int frame = 0; frame < 400; ++frame) {
        list->setContentOffset(list->getContentOffset() + Vec2(0, kRowHeight), false);
        director->drawScene();
        const auto drawn = std::count_if(list->getItems().begin(), list->getItems().end(),
                                         [](ScrollViewItem* row) { return row->isInView(); });
        // Each step is a whole row, so exactly 10 rows of 20 fill the view of 200 and the two
        // spare ones lie outside. An offset within a row would show 11.
        ASSERT_EQ(drawn, 10) << frame;
    }
    expectViewCovered(list);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 12u);
}

TEST_F(OrderScrollViewTest, RefreshAllEmptiesEveryLiveList)
{
    TextOrders* first = makeOrders(5);
    TextOrders* second = makeOrders(20);
    first->reload(false);
    second->reload(false);
    second->setHoverItem(second->getItems()[3]);
    // A static call that reaches both lists without being given either.
    OrderScrollView::refreshAll();
    EXPECT_TRUE(first->getItems().empty());
    EXPECT_TRUE(second->getItems().empty());
    EXPECT_EQ(second->getHoverItem(), nullptr);
    advance(0.02f, 0.01f);
    EXPECT_EQ(first->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(second->getContainer()->getChildrenCount(), 0u);
    // A list that is gone is no longer refreshed.
    second->removeFromParent();
    advance(0.02f, 0.01f);
    // Nothing is expected afterwards: the call only has to get through now that the second list is
    // gone.
    OrderScrollView::refreshAll();
}

TEST_F(OrderScrollViewTest, TheContentSizeFollowsTheDirectionAndTheColumns)
{
    TextOrders* list = makeOrders(0);
    list->setItemGap(2);
    list->setItemSize(Size(120, 20));
    list->setContentSize(Size(300, 200));
    struct Case {
        Direction direction;
        Size size;
    };
    // Ten records take 10 * (20 + 2) = 220 in the scrolling direction. The other side comes from
    // the content size set above, 300 or 200, while BOTH takes the item width of 120.
    for (const Case& c : {Case{Direction::VERTICAL, Size(300, 220)}, Case{Direction::HORIZONTAL, Size(220, 200)},
                          Case{Direction::BOTH, Size(120, 220)}}) {
        list->setDirection(c.direction);
        EXPECT_EQ(list->getContentSizeFor(10), c.size) << int(c.direction);
    }
    list->addRowHeight(35);
    list->setDirection(Direction::VERTICAL);
    // Once a row height has been added, the ten records no longer give 220.
    EXPECT_EQ(list->getContentSizeFor(10), Size(300, 55));
}

TEST_F(OrderScrollViewTest, VariableRowHeightsPlaceTheRowsByTheHeightsAbove)
{
    TextOrders* list = TextOrders::create(Size(kViewWidth, 100), 50);
    list->setDirection(Direction::VERTICAL);
    scene->addChild(list);
    setRecords(list, 3);
    for (int height : {30, 50, 50})
        list->addRowHeight(height);
    EXPECT_EQ(list->getFirstRowHeight(), 30);
    list->reload(false);
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_FLOAT_EQ(list->getContentSize().height, 130);
    // Indexed by record. The total is 30 + 50 + 50 = 130, so the middles are 130 - 15 = 115, 130 -
    // 30 - 25 = 75 and 130 - 80 - 25 = 25.
    const float centres[] = {115, 75, 25};
    for (ScrollViewItem* row : list->getItems())
        EXPECT_FLOAT_EQ(row->getPositionY(), centres[row->getUserValue()]) << row->getUserValue();
    // No row gives 0 and must not be read through.
    EXPECT_FLOAT_EQ(list->rowCenterY(nullptr), 0);
    list->clearRowHeights();
    EXPECT_EQ(list->getTotalRowHeight(), 0);
    EXPECT_EQ(list->getFirstRowHeight(), 0);
}

TEST_F(OrderScrollViewTest, ScrollingOverVariableHeightsShowsEveryRecordInView)
{
    TextOrders* list = makeOrders(60);
    // A 10-high header before every fifth record.
    for (int i = 0; i < 60; ++i)
        list->addRowHeight(i % 5 == 0 ? 10 : 20);
    list->reload(false);
    const float height = list->getContentSize().height;
    for (float offset = list->minContainerOffset().y; offset <= 0; offset += 7) {
        list->setContentOffset(Vec2(0, offset), false);
        float top = 0;
        for (int r = 0; r < 60; ++r) {
            const float rowHeight = float(list->getRowHeights()[size_t(r)]);
            const float bottom = height - top - rowHeight + offset;
            // Added before the visibility check, because rows that are skipped still push the
            // later ones down.
            top += rowHeight;
            if (bottom >= kViewHeight || bottom + rowHeight <= 0)
                continue;
            const auto& rows = list->getItems();
            const auto found = std::find_if(rows.begin(), rows.end(),
                                            [r](ScrollViewItem* row) { return row->getUserValue() == r; });
            ASSERT_NE(found, rows.end()) << "record " << r << " at offset " << offset;
            // Taking the offset off again turns the place in the view back into one in the
            // container, where the row's y is kept.
            EXPECT_FLOAT_EQ((*found)->getPositionY(), bottom - offset + rowHeight / 2);
        }
    }
}

TEST_F(OrderScrollViewTest, ALabelIndexOutsideTheFontSizesTakesFourteen)
{
    TextOrders* list = makeOrders(0);
    list->setColumnFontSizes({11, 12});
    EXPECT_FLOAT_EQ(list->getColumnFontSize(1), 12);
    // Index 2 is the first one past the two sizes. The fallback is scaled, whereas a size from the
    // list comes back as it was set.
    EXPECT_FLOAT_EQ(list->getColumnFontSize(2), 14 * Quorvan::UIScale);
    EXPECT_FLOAT_EQ(list->getColumnFontSize(-1), 14 * Quorvan::UIScale);
}

}  // namespace
