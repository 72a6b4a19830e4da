/*
 * Checks the column of buttons beside the world scene: its layout and scrolling at several
 * heights, its captions in two languages, the look of a selected button, and what a click opens.
 * The layout cases build a column on its own, while the others take it from a started world scene.
 * Clicks go straight to onButtonClicked, and the outcome is read from the panels, the settings and
 * the button's frame. Labels are found by their place in the list, which follows the order of the
 * captions.
 */
#include "DockFixture.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/LeftPanel.h"
#include "Classes/LeftPanelMaster.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/PopuPanel/TessalPanel.h"
#include "Classes/WorldScene.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::Size;
using engine::Vec2;

class LeftPanelTest : public WorldDockTest {
protected:
    // Finds one of the column's five buttons by its tag, or gives null when none carries it. The
    // brand button is held apart and has a getter of its own.
    static PanelButton* button(LeftPanel* column, int tag)
    {
        for (PanelButton* each : column->getButtons())
            if (each->getTag() == tag)
                return each;
        return nullptr;
    }
};

// The top is the larger of the column's height and 360, the least its content takes: five cells of
// 60 for the buttons and 60 more below them.
struct HeightCase {
    float height;
    // Where the buttons' column starts from.
    float top;
};

TEST_F(LeftPanelTest, AShortColumnScrollsItsButtonsAndATallOneKeepsThemAtTheTop)
{
    const HeightCase cases[] = {{300, 360}, {360, 360}, {700, 700}};
    for (const HeightCase& c : cases) {
        // Each height is reached twice, by creating the column with it and by resizing one created
        // 500 high, since both ways must lay it out alike.
        for (bool resized : {false, true}) {
            LeftPanel* column = LeftPanel::create(engine::Color3B::BLACK, 60, resized ? 500 : c.height);
            ASSERT_NE(column, nullptr);
            scene->addChild(column);
            if (resized)
                column->setPanelSize(60, c.height);
            ASSERT_EQ(column->getButtons().size(), 5u);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(button(column, i)->getPosition(), Vec2(30, c.top - (float(i) + 0.5f) * 60))
                    << c.height << " button " << i;
            ASSERT_NE(column->getBrandButton(), nullptr);
            EXPECT_EQ(column->getBrandButton()->getTag(), LeftPanel::kBrandTag);
            EXPECT_EQ(column->getBrandButton()->getPosition(), Vec2(30, 30));
            MyScrollView* view = column->getScrollView();
            // The qualified call reads the view's own size as a node, past any override in the
            // scroll view; the container's size is checked apart. In a column 300 high the
            // container of 360 overhangs by 60, so the offset that shows the top is -60.
            EXPECT_EQ(view->engine::Node::getContentSize(), Size(60, c.height));
            EXPECT_EQ(view->getContainer()->getContentSize(), Size(60, c.top));
            // Scrolled to the top: the first button shows.
            EXPECT_FLOAT_EQ(view->getContentOffset().y, c.height - c.top) << c.height;
            EXPECT_EQ(column->getContentSize(), Size(60, c.height));
            column->removeFromParent();
        }
    }
}

// The captions follow a switch of the language at once, there and back,
// like every other label.
TEST_F(LeftPanelTest, TheCaptionsFollowTheLanguageBothWays)
{
    // Key, Chinese, English.
    const std::vector<std::array<std::string, 3>> captions = {{"favorites", "自选", "Favorites"},
                                                              {"news", "快讯", "News"},
                                                              {"rili", "财经日历", "Calendar"},
                                                              {"quoteWall", "报价墙", "Quote wall"},
                                                              {"orderRecordTitle", "交易", "Trading"}};
    // The packet holds a count in 16 bits, then four strings a record: the key, a field left empty
    // here, the Chinese and the English.
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(uint16_t(captions.size()));
    for (const auto& caption : captions)
        for (const std::string& field : {caption[0], std::string(), caption[1], caption[2]})
            packet.writeString16(field);
    // Writing left the position at the end; loading must begin at the count.
    packet.seek(0);
    ASSERT_TRUE(LanguageDataBase::loadLanguage(packet, false));
    // The world scene starts after the texts are loaded, so that its labels find them.
    LeftPanel* column = start()->getLeftPanel();
    ASSERT_NE(column, nullptr);
    // Labels that earlier cases left alive point into tables those cases
    // loaded: the switch is made on the column's own, as the language change
    // makes it on every live label.
    const std::vector<LangLabelTTF*> labels = column->getLabels();
    ASSERT_EQ(labels.size(), captions.size());
    for (int language : {LanguageDataBase::kEnglish, LanguageDataBase::kChinese, LanguageDataBase::kEnglish}) {
        LanguageDataBase::setCurLanguage(language);
        for (size_t i = 0; i < labels.size(); ++i) {
            labels[i]->updateLangText();
            EXPECT_EQ(labels[i]->getString(), captions[i][language == LanguageDataBase::kChinese ? 1 : 2])
                << "language " << language;
        }
    }
}

