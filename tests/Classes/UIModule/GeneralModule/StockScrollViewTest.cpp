/*
 * Drives a scrolling symbol list through reloads, scrolling, grid layout, drops, editing and
 * teardown, and checks that a small set of row nodes stands in for the whole list. The fixture
 * owns the symbols and hands raw pointers to the list through getSymbols(). reloadList() or
 * initGrid() then builds rows for them, and changing the scroll offset moves those rows on to
 * other indices. A row carries its current index as its user value, which the checks use to find
 * the symbol and the place it should have. In the symbol style the symbols also point back at
 * their rows, so lists have to let go of symbols before these are freed.
 */
#include "WidgetFixture.h"

#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "engine/scene/Label.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using Direction = engine::extension::ScrollView::Direction;

namespace {

// Has to equal the tag that a quote row gives its name label, since expectRowsMatchTheirIndices
// finds the label by it.
constexpr int kNameTag = 22013;

// The scene's node tree holds the list while the fixture holds the symbols, so the order in which
// the two are dropped is the fixture's job.
class StockScrollViewTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        restart();
    }

    // A new list of 100 symbols; the list before forgets its rows and goes.
    void restart()
    {
        // refreshView() has to come before the symbols are cleared below: it drops the rows and
        // their bindings, and a row left over would point at a freed StockInfo.
        if (m_view) {
            m_view->refreshView();
            m_view->removeFromParent();
            m_view = nullptr;
        }
        m_symbols.clear();
        for (int i = 0; i < 100; ++i) {
            m_symbols.push_back(
                std::make_unique<StockInfo>("EX", "Name" + std::to_string(i), "C" + std::to_string(i), "t", i));
        }
    }

    // The symbols outlive the lists, as the symbol store's records do.
    void TearDown() override
    {
        // The raw pointer is dropped along with the nodes it points into, and the symbols go last
        // because rows may still refer to them while the tree is torn down.
        m_view = nullptr;
        scene->removeAllChildren();
        WidgetTest::TearDown();
        m_symbols.clear();
    }

    // A one-column list of 400 x 300 with rows 30 high: ten rows fit.
    StockScrollView* makeList(int style, size_t count, bool clickable = true)
    {
        m_view = StockScrollView::create(Size(400, 300), 30);
        m_view->setDirection(Direction::VERTICAL);
        m_view->setRowStyle(style);
        // The callback is optional, so that a test can build a list whose rows were never given
        // one.
        if (clickable)
            m_view->setRowClickCallback([this](ScrollViewItem* row) { m_clicked = row; });
        scene->addChild(m_view);
        fill(count);
        m_view->reloadList();
        return m_view;
    }

    // Replaces the list's symbols with the first count of the fixture's. It touches no rows, so a
    // reloadList() or initGrid() has to follow. The count may not exceed the 100 symbols held, as
    // the index is not checked.
    void fill(size_t count)
    {
        m_view->getSymbols().clear();
        for (size_t i = 0; i < count; ++i)
            m_view->getSymbols().push_back(m_symbols[i].get());
    }

    // Scrolls by whole rows, as the wheel does, until the end shows.
    void scrollToEnd()
    {
        // The smallest offset shows the top and 0 shows the end. With 3000 of content in a view of
        // 300 the steps run from -2700 up to 0, 90 in all. std::min keeps the last step from
        // passing 0 when the distance is no multiple of 30.
        for (float y = m_view->minContainerOffset().y; y < 0; y += 30)
            m_view->setContentOffset(Vec2(0, std::min(y + 30, 0.0f)), false);
    }

    // The mirror of scrollToEnd, except that it starts from the current offset. Going back a row
    // at a time makes rows return from the far end to the near one, the other direction of reuse.
    void scrollToTop()
    {
        for (float y = m_view->getContentOffset().y; y > m_view->minContainerOffset().y; y -= 30)
            m_view->setContentOffset(Vec2(0, std::max(y - 30, m_view->minContainerOffset().y)), false);
    }

    // Every row shows the symbol of its index at the place of its index.
    void expectRowsMatchTheirIndices(int style)
    {
        // Positions count upwards from the bottom of the content while indices count down from its
        // top, hence the subtraction below. With a height of 3000, index 0 has its centre at 2985
        // and index 99 at 15.
        const float contentHeight = m_view->getContainer()->getContentSize().height;
        std::set<int> indices;
        for (ScrollViewItem* row : m_view->getItems()) {
            const int index = row->getUserValue();
            SCOPED_TRACE(index);
            // The two bounds are fatal because the index is used on the vector next. A fatal
            // failure returns from this helper only; the calling test goes on.
            ASSERT_GE(index, 0);
            ASSERT_LT(size_t(index), m_view->getSymbols().size());
            EXPECT_TRUE(indices.insert(index).second) << "two rows show one index";
            StockInfo* symbol = m_view->getSymbols()[size_t(index)];
            EXPECT_EQ(row->getItemData(), symbol);
            EXPECT_EQ(row->getText(), symbol->fullKey);
            EXPECT_FLOAT_EQ(row->getPositionY(), contentHeight - 30 * (float(index) + 0.5f));
            // The styles differ in what can be checked: quote rows have a name label of their own,
            // while symbol rows are bound both ways, so the symbol must name this very row.
            if (style == StockScrollView::kQuoteRows) {
                auto* name = dynamic_cast<Label*>(row->getChildByTag(kNameTag));
                ASSERT_NE(name, nullptr);
                EXPECT_EQ(name->getString(), symbol->name);
            } else if (style == StockScrollView::kSymbolRows) {
                EXPECT_EQ(symbol->getBoundRow(), row);
            }
        }
    }

    // Counts the nodes really attached instead of asking getItems(), so a row that the list forgot
    // but left in the container would show up as a surplus.
    size_t rowsInContainer() const
    {
        size_t rows = 0;
        for (Node* child : m_view->getContainer()->getChildren())
            rows += dynamic_cast<ScrollViewItem*>(child) ? 1 : 0;
        return rows;
    }

    // Held by unique_ptr so that each symbol keeps its address when the vector grows; lists and
    // rows refer to them by raw pointer.
    std::vector<std::unique_ptr<StockInfo>> m_symbols;
    // Not owned. It is null while no list is up, which restart() relies on.
    StockScrollView* m_view = nullptr;
    ScrollViewItem* m_clicked = nullptr;
};

