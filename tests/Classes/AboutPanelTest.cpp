/*
 * Checks how AboutPanel lays out its texts and what its two links open, inside a running main
 * scene. Each case loads the texts first and then builds a 420 by 640 panel through makePanel,
 * because the wrapped heights of the texts decide where the lines below them stand. The positions
 * are read back from the panel's title and body labels. The fixture remembers the panels it made
 * so that TearDown can hide those still shown.
 */
#include "ShellFixture.h"

#include "Classes/AboutPanel.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/DataBase/ConfigPairs.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Label;
using engine::Vec2;

class AboutPanelTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        director->pushScene(MainScene::getInstance());
        // One frame is drawn after the push, so that the main scene is running before a case adds
        // a panel to it.
        director->drawScene();
    }

    // A shown panel would keep the main scene's keys off for the next case.
    void TearDown() override
    {
        for (AboutPanel* panel : m_panels)
            if (panel->isVisible())
                panel->hidePanel();
        // The list holds plain pointers and releases nothing; it is emptied before the base
        // fixture tears down, so that none is followed afterwards.
        m_panels.clear();
        ShellTest::TearDown();
    }

    // The panel's texts, with the maker's offer and address as given.
    static bool loadPanelTexts(const std::string& content, const std::string& address)
    {
        return loadTexts({
            {"default", "--"},
            {"aboutUs", "About us"},
            {"aboutContent", content},
            {"contactUs", "Contact us"},
            {"aboutAddress", address},
            {"aboutPostCode", "Post code: 200120"},
            {"aboutTel", "Telephone: 400"},
            {"aboutEmail", "E-mail: service@example"},
            {"aboutText", "Trading carries risk."},
            {"lookProtocal", "Privacy"},
            {"lookService", "Terms"},
        });
    }

    // Returns null after a recorded failure instead of ending the case, so callers assert the
    // result before they use it. A panel that was made becomes a child of the main scene.
    AboutPanel* makePanel()
    {
        AboutPanel* panel = AboutPanel::create(engine::Color3B(30, 30, 30), engine::Size(420, 640));
        EXPECT_NE(panel, nullptr);
        if (panel) {
            MainScene::getInstance()->addChild(panel);
            m_panels.push_back(panel);
        }
        return panel;
    }

    // Tops of the labels: the titles, then the body texts.
    static std::vector<float> tops(AboutPanel* panel)
    {
        // The order fixes the indices used by the comparison of two panels: 0 and 1 are the
        // titles, 2 the version, 3 the offer, 4 to 7 the address, post code, telephone and e-mail,
        // 8 the closing text.
        std::vector<float> ys;
        for (Label* label : panel->getTitleLabels())
            ys.push_back(label->getPositionY());
        for (Label* label : panel->getBodyLabels())
            ys.push_back(label->getPositionY());
        return ys;
    }

    std::vector<AboutPanel*> m_panels;
};

TEST_F(AboutPanelTest, TheColumnRunsDownFromTheVersionByItsGapsAndTheWrappedHeights)
{
    ASSERT_TRUE(loadPanelTexts("We offer quotes.", "Road 88"));
    AboutPanel* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    const std::vector<Label*>& titles = panel->getTitleLabels();
    const std::vector<Label*>& bodies = panel->getBodyLabels();
    ASSERT_EQ(titles.size(), 2u);
    ASSERT_EQ(bodies.size(), 7u);
    // Version, offer, address, post code, telephone, e-mail, closing text.
    EXPECT_EQ(bodies[0]->getPosition(), Vec2(210, 640 - 210));
    EXPECT_EQ(bodies[0]->getAnchorPoint(), Vec2(0.5f, 1));
    // Traced for a height of 640: the version's top is at 430, the first title's at 400 and the
    // offer's at 370.
    EXPECT_FLOAT_EQ(titles[0]->getPositionY(), 640 - 210 - 30);
    EXPECT_FLOAT_EQ(bodies[1]->getPositionY(), titles[0]->getPositionY() - 30);
    // Labels hang from their top edge, so the height of the wrapped offer is subtracted as well as
    // the gap of 20. The address below gets the same treatment with a gap of 5.
    EXPECT_FLOAT_EQ(titles[1]->getPositionY(), bodies[1]->getPositionY() - 20 - bodies[1]->getContentSize().height);
    EXPECT_FLOAT_EQ(bodies[2]->getPositionY(), titles[1]->getPositionY() - 30);
    EXPECT_FLOAT_EQ(bodies[3]->getPositionY(), bodies[2]->getPositionY() - 5 - bodies[2]->getContentSize().height);
    // From the post code on, the step is a fixed 20 from top to top, and no height is measured.
    EXPECT_FLOAT_EQ(bodies[4]->getPositionY(), bodies[3]->getPositionY() - 20);
    EXPECT_FLOAT_EQ(bodies[5]->getPositionY(), bodies[4]->getPositionY() - 20);
    for (Label* label : {titles[0], titles[1], bodies[1], bodies[2], bodies[5]}) {
        EXPECT_FLOAT_EQ(label->getPositionX(), 20);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 1));
    }
    EXPECT_EQ(bodies[6]->getPosition(), Vec2(210, 70));
    // The links stand 20 to either side of the panel's middle, 210.
    EXPECT_EQ(panel->getPrivacyButton()->getPosition(), Vec2(190, 20));
    EXPECT_EQ(panel->getServiceButton()->getPosition(), Vec2(230, 20));
}

