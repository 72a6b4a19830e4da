/*
 * Drives a real chart pane through ChartCapturePane, the wrapper that the capture tool uses to
 * prepare a pane, switch its symbol and period, jump to a bar and mark it. Each test makes a pane,
 * acts on the wrapper or its static hook, and reads the effect back from the pane, its store or
 * its view. Where bars are needed, goldPane fills the store and shows the window first, since both
 * jumping and marking look a bar up by its time.
 */
#include "ChartFixture.h"

#include "Classes/CaptureKline.h"
#include "Classes/UIModule/ChartWindow/ChartCapturePane.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

// A whole minute, 28333334 times 60, so it can be the start of a one-minute bar.
constexpr uint32_t kBarTime = 1700000040;

class ChartCapturePaneTest : public ChartTest {
protected:
    void TearDown() override
    {
        // The hook is static and outlives the test that installs it. Without this reset, later
        // tests in the same process would still find it set.
        CaptureKline::selectedPane = nullptr;
        ChartTest::TearDown();
    }

    // A pane showing gold with two bars, the first rising from 2300 to 2310.
    ChartWindow* goldPane()
    {
        ChartWindow* pane = newPane();
        pane->setInUse(true);
        pane->setStock(symbol(kGold), false);
        KLineBar bar;
        bar.time = kBarTime;
        bar.open = bar.low = 2300;
        bar.high = bar.close = 2310;
        KLineBar next = bar;
        // One period after the first bar, whichever period the pane opened with: 60 seconds later
        // for one minute, 900 for fifteen. The prices stay the same.
        next.time = kBarTime + uint32_t(60 * pane->getMinutesPerBar());
        // Has to come before the list: otherwise bars outside the symbol's trading sessions could
        // be left out, and the tests would depend on the hour of kBarTime.
        pane->getStore().setAllHours(true);
        pane->onKLineList({bar, next});
        pane->showWindow();
        advance(0.1f);
        return pane;
    }
};

TEST_F(ChartCapturePaneTest, PreparingFillsTheChartAreaClearsTheViewAndShowsTheRightPanel)
{
    WorldScene* world = WorldScene::getInstance();
    ASSERT_NE(world, nullptr);
    scene->addChild(world);
    ChartWindow* pane = newPane();
    SettingData::getInstance()->showTickPanel.set(true);
    // Hidden on this pane although the setting allows it, so that its showing afterwards must come
    // from the preparation.
    pane->setRightPanelHidden(true);
    ASSERT_FALSE(pane->getRightPanel()->isVisible());
    KLineDecorations* view = pane->getViewDecorations();
    view->setInfoLabelVisible(true);
    ChartCapturePane capture(pane);
    capture.prepareForCapture();
    EXPECT_TRUE(world->isFullScreen());
    EXPECT_TRUE(pane->isMaximized());
    EXPECT_FALSE(view->getInfoLabel()->isVisible());
    EXPECT_TRUE(pane->getRightPanel()->isVisible());
    EXPECT_EQ(capture.getNode(), pane);
}

TEST_F(ChartCapturePaneTest, OnlyASymbolTheStoreKnowsIsShown)
{
    ChartWindow* pane = newPane();
    ChartCapturePane capture(pane);
    EXPECT_FALSE(capture.showSymbol("NOSUCH.CODE"));
    EXPECT_NE(pane->getCode(), "NOSUCH.CODE");
    EXPECT_TRUE(capture.showSymbol(kGold));
    EXPECT_EQ(pane->getCode(), kGold);
    capture.changePeriod(14);
    EXPECT_EQ(pane->getChartPeriod(), 14);
}

TEST_F(ChartCapturePaneTest, TheBarOfATimeComesFromTheStoreOnceTheViewHasJumpedToIt)
{
    ChartWindow* pane = goldPane();
    ASSERT_FALSE(pane->getStore().empty());
    ChartCapturePane capture(pane);
    CaptureBar bar;
    ASSERT_TRUE(capture.jumpToTime(kBarTime, bar));
    EXPECT_EQ(bar.open, 2300);
    EXPECT_EQ(bar.close, 2310);
    // The view centred the bar.
    DrawingKLine* view = pane->getKLineView();
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, view->getContentSize().width / 2);
    // A time without a bar is not found.
    EXPECT_FALSE(capture.jumpToTime(kBarTime + 3600 * 24 * 7, bar));
}

TEST_F(ChartCapturePaneTest, TheViewsLooksForTheCaptureGoToTheView)
{
    ChartWindow* pane = goldPane();
    KLineDecorations* view = pane->getViewDecorations();
    ChartCapturePane capture(pane);
    capture.setHorizontalScale(3.5f);
    capture.hideViewButtons();
    // Switched on beforehand, so that finding it off below shows that the capture calls turned it
    // off.
    view->setCrosshairEnabled(true);
    capture.markBar(kBarTime);
    EXPECT_FLOAT_EQ(pane->getKLineView()->getZoom(), 3.5f);
    // The spacing follows the zoom at 2.5 points per unit, here 8.75.
    EXPECT_FLOAT_EQ(pane->getKLineView()->getBarSpacing(), 3.5f * 2.5f);
    EXPECT_TRUE(view->isButtonsHidden());
    EXPECT_FALSE(view->isCrosshairEnabled());
    // The pointer stands still over the bar, 80 points up.
    engine::Sprite* marker = view->getLastPricePointer();
    const float x = pane->findNode(kBarTime)->points[KLineNode::WickTop].x;
    EXPECT_EQ(marker->getOpacity(), 200);
    EXPECT_EQ(marker->getNumberOfRunningActions(), 0);
    // Half the picture's width is taken off the wick's x, so that the middle of the pointer and
    // not its left edge meets the bar.
    EXPECT_FLOAT_EQ(marker->getPositionX(), x - marker->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(marker->getPositionY(), 80);
}

TEST_F(ChartCapturePaneTest, TheToolTakesTheSelectedPane)
{
    ChartCapturePane::install();
    ASSERT_TRUE(CaptureKline::selectedPane);
    ChartWindowManager* manager = ChartWindowManager::getInstance();
    ChartWindow* pane = newPane();
    manager->selectWindow(pane);
    ASSERT_EQ(manager->getCurrentChartWindow(), pane);
    // The caller owns the returned wrapper; the pane inside it still belongs to the manager.
    std::unique_ptr<CapturePane> selected = CaptureKline::selectedPane();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getNode(), pane);
}

}  // namespace
