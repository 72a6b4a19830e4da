/*
 * Drives a NewsDialog through its life, from sliding in to closing, against a fake window and a
 * fake main program that record what the dialog asks of them. The fixture builds a filled dialog,
 * and time moves only when a test advances the paint manager's clock, so positions and states can
 * be checked at exact steps. A test first places the window, usually through slideIn(), then steps
 * or clicks, and finally reads the recorded moves, closes, messages and delegate counts.
 */
#include "FakeKitWindow.h"
#include "FakeMainProgram.h"
#include "FloaterUiFixture.h"

#include "floater/ui/Control.h"
#include "floater/ui/NewsDelegate.h"
#include "floater/ui/NewsDialog.h"

using namespace floater::kit;

namespace {

// Counts calls instead of setting flags, so a notification sent twice fails a test that expects 1.
class CountingNewsDelegate : public NewsDelegate {
public:
    void onNewsShown() override { ++shown; }
    void onNewsClosed() override { ++closed; }
    int shown = 0;
    int closed = 0;
};

// A popup with its window in a 1920 x 1040 work area, placed and slid in.
class NewsDialogTest : public FloaterUiTest {
protected:
    void SetUp() override
    {
        FloaterUiTest::SetUp();
        makeDialog();
    }

    void makeDialog()
    {
        // Also replaces an earlier dialog, which lets a test start again from a fresh one.
        dialog = std::make_unique<NewsDialog>(1.0f, &mainProgram);
        auto owned = std::make_unique<FakeKitWindow>(KitPoint{300, 170});
        // The pointer is taken before the move, since owned is null afterwards.
        window = owned.get();
        dialog->setWindow(std::move(owned));
        dialog->setDelegate(&delegate);
        // The id holds a space on purpose: if starting the program split it, the argument list
        // would no longer be the expected two entries.
        dialog->setContent("7 --x", L"2026-12-16 09:30:00", L"Gold breaks out", 1, true);
    }

    void steps(int count) { dialog->paintManager().advanceClock(int64_t(count) * NewsDialog::kStepMs); }

    void slideIn()
    {
        dialog->placeWindow();
        // Stepping singly stops on the very step that reaches Shown, so later step counts start
        // from there. The check on closes ends the loop if the popup closes instead.
        while (dialog->getState() != NewsDialog::Shown && window->closes.empty())
            steps(1);
    }