// Ten rows of 30 fill the 300 of the view and two more are spare, which makes 12. The 100 symbols
// make 10 pages of ten and 100 * 30 = 3000 of content.
TEST_F(StockScrollViewTest, AHundredSymbolsRunOnTwelvePooledRows)
{
    for (int style : {StockScrollView::kQuoteRows, StockScrollView::kSymbolRows}) {
        SCOPED_TRACE(style);
        makeList(style, 100);
        EXPECT_EQ(m_view->getRowsToKeep(), 12);
        EXPECT_EQ(m_view->getItems().size(), 12u);
        EXPECT_EQ(m_view->getPageCount(), 10);
        EXPECT_FLOAT_EQ(m_view->getContainer()->getContentSize().height, 3000);
        // The first rows show.
        EXPECT_FLOAT_EQ(m_view->getContentOffset().y, m_view->minContainerOffset().y);
        expectRowsMatchTheirIndices(style);

        // Reaching index 99 with 12 rows means that rows were moved on many times. Their number
        // must not change, and the last item must hold the last index, so the item order still
        // follows the list order.
        scrollToEnd();
        EXPECT_EQ(m_view->getItems().size(), 12u);
        EXPECT_EQ(rowsInContainer(), 12u);
        EXPECT_EQ(m_view->getItems().back()->getUserValue(), 99);
        expectRowsMatchTheirIndices(style);

        scrollToTop();
        EXPECT_EQ(m_view->getItems().front()->getUserValue(), 0);
        EXPECT_EQ(rowsInContainer(), 12u);
        expectRowsMatchTheirIndices(style);
        // The second style starts with fresh symbols, so that no binding or row from the first
        // style can affect it.
        restart();
    }
}

