/*
 * Tests the thin strip that stands in for the main window at a screen edge. The first tests fix
 * the arithmetic of its rectangle and check that show passes it on to the window and reveals the
 * one matching colour control. The pointer tests follow a move over the strip to the delegate and
 * to the closing of the window, which a guard holds back for the first second. The last one covers
 * the shared pointer to the latest strip.
 */
#include "CountingDelegate.h"
#include "FakeKitWindow.h"
#include "FloaterUiFixture.h"

#include "floater/ui/BorderDialog.h"

using namespace floater::kit;

TEST_F(FloaterUiTest, TheStripStandsTwoPixelsWideAlongTheEdgeOfItsSide)
{
    // Side 1 is the top, 2 the left and 3 the right edge. Only the thickness scales: factor 1.5
    // gives 2 x 1.5 = 3, so the right strip runs from 1917 to 1920, while its length stays 73,
    // from 400 to 473.
    const struct {
        int side;
        float factor;
        const char* shown;
        KitRect place;
    } cases[] = {
        {3, 1.0f, "borderRightBg", {1918, 400, 1920, 473}},
        {3, 1.5f, "borderRightBg", {1917, 400, 1920, 473}},
        {2, 1.0f, "borderLeftBg", {0, 400, 2, 473}},
        {1, 1.0f, "borderTopBg", {600, 0, 920, 2}},
    };
    for (const auto& c : cases) {
        // For the right side x is the edge itself and the strip grows inwards from it; on the left
        // and at the top it starts at 0.
        const KitRect place = BorderDialog::stripRect(c.side, c.side == 1 ? 600 : c.side == 2 ? 0 : 1920,
                                                      c.side == 1 ? 0 : 400, 320, 73, c.factor);
        EXPECT_EQ(place.left, c.place.left) << c.side << " " << c.factor;
        EXPECT_EQ(place.top, c.place.top) << c.side;
        EXPECT_EQ(place.right, c.place.right) << c.side << " " << c.factor;
        EXPECT_EQ(place.bottom, c.place.bottom) << c.side;

        // The fake gets the size of the strip, so that the fill check below measures against the
        // right width.
        FakeKitWindow window({place.width(), place.height()});
        BorderDialog strip(&window, c.factor);
        strip.show(c.side, c.side == 1 ? 600 : c.side == 2 ? 0 : 1920, c.side == 1 ? 0 : 400, 320, 73);
        // Shown only where it belongs, by the placing.
        EXPECT_EQ(window.shows, 0);
        ASSERT_EQ(window.placed.size(), 1u) << c.side;
        EXPECT_EQ(window.placed[0].x, c.place.left) << c.side << " " << c.factor;
        EXPECT_EQ(window.placed[0].y, c.place.top) << c.side;
        EXPECT_TRUE(strip.paintManager().findControl(c.shown)->isVisible()) << c.side;
        // The orange fills the window.
        EXPECT_EQ(strip.paintManager().findControl(c.shown)->getPos().right, place.width()) << c.side;
        EXPECT_EQ(window.taskbar, std::vector<bool>{false});
    }
}

TEST_F(FloaterUiTest, AStripOfAnotherSideStaysWhereItWasMade)
{
    FakeKitWindow window;
    BorderDialog strip(&window, 1.0f);
    // Side 7 matches no edge: the window is not moved and no colour appears, but it is still kept
    // off the taskbar.
    strip.show(7, 1920, 400, 320, 73);
    EXPECT_TRUE(window.placed.empty());
    for (const char* name : {"borderTopBg", "borderLeftBg", "borderRightBg"})
        EXPECT_FALSE(strip.paintManager().findControl(name)->isVisible()) << name;
    EXPECT_EQ(window.taskbar, std::vector<bool>{false});
}

TEST_F(FloaterUiTest, ThePointerWakesTheMainWindowOnlyAfterTheFirstSecond)
{
    FakeKitWindow window;
    CountingDelegate delegate;
    auto strip = std::make_unique<BorderDialog>(&window, 1.0f);
    strip->setDelegate(&delegate);
    strip->show(3, 1920, 400, 320, 73);
    strip->paintManager().mouseMove({0, 10});
    // One millisecond short of the guard's end. The moves up to here are dropped, not saved for
    // later.
    strip->paintManager().advanceClock(999);
    strip->paintManager().mouseMove({1, 10});
    EXPECT_EQ(delegate.hovered, 0);
    EXPECT_TRUE(window.closes.empty());
    // 999 + 1 = 1000 ends the guard, yet nothing happens until the pointer moves again.
    strip->paintManager().advanceClock(1);
    EXPECT_FALSE(strip->isGuarded());
    strip->paintManager().mouseMove({1, 11});
    EXPECT_EQ(delegate.hovered, 1);
    EXPECT_EQ(window.closes, std::vector<int>{1});
}

TEST_F(FloaterUiTest, WithoutADelegateThePointerDoesNothing)
{
    FakeKitWindow window;
    BorderDialog strip(&window, 1.0f);
    strip.show(3, 1920, 400, 320, 73);
    // The guard is over, so the missing delegate is the only thing that holds the closing back.
    strip.paintManager().advanceClock(1000);
    strip.paintManager().mouseMove({0, 10});
    EXPECT_TRUE(window.closes.empty());
}

TEST_F(FloaterUiTest, CloseCurrentClosesTheLatestStripOnly)
{
    // With no strip alive the call must simply do nothing.
    BorderDialog::closeCurrent();
    FakeKitWindow first;
    FakeKitWindow second;
    {
        BorderDialog a(&first, 1.0f);
        BorderDialog b(&second, 1.0f);
        EXPECT_EQ(BorderDialog::current(), &b);
        // Only asks the window to close; the strip object lives on until the end of the block.
        BorderDialog::closeCurrent();
        EXPECT_TRUE(first.closes.empty());
        EXPECT_EQ(second.closes, std::vector<int>{1});
    }
    // With both strips destroyed the pointer must be null and not lead back to the earlier one.
    EXPECT_EQ(BorderDialog::current(), nullptr);
}
