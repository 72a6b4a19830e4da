// The trading user menu as a member meets it in the running program: the
// top bar's account button opens it, a click on its demo account card opens
// the trading area on the demo page, and the menu goes, as after any of its
// items; in both languages and at both interface scales. Points are those of
// the window at scale 1 from its top right, times the scale.
#include "MemberJourney.h"

#include <cmath>

namespace {

class UserMenuJourney : public MemberJourney {
protected:
    void openTheMenuThenItsDemoCard()
    {
        StoredPairRun signedIn = startInLanguage();
        ASSERT_FALSE(HasFatalFailure());
        SpawnedProgram* run = signedIn.run.get();
        const Window window = signedIn.window;
        ASSERT_TRUE(waitForLog(*run, "login transaction gateway ok")) << programLog();

        const auto scaled = [this](double points) { return int(std::lround(points * interfaceScale)); };
        const Geometry shown = geometry(window);
        // The menu hangs from the button's foot, its right edge under the
        // button's middle, 40 points from the window's.
        const int buttonX = shown.width - scaled(40), barBottom = scaled(kAccountButtonFoot);
        const Box menu{buttonX - scaled(598), barBottom, scaled(598), scaled(360)};
        const size_t logged = programLog().size();
        ASSERT_TRUE(clickThenStill(window, buttonX, barBottom - scaled(30), menu)) << "no user menu";
        ASSERT_TRUE(waitForLogAfter(*run, "OrderUserPanel::showPanel", logged)) << programLog();

        // The card stands in the upper half of the menu's left part (no
        // bank sign-in): its middle 209 points right of the menu's left edge
        // and 131 below its top. The items' column at the menu's right then
        // shows the panes again, which never hold still under it.
        const Screenshot open = pictureOf(window);
        const Box items{buttonX - scaled(180), barBottom + scaled(10), scaled(170), scaled(300)};
        const size_t beforeCard = programLog().size();
        clickAt(window, menu.x + scaled(209), barBottom + scaled(131));
        EXPECT_TRUE(waitForLogAfter(*run, "TransactionMaster::resize", beforeCard)) << programLog();
        EXPECT_TRUE(waitFor([&] {
            return pictureOf(window).countDiffering(open, items) > items.width * items.height / 2;
        })) << "the menu stayed";
        EXPECT_EQ(missingTexts(), "");
        EXPECT_FALSE(run->finished()) << run->output();
    }
};

TEST_P(UserMenuJourney, TheDemoCardOpensTheDemoPageAndTheMenuGoes)
{
    openTheMenuThenItsDemoCard();
}

class UserMenuAtLargerScale : public UserMenuJourney {
protected:
    void SetUp() override
    {
        interfaceScale = 1.5;
        UserMenuJourney::SetUp();
    }
};

TEST_P(UserMenuAtLargerScale, TheDemoCardOpensTheDemoPageAndTheMenuGoes)
{
    openTheMenuThenItsDemoCard();
}

INSTANTIATE_TEST_SUITE_P(Languages, UserMenuJourney,
                         testing::Values(JourneyLanguage{"english", false}, JourneyLanguage{"chinese", true}),
                         journeyLanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, UserMenuAtLargerScale,
                         testing::Values(JourneyLanguage{"english", false}, JourneyLanguage{"chinese", true}),
                         journeyLanguageName);

}  // namespace
