// The program's popup factory: the popup layer's pickers of a chart pane are
// made by the parts that build them and open for the pane.

#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/PopupLayer.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorScrollView.h"
#include "Classes/UIModule/ChartWindow/Indicator/SelectIndicatorPanel.h"
#include "Classes/UIModule/ChartWindow/SelectChartTypePanel.h"
#include "Classes/UIModule/ChartWindow/SelectDrawingToolPanel.h"
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"
#include "Classes/UIModule/Login/NewsPopPanel.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/UIModule/Login/UserNewsScrollView.h"
#include "Classes/UIModule/Login/UserNewsView.h"
#include "proj.win32/ProgramPopups.h"

#include <gtest/gtest.h>

namespace {

class ProgramPopupsTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        ProgramPopups::install();
        layer = PopupLayer::getInstance();
        scene->addChild(layer);
        pane = goldPane();
    }

    void TearDown() override
    {
        if (NewsPopPanel* bulletin = NewsPopPanel::getCurrent())
            bulletin->hidePanel();
        UserNewsManager::getInstance()->clearAll();
        ShellNeighbours::setPopups(nullptr);
        ChartTest::TearDown();
    }

    // The shown popup of the class among the layer's children.
    template <class Popup>
    Popup* shown() const
    {
        for (engine::Node* child : layer->getChildren())
            if (auto* popup = dynamic_cast<Popup*>(child); popup != nullptr && popup->isVisible())
                return popup;
        return nullptr;
    }

    PopupLayer* layer = nullptr;
    ChartWindow* pane = nullptr;
};

TEST_F(ProgramPopupsTest, TheDrawingToolPickerOpensForThePaneAtTheLayersSize)
{
    layer->showSelectPanel(2, pane, engine::Vec2(100, 100));
    auto* picker = shown<SelectDrawingToolPanel>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getTarget(), pane);
    EXPECT_EQ(picker->getContentSize(), engine::Size(380, 330));
    picker->hidePanel();

    // Made once: the second opening shows the same picker.
    layer->showSelectPanel(2, pane, engine::Vec2(100, 100));
    EXPECT_EQ(shown<SelectDrawingToolPanel>(), picker);
}

TEST_F(ProgramPopupsTest, TheIndicatorPickerOpensWithThePanesIndicators)
{
    pane->addIndicator(3, {}, 0);
    layer->showSelectPanel(3, pane, engine::Vec2(100, 100));
    auto* picker = shown<SelectIndicatorPanel>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getWindow(), pane);
    EXPECT_EQ(picker->getContentSize(), engine::Size(460, 430));
    EXPECT_EQ(picker->getChartIndicatorList()->getItems().size(), 1u);
}

TEST_F(ProgramPopupsTest, TheChartTypeAndPeriodPickersOpenForThePaneAtTheLayersSize)
{
    pane->setChartType(2);
    layer->showSelectPanel(1, pane, engine::Vec2(100, 100));
    auto* types = shown<SelectChartTypePanel>();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->getTarget(), pane);
    EXPECT_EQ(types->getContentSize(), engine::Size(420, 230));
    EXPECT_TRUE(types->getChoiceButton(3)->isHoverLocked()) << "the pane's type";
    types->hidePanel();

    layer->showSelectPanel(4, pane, engine::Vec2(100, 100));
    auto* periods = shown<SelectTimePanel>();
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->getTarget(), pane);
    EXPECT_EQ(periods->getContentSize(), engine::Size(300, 280));
}

TEST_F(ProgramPopupsTest, AWaitingBulletinPopsUpUnlessTheBulletinViewShows)
{
    UserNewsManager* news = UserNewsManager::getInstance();
    news->clearAll();
    news->addNews("n1", "Desk", "text", "title", 100, 0, 1, 1);
    layer->refreshUserNews();
    NewsPopPanel* bulletin = NewsPopPanel::getCurrent();
    ASSERT_NE(bulletin, nullptr);
    EXPECT_EQ(bulletin->getParent(), layer);
    EXPECT_EQ(bulletin->getNewsId(), "n1");
    bulletin->hidePanel();

    layer->showUserNewsView();
    auto* view = shown<UserNewsView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getList()->rowCount(), 1);
    news->addNews("n2", "Desk", "text", "title", 200, 0, 1, 1);
    layer->refreshUserNews();
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr);
    EXPECT_EQ(news->getPopupCount(), 0);
}

}  // namespace
