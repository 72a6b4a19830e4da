// The bank account as a member meets it in the running program, against the
// market peer's bank desk: the account card offered at the start, the bank
// sign-in from it, the trading area on the bank page, an order placed from
// the bank order entry and cancelled from its row, a buy and a sell from a
// bank contract's chart, the funds page with its date pickers and the daily
// statement. The Chinese case switches the language once the bank page
// shows; one more case starts at the 150 % interface scale.
#include "ProgramRunFixture.h"

#include <utility>

namespace {

struct BankJourneyLanguage {
    const char* name;
    // Switched to through the settings dialog once the bank page shows.
    bool chinese;
};
void PrintTo(const BankJourneyLanguage& c, std::ostream* out) { *out << c.name; }

class BankJourney : public ProgramRunTest {
protected:
    // Whether the box holds at least a share of pixels of the colour.
    bool covers(Window window, const Box& box, uint32_t colour, int share)
    {
        return pictureOf(window).count(box, colour) * share >= box.width * box.height;
    }

    // Whether every pixel of the box is within a few steps of the colour in
    // each channel (the picture's blending moves some by one or two).
    bool coversNearly(Window window, const Box& box, uint32_t colour)
    {
        const auto near = [colour](uint32_t pixel) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 4)
                    return false;
            return true;
        };
        const Screenshot picture = pictureOf(window);
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                if (!near(picture.pixel(x, y)))
                    return false;
        return true;
    }

    // A click, then the log line after what was logged before it.
    bool clickForLog(SpawnedProgram& run, Window window, int x, int y, const std::string& line)
    {
        const size_t before = programLog().size();
        clickAt(window, x, y);
        return waitForLogAfter(run, line, before);
    }
};

class BankTradingJourney : public BankJourney, public testing::WithParamInterface<BankJourneyLanguage> {};

// Points of the 1600 x 1000 window at scale 1, from its top left.
// The account card (400 wide, centred): its log-in button under the picture.
constexpr int kCardLoginX = kScreenWidth / 2, kCardLoginY = 662;
// The bank sign-in (487 x 355, centred): the password row, the log-in button.
constexpr int kPasswordX = kScreenWidth / 2 + 50, kPasswordY = 517;
constexpr int kSignInX = kScreenWidth / 2, kSignInY = 617;
// The member's bulletin, back after the bank sign-in (480 x 256, centred
// below the caption band): its "Close", and the empty band under its top
// edge, right of its kind name, in its colour, skin colour 7.
constexpr int kBulletinCloseX = 968, kBulletinCloseY = 611;
const Box kBulletinBand{700, 389, 330, 18};
constexpr uint32_t kBulletinColour = 0x1C1F2E;
// The trading area's bank page beside the news column (both 400 wide),
// from the top bar to the status bar: the placeholder's order button, the
// funds button, the list chooser and its deferred orders, the first row of
// a list (20 points lower in Chinese) and its cancel button.
constexpr int kPageLeft = kLeftColumnWidth + 401, kPageBottom = kScreenHeight - 30;
constexpr int kPlaceOrderX = kPageLeft + 200, kPlaceOrderY = 783;
constexpr int kFundsX = kPageLeft + 350, kFundsY = 283;
constexpr int kChooserX = kPageLeft + 110, kChooserY = 334, kDeferredOrdersY = 489;
constexpr int kFirstOrderY = 460, kCancelX = kPageLeft + 320;
// The bank order entry (580 x 520, centred): its price field and its buy
// button; the order confirmation's "yesTrade".
constexpr int kEntryPriceX = 956, kEntryPriceY = 420;
constexpr int kEntryBuyX = 809, kEntryBuyY = 584;
constexpr int kConfirmYesX = kScreenWidth / 2 + 75, kConfirmYesY = 563;
// The first chart pane, right of the page: its name (which opens the symbol
// search), the search's second row (Ag(T+D) for "ag"), the pane's top
// (where its tool row shows) and the tool row's "Trade"; the quick order
// panel's buy and sell buttons in the pane's right column.
constexpr int kPaneNameX = 979, kPaneNameY = 106, kSearchSilverX = 1221, kSearchSilverY = 313;
constexpr int kPaneTopX = 1100, kPaneTopY = 106, kPaneTradeX = 1013, kPaneTradeY = 153;
constexpr int kQuickOrderX = 1150, kQuickBuyY = 307, kQuickSellY = 397;
// The funds page (520 wide, centred): its transfers and deposit tabs (the
// strip moves up on the transfers), the transfers' date buttons, the daily
// statement link; the date picker's first of the month and its OK.
constexpr int kTransfersTabX = 957, kTransfersTabY = 454, kDepositTabX = 630, kDepositTabY = 244;
constexpr int kStartDateX = 635, kEndDateX = 851, kDateY = 325;
constexpr int kDailyStatementX = 575, kDailyStatementY = 795;
constexpr int kFirstOfMonthX = 859, kFirstOfMonthY = 285, kPickerOkX = 900, kPickerOkY = 490;