TEST_F(StockScrollViewTest, FewerSymbolsPoolRowsAndMoreTakeThemBack)
{
    makeList(StockScrollView::kSymbolRows, 100);
    // The row of index 10 is remembered because it is one that a list of five cannot use. Seeing
    // the same node visible later shows that it was taken from the pool again.
    ScrollViewItem* eleventh = m_view->getItems()[10];
    // Of the 12 rows five stay in use and 7 go to the pool. Five rows need only 150, so the
    // content height is held at the 300 of the view.
    fill(5);
    m_view->reloadList();
    EXPECT_EQ(m_view->getItems().size(), 5u);
    EXPECT_EQ(m_view->getRowPool().size(), 7u);
    for (ScrollViewItem* pooled : m_view->getRowPool())
        EXPECT_FALSE(pooled->isVisible());
    // A pooled row no longer holds its symbol.
    EXPECT_EQ(m_symbols[10]->getBoundRow(), nullptr);
    // The content is never shorter than the view.
    EXPECT_FLOAT_EQ(m_view->getContainer()->getContentSize().height, 300);

    fill(100);
    m_view->reloadList();
    EXPECT_EQ(m_view->getItems().size(), 12u);
    EXPECT_TRUE(m_view->getRowPool().empty());
    EXPECT_EQ(rowsInContainer(), 12u);
    EXPECT_TRUE(eleventh->isVisible());
    expectRowsMatchTheirIndices(StockScrollView::kSymbolRows);
}

// Keeping and reusing rows must not depend on a click callback being set. Thirty symbols make 900
// of content, enough to send rows round.
TEST_F(StockScrollViewTest, RowsWithoutAClickCallbackAreKeptToo)
{
    makeList(StockScrollView::kQuoteRows, 30, false);
    EXPECT_EQ(m_view->getItems().size(), 12u);
    scrollToEnd();
    EXPECT_EQ(rowsInContainer(), 12u);
    expectRowsMatchTheirIndices(StockScrollView::kQuoteRows);
}

// Two rows take 60 of the 300, so nothing has to be recycled. Even an offset forced to 50 must
// leave the first row in its place with index 0.
TEST_F(StockScrollViewTest, TwoRowsIgnoreScrolling)
{
    makeList(StockScrollView::kQuoteRows, 2);
    ScrollViewItem* first = m_view->getItems()[0];
    m_view->setContentOffset(Vec2(0, 50), false);
    EXPECT_EQ(m_view->getItems()[0], first);
    EXPECT_EQ(first->getUserValue(), 0);
}

