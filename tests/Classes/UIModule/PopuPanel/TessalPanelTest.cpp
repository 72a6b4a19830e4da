/*
 * Checks the popup of seven links: where its rows stand, which address a click opens, and when the
 * popup leaves the scene. The tests share open(), which puts a fresh panel in the scene and runs
 * time past its pop-in, and link(), which finds a button by its number, the child tag. Addresses
 * are set through configuration pairs and read back from a RecordingApplication.
 */
#include "NoticeFixture.h"

#include "Classes/Common/GlobalTables.h"
#include "Classes/DataBase/ConfigPairs.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/TessalPanel.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;

class TessalPanelTest : public NoticeTest {
protected:
    // A new popup shown in the scene, as the left column opens it.
    TessalPanel* open()
    {
        TessalPanel* panel = TessalPanel::create();
        EXPECT_NE(panel, nullptr);
        // EXPECT_NE only records the failure and lets the helper run on, so null is returned
        // before the panel is used; the callers assert on it.
        if (!panel)
            return nullptr;
        scene->addChild(panel, 8880);
        panel->setAnchorPoint(Vec2(0, 0));
        panel->setPosition(100, 100);
        panel->showPanel();
        // The popping in ends.
        advance(1);
        return panel;
    }

    static PanelButton* link(TessalPanel* panel, int tag)
    {
        return dynamic_cast<PanelButton*>(panel->getChildByTag(tag));
    }
};

TEST_F(TessalPanelTest, SevenLinksRunDownThePanelEachWithTheTextOfItsKey)
{
    TessalPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), engine::Size(200, 315));
    EXPECT_EQ(panel->getChildButtons().size(), 7u);
    for (int n = 1; n <= 7; ++n) {
        PanelButton* button = link(panel, n);
        ASSERT_NE(button, nullptr) << n;
        // Seven rows of 45 fill the height of 315, and y is the centre of row n: 292.5 for the
        // first, 22.5 for the last.
        const float y = 315 - (n - 0.5f) * 45;
        // Buttons sit on whole points.
        EXPECT_FLOAT_EQ(button->getPositionX(), 100) << n;
        EXPECT_NEAR(button->getPositionY(), y, 0.5f) << n;
        bool labelled = false;
        // A label counts when both its height and its text fit row n; its x must then be 80.
        for (engine::Node* child : panel->getChildren()) {
            auto* label = dynamic_cast<LangLabelTTF*>(child);
            if (label && std::abs(label->getPositionY() - y) <= 0.5f &&
                label->getString() == text(TessalPanel::linkKey(n).c_str()))
                labelled = label->getPositionX() == 80;
        }
        EXPECT_TRUE(labelled) << n;
    }
}

TEST_F(TessalPanelTest, ALinkOpensItsConfiguredAddressOrTheHomePageAndHidesThePopup)
{
    ASSERT_TRUE(loadConfigPairs({{"tessalurl1", "https://one.example/"}, {"tessalurl7", "https://seven.example/"}}));
    RecordingApplication application;
    // Link 3 has no pair above, so it must fall back to the home page.
    for (int n : {1, 3, 7}) {
        TessalPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        clickOn(link(panel, n));
        EXPECT_FALSE(panel->isVisible()) << n;
    }
    EXPECT_EQ(application.urls,
              (std::vector<std::string>{"https://one.example/", Quorvan::MakerWebSite, "https://seven.example/"}));
}

TEST_F(TessalPanelTest, EachOpeningIsANewPopupThatLeaves0Point1SecondsAfterItHides)
{
    TessalPanel* first = open();
    TessalPanel* second = open();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Retained so that getParent() can still be read once the scene has dropped them.
    first->retain();
    second->retain();
    first->hidePanel();
    advance(0.05f);
    EXPECT_NE(first->getParent(), nullptr);
    second->hidePanel();
    // The first has now been hidden for 0.15 s and is gone; the second, hidden for 0.1 s, goes
    // with the next step.
    advance(0.1f);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(second->getParent(), nullptr);
    advance(0.1f);
    EXPECT_EQ(second->getParent(), nullptr);
    first->release();
    second->release();
}

}  // namespace
