/*
 * Drives the chart windows' tab strip by calling its handlers for touches, pointer moves, clicks
 * and size changes, then checks tab places, looks, pane order and the saved list. The fixture
 * enters a world scene over a temporary folder, puts that scene's strip at a known point and adds
 * panes through the window manager, which gives each its tab. Layout changes take time, so the
 * tests let the scene advance before they read positions. Teardown releases the touches and resets
 * the manager's panes before the base fixture takes down its own part.
 */
#include "ChartFixture.h"
#include "FloaterWindow.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/LayoutPanel.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "Classes/WorldScene.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Touch.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using engine::Rect;
using engine::Size;
using engine::Touch;
using engine::Vec2;

// openPanes indexes this list without a check, so first + n must not exceed its six entries.
const std::vector<std::string> kCodes = {"XAUUSD.GOODS", "EURUSD.FXCM", "USOIL.GOODS", "DXY.NYF",
                                         "XAGUSD.GOODS", "UKOIL.GOODS"};
// The full width of a tab at scale 1: its 140-point frame and 8 more.
constexpr int kW = 148;
constexpr float kL = StockButtonPanel::kFirstTabX;
// The strip's left edge and middle in the window.
constexpr float kStripX = 150;
constexpr float kStripY = 650;

// The real strip in the running world scene of a 1000 x 700 window, over the
// manager's pool of panes.
class StockButtonPanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // Touches are placed in the window's frame.
        mainView->setFrameSize(1000, 700);
        // A fatal failure inside a helper only leaves the helper; the macro is what stops SetUp
        // before strip is read from parts.
        ASSERT_NO_FATAL_FAILURE(enterWorldScene(m_writable.path(), 1000, 700));
        strip = parts->tabs;
        strip->setPosition(kStripX, kStripY);
        scene->addChild(strip, 5);
    }

    void TearDown() override
    {
        // touchAt creates each touch with new and hands out the same pointer, so this gives up the
        // fixture's reference; a test must not release a touch itself.
        for (Touch* touch : touches)
            touch->release();
        manager->resetAllWindows();
        ChartTest::TearDown();
    }

    // Panes of the symbols from the first'th on, each with its tab.
    std::vector<ChartWindow*> openPanes(size_t n, size_t first = 0)
    {
        std::vector<ChartWindow*> panes;
        for (size_t i = first; i < first + n; ++i)
            panes.push_back(manager->addStock(symbol(kCodes[i]), Vec2(50, 650), true, nullptr, false));
        settle();
        return panes;
    }

    void settle() { advance(0.5f); }

    std::vector<StockButton*> tabs() const { return strip->getButtons(); }

    std::vector<int> shownWidths() const
    {
        // The cast drops any fraction, so 147.9 would read as 147, and the list compares exactly
        // with whole numbers.
        std::vector<int> widths;
        for (StockButton* tab : tabs())
            widths.push_back(int(tab->getShownSize().width));
        return widths;
    }

    std::vector<int> lefts() const
    {
        std::vector<int> xs;
        for (StockButton* tab : tabs())
            xs.push_back(int(tab->getPositionX()));
        return xs;
    }

    // The world point over the left part of a tab, inside what it shows.
    static Vec2 over(StockButton* tab)
    {
        // With five tabs in a strip 400 wide the tabs stand only 30 apart, so a point 4 in from
        // the left edge is still clear of the next tab; the middle of a full tab, 74 in, would not
        // be.
        return tab->convertToWorldSpace(Vec2(4, tab->getContentSize().height / 2));
    }

    Touch* touchAt(const Vec2& point)
    {
        auto* touch = new Touch(mainView);
        touches.push_back(touch);
        place(touch, point);
        return touch;
    }

    void place(Touch* touch, const Vec2& point) const
    {
        // Inverts the director's conversion from view coordinates to world points: the images of
        // (0, 0) and (1, 1) give an offset and a scale for each axis. If they come out as (0, 700)
        // and (1, 699), the unit is (1, -1) and the world point (500, 300) is set as (500, 400).
        // This holds while the conversion only shifts and scales the axes and neither scale is
        // zero.
        const Vec2 origin = director->convertToGLForView(Vec2(0, 0), mainView);
        const Vec2 unit = director->convertToGLForView(Vec2(1, 1), mainView) - origin;
        touch->setTouchInfo(0, (point.x - origin.x) / unit.x, (point.y - origin.y) / unit.y);
    }

    std::string fileText() const
    {
        // A missing file reads as an empty string, which differs from the "[]" of a written empty
        // list; binary mode keeps the bytes as they were written.
        std::ifstream file(m_writable.path() + StockButtonPanel::kFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    ChartWindowManager* manager = ChartWindowManager::getInstance();
    StockButtonPanel* strip = nullptr;
    std::vector<Touch*> touches;
    // The world scene gets this folder as its writable path and fileText reads from it, so the
    // tests see what the strip itself wrote.
    TempFolder m_writable;
};

// Reads the mark while the tab is told the pointer is over it, then leaves the tab so the hover
// does not carry over into the next check.
bool showsClose(StockButton* tab)
{
    tab->onMouseEnter();
    const bool shown = tab->getCloseButton()->isVisible();
    tab->onMouseLeave();
    return shown;
}

TEST_F(StockButtonPanelTest, TheOnlyTabHasNoCloseMarkAndCannotBeRemoved)
{
    const std::vector<ChartWindow*> panes = openPanes(1);
    ASSERT_EQ(tabs().size(), 1u);
    StockButton* first = tabs().front();
    EXPECT_EQ(first->getChartWindow(), panes[0]);
    EXPECT_EQ(panes[0]->getStockButton(), first);
    EXPECT_TRUE(first->isCurrent());
    EXPECT_FALSE(showsClose(first));
    // The call returns 1 although the tab stays, the same value as for the real removal below, so
    // the number of tabs has to be checked beside it.
    EXPECT_EQ(strip->removeWindowButton(first), 1);
    EXPECT_EQ(tabs().size(), 1u);

    // A second tab gives the first its mark; back to one, it goes again.
    openPanes(1, 1);
    ASSERT_EQ(tabs().size(), 2u);
    EXPECT_TRUE(showsClose(tabs()[0]));
    EXPECT_TRUE(showsClose(tabs()[1]));
    EXPECT_EQ(tabs()[1]->getIndex(), 1);
    EXPECT_EQ(strip->removeWindowButton(tabs()[1]), 1);
    EXPECT_FALSE(showsClose(tabs()[0]));
    EXPECT_EQ(strip->addWindowButton(nullptr, Vec2::ZERO, false), nullptr);
}

TEST_F(StockButtonPanelTest, TabsStepByTheirWidthUntilTheStripIsTooNarrowThenCompress)
{
    openPanes(4);
    // Wide: full step, full looks, the add button after the last tab.
    strip->setPanelSize(1000, 56);
    settle();
    EXPECT_FALSE(strip->isCompressed());
    EXPECT_EQ(strip->getStep(), kW);
    EXPECT_EQ(lefts(), (std::vector<int>{75, 75 + kW, 75 + 2 * kW, 75 + 3 * kW}));
    EXPECT_EQ(shownWidths(), (std::vector<int>{kW, kW, kW, kW}));
    const float addHalf = strip->getAddButton()->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(strip->getAddButton()->getPositionX(), 4 * kW + kL + 5 + addHalf);

    // Four tabs of 148 make 592, so the strip has its full step at 722 and is compressed at 721.
    // The last tab keeps its 148 and 130 stay free, so the other three steps share the rest: (721
    // - 130 - 148) / 3 = 147 in whole-number division, 124 at a width of 651 and 40 at 400.
    const struct {
        float width;
        bool compressed;
        int step;
        bool compactLook;
    } cases[] = {
        // L + n W + 130 is the edge of compression; the look turns compact
        // only below n W + 60.
        {4 * kW + 130, false, kW, false},
        {4 * kW + 129, true, (4 * kW + 129 - 130 - kW) / 3, false},
        {4 * kW + 59, true, (4 * kW + 59 - 130 - kW) / 3, true},
        {400, true, (400 - 130 - kW) / 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        strip->setPanelSize(c.width, 56);
        settle();
        EXPECT_EQ(strip->isCompressed(), c.compressed);
        EXPECT_EQ(strip->getStep(), c.step);
        EXPECT_EQ(lefts(), (std::vector<int>{75, 75 + c.step, 75 + 2 * c.step, 75 + 3 * c.step}));
        // The last tab has no neighbour over it and shows its whole 148. The others report the
        // full width even while they overlap, as at 721 with a step of 147, until the compact look
        // cuts them to the step.
        const int shown = c.compactLook ? c.step : kW;
        EXPECT_EQ(shownWidths(), (std::vector<int>{shown, shown, shown, kW}));
        // isSelected tells of the compact look here; which pane is current is read from isCurrent.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(tabs()[i]->isSelected(), c.compactLook);
        EXPECT_EQ(tabs()[3]->isSelected(), c.compactLook && c.compressed);
        if (c.compressed) {
            EXPECT_FLOAT_EQ(strip->getAddButton()->getPositionX(), c.width - addHalf - 15);
        }
    }
}

// Every tab's name, price and change stay inside what shows of it, the
// price left of the change and readable beside it, in a narrow strip (the window at its smallest)
// and while a hovered tab spreads its neighbours; a whole tab keeps its name
// where it was.
TEST_F(StockButtonPanelTest, EveryNameAndPriceStaysInsideWhatShowsOfItsTab)
{
    openPanes(4);
    // The quote is set once, before any resize, so the labels must be refitted to new widths
    // without a new quote.
    for (StockButton* tab : tabs())
        tab->setQuote(12345.678, 1.5);
    const auto namesInside = [&] {
        for (StockButton* tab : tabs()) {
            SCOPED_TRACE(tab->getNameLabel()->getString());
            for (const engine::Node* text :
                 {static_cast<engine::Node*>(tab->getNameLabel()), static_cast<engine::Node*>(tab->getPriceLabel()),
                  static_cast<engine::Node*>(tab->getChangeLabel())}) {
                // A sliver of a tab shows no text at all.
                const Rect box = text->getBoundingBox();
                if (box.size.width == 0 || !text->isVisible())
                    continue;
                EXPECT_GE(box.origin.x, 0);
                EXPECT_LE(box.getMaxX(), tab->getShownSize().width);
            }
            const Rect price = tab->getPriceLabel()->getBoundingBox();
            if (price.size.width > 0 && tab->getChangeLabel()->isVisible()) {
                EXPECT_LE(price.getMaxX(), tab->getChangeLabel()->getBoundingBox().origin.x + 0.01f);
                // Beside its change the price stays readable; where it
                // would not, the change gives it the room.
                EXPECT_GE(tab->getPriceLabel()->getScale(), StockButton::kReadableFit);
            }
        }
    };
    strip->setPanelSize(1000, 56);
    settle();
    for (StockButton* tab : tabs())
        EXPECT_EQ(tab->getNameLabel()->getBoundingBox().origin.x, StockButton::kNameLeft);
    for (float width : {float(4 * kW + 59), 400.0f}) {
        SCOPED_TRACE(width);
        strip->setPanelSize(width, 56);
        settle();
        namesInside();
        strip->expandButton(1);
        settle();
        namesInside();
        strip->expandButton(3);
        settle();
    }
}

TEST_F(StockButtonPanelTest, HoveringATabSpreadsItsNeighboursAndLeavingCompressesThemAgain)
{
    openPanes(5);
    strip->setPanelSize(400, 56);
    settle();
    const int step = strip->getStep();
    ASSERT_EQ(step, (400 - 130 - kW) / 4);
    const std::vector<int> compressed = lefts();

    // The step is 122 / 4 = 30, so d1 is 118 / 3 = 39 and d2 is 118 / 4 = 29, both rounded down;
    // dividing as floats would shift the expected edges.
    const int d1 = (kW - step) / 3;  // k = 0 and k = n - 2 with n > 2
    const int d2 = (kW - step) / 4;  // any other k
    // With d for d1 or d2, a tab i up to and including the hovered one stands at 75 + i * (30 -
    // d), and one after it at 75 + 30 * i + (4 - i) * d. For i = 4 that is 195 in all three cases,
    // so the last tab never moves.
    const struct {
        int k;
        std::vector<int> widths;
        std::vector<int> xs;
    } cases[] = {
        {0,
         {kW, step - d1, step - d1, step - d1, kW},
         {75, 75 + step + 3 * d1, 75 + 2 * step + 2 * d1, 75 + 3 * step + d1, 75 + 4 * step}},
        {3,
         {step - d1, step - d1, step - d1, kW, kW},
         {75, 75 + (step - d1), 75 + 2 * (step - d1), 75 + 3 * (step - d1), 75 + 4 * step}},
        {1,
         {step - d2, kW, step - d2, step - d2, kW},
         {75, 75 + (step - d2), 75 + 2 * step + 2 * d2, 75 + 3 * step + d2, 75 + 4 * step}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        StockButton* tab = tabs()[size_t(c.k)];
        const Vec2 point = over(tab);
        EXPECT_TRUE(strip->onMouseMoveAt(point.x, point.y));
        settle();
        EXPECT_EQ(strip->getHoveredButton(), tab);
        EXPECT_EQ(shownWidths(), c.widths);
        EXPECT_EQ(lefts(), c.xs);
        for (size_t i = 0; i + 1 < tabs().size(); ++i)
            EXPECT_EQ(tabs()[i]->isSelected(), int(i) != c.k);

        // Leaving the strip: the compressed layout again.
        EXPECT_FALSE(strip->onMouseMoveAt(10, 10));
        settle();
        EXPECT_EQ(strip->getHoveredButton(), nullptr);
        EXPECT_EQ(lefts(), compressed);
    }
}

TEST_F(StockButtonPanelTest, DraggingATabPastItsNeighbourReordersThePanes)
{
    openPanes(3);
    std::vector<ChartWindow*> panes = manager->getShownWindows();
    ASSERT_EQ(panes.size(), 3u);
    ASSERT_EQ(tabs().size(), panes.size());
    ChartWindow* dragged = panes[0];
    StockButton* tab = tabs()[0];

    // The cross-hair of a chart follows the pointer, but keeps still while
    // a tab is dragged.
    DrawingKLine* view = panes[1]->getKLineView();
    const auto pointAt = [view](float share) {
        return view->convertToWorldSpace(Vec2(view->getContentSize().width * share, view->getContentSize().height / 2));
    };
    view->onMouseMoveAt(pointAt(0.25f).x, pointAt(0.25f).y);
    const float followed = view->getDecorations().getCursorX();
    EXPECT_FLOAT_EQ(followed, view->getContentSize().width * 0.25f);

    Touch* touch = touchAt(over(tab));
    ASSERT_TRUE(strip->onTouchBegan(touch, nullptr));
    // One and a half tab widths are 222 points, which at full step carries the first tab past the
    // second but not past the third.
    place(touch, over(tab) + Vec2(float(kW) * 1.5f, 0));
    strip->onTouchMoved(touch, nullptr);
    EXPECT_TRUE(strip->isDragging());
    EXPECT_FALSE(world->isInputEnabled());
    EXPECT_EQ(tab->getLocalZOrder(), StockButtonPanel::kDraggedZOrder);
    view->onMouseMoveAt(pointAt(0.5f).x, pointAt(0.5f).y);
    EXPECT_FLOAT_EQ(view->getDecorations().getCursorX(), followed);
    strip->onTouchEnded(touch, nullptr);
    settle();

    EXPECT_FALSE(strip->isDragging());
    EXPECT_TRUE(world->isInputEnabled());
    // Three orders must agree after the drop: the strip's tabs, the tab's own index and the
    // manager's panes.
    EXPECT_EQ(tabs()[1], tab);
    EXPECT_EQ(tab->getIndex(), 1);
    EXPECT_EQ(tab->getOpacity(), 255);
    EXPECT_EQ(manager->getShownWindows()[1], dragged);
    EXPECT_EQ(manager->getShownWindows()[0], panes[1]);
    // The file follows the new order.
    EXPECT_EQ(fileText(), StockButtonPanel::chartWindowJson(tabs()));
}

TEST_F(StockButtonPanelTest, DroppingATabAtItsOwnPlaceActivatesItsPane)
{
    world->setLayout(1, true);
    settle();
    ASSERT_EQ(tabs().size(), 2u);
    StockButton* second = tabs()[1];
    auto* pane = dynamic_cast<ChartWindow*>(second->getChartWindow());
    ASSERT_NE(manager->getSelectedWindow(), pane);

    Touch* touch = touchAt(over(second));
    ASSERT_TRUE(strip->onTouchBegan(touch, nullptr));
    // Three points are too few to pass a neighbour, so the release has to count as choosing the
    // tab and not as a reorder.
    place(touch, over(second) + Vec2(3, 0));
    strip->onTouchMoved(touch, nullptr);
    strip->onTouchEnded(touch, nullptr);
    settle();
    EXPECT_EQ(tabs()[1], second);
    EXPECT_EQ(manager->getSelectedWindow(), pane);
    EXPECT_TRUE(second->isCurrent());
    EXPECT_FALSE(tabs()[0]->isCurrent());
    // The pressed tab was let go: the hover works again.
    const Vec2 point = over(tabs()[0]);
    EXPECT_TRUE(strip->onMouseMoveAt(point.x, point.y));
}

TEST_F(StockButtonPanelTest, PressesAndDragsAreRefusedDuringAFullScreenSwitch)
{
    openPanes(2);
    StockButton* tab = tabs()[0];
    const Vec2 start = tab->getPosition();
    world->setFullScreenSwitching(true);
    Touch* touch = touchAt(over(tab));
    EXPECT_FALSE(strip->onTouchBegan(touch, nullptr));

    // A press that began before the switch moves nothing during it.
    world->setFullScreenSwitching(false);
    ASSERT_TRUE(strip->onTouchBegan(touch, nullptr));
    world->setFullScreenSwitching(true);
    // A move of 200 is more than a whole tab, so only the switch can be what holds the tab in
    // place.
    place(touch, over(tab) + Vec2(200, 0));
    strip->onTouchMoved(touch, nullptr);
    EXPECT_FALSE(strip->isDragging());
    EXPECT_EQ(tab->getPosition(), start);
    world->setFullScreenSwitching(false);
}

TEST_F(StockButtonPanelTest, APressOutsideTheStripIsNotTaken)
{
    openPanes(1);
    EXPECT_FALSE(strip->onTouchBegan(touchAt(Vec2(500, 300)), nullptr));
    EXPECT_FALSE(strip->isPressInside());
}

TEST_F(StockButtonPanelTest, TheFileListsTheTabsSymbolsAndTheFloaterIsToldAfterEachWrite)
{
    FloaterWindow floater;
    ASSERT_TRUE(floater.opened);

    std::vector<ChartWindow*> panes = openPanes(2);
    // These literals pin the format itself, one object per tab in tab order; the drag test only
    // compares the file with the strip's own serialiser.
    const std::string gold = R"({"cn": "伦敦金", "code": "XAUUSD", "decimal": 2, "exchange": "GOODS"})";
    EXPECT_EQ(fileText(), "[" + gold + R"(, {"cn": "欧元美元", "code": "EURUSD", "decimal": 5, "exchange": "FXCM"}])");

    // Two tabs of one symbol give two equal elements.
    panes[1]->setStock(symbol("XAUUSD.GOODS"), false);
    EXPECT_EQ(fileText(), "[" + gold + ", " + gold + "]");

    // Takes and drops the notices from opening the panes and changing a symbol, so that the single
    // message expected later comes from clearButtons alone.
    floater.receive(0);
    EXPECT_FALSE(floater.received.empty());
    floater.received.clear();
    strip->clearButtons();
    EXPECT_TRUE(tabs().empty());
    // The pane outlives its tab, so its pointer back must be cleared or it would name a tab that
    // is gone.
    EXPECT_EQ(panes[0]->getStockButton(), nullptr);
    EXPECT_EQ(fileText(), "[]");
    floater.receive(1);
    EXPECT_EQ(floater.received, std::vector<uint32_t>{1033});
}

TEST_F(StockButtonPanelTest, AListThatCannotBeWrittenIsNotAnnounced)
{
    FloaterWindow floater;
    ASSERT_TRUE(floater.opened);
    // A folder where the file should be: it cannot be replaced.
    std::filesystem::create_directories(m_writable.path() + StockButtonPanel::kFileName + "/inside");
    // The inner folder keeps the blocking one from being empty, so a plain remove of the path
    // would fail too.
    EXPECT_FALSE(strip->writeChartWindowJson());
    floater.receive(0);
    EXPECT_TRUE(floater.received.empty());
    // Without a floater a written list is simply kept.
    floater.channel.close();
    std::filesystem::remove_all(m_writable.path() + StockButtonPanel::kFileName);
    EXPECT_TRUE(strip->writeChartWindowJson());
    EXPECT_EQ(fileText(), "[]");
}

TEST_F(StockButtonPanelTest, ADoubleClickClosesTheHoveredTabsPane)
{
    openPanes(2);
    StockButton* second = tabs()[1];
    auto* pane = dynamic_cast<ChartWindow*>(second->getChartWindow());
    const Vec2 point = over(second);
    ASSERT_TRUE(strip->onMouseMoveAt(point.x, point.y));
    // The casts move the point by less than 1 on each axis, and it lies 4 inside the tab, so it
    // still hits.
    strip->onClickAt(int(point.x), int(point.y));
    settle();
    EXPECT_EQ(tabs().size(), 1u);
    // The pane goes back to the manager's pool and is not deleted, so it can still be read after
    // the close.
    EXPECT_FALSE(pane->isInUse());
}

}  // namespace

namespace {

TEST_F(StockButtonPanelTest, TheLayoutButtonOpensThePickerAtTheSceneLayoutAndAChoiceLaysThePanesOut)
{
    scene->addChild(PopupLayer::getInstance());
    openPanes(2);
    world->setLayout(1, true);
    settle();
    ASSERT_EQ(world->getLayoutId(), 1);

    PanelButton* button = strip->getLayoutButton();
    button->clickCallback(button);
    LayoutPanel* picker = strip->getLayoutPanel();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getParent(), PopupLayer::getInstance());
    EXPECT_EQ(picker->getContentSize(), Size(350, 330));
    EXPECT_EQ(picker->getAnchorPoint(), Vec2(0, 1));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->getSelectedIndex(), 1);

    picker->getChoiceButton(4)->performClick();
    EXPECT_FALSE(picker->isVisible());
    settle();
    EXPECT_EQ(world->getLayoutId(), 4);

    button->clickCallback(button);
    EXPECT_EQ(strip->getLayoutPanel(), picker) << "made once";
    // The picker is reused, so it must not come back with its old mark: it opened on 1 before and
    // now has to show the scene's present layout, 4.
    EXPECT_EQ(picker->getSelectedIndex(), 4);
}

}  // namespace