    FakeMainProgram mainProgram;
    CountingNewsDelegate delegate;
    std::unique_ptr<NewsDialog> dialog;
    FakeKitWindow* window = nullptr;
};

TEST_F(NewsDialogTest, SlidesInFromTheRightToTheBottomRightCornerOfTheWorkArea)
{
    dialog->placeWindow();
    // Gives 1610, 860: the work area less the window size and a margin of 10.
    const KitPoint target{1920 - 300 - 10, 1040 - 170 - 10};
    EXPECT_EQ(dialog->getTarget().x, target.x);
    EXPECT_EQ(dialog->getTarget().y, target.y);
    ASSERT_EQ(window->placed.size(), 1u);
    // The window starts one width to the right, at 1910, then moves 100 a step: 1810, 1710, 1610.
    EXPECT_EQ(window->placed[0].x, target.x + 300);
    EXPECT_EQ(delegate.shown, 1);
    EXPECT_EQ(dialog->getState(), NewsDialog::SlidingIn);

    steps(1);
    ASSERT_EQ(window->moves.size(), 1u);
    EXPECT_EQ(window->moves[0].x, target.x + 200);
    steps(2);
    EXPECT_EQ(window->moves.back().x, target.x);
    EXPECT_EQ(dialog->getState(), NewsDialog::Shown);
}

TEST_F(NewsDialogTest, StaysTwoHundredStepsThenSlidesOutAndClosesTellingItsDelegate)
{
    slideIn();
    steps(200);
    EXPECT_EQ(dialog->getState(), NewsDialog::Shown);
    // The stay includes step 200; step 201 is the first to slide out.
    steps(1);
    EXPECT_EQ(dialog->getState(), NewsDialog::SlidingOut);
    // The bound keeps a popup that never closes from hanging the test.
    for (int i = 0; i < 10 && window->closes.empty(); ++i)
        steps(1);
    EXPECT_EQ(window->closes, std::vector<int>{1});
    EXPECT_EQ(delegate.closed, 1);
    EXPECT_EQ(dialog->getState(), NewsDialog::Closing);
    // The window's left edge went past the resting place plus one width.
    EXPECT_GT(window->moves.back().x + 100, dialog->getTarget().x + 300);
}

TEST_F(NewsDialogTest, AWaitingItemShortensTheStayOrEndsItAtOnce)
{
    const struct {
        int shownBefore;
        bool closesAtOnce;
    } cases[] = {{50, false}, {150, true}};
    // With a limit of 120, a popup shown for 50 steps stays for 70 more and leaves on the next,
    // while one shown for 150 is already over and leaves inside the call, without a step.
    for (const auto& c : cases) {
        makeDialog();
        slideIn();
        steps(c.shownBefore);
        dialog->setDisplayLimit(120);
        EXPECT_EQ(dialog->getState() == NewsDialog::SlidingOut, c.closesAtOnce) << c.shownBefore;
        if (!c.closesAtOnce) {
            steps(120 - c.shownBefore);
            EXPECT_EQ(dialog->getState(), NewsDialog::Shown);
            steps(1);
            EXPECT_EQ(dialog->getState(), NewsDialog::SlidingOut);
        }
    }
}

TEST_F(NewsDialogTest, TheCloseButtonSlidesItOut)
{
    slideIn();
    Control* close = dialog->paintManager().findControl("closebtn");
    ASSERT_NE(close, nullptr);
    dialog->paintManager().sendNotify(close, "click");
    EXPECT_EQ(dialog->getState(), NewsDialog::SlidingOut);
}

TEST_F(NewsDialogTest, AClickOnTheBodyOpensTheNewsOnceWithinFiftySteps)
{
    slideIn();
    mainProgram.running = true;
    // The title band opens nothing.
    dialog->onNewsClick({150, 29});
    EXPECT_TRUE(mainProgram.sent.empty());

    // Both clicks fall on the same step, so only the first sends the id.
    dialog->onNewsClick({150, 100});
    dialog->onNewsClick({150, 100});
    using Sent = std::vector<std::pair<unsigned, std::string>>;
    EXPECT_EQ(mainProgram.sent, (Sent{{67u, "7 --x"}}));
    EXPECT_EQ(mainProgram.forwards, 1);
    // A click exactly 50 steps later is still ignored. It doesn't restart the wait either, as the
    // click one step after it is accepted.
    steps(50);
    dialog->onNewsClick({150, 100});
    EXPECT_EQ(mainProgram.sent.size(), 1u);
    steps(1);
    // With the main program not running, the click starts it with arguments instead of sending a
    // message.
    mainProgram.running = false;
    dialog->onNewsClick({150, 100});
    // The id stays one argument, whatever it holds.
    EXPECT_EQ(mainProgram.starts, (std::vector<std::vector<std::string>>{{"-news", "7 --x"}}));
    EXPECT_EQ(dialog->getState(), NewsDialog::Shown);
}

TEST_F(NewsDialogTest, TheReleaseOfTheButtonReachesTheClickHandling)
{
    slideIn();
    mainProgram.running = true;
    // Goes through the paint manager's mouse input rather than calling onNewsClick directly.
    dialog->paintManager().buttonDown({150, 100});
    dialog->paintManager().buttonUp({150, 100});
    EXPECT_EQ(mainProgram.sent.size(), 1u);
}

TEST_F(NewsDialogTest, SkinAndLanguageChooseColoursAndTitle)
{
    const struct {
        int skin;
        int language;
        uint32_t content;
        uint32_t top;
        const char* shownTitle;
    } cases[] = {{0, 1, 0xFFFFFFFF, 0xFF171E31, "settingTitle"}, {1, 2, 0xFF3D3E3F, 0xFFEBEEF1, "settingTitle0"}};
    for (const auto& c : cases) {
        // The language is set before the skin is applied, and the title's visibility is read after
        // both.
        QuorvanData::getInstance()->setLanguage(c.language);
        applySkinToAll(c.skin);
        PaintManager& manager = dialog->paintManager();
        EXPECT_EQ(manager.findControl("newsContent")->getTextColor(), c.content) << c.skin;
        EXPECT_EQ(manager.findControl("topBg")->getBkColor(), c.top) << c.skin;
        EXPECT_TRUE(manager.findControl(c.shownTitle)->isVisible()) << c.language;
        // The std::string makes this compare text; two const char pointers would compare
        // addresses.
        const std::string other = std::string(c.shownTitle) == "settingTitle" ? "settingTitle0" : "settingTitle";
        EXPECT_FALSE(manager.findControl(other)->isVisible()) << c.language;
    }
    EXPECT_EQ(dialog->paintManager().findControl("newsContent")->getText(), L"Gold breaks out");
    EXPECT_EQ(dialog->getNewsId(), "7 --x");
}

} // namespace
