/*
 * Checks a StockButton that shows a quote for a chart window, marks its selected, active and
 * hovered states, and passes close requests on. The button talks to the chart through a FakePane
 * and to the rest of the program through the world set in WidgetNeighbours, here a fake that logs
 * requests. Most expected colours are slots of the current skin, so tests compare with the table
 * and not with fixed values. A chart window must be set before a close request leads anywhere.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "FakePane.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/QuietWidgetWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the requests the button makes. A request for another pane, or a removal without saving,
// is logged as "?", so a wrong argument fails the comparison as surely as a missing call.
class FakeWorld : public QuietWidgetWorld {
public:
    void confirmCloseChartWindow(ChartPane* pane) override { log.push_back(pane == chart ? "confirm" : "?"); }
    void removeChartSymbol(ChartPane* pane, bool save) override
    {
        log.push_back(pane == chart && save ? "remove saved" : "?");
    }

    ChartPane* chart = nullptr;
    std::vector<std::string> log;
};

const Color3B& slot(int index)
{
    return SkinDataBase::getInstance()->getCurSkinColor()[index];
}

bool shows(Sprite* sprite, const char* frame)
{
    return sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

class StockButtonTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        world.chart = &chart;
        // Installed before the button exists, so whatever the button asks of its neighbours goes
        // to the fake.
        WidgetNeighbours::setWorld(&world);
        button = StockButton::create();
        ASSERT_NE(button, nullptr);
        scene->addChild(button);
    }

    void TearDown() override
    {
        // The world is a member of this fixture, so the global pointer to it has to be dropped
        // before the fixture is destroyed.
        WidgetNeighbours::setWorld(nullptr);
        WidgetTest::TearDown();
    }

    FakePane chart;
    FakeWorld world;
    StockButton* button = nullptr;
};

TEST_F(StockButtonTest, QuotesShowInTheWindowsFormatAndTheRiseOrFallColour)
{
    button->setChartWindow(&chart);
    EXPECT_EQ(chart.registered, button);
    struct Case {
        double price;
        double change;
        bool inverted;
        const char* priceText;
        const char* changeText;
        bool rise;
        int colourSlot;
    };
    // A change of zero counts as a rise and prints as "--". A rise uses slot 1 and a fall slot 2;
    // an inverted chart swaps the slots but not isRise, so +2.0 inverted is still a rise, shown in
    // slot 2.
    const Case cases[] = {
        {1234.5, 1.234, false, "1234.500", "1.23%", true, 1},
        {7.25, -0.5, false, "7.250", "-0.50%", false, 2},
        {7.25, 0.0, false, "7.250", "--", true, 1},
        {7.25, 2.0, true, "7.250", "2.00%", true, 2},
        {7.25, -2.0, true, "7.250", "-2.00%", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changeText);
        // Set before setQuote, because that call picks the colour.
        chart.inverted = c.inverted;
        button->setQuote(c.price, c.change);
        EXPECT_EQ(button->getPriceLabel()->getString(), c.priceText);
        EXPECT_EQ(button->getChangeLabel()->getString(), c.changeText);
        EXPECT_EQ(button->isRise(), c.rise);
        // The casts give the list one element type, as the labels and the light are of different
        // classes.
        for (Node* part : {static_cast<Node*>(button->getPriceLabel()), static_cast<Node*>(button->getChangeLabel()),
                           static_cast<Node*>(button->getLight())})
            EXPECT_EQ(part->getColor(), slot(c.colourSlot));
    }
}

TEST_F(StockButtonTest, TheCloseMarkShowsOnHoverOnlyWhenWanted)
{
    EXPECT_FALSE(button->getCloseButton()->isVisible());
    // Hovering trades the normal frame for the close mark and takes slot 16. The mark listens for
    // touches only while it is visible, so a hidden mark does not catch presses.
    button->onMouseEnter();
    EXPECT_TRUE(button->getCloseButton()->isVisible());
    EXPECT_TRUE(button->getCloseButton()->isTouchListening());
    EXPECT_FALSE(button->getNormalFrame()->isVisible());
    EXPECT_EQ(button->getColor(), slot(16));
    button->onMouseLeave();
    EXPECT_FALSE(button->getCloseButton()->isVisible());
    EXPECT_FALSE(button->getCloseButton()->isTouchListening());
    EXPECT_TRUE(button->getNormalFrame()->isVisible());
    EXPECT_EQ(button->getColor(), slot(7));

    // This suppresses the mark alone; the hover colour still changes.
    button->setShowClose(false);
    button->onMouseEnter();
    EXPECT_FALSE(button->getCloseButton()->isVisible());
    EXPECT_EQ(button->getColor(), slot(16));
    // In line mode the frame stays hidden after the pointer leaves.
    button->setLineMode(true);
    button->onMouseLeave();
    EXPECT_FALSE(button->getNormalFrame()->isVisible());
    EXPECT_EQ(button->getColor(), slot(8));
}

TEST_F(StockButtonTest, TheCloseMarkAsksToCloseTheWindow)
{
    button->setChartWindow(&chart);
    button->setPosition(100, 100);
    // The mark accepts touches only during a hover, so the click below needs this first.
    button->onMouseEnter();
    // The mark's position is relative to the button, so it is converted to the scene; adding half
    // the mark's size aims the click at its middle.
    const Vec2 mark = button->convertToWorldSpace(button->getCloseButton()->getPosition());
    const Size& size = button->getCloseButton()->getContentSize();
    click(mark.x + size.width / 2, mark.y + size.height / 2);
    EXPECT_EQ(world.log, (std::vector<std::string>{"confirm"}));
}

TEST_F(StockButtonTest, ADoubleClickRemovesTheSymbolUnlessAPopupDimsTheWindow)
{
    button->requestClose(5, 5);
    EXPECT_TRUE(world.log.empty()) << "no chart window yet";
    button->setChartWindow(&chart);
    PopuPanelBase* popup = PopuPanelBase::create(Color3B::WHITE, Size(100, 100), false);
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    // The same request is ignored while the popup is shown and goes through after hidePanel, so
    // the log ends with a single entry.
    popup->showPanel();
    button->requestClose(5, 5);
    EXPECT_TRUE(world.log.empty());
    popup->hidePanel();
    button->requestClose(5, 5);
    EXPECT_EQ(world.log, (std::vector<std::string>{"remove saved"}));
}

TEST_F(StockButtonTest, SelectionSwapsTheFramesAndActivityTheLooks)
{
    // Selection switches all four sprites to the frames ending in 2, and deselecting switches them
    // back.
    button->setSelected(true);
    EXPECT_TRUE(shows(button, "stockFrameSel2.png"));
    EXPECT_TRUE(shows(button->getNormalFrame(), "stockFrameNor2.png"));
    EXPECT_TRUE(shows(button->getLight(), "stockFrameLight2.png"));
    EXPECT_TRUE(shows(button->getLine(), "stockFrameLine2.png"));
    button->setSelected(false);
    EXPECT_TRUE(shows(button, "stockFrameSel.png"));
    EXPECT_TRUE(shows(button->getLine(), "stockFrameLine.png"));

    button->setActive(true);
    EXPECT_EQ(button->getLine()->getColor(), slot(4));
    EXPECT_FALSE(button->getNormalFrame()->isVisible());
    EXPECT_EQ(button->getColor(), slot(8));
    // Outside line mode, losing activity hides the line, brings back the normal frame and returns
    // the colour from slot 8 to slot 7.
    button->setActive(false);
    EXPECT_TRUE(button->getNormalFrame()->isVisible());
    EXPECT_FALSE(button->getLine()->isVisible());
    EXPECT_EQ(button->getColor(), slot(7));

    // In line mode the line stays after activity ends, in the fixed kLineColour instead of a skin
    // slot, while the frame stays hidden and the colour stays at slot 8.
    button->setLineMode(true);
    button->setActive(true);
    button->setActive(false);
    EXPECT_TRUE(button->getLine()->isVisible());
    EXPECT_EQ(button->getLine()->getColor(), StockButton::kLineColour);
    EXPECT_FALSE(button->getNormalFrame()->isVisible());
    EXPECT_EQ(button->getColor(), slot(8));
}

TEST_F(StockButtonTest, HitsCountInsideTheHitSizeOnly)
{
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(100, 100);
    EXPECT_FALSE(button->hitTest(110, 110)) << "no hit size yet";
    // The hit area comes from this size: 50 x 20 from (100, 100) covers x 100 to 150 and y 100 to
    // 120. So (149, 119) hits, while 151 is past the right edge and 121 above the top.
    button->setShownSize(Size(50, 20));
    EXPECT_TRUE(button->hitTest(110, 110));
    EXPECT_TRUE(button->hitTest(149, 119));
    EXPECT_FALSE(button->hitTest(151, 110));
    EXPECT_FALSE(button->hitTest(110, 121));
}

TEST_F(StockButtonTest, TheChangeFollowsTheOpacity)
{
    // Set on the button alone; the label has to take the value over from it.
    button->setOpacity(100);
    EXPECT_EQ(button->getChangeLabel()->getOpacity(), 100);
}

}  // namespace
