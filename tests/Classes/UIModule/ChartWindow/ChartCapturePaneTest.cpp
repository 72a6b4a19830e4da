#include "ChartFixture.h"

#include "Classes/CaptureKline.h"
#include "Classes/UIModule/ChartWindow/ChartCapturePane.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/WorldScene.h"

#include <gtest/gtest.h>

namespace {

const std::string kGold = "XAUUSD.GOODS";
constexpr uint32_t kBarTime = 1700000040;

// Decorations of a K-line view that note the capture's looks and find every
// bar.
class CaptureView : public FakeDecorations {
public:
    KLineNode* jumpToTime(uint32_t time) override
    {
        jumps.push_back(time);
        return &found;
    }
    void clearForCapture() override { calls.push_back("clear"); }
    void hideViewButtons() override { calls.push_back("hide buttons"); }
    void markBar(uint32_t time) override { calls.push_back("mark " + std::to_string(time)); }

    std::vector<uint32_t> jumps;
    KLineNode found{kBarTime};
};

class ChartCapturePaneTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        ChartNeighbours::klineDecorations = [this](DrawingKLine& view) {
            auto* made = new CaptureView;
            m_views[view.getChartWindow()] = made;
            return made;
        };
    }

    void TearDown() override
    {
        CaptureKline::selectedPane = nullptr;
        ChartTest::TearDown();
        m_views.clear();
        ChartNeighbours::klineDecorations = nullptr;
    }

    // A pane showing gold with one bar, rising from 2300 to 2310.
    ChartWindow* goldPane()
    {
        ChartWindow* pane = newPane();
        pane->setInUse(true);
        pane->setStock(symbol(kGold), false);
        KLineBar bar;
        bar.time = kBarTime;
        bar.open = bar.low = 2300;
        bar.high = bar.close = 2310;
        pane->getStore().setAllHours(true);
        pane->onKLineList({bar});
        return pane;
    }

    CaptureView& viewOf(ChartWindow* pane) { return *m_views.at(pane); }

    // Owned by the views.
    std::map<const ChartWindow*, CaptureView*> m_views;
};

TEST_F(ChartCapturePaneTest, PreparingFillsTheChartAreaClearsTheViewAndShowsTheRightPanel)
{
    WorldScene* world = WorldScene::getInstance();
    ASSERT_NE(world, nullptr);
    scene->addChild(world);
    ChartWindow* pane = newPane();
    pane->setRightPanelHidden(true);
    viewOf(pane).calls.clear();
    ChartCapturePane capture(pane);
    capture.prepareForCapture();
    EXPECT_TRUE(world->isFullScreen());
    EXPECT_TRUE(pane->isMaximized());
    EXPECT_EQ(viewOf(pane).calls, std::vector<std::string>{"clear"});
    EXPECT_TRUE(parts->rightPanels.at(pane)->getNode()->isVisible());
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
    EXPECT_EQ(viewOf(pane).jumps, std::vector<uint32_t>{kBarTime});
    // A time without a bar is not looked for in the view.
    EXPECT_FALSE(capture.jumpToTime(kBarTime + 3600, bar));
    EXPECT_EQ(viewOf(pane).jumps.size(), 1u);
}

TEST_F(ChartCapturePaneTest, TheViewsLooksForTheCaptureGoToTheView)
{
    ChartWindow* pane = goldPane();
    viewOf(pane).calls.clear();
    ChartCapturePane capture(pane);
    capture.setHorizontalScale(3.5f);
    capture.hideViewButtons();
    viewOf(pane).crosshair = true;
    capture.markBar(kBarTime);
    EXPECT_FLOAT_EQ(pane->getKLineView()->getZoom(), 3.5f);
    EXPECT_FLOAT_EQ(pane->getKLineView()->getBarSpacing(), 3.5f * 2.5f);
    EXPECT_FALSE(viewOf(pane).crosshair);
    EXPECT_EQ(viewOf(pane).calls,
              (std::vector<std::string>{"hide buttons", "mark " + std::to_string(kBarTime)}));
}

TEST_F(ChartCapturePaneTest, TheToolTakesTheSelectedPane)
{
    ChartCapturePane::install();
    ASSERT_TRUE(CaptureKline::selectedPane);
    ChartWindowManager* manager = ChartWindowManager::getInstance();
    ChartWindow* pane = newPane();
    manager->selectWindow(pane);
    ASSERT_EQ(manager->getCurrentChartWindow(), pane);
    std::unique_ptr<CapturePane> selected = CaptureKline::selectedPane();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getNode(), pane);
}

}  // namespace