TEST_F(AboutPanelTest, ALongOfferPushesEveryLineBelowItDownButNotTheClosingTextOrTheLinks)
{
    ASSERT_TRUE(loadPanelTexts("We offer quotes.", "Road 88"));
    AboutPanel* shortPanel = makePanel();
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "Quotes, charts, a calendar, news and demo trading for every trader. ";
    // The texts are replaced while the first panel exists; the comparison relies on that panel
    // keeping the layout it was built with.
    ASSERT_TRUE(loadPanelTexts(longText, "Road 88"));
    AboutPanel* longPanel = makePanel();
    ASSERT_TRUE(shortPanel && longPanel);

    const float grown = longPanel->getBodyLabels()[1]->getContentSize().height -
                        shortPanel->getBodyLabels()[1]->getContentSize().height;
    // Guards the case itself: without a clear growth in height, the shifts checked below would
    // prove little.
    ASSERT_GT(grown, 40);
    // The offer text wraps inside the panel.
    EXPECT_LE(longPanel->getBodyLabels()[1]->getContentSize().width, 420 - 40);
    const std::vector<float> before = tops(shortPanel);
    const std::vector<float> after = tops(longPanel);
    // aboutUs, version and the offer stay; contactUs and the address lines
    // move down by what the offer grew; the closing text stays.
    EXPECT_FLOAT_EQ(after[0], before[0]);
    EXPECT_FLOAT_EQ(after[2], before[2]);
    EXPECT_FLOAT_EQ(after[3], before[3]);
    EXPECT_FLOAT_EQ(after[1], before[1] - grown);
    for (size_t i = 4; i <= 7; ++i)
        EXPECT_FLOAT_EQ(after[i], before[i] - grown) << i;
    EXPECT_FLOAT_EQ(after[8], before[8]);
    EXPECT_EQ(longPanel->getPrivacyButton()->getPosition(), shortPanel->getPrivacyButton()->getPosition());
    EXPECT_EQ(longPanel->getServiceButton()->getPosition(), shortPanel->getServiceButton()->getPosition());
}

TEST_F(AboutPanelTest, TheLinksOpenTheConfiguredPagesOrTheMakersDefaultsAndThePanelStays)
{
    ASSERT_TRUE(loadPanelTexts("We offer quotes.", "Road 88"));
    AboutPanel* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    // Collects the addresses that the links open, so it has to exist before the first openLink.
    RecordingApplication application;

    ASSERT_TRUE(loadConfigPairs({}));
    panel->openLink(panel->getPrivacyButton());
    panel->openLink(panel->getServiceButton());
    // The same panel now opens other pages, which shows that the address is looked up at the click
    // and not when the panel is built.
    ASSERT_TRUE(loadConfigPairs({{"privacy", "https://p.example/"}, {"service", "https://s.example/"}}));
    panel->openLink(panel->getPrivacyButton());
    panel->openLink(panel->getServiceButton());
    const std::string site = Quorvan::MakerWebSite;
    EXPECT_EQ(application.urls, (std::vector<std::string>{site + "/quorvan/privacy/index.html",
                                                          site + "/quorvan/service/index.html", "https://p.example/",
                                                          "https://s.example/"}));
    EXPECT_TRUE(panel->isVisible());
}

}  // namespace