// From 140 up the expected counts equal (width - 20) / 120 rounded down: 259 gives 239 / 120, so
// 1, and 260 gives 240 / 120, so 2. Below that, a width that holds one cell of 100 still gives one
// column, and 90 gives none.
TEST_F(StockScrollViewTest, GridColumnsFollowTheWidth)
{
    struct Case {
        float width;
        int columns;
    };
    // Cells of 100 with gaps of 20 and margins of 10.
    const Case cases[] = {{90, 0}, {100, 1}, {139, 1}, {140, 1}, {259, 1}, {260, 2}, {500, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        StockScrollView* view = StockScrollView::create(Size(400, 300), 100);
        view->setDirection(Direction::VERTICAL);
        view->setRowStyle(StockScrollView::kQuoteTiles);
        scene->addChild(view);
        view->initGrid(c.width, 300, false);
        EXPECT_EQ(view->getColumns(), c.columns);
        // Without columns there is no gap to work out, and the formula in the other branch would
        // divide by zero. For the rest, the width inside the margins is shared out and the cell
        // taken off: 500 gives 480 / 4 - 100 = 20, and 100 gives 80 - 100 = -20.
        if (c.columns == 0)
            EXPECT_EQ(view->getPageCount(), 0);
        else
            EXPECT_FLOAT_EQ(view->getGapX(), (c.width - 20) / float(c.columns) - 100);
    }
}

// Four columns times two visible and two spare rows make 16 tiles. Fifty symbols need 13 rows of
// four, the last one holding only two, and 13 * 130 = 1690 of content.
TEST_F(StockScrollViewTest, AGridKeepsTwoSpareTileRowsAndRefillsThemWhileScrolling)
{
    m_view = StockScrollView::create(Size(500, 300), 100);
    m_view->setDirection(Direction::VERTICAL);
    m_view->setRowStyle(StockScrollView::kQuoteTiles);
    scene->addChild(m_view);
    fill(50);
    m_view->initGrid(500, 300, false);
    // Four columns of cells 100 wide, two rows fit below the top margin.
    EXPECT_EQ(m_view->getColumns(), 4);
    EXPECT_EQ(m_view->getGridRows(), 2);
    EXPECT_EQ(m_view->getItems().size(), 16u);
    EXPECT_EQ(m_view->getPageCount(), 13);
    const float gapX = m_view->getGapX();
    const float gapY = m_view->getGapY();
    EXPECT_FLOAT_EQ(gapX, 20);
    EXPECT_FLOAT_EQ(gapY, 30);
    const float contentHeight = m_view->getContainer()->getContentSize().height;
    EXPECT_FLOAT_EQ(contentHeight, 13 * 130);
    // The index splits into column i % 4 and row i / 4. Tile 5 is column 1 of row 1, so x = 1.5 *
    // 120 + 10 = 190 and y = 1690 - 1.5 * 130 = 1495.
    for (ScrollViewItem* tile : m_view->getItems()) {
        const int i = tile->getUserValue();
        EXPECT_FLOAT_EQ(tile->getPositionX(), (float(i % 4) + 0.5f) * 120 + 10);
        EXPECT_FLOAT_EQ(tile->getPositionY(), contentHeight - (float(i / 4) + 0.5f) * 130);
        EXPECT_EQ(tile->getItemType(), StockScrollView::kTileItemType);
    }

    // A step of 65 is half a tile row, so the offset also stops between rows and not just on their
    // borders.
    for (float y = m_view->minContainerOffset().y; y < 0; y += 65)
        m_view->setContentOffset(Vec2(0, std::min(y + 65, 0.0f)), false);
    EXPECT_EQ(m_view->getItems().size(), 16u);
    std::set<int> shown;
    for (ScrollViewItem* tile : m_view->getItems()) {
        // Symbols 48 and 49 leave half of the last row empty, so hidden tiles are passed over:
        // their index need not name a symbol.
        if (!tile->isVisible())
            continue;
        const int i = tile->getUserValue();
        shown.insert(i);
        EXPECT_EQ(tile->getItemData(), m_view->getSymbols()[size_t(i)]);
        EXPECT_FLOAT_EQ(tile->getPositionY(), contentHeight - (float(i / 4) + 0.5f) * 130);
    }
    // The last symbols are among the tiles.
    EXPECT_EQ(*shown.rbegin(), 49);
    EXPECT_EQ(shown.count(48), 1u);
}

TEST_F(StockScrollViewTest, ADropReordersTheSymbols)
{
    makeList(StockScrollView::kQuoteRows, 6);
    const auto order = [this] {
        std::string text;
        for (StockInfo* symbol : m_view->getSymbols())
            text += symbol->code + " ";
        return text;
    };
    // The drag is played by hand: copy the pressed row, note its starting height, place the copy
    // at y and drop it. The lambda returns nothing because a fatal assertion can only be used in a
    // void function; such a failure leaves the lambda, not the test.
    const auto drop = [this](int from, float y) {
        ScrollViewItem* pressed = m_view->getItems()[size_t(from)];
        ScrollViewItem* copy = m_view->makeDraggedCopy(pressed);
        ASSERT_NE(copy, nullptr);
        copy->setOriginValue(int32_t(pressed->getPositionY()));
        copy->setPosition(pressed->getPositionX(), y);
        m_view->dropDraggedItem(copy);
        EXPECT_EQ(copy->getParent(), nullptr);
    };
    const float contentHeight = m_view->getContainer()->getContentSize().height;
    // Takes a fraction so that a drop can land on a border. Six rows leave the content at 300, so
    // rows 1 and 2 have their centres at 255 and 225, and 1.5 gives 240 between them.
    const auto rowY = [contentHeight](float index) { return contentHeight - 30 * (index + 0.5f); };

    // Below the last row: to the end.
    drop(1, rowY(7));
    EXPECT_EQ(order(), "C0 C2 C3 C4 C5 C1 ");
    // Up, between rows 1 and 2: before the row below.
    drop(4, rowY(1.5f));
    EXPECT_EQ(order(), "C0 C2 C5 C3 C4 C1 ");
    // Down, between rows 1 and 2 again: after the row above.
    drop(0, rowY(1.5f));
    EXPECT_EQ(order(), "C2 C0 C5 C3 C4 C1 ");
    expectRowsMatchTheirIndices(StockScrollView::kQuoteRows);
}

// Runs once for each of the two ways of storing the order. The chosen field gets the positions 0
// to 3, and the other one must stay kUnranked.
TEST_F(StockScrollViewTest, LeavingEditModeNumbersThePositions)
{
    for (bool indexOrder : {true, false}) {
        SCOPED_TRACE(indexOrder);
        makeList(StockScrollView::kSymbolRows, 4);
        m_view->setFavoriteIndexOrder(indexOrder);
        m_view->enterEditMode(false);
        for (ScrollViewItem* row : m_view->getItems())
            EXPECT_NE(row->getChildByTag(RowTag::MoveButton), nullptr);
        // Moves the third row's symbol to the front, which turns the order 0 1 2 3 into 2 0 1 3.
        // The move also ends editing, so the move buttons must be gone from the rows afterwards.
        m_view->moveRowSymbol(m_view->getItems()[2], true);
        EXPECT_FALSE(m_view->isEditing());
        for (ScrollViewItem* row : m_view->getItems())
            EXPECT_EQ(row->getChildByTag(RowTag::MoveButton), nullptr);
        const int expected[] = {2, 0, 1, 3};
        for (int i = 0; i < 4; ++i) {
            StockInfo* symbol = m_symbols[size_t(expected[i])].get();
            EXPECT_EQ(indexOrder ? symbol->favoriteIndex : symbol->favoriteRank, i);
            EXPECT_EQ(indexOrder ? symbol->favoriteRank : symbol->favoriteIndex, StockInfo::kUnranked);
            symbol->favoriteIndex = symbol->favoriteRank = StockInfo::kUnranked;
        }
        restart();
    }
}

// Compares two ways to empty a list. recycleAllRows() keeps its 12 rows in the pool for later use,
// while refreshView() leaves neither pooled rows nor rows in the container. Both must clear the
// symbols' pointers to rows.
TEST_F(StockScrollViewTest, ForgettingTheRowsReleasesTheSymbols)
{
    makeList(StockScrollView::kSymbolRows, 20);
    m_view->recycleAllRows();
    EXPECT_TRUE(m_view->getItems().empty());
    EXPECT_TRUE(m_view->getSymbols().empty());
    EXPECT_EQ(m_view->getRowPool().size(), 12u);
    for (auto& symbol : m_symbols)
        EXPECT_EQ(symbol->getBoundRow(), nullptr);

    // recycleAllRows() emptied the symbol list as well, so it has to be filled again before the
    // reload can give rows to the second half of the test.
    fill(20);
    m_view->reloadList();
    m_view->refreshView();
    EXPECT_TRUE(m_view->getRowPool().empty());
    EXPECT_EQ(rowsInContainer(), 0u);
    for (auto& symbol : m_symbols)
        EXPECT_EQ(symbol->getBoundRow(), nullptr);
}

}  // namespace

namespace {

TEST_F(StockScrollViewTest, AListThatGoesLeavesNoRowWithItsSymbols)
{
    makeList(StockScrollView::kSymbolRows, 20);
    // Makes sure that there is a binding to lose; otherwise the loop at the end would pass on a
    // list that never bound a row.
    ASSERT_NE(m_symbols[0]->getBoundRow(), nullptr);
    // The list goes without refreshView(), unlike in restart(), so its own teardown has to release
    // the symbols. The bindings are read only after clearFrame().
    m_view->removeFromParent();
    m_view = nullptr;
    clearFrame();
    for (auto& symbol : m_symbols)
        EXPECT_EQ(symbol->getBoundRow(), nullptr);
}

}  // namespace