TEST_P(BankTradingJourney, SignInFromTheCardTradeAndCancelThenFundsAndAStatement)
{
    // The peer's member owns the bank customer "600100" ("bank1234", client
    // id 880001), not signed in to the bank.
    StoredPairRun signedIn = startWithStoredPair(true);
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    ASSERT_TRUE(waitForLog(*run, "login transaction gateway ok")) << programLog();
    const Window window = signedIn.window;

    // The card is offered once the trade gateway told the customer's state;
    // its log-in button opens the bank sign-in with the client id filled
    // in; the password and "Login" sign in.
    ASSERT_TRUE(waitForLog(*run, "BusinessManager::businessLoginDealWith 3")) << programLog();
    // The card's lower part: its sparks fly above.
    ASSERT_TRUE(waitUntilStill(window, Box{600, 600, 400, 90})) << "no card";
    // The card's gold buttons: the open button's fill, left of its words,
    // above the log-in button.
    const Box cardButtons{590, 615, 420, 60};
    const uint32_t gold = pictureOf(window).pixel(kCardLoginX - 90, kCardLoginY - 33);
    const int goldShown = pictureOf(window).count(cardButtons, gold);
    ASSERT_GT(goldShown, 20);
    ASSERT_TRUE(clickThenStill(window, kCardLoginX, kCardLoginY, Box{560, 320, 480, 360})) << "no sign-in";
    clickAt(window, kPasswordX, kPasswordY);
    for (char key : std::string("bank1234"))
        pressKey(window, std::string(1, key));
    clickAt(window, kSignInX, kSignInY);
    ASSERT_TRUE(waitForLog(*run, "BusinessManager::updateBusinessData 1")) << programLog();

    // The trading area shows the bank page: no position yet, so the
    // placeholder with its order button; the card is not offered again.
    ASSERT_TRUE(waitForLog(*run, "TransactionOrderEmpty::show")) << programLog();
    const Box page{kPageLeft, kTopBarBottom, 390, kPageBottom - kTopBarBottom};
    // The member's bulletin, back over the page once the popups went: its
    // green "Close" first.
    const Box bulletinClose{kBulletinCloseX - 30, kBulletinCloseY - 12, 60, 25};
    ASSERT_TRUE(waitFor([&] { return covers(window, bulletinClose, kButtonColour, 2); })) << "no bulletin";
    // Seen whole, over the page and the panes: its top band, across the
    // page's list headers and into the first pane, is its own colour.
    ASSERT_TRUE(waitUntilStill(window, kBulletinBand));
    EXPECT_TRUE(coversNearly(window, kBulletinBand, kBulletinColour)) << "the bulletin stands under the page";
    ASSERT_TRUE(pressUntilGone(window, bulletinClose, kBulletinCloseX, kBulletinCloseY)) << "the bulletin stayed";
    ASSERT_TRUE(waitUntilStill(window, page));
    // The rest of the way in the language of the case.
    if (GetParam().chinese) {
        ASSERT_NO_FATAL_FAILURE(switchToChinese(*run, window));
        ASSERT_TRUE(waitUntilStill(window, page));
    }
    EXPECT_LT(pictureOf(window).count(cardButtons, gold), goldShown / 4) << "the card came back";

    // The placeholder's order button opens the bank order entry on silver;
    // a limit far below the market waits at the bank.
    const Box entry{kScreenWidth / 2 - 290, kScreenHeight / 2 - 260, 580, 520};
    ASSERT_TRUE(clickThenStill(window, kPlaceOrderX, kPlaceOrderY, entry)) << "no order entry";
    clickAt(window, kEntryPriceX, kEntryPriceY);
    for (const char* digit : {"6", "0", "0", "0"})
        pressKey(window, digit);
    ASSERT_TRUE(clickThenStill(window, kEntryBuyX, kEntryBuyY,
                               Box{kScreenWidth / 2 - 150, kScreenHeight / 2 - 100, 300, 200}))
        << "no confirmation";
    ASSERT_TRUE(clickForLog(*run, window, kConfirmYesX, kConfirmYesY, "BusinessManager::spotDeferredCall Ag(T+D)"))
        << programLog();
    EXPECT_TRUE(waitForLog(*run, "HandleID: 4502, return code 0")) << programLog();

    // The deferred orders in the chooser; the order's row cancels it.
    ASSERT_TRUE(waitUntilStill(window, page));
    const Box chooserList{kChooserX - 90, kChooserY + 25, 180, 140};
    ASSERT_TRUE(clickThenStill(window, kChooserX, kChooserY, chooserList)) << "no chooser";
    ASSERT_TRUE(clickThenStill(window, kChooserX, kDeferredOrdersY, chooserList)) << "no orders";
    // The order waits at the top of the list: its row's "Cancel" cancels it.
    // In Chinese the lists start 20 points lower.
    const int firstOrderY = kFirstOrderY + (GetParam().chinese ? 20 : 0);
    ASSERT_TRUE(clickForLog(*run, window, kCancelX, firstOrderY, "HandleID: 4501, return code 0")) << programLog();

    // The first pane on the silver: its name, "ag" in the search, the
    // contract's row. Its tool row's "Trade" opens the quick order panel.
    ASSERT_TRUE(waitUntilStill(window, page));
    const Box search{900, 120, 680, 560};
    ASSERT_TRUE(clickThenStill(window, kPaneNameX, kPaneNameY, search)) << "no symbol search";
    // The search fills its list over a few frames: the row is clicked once
    // the list has changed and holds still.
    const Screenshot unsearched = pictureOf(window);
    for (const char* key : {"a", "g"})
        pressKey(window, key);
    ASSERT_TRUE(waitForChangeThenStill(window, unsearched, Box{search.x, 200, search.width, 400})) << "no search";
    ASSERT_TRUE(clickThenStill(window, kSearchSilverX, kSearchSilverY, search)) << "no silver";
    // The tool row shows while the pointer is over the pane's top.
    const Screenshot unhovered = pictureOf(window);
    moveTo(window, kPaneTopX, kPaneTopY);
    ASSERT_TRUE(waitForChangeThenStill(window, unhovered, Box{kPaneTradeX - 60, kPaneTradeY - 15, 120, 30}))
        << "no tool row";
    const Box quickOrder{kQuickOrderX - 70, kTopBarBottom, 140, 330};
    ASSERT_TRUE(clickThenStill(window, kPaneTradeX, kPaneTradeY, quickOrder)) << "no quick order";
    // A buy and a sell at the market, each confirmed: the bank fills both,
    // and the page's orders list shows them on top.
    const Box firstOrder{kPageLeft, firstOrderY - 20, 330, 40};
    for (const auto& [buttonY, side] : {std::pair<int, const char*>{kQuickBuyY, "B"}, {kQuickSellY, "S"}}) {
        const Screenshot listed = pictureOf(window);
        ASSERT_TRUE(clickThenStill(window, kQuickOrderX, buttonY,
                                   Box{kScreenWidth / 2 - 150, kScreenHeight / 2 - 100, 300, 200}))
            << "no confirmation of " << side << programLog();
        clickAt(window, kConfirmYesX, kConfirmYesY);
        EXPECT_TRUE(signedIn.peer.program->waitForOutput(std::string("Ag(T+D) ") + side + " market price "))
            << signedIn.peer.program->output();
        EXPECT_TRUE(waitForChangeThenStill(window, listed, firstOrder)) << "the list did not show " << side;
    }
    EXPECT_NE(signedIn.peer.program->output().find("lots 1 filled"), std::string::npos)
        << signedIn.peer.program->output();

    // The funds page, its records' date pickers, and the daily statement.
    ASSERT_TRUE(waitUntilStill(window, page));
    const Box funds{540, 170, 520, 660};
    ASSERT_TRUE(clickThenStill(window, kFundsX, kFundsY, funds)) << "no funds page";
    ASSERT_TRUE(clickThenStill(window, kTransfersTabX, kTransfersTabY, funds)) << "no transfers";
    // The start date: the picker's first of the month, its OK.
    const Box picker{740, 100, 330, 420};
    ASSERT_TRUE(clickThenStill(window, kStartDateX, kDateY, picker)) << "no date picker";
    clickAt(window, kFirstOfMonthX, kFirstOfMonthY);
    ASSERT_TRUE(clickThenStill(window, kPickerOkX, kPickerOkY, picker)) << "the picker stayed";
    // The end date: today, as the picker opens; both dates ask for the
    // transfers between them.
    ASSERT_TRUE(clickThenStill(window, kEndDateX, kDateY, picker)) << "no date picker";
    const size_t beforeEnd = programLog().size();
    clickAt(window, kPickerOkX, kPickerOkY);
    ASSERT_TRUE(waitForLogAfter(*run, "HandleID: 4016, return code 0", beforeEnd)) << programLog();
    ASSERT_TRUE(waitUntilStill(window, funds));
    // Back on the deposit tab, its daily statement link.
    ASSERT_TRUE(clickThenStill(window, kDepositTabX, kDepositTabY, funds));
    ASSERT_TRUE(clickForLog(*run, window, kDailyStatementX, kDailyStatementY, "HandleID: 4003, return code 0"))
        << programLog();
    EXPECT_EQ(missingTexts(), "");
    EXPECT_FALSE(run->finished()) << run->output();
}

