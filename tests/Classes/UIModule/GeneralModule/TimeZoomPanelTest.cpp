// The display time-zone picker: its seven rows, what a press hands on, and
// the list's input following the popup.

#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TimeZoomPanel.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Places the picker at (100, 100) with its anchor at the lower left corner, so its view of 290 x
// 225 reaches up to y = 325. The click heights below are counted down from there.
class TimeZoomPanelTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The flag sheet and the font are loaded before the picker is created, since its rows show
        // flag frames and text. A fatal failure in SetUp keeps the test body from running on a
        // half-built fixture.
        const std::string folder = ResourcesMgr::sheetFolder(Quorvan::UIScale);
        ASSERT_TRUE(PackEnvironment::resources().initSpriteFrame(folder + "flags.plist", folder + "flags.png"));
        ASSERT_TRUE(registerMainFont());
        picker = TimeZoomPanel::create(Color3B::GRAY, Size(290, 225), [this](ScrollViewItem* row) {
            chosen.push_back(row->getTag());
        });
        ASSERT_NE(picker, nullptr);
        picker->setAnchorPoint(Vec2::ZERO);
        picker->setPosition(100, 100);
        scene->addChild(picker);
    }

    TimeZoomPanel* picker = nullptr;
    std::vector<int> chosen;
};

TEST_F(TimeZoomPanelTest, SevenZonesInTheirOrderFromTheTop)
{
    // The order matters: the place in this array is the row's tag, which is also the number in its
    // country key and what the owner receives.
    const char* const cities[] = {"Beijing.png", "Newyork.png",  "London.png",  "Tokyo.png",
                                  "Sydney.png",  "Singapore.png", "Hongkong.png"};
    MyScrollView* list = picker->getZoneList();
    ASSERT_EQ(list->getItems().size(), 7u);
    EXPECT_EQ(list->getViewSize(), Size(290, 225));
    EXPECT_EQ(list->getRowHeight(), 45u);
    EXPECT_TRUE(picker->isAnimateFromTop()) << "until its owner says otherwise";
    float lastY = 1e9f;
    for (int zone = 0; zone < 7; ++zone) {
        SCOPED_TRACE(zone);
        ScrollViewItem* row = list->getItems()[size_t(zone)];
        EXPECT_EQ(row->getTag(), zone);
        auto* flag = dynamic_cast<Sprite*>(row->getChildByTag(RowTag::MainLabel));
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName(cities[zone]));
        auto* country = dynamic_cast<LangLabelTTF*>(flag->getChildByTag(RowTag::MainLabel));
        ASSERT_NE(country, nullptr);
        EXPECT_EQ(country->getString(), LanguageDataBase::getText("country" + std::to_string(zone)));
        EXPECT_LT(row->getPositionY(), lastY) << "each row under the one before";
        lastY = row->getPositionY();
    }
    // Scrolled to its top: the first row's top at the view's top (within
    // the list's rounding to whole points).
    const ScrollViewItem* first = list->getItems().front();
    EXPECT_NEAR(list->getContainer()->convertToWorldSpace(first->getPosition()).y + 45 / 2.0f,
                list->convertToWorldSpace(Vec2(0, 225)).y, 1.0f);
    EXPECT_EQ(picker->getBackground()->getOpacity(), 0) << "the rows are its face";
}

// Presses the same spot before and after showing, so the only difference between silence and a
// report is the panel's state.
TEST_F(TimeZoomPanelTest, TheListTakesInputOnlyWhileShownAndAPressedRowGoesToTheOwner)
{
    MyScrollView* list = picker->getZoneList();
    // 1: touches wanted, 2: not.
    EXPECT_EQ(list->getTouchState(), 2);
    // This is 65 below the top of the view, within the second row, which covers 45 to 90.
    click(150, 100 + 225 - 45 - 20);
    EXPECT_TRUE(chosen.empty());

    picker->setAnimateFromTop(false);
    picker->showPanel();
    // Lets time pass so that the showing can finish before the input state is read.
    advance(1);
    EXPECT_EQ(list->getTouchState(), 1);
    EXPECT_TRUE(list->isMouseListening());
    // The second row from the top.
    click(150, 100 + 225 - 45 - 20);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_TRUE(picker->isVisible()) << "closing is the owner's";

    // Puts the pointer over the first row before hiding. Without it there would be no hover to
    // clear, and the last checks would prove nothing.
    moveMouse(150, 100 + 225 - 20);
    picker->hidePanel();
    EXPECT_EQ(list->getTouchState(), 2);
    EXPECT_FALSE(list->isMouseListening());
    EXPECT_EQ(list->getHoverItem(), nullptr);
    for (ScrollViewItem* row : list->getItems())
        EXPECT_FALSE(row->isHovered());
}

}  // namespace
