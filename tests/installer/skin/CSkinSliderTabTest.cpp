// The skinned slider (its geometry, presses and drags) and tab control
// (selection, the drop arrow and their notifications).
#include "ControlFixture.h"

#include "installer/skin/CSkinSliderCtrl.h"
#include "installer/skin/CSkinTabCtrl.h"

using namespace skintest;

namespace {

class CSkinSliderCtrlTest : public ControlTest {
protected:
    // A 110 x 20 slider of a 10 x 20 thumb: the track runs from 5 to 105.
    std::unique_ptr<NoticeDialog> slider(const std::string& extra = std::string())
    {
        // The extra attributes go after the thumb picture, so range and value are applied once the
        // thumb has its size.
        return open(R"(<Window size="200,60"><Slider pos="0,0,0,0,110,20" thumimage=")" +
                    picture("thumb.png", 10, 20, RED) + "\" " + extra + "/></Window>");
    }
};

TEST_F(CSkinSliderCtrlTest, LowestValueSitsAtTheTrackStartAndAPressThereSetsIt)
{
    auto dialog = slider(R"(range="10,20" value="10")");
    auto* bar = control<CSkinSliderCtrl>(*dialog, 0);
    // The track is inset by half the thumb's width, 5 pixels, at both ends, so the thumb's centre
    // can reach either end of it.
    EXPECT_EQ(bar->trackRect(), (SkinRect{5, 0, 105, 20}));
    EXPECT_EQ(bar->thumbRect().left, 0);
    EXPECT_EQ(painted(*bar)->at(0, 10), RED);

    struct Case {
        int x;
        int value;
        int thumb;
    };
    // The value is cut down, not rounded: a press at 104 is 99 of 100 pixels along, 9.9 steps,
    // giving 19. The thumb then snaps to that value, 9 of 10 steps, and sits at 90 instead of
    // under the mouse.
    for (const Case& c : {Case{104, 19, 90}, Case{5, 10, 0}, Case{55, 15, 50}}) {
        event(*bar, SkinEvent::LBUTTON_DOWN, c.x, 10);
        // The release ends the drag that the press began, so each case starts afresh.
        event(*bar, SkinEvent::LBUTTON_UP, c.x, 10);
        EXPECT_EQ(bar->value(), c.value) << "press at " << c.x;
        EXPECT_EQ(bar->thumbRect().left, c.thumb) << "press at " << c.x;
    }
}

TEST_F(CSkinSliderCtrlTest, AValueBelowTheRangeStartsAtTheLowEnd)
{
    // The value is missing, given before the range, or given after it. In all three orders it must
    // end at the low end, so setting the range has to correct a value that is already there.
    for (const std::string& attributes : {std::string(R"(range="10,20")"), std::string(R"(value="3" range="10,20")"),
                                          std::string(R"(range="10,20" value="3")")}) {
        SCOPED_TRACE(attributes);
        auto dialog = slider(attributes);
        auto* bar = control<CSkinSliderCtrl>(*dialog, 0);
        EXPECT_EQ(bar->value(), 10);
        EXPECT_EQ(bar->thumbRect().left, 0);
    }
}

TEST_F(CSkinSliderCtrlTest, ThumbDragsAndKeepsItsPressedFrameWhenReleasedAway)
{
    // The strip holds three frames of 10 x 20 side by side: normal, hot and pressed. The thumb is
    // one frame wide, so the geometry is that of the other tests.
    std::vector<Pixel> strip;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            strip.push_back(x < 10 ? RED : x < 20 ? GREEN : BLUE);
    write("strip.png", rgbaPngBytes(30, 20, strip));
    auto dialog = open(R"(<Window size="200,60"><Slider pos="0,0,0,0,110,20" buttonimage="strip.png" range="0,100"
                            value="0"/></Window>)");
    auto* bar = control<CSkinSliderCtrl>(*dialog, 0);
    EXPECT_EQ(painted(*bar)->at(5, 10), RED);
    event(*bar, SkinEvent::MOUSE_MOVE, 5, 10);
    EXPECT_EQ(painted(*bar)->at(5, 10), GREEN) << "hot frame";
    event(*bar, SkinEvent::LBUTTON_DOWN, 5, 10);
    EXPECT_TRUE(bar->dragging());
    EXPECT_EQ(painted(*bar)->at(5, 10), BLUE) << "pressed frame";
    // 55 is 50 pixels along a track that starts at 5, which is the value 50 in a range of 0 to
    // 100.
    event(*bar, SkinEvent::MOUSE_MOVE, 55, 10);
    EXPECT_EQ(bar->value(), 50);
    event(*bar, SkinEvent::MOUSE_MOVE, 500, 10);
    EXPECT_EQ(bar->value(), 100) << "clamped to the range";
    // The release comes at y 50, below the 20-pixel control. It ends the drag but leaves the
    // pressed state set, so the thumb, now at 100 to 110, still paints its pressed frame.
    event(*bar, SkinEvent::LBUTTON_UP, 10, 50);
    EXPECT_FALSE(bar->dragging());
    EXPECT_TRUE(bar->pressed());
    EXPECT_EQ(painted(*bar)->at(105, 10), BLUE);
    event(*bar, SkinEvent::MOUSE_MOVE, 55, 10);
    EXPECT_EQ(bar->value(), 100) << "no drag after the release";
}

