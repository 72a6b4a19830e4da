// The skinned progress bar: its filled part, its range and the highlight's
// timer.
#include "ControlFixture.h"

#include "installer/skin/CSkinProgressCtrl.h"

using namespace skintest;

namespace {

class CSkinProgressCtrlTest : public ControlTest {};

TEST_F(CSkinProgressCtrlTest, FilledPartIsTheWholeStepPictureSqueezedToThePosition)
{
    // The last field is the number of filled pixels in a bar 100 pixels wide.
    struct Case {
        const char* range;
        const char* value;
        int filled;
    };
    // The edge cases are a range with equal ends, which must fill nothing rather than divide by
    // zero, and a value past the end, 250 of 100, which stops at the full width.
    const Case cases[] = {{"0,100", "50", 50}, {"0,100", "100", 100}, {"0,100", "0", 0}, {"5,5", "5", 0},
                          {"0,100", "250", 100}};
    for (const Case& c : cases) {
        // The step picture is green on its left half, red on its right: the
        // whole of it lands in the filled part.
        std::vector<Pixel> halves;
        for (int x = 0; x < 4; ++x)
            halves.push_back(x < 2 ? GREEN : RED);
        write("step.png", rgbaPngBytes(4, 1, halves));
        // Each case opens a new dialog, so no position or picture carries over from the one
        // before.
        auto dialog = open(std::string(R"(<Window size="120,40"><Progress pos="0,0,0,0,100,10" range=")") + c.range +
                           R"(" value=")" + c.value + R"(" stepimage="step.png"/></Window>)");
        auto* bar = control<CSkinProgressCtrl>(*dialog, 0);
        auto canvas = painted(*bar);
        // With nothing filled the first column must be unpainted. The loop moves on here because
        // the check of the last filled pixel would otherwise read column -1.
        if (c.filled == 0) {
            EXPECT_EQ(canvas->at(0, 5).a, 0) << c.range << " at " << c.value;
            continue;
        }
        EXPECT_EQ(canvas->at(0, 5), GREEN) << c.range << " at " << c.value;
        // This tells squeezing from cropping. At 50 the last filled column, 49, is red because the
        // whole picture fits into the fill; a picture cut off at the position would still be green
        // there.
        EXPECT_EQ(canvas->at(c.filled - 1, 5), RED) << c.range << " at " << c.value;
        // A full bar has no column after the fill: 100 is already outside the canvas.
        if (c.filled < 100) {
            EXPECT_EQ(canvas->at(c.filled, 5).a, 0) << c.range << " at " << c.value;
        }
    }
}

TEST_F(CSkinProgressCtrlTest, BackgroundPictureSizesTheBarAndFillsIt)
{
    auto dialog = open(R"(<Window size="120,40"><Progress pos="0,0,4,4,10,10" bkimage=")" +
                       picture("bk.png", 20, 6, BLUE) + R"("/></Window>)");
    auto* bar = control<CSkinProgressCtrl>(*dialog, 0);
    // The size comes from the 20 x 6 picture plus 2 pixels each way, not from the 10 x 10 in pos.
    EXPECT_EQ(bar->clientWidth(), 22);
    EXPECT_EQ(bar->clientHeight(), 8);
    // The bottom right pixel lies outside the picture's own 20 x 6, so blue here shows it is
    // stretched over the whole bar.
    EXPECT_EQ(painted(*bar)->at(21, 7), BLUE);
}

TEST_F(CSkinProgressCtrlTest, FloatPictureStartsItsOwnTimerAndSlidesBackToTheStart)
{
    // The two bars differ in attribute order. Loading the picture sets the timer to its default
    // period, so a floattime before it is lost, while one after it holds. The second bar reuses
    // the float.png written for the first.
    auto dialog = open(R"(<Window size="120,40">
                            <Progress pos="0,0,0,0,100,10" floattime="40" floatimage=")" +
                       picture("float.png", 8, 2, YELLOW) + R"(" value="10"/>
                            <Progress pos="0,0,0,20,100,10" floatimage="float.png" floattime="40"/>
                          </Window>)");
    auto* first = control<CSkinProgressCtrl>(*dialog, 0);
    EXPECT_EQ(first->window->timerPeriod(CSkinProgressCtrl::FLOAT_TIMER), CSkinProgressCtrl::FLOAT_PERIOD_MS)
        << "the float picture starts its timer at 100 ms";
    EXPECT_EQ(control<CSkinProgressCtrl>(*dialog, 1)->window->timerPeriod(CSkinProgressCtrl::FLOAT_TIMER), 40);

    // At 10 of 100 the filled part is 10 pixels: the highlight moves 5 at a
    // time until it passes the fill, then re-enters from its own width
    // before the start.
    std::vector<int> offsets;
    // The ticks are made by hand, so the offsets do not depend on how fast the test runs.
    for (int tick = 0; tick < 5; ++tick) {
        first->advanceFloat();
        offsets.push_back(first->floatOffset());
    }
    EXPECT_EQ(offsets, (std::vector<int>{5, 10, 15, -8, -3}));
    auto canvas = painted(*first);
    // The last offset is -3 and the picture is 8 wide, so it covers columns 0 to 4 and leaves
    // column 5 unpainted. Its 2 rows are stretched to the bar's 10, which is why row 9 is yellow.
    EXPECT_EQ(canvas->at(0, 9), YELLOW) << "drawn at its offset over the whole height";
    EXPECT_EQ(canvas->at(5, 0).a, 0);
}

TEST_F(CSkinProgressCtrlTest, TimerMovesTheHighlightWhileEventsArePumped)
{
    // A full bar leaves the highlight 100 pixels to cross, so it gets to 10 in steps of 5 well
    // before it wraps round.
    auto dialog = open(R"(<Window size="120,40"><Progress pos="0,0,0,0,100,10" value="100" floatimage=")" +
                       picture("float.png", 8, 2, YELLOW) + R"(" floattime="5"/></Window>)");
    auto* bar = control<CSkinProgressCtrl>(*dialog, 0);
    // The number of rounds is bounded so that a timer that does not fire fails the check below
    // instead of hanging the test.
    for (int round = 0; round < 200 && bar->floatOffset() < 10; ++round) {
        dialog->skinWindow()->waitForEvents(10);
        dialog->skinWindow()->pumpEvents();
    }
    EXPECT_GE(bar->floatOffset(), 10);
}

TEST_F(CSkinProgressCtrlTest, VerticalBarFillsFromTheBottomWithTheLowerPartOfThePicture)
{
    std::vector<Pixel> rows;
    for (int y = 0; y < 4; ++y)
        rows.push_back(y < 2 ? RED : GREEN);
    write("step.png", rgbaPngBytes(1, 4, rows));
    auto dialog = open(R"(<Window size="120,140"><Progress pos="0,0,0,0,10,100" vertical="true" range="0,100"
                            value="50" stepimage="step.png"/></Window>)");
    auto* bar = control<CSkinProgressCtrl>(*dialog, 0);
    auto canvas = painted(*bar);
    // At 50 of 100 the fill covers rows 50 to 99. Row 50 is green because the bar uncovers the
    // picture from below; squeezing the whole picture in, as the horizontal bar does, would put
    // red there.
    EXPECT_EQ(canvas->at(5, 49).a, 0);
    EXPECT_EQ(canvas->at(5, 50), GREEN);
    EXPECT_EQ(canvas->at(5, 99), GREEN) << "only the lower half of the picture is shown";
}

} // namespace