INSTANTIATE_TEST_SUITE_P(Languages, BankTradingJourney,
                         testing::Values(BankJourneyLanguage{"english", false}, BankJourneyLanguage{"chinese", true}),
                         [](const testing::TestParamInfo<BankJourneyLanguage>& info) {
                             return std::string(info.param.name);
                         });

// A point of a popup centred on the screen at the 150 % interface scale:
// the point of scale 1 taken from the screen's centre, times 1.5 (across,
// the fixture's centredX).
constexpr int largeY(int y) { return kScreenHeight / 2 + (y - kScreenHeight / 2) * 3 / 2; }
// The bank page's placeholder order button at 150 %, right of the wider
// news column.
constexpr int kLargePlaceOrderX = 995, kLargePlaceOrderY = 856;

// At the 150 % interface scale, asked for by the stored settings at the
// start: the card's log-in, the bank sign-in, the bulletin closed, and a
// limit far below the market from the bank page's order entry, whose
// confirmation (with its warning) is answered through its own button; then
// the user menu's demo card opens the demo page.
TEST_F(BankJourney, AtTheLargeScaleSignInFromTheCardAndPlaceAnOrder)
{
    interfaceScale = 1.5;
    StoredPairRun signedIn = startWithStoredPair(true);
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    ASSERT_TRUE(waitForLog(*run, "BusinessManager::businessLoginDealWith 3")) << programLog();
    ASSERT_TRUE(waitUntilStill(window, Box{500, largeY(620), 600, 120})) << "no card";
    ASSERT_TRUE(clickThenStill(window, centredX(kCardLoginX), largeY(kCardLoginY), Box{440, 260, 720, 520}))
        << "no sign-in";
    clickAt(window, centredX(kPasswordX), largeY(kPasswordY));
    for (char key : std::string("bank1234"))
        pressKey(window, std::string(1, key));
    clickAt(window, centredX(kSignInX), largeY(kSignInY));
    ASSERT_TRUE(waitForLog(*run, "BusinessManager::updateBusinessData 1")) << programLog();
    ASSERT_TRUE(waitForLog(*run, "TransactionOrderEmpty::show")) << programLog();

    const Box bulletinClose{centredX(kBulletinCloseX) - 45, largeY(kBulletinCloseY) - 18, 90, 36};
    ASSERT_TRUE(waitFor([&] { return covers(window, bulletinClose, kButtonColour, 2); })) << "no bulletin";
    // Its body under its text (720 x 384, centred below the caption band),
    // across the page's list headers, seen whole.
    const Box largeBand{450, 585, 250, 25};
    ASSERT_TRUE(waitUntilStill(window, largeBand));
    EXPECT_TRUE(coversNearly(window, largeBand, kBulletinColour)) << "the bulletin stands under the page";
    ASSERT_TRUE(pressUntilGone(window, bulletinClose, centredX(kBulletinCloseX), largeY(kBulletinCloseY)))
        << "the bulletin stayed";

    const Box entry{centredX(kScreenWidth / 2 - 290), largeY(kScreenHeight / 2 - 260), 870, 780};
    ASSERT_TRUE(clickThenStill(window, kLargePlaceOrderX, kLargePlaceOrderY, entry)) << "no order entry";
    clickAt(window, centredX(kEntryPriceX), largeY(kEntryPriceY));
    for (const char* digit : {"6", "0", "0", "0"})
        pressKey(window, digit);
    ASSERT_TRUE(clickThenStill(window, centredX(kEntryBuyX), largeY(kEntryBuyY),
                               Box{centredX(kScreenWidth / 2 - 150), largeY(kScreenHeight / 2 - 100), 450, 300}))
        << "no confirmation";
    ASSERT_TRUE(clickForLog(*run, window, centredX(kConfirmYesX), largeY(kConfirmYesY),
                            "BusinessManager::spotDeferredCall Ag(T+D)"))
        << programLog();
    EXPECT_TRUE(waitForLog(*run, "HandleID: 4502, return code 0")) << programLog();

    // The trading area closed by its button in the left column, the user
    // menu from the account button: its demo card, below the bank's place,
    // opens the demo page (no hidden panel's field takes the press).
    ASSERT_TRUE(clickThenStill(window, 44, 530, Box{610, 200, 580, 600})) << "the trading area stayed";
    const Box menu{kScreenWidth - 60 - 897, 127, 897, 540};
    ASSERT_TRUE(clickThenStill(window, kScreenWidth - 60, 82, menu)) << "no user menu";
    EXPECT_TRUE(clickForLog(*run, window, menu.x + 313, menu.y + 540 - 107, "TransactionMaster::resize"))
        << "the demo card opened nothing";
    EXPECT_EQ(missingTexts(), "");
    EXPECT_FALSE(run->finished()) << run->output();
}

}  // namespace
