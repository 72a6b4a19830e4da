/*
 * Drives a BottomPaneMaster through stacking, sliding and border dragging, and checks the
 * resulting geometry. The fixture puts a hidden host on the main scene; each case adds SizedPane
 * objects to it and steps the scheduler by hand until the slide is over. Drags are then fed
 * straight to the host's touch handlers, in the order began, moved, ended. Expected heights follow
 * from the host resting 30 above the window's bottom.
 */
#include "ShellFixture.h"

#include "Classes/BottomPaneMaster.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CPanelBase.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"

namespace {

using engine::Size;
using engine::Vec2;

// A pane that takes the size it is given.
class SizedPane : public CPanelBase {
public:
    // The width of 10 is only a start: the host lays panes out at its own width, so a pane made
    // here with height 250 ends up 700 x 250.
    static SizedPane* create(float height)
    {
        auto* pane = new SizedPane();
        return autoreleasedIf(pane, pane->initPanel(engine::Color3B::WHITE, 10, height));
    }
    void setPanelSize(float width, float height) override { setContentSize(Size(width, height)); }
};

// The host over the main scene, 700 wide, at the place the frame gives it.
class BottomPaneMasterTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        director->pushScene(MainScene::getInstance());
        director->drawScene();
        host = BottomPaneMaster::create(SkinDataBase::getCurColor(7), 700, 200);
        ASSERT_NE(host, nullptr);
        host->setAnchorPoint(Vec2(0, 0));
        // Starts hidden so that a case can see the first added pane bring the host up.
        host->setVisible(false);
        MainScene::getInstance()->addChild(host);
    }

    // One update of no time, then one carrying the whole span, so a slide finishes in a single
    // step.
    void frames(float seconds)
    {
        scheduler()->update(0);
        scheduler()->update(seconds);
    }

    BottomPaneMaster* host = nullptr;
};

TEST_F(BottomPaneMasterTest, PanesStackFromTheBottomAndTheHostSlidesUpWithThem)
{
    EXPECT_FALSE(host->isShown());
    SizedPane* first = SizedPane::create(200);
    SizedPane* second = SizedPane::create(250);
    host->addPane(first);
    host->addPane(second);
    EXPECT_TRUE(host->isShown());
    EXPECT_TRUE(host->isAnimating());
    // 200 + 250 high; the same 450 is how far below zero the slide starts.
    EXPECT_EQ(host->getContentSize(), Size(700, 450));
    EXPECT_EQ(host->getPosition(), Vec2(60, -450)) << "it starts below the window";
    frames(0.2f);
    EXPECT_EQ(host->getPosition(), Vec2(60, 30));
    EXPECT_FALSE(host->isAnimating());
    EXPECT_EQ(first->getPosition(), Vec2(0, 0));
    EXPECT_EQ(second->getPosition(), Vec2(0, 200));
    EXPECT_EQ(second->getContentSize(), Size(700, 250));
    EXPECT_EQ(host->getTopLine()->getPosition(), Vec2(0, 450));

    // The borders: the top 10 points of each pane.
    EXPECT_EQ(host->borderAt(195), first);
    EXPECT_EQ(host->borderAt(445), second);
    EXPECT_EQ(host->borderAt(100), nullptr);

    // The last pane gone, the host slides down and hides.
    first->onHide();
    second->onHide();
    host->layoutPanes(false);
    // No longer shown at once, yet visible until the slide down has ended.
    EXPECT_FALSE(host->isShown());
    frames(0.3f);
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(host->getPosition(), Vec2(60, -450));
}

TEST_F(BottomPaneMasterTest, DraggingABorderResizesItsPaneButNeverBelowTheLeastHeight)
{
    SizedPane* first = SizedPane::create(200);
    SizedPane* second = SizedPane::create(200);
    host->addPane(first);
    host->addPane(second);
    frames(0.2f);
    // The finger's target is in window coordinates, the expected height in the host's: 330 - 30
    // gives 300, while 80 - 30 gives 50, which is raised to 186.
    struct Drag {
        float to;
        float height;
    };
    // In the window: the host stands 30 above its bottom.
    for (const Drag& drag : {Drag{30 + 300, 300}, Drag{30 + 50, 186}}) {
        SCOPED_TRACE(drag.height);
        engine::Touch finger(mainView);
        // Read anew each round, since the previous drag moved the border: 228 first, then 328.
        const float border = 30 + first->getContentSize().height - 2;
        ASSERT_NO_FATAL_FAILURE(placeTouch(finger, Vec2(100, border)));
        ASSERT_TRUE(host->onTouchBegan(&finger, nullptr));
        EXPECT_EQ(host->getResizingPane(), first);
        EXPECT_TRUE(host->getGuideLine()->isVisible());
        ASSERT_NO_FATAL_FAILURE(placeTouch(finger, Vec2(100, drag.to)));
        host->onTouchMoved(&finger, nullptr);
        EXPECT_FLOAT_EQ(host->getGuideLine()->getPositionY(), drag.height);
        host->onTouchEnded(&finger, nullptr);
        EXPECT_FALSE(host->getGuideLine()->isVisible());
        EXPECT_EQ(first->getContentSize().height, drag.height);
        // The pane above keeps its 200 and only moves, so the host's height changes by as much as
        // the dragged pane's.
        EXPECT_EQ(second->getPosition(), Vec2(0, drag.height));
        EXPECT_EQ(host->getContentSize().height, drag.height + 200);
    }
    // Too high up: the move is ignored.
    engine::Touch finger(mainView);
    ASSERT_NO_FATAL_FAILURE(placeTouch(finger, Vec2(100, 30 + 186 - 2)));
    ASSERT_TRUE(host->onTouchBegan(&finger, nullptr));
    ASSERT_NO_FATAL_FAILURE(placeTouch(finger, Vec2(100, 590)));
    host->onTouchMoved(&finger, nullptr);
    host->onTouchEnded(&finger, nullptr);
    // 590 would mean a height of 560; the pane keeps its old height instead of growing to some
    // upper limit.
    EXPECT_EQ(first->getContentSize().height, 186);
}

}  // namespace