TEST_F(CSkinSliderCtrlTest, EmptyRangeChangesNothing)
{
    // A range with equal ends gives no scale to place a value on: neither the 3 in the layout nor
    // the press in the middle changes the value from 0. The tick settings do not depend on the
    // range and are kept.
    auto dialog = slider(R"(range="7,7" value="3" tic="4" ticfreq="2")");
    auto* bar = control<CSkinSliderCtrl>(*dialog, 0);
    click(*bar, 60, 10);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->thumbRect().left, 0);
    EXPECT_EQ(bar->ticks(), std::vector<int>{4});
    EXPECT_EQ(bar->tickFrequency(), 2);
}

class CSkinTabCtrlTest : public ControlTest {
protected:
    std::unique_ptr<NoticeDialog> tabs()
    {
        // Order matters in this layout. The first itemsize comes before any tab and so sizes none;
        // the second follows the three tabs and sizes them all.
        return open(R"(<Window size="300,60">
                         <TabCtrl id="40" pos="0,0,0,0,300,30">
                           <itemsize size="10,10"/>
                           <item text="行情" tiptext="quotes"/>
                           <item text="资讯" style="8"/>
                           <item text="交易"/>
                           <itemsize size="60,24" arrowsize="44,16"/>
                           <itemimage normal=")" +
                    picture("n.png", 4, 4, RED) + R"(" highlight=")" + picture("h.png", 4, 4, GREEN) +
                    R"(" down=")" + picture("d.png", 4, 4, BLUE) + R"("/>
                           <itemarrowimage highlight=")" +
                    picture("ah.png", 4, 4, YELLOW) + R"(" down=")" + picture("ad.png", 4, 4, CYAN) + R"("/>
                         </TabCtrl>
                       </Window>)");
    }
};

TEST_F(CSkinTabCtrlTest, PressingAnotherTabSelectsItAndTellsTheDialog)
{
    auto dialog = tabs();
    auto* tab = control<CSkinTabCtrl>(*dialog, 0);
    ASSERT_EQ(tab->tabs().size(), 3u);
    // Tabs are 60 wide with a pixel between them: 0 to 60, 61 to 121 and 122 to 182. The positions
    // pressed below are chosen from these.
    EXPECT_EQ(tab->tabRect(1), (SkinRect{61, 0, 121, 24}));
    click(*tab, 70, 10);
    EXPECT_EQ(tab->selected(), 1);
    EXPECT_TRUE(tab->window->hasFocus());
    // The same press again, 9 pixels into the tab and short of the 44 in arrowsize, must add no
    // second notice.
    click(*tab, 70, 10);
    EXPECT_EQ(dialog->notices, (std::vector<std::pair<int, int>>{{40, CSkinTabCtrl::SELECTION_CHANGED}}))
        << "the selected tab away from its arrow sends nothing";
    // 50 pixels into the tab is past that 44, so the press lands on the arrow of the tab already
    // selected.
    click(*tab, 61 + 50, 10);
    EXPECT_EQ(dialog->notices.back(), (std::pair<int, int>{40, CSkinTabCtrl::ARROW_PRESSED}));
    click(*tab, 130, 10);
    EXPECT_EQ(dialog->notices.back(), (std::pair<int, int>{40, CSkinTabCtrl::SELECTION_CHANGED}));
    // 290 is beyond the last tab's end at 182, so the selection and the three notices so far stay
    // as they are.
    click(*tab, 290, 10);
    EXPECT_EQ(tab->selected(), 2) << "a press beside the tabs changes nothing";
    EXPECT_EQ(dialog->notices.size(), 3u);
}

TEST_F(CSkinTabCtrlTest, TabsShowTheirStatePicturesAndTheArrowOfTheSelectedTab)
{
    auto dialog = tabs();
    auto* tab = control<CSkinTabCtrl>(*dialog, 0);
    tab->setSelected(1);
    // The mouse is on the first tab while the second is selected, so one painting shows the
    // hovered, selected and normal pictures side by side.
    event(*tab, SkinEvent::MOUSE_MOVE, 10, 10);
    EXPECT_EQ(tab->hovered(), 0);
    EXPECT_TRUE(tab->toolTip().shown());
    EXPECT_EQ(tab->toolTip().text(), "quotes");
    auto canvas = painted(*tab);
    EXPECT_EQ(canvas->at(1, 1), GREEN) << "hovered";
    EXPECT_EQ(canvas->at(62, 1), BLUE) << "selected";
    EXPECT_EQ(canvas->at(123, 1), RED) << "normal";
    EXPECT_EQ(canvas->at(61 + 50, 1), BLUE) << "no arrow picture while the selected tab is not hovered";
    // The second tab has no tiptext, so moving onto it must hide the tip of the first. Being both
    // selected and hovered, it now shows its arrow picture.
    event(*tab, SkinEvent::MOUSE_MOVE, 70, 10);
    EXPECT_FALSE(tab->toolTip().shown());
    EXPECT_EQ(painted(*tab)->at(61 + 50, 1), YELLOW);
    event(*tab, SkinEvent::MOUSE_LEAVE);
    EXPECT_EQ(tab->hovered(), -1);
}

TEST_F(CSkinTabCtrlTest, ItemSizeAppliesOnlyToTheTabsThatExist)
{
    // The size is given before the tab, so the tab added after it stays 0 wide. A press at 5,5
    // then finds no tab, and the selection stays at -1.
    auto dialog = open(R"(<Window size="300,60"><TabCtrl pos="0,0,0,0,300,30">
                            <itemsize size="60,24"/><item text="a"/></TabCtrl></Window>)");
    auto* tab = control<CSkinTabCtrl>(*dialog, 0);
    EXPECT_EQ(tab->tabRect(0).width(), 0);
    click(*tab, 5, 5);
    EXPECT_EQ(tab->selected(), -1);
}

} // namespace