TEST_F(LeftPanelTest, ASelectedButtonShowsItsFrameInTheOnColour)
{
    WorldScene* world = start();
    LeftPanel* column = world->getLeftPanel();
    ASSERT_NE(column, nullptr);
    // Entry 0 of the skin colours the image and the caption of a selected button, entry 10 the
    // caption of an unselected one. Label 1 belongs to the news button, label 0 to the favourites.
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    column->setButtonSelected(WorldScene::kNews, true);
    PanelButton* news = button(column, WorldScene::kNews);
    EXPECT_TRUE(news->isCaptionShown());
    EXPECT_EQ(news->getNormalImage()->getColor(), skin[0]);
    EXPECT_EQ(column->getLabels()[1]->getColor(), skin[0]);
    EXPECT_FALSE(button(column, WorldScene::kFavorites)->isCaptionShown());

    // A new skin keeps the selection.
    column->applySkin();
    EXPECT_TRUE(news->isCaptionShown());
    EXPECT_EQ(column->getLabels()[1]->getColor(), skin[0]);
    EXPECT_EQ(column->getLabels()[0]->getColor(), skin[10]);

    column->setButtonSelected(WorldScene::kNews, false);
    EXPECT_FALSE(news->isCaptionShown());
    EXPECT_EQ(column->getLabels()[1]->getColor(), skin[10]);
}

TEST_F(LeftPanelTest, TheButtonsToggleTheirPanelsAndAVisitorGetsNoTradingArea)
{
    WorldScene* world = start();
    LeftPanel* column = world->getLeftPanel();
    SettingData* settings = SettingData::getInstance();
    column->onButtonClicked(button(column, WorldScene::kCalendar));
    EXPECT_TRUE(later.calendarPanel->isShown());
    EXPECT_TRUE(settings->showCalendar.get());
    EXPECT_TRUE(button(column, WorldScene::kCalendar)->isCaptionShown());
    column->onButtonClicked(button(column, WorldScene::kCalendar));
    EXPECT_FALSE(later.calendarPanel->isShown());
    EXPECT_FALSE(settings->showCalendar.get());

    // Login type 1 is the visitor here: the click must leave the setting and the dock alone. The
    // setting is cleared first, so a true value afterwards could only come from the click.
    UserData::getInstance()->setLoginType(1);
    settings->business.set(false);
    column->onButtonClicked(button(column, LeftPanel::kTradingTag));
    EXPECT_FALSE(later.tradingArea->isShown());
    EXPECT_FALSE(settings->business.get());
    EXPECT_FALSE(world->getLeftPanelMaster()->isShown());

    UserData::getInstance()->setLoginType(0);
    column->onButtonClicked(button(column, LeftPanel::kTradingTag));
    EXPECT_TRUE(later.tradingArea->isShown());
    EXPECT_TRUE(settings->business.get());
    // A click without a button must simply be survived; there is nothing to compare afterwards.
    column->onButtonClicked(nullptr);
}

TEST_F(LeftPanelTest, TheBrandButtonOpensTheAdvertPagesOverTheWindow)
{
    WorldScene* world = start();
    LeftPanel* column = world->getLeftPanel();
    column->onButtonClicked(column->getBrandButton());
    TessalPanel* pages = nullptr;
    // The pages are sought among the children of the running scene, not of the column, since they
    // lie over the whole window.
    for (engine::Node* child : director->getRunningScene()->getChildren())
        if (auto* found = dynamic_cast<TessalPanel*>(child))
            pages = found;
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getLocalZOrder(), LeftPanel::kPopupZOrder);
    EXPECT_TRUE(pages->isVisible());
}

}  // namespace
