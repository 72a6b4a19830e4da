// The demo account and the price alerts as a member meets them in the
// running program, against the market peer's demo engine and alert service:
// an order bought from a chart pane, its stops set from the suggestions,
// closed; a pending order placed from the trading area's empty page after
// picking a symbol, and cancelled; the history; a price alert set by typing, on the side
// clicked. Points are those of the 1600 x 1000 window at scale 1, from its
// top left; the peer's journal lines tell what reached it.
#include "MemberJourney.h"
#include "ShownLabels.h"

namespace {

// The trading area's page beside the news column, which a first start
// opens: the empty list's order button, the first ticket's row and the
// row menu under it (new order, close or cancel, modify), the history.
constexpr int kPlaceOrderX = 663, kPlaceOrderY = 783;
constexpr int kTicketX = 657, kTicketY = 458;
constexpr int kMenuY = 510, kMenuCloseX = 650, kMenuModifyX = 785, kMenuCancelX = 750;
const Box kMenuRow{463, kMenuY - 20, 400, 40};
constexpr int kHistoryX = 743, kHistoryY = 334;
const Box kPage{463, kTopBarBottom, 400, 860};
// The order entry (460 x 380) and the stop entry (460 x 540), centred on
// the scene below the caption band; the alert popup (480 x 540) likewise.
const Box kEntry{570, 322, 460, 380};
const Box kStopEntry{570, 242, 460, 540};
const Box kAlertPopup{560, 242, 480, 540};
// Inside the oil pane, below the gold one, while the trading area is
// closed.
constexpr int kOilPaneX = 700, kOilPaneY = 700;
// In the order entry: the symbol and order-type drop-downs, the code
// picker's third code (the oil, whose ten ticks the market does not cross
// between two quotes), the order-type list's limit row, the limit price,
// the buy button of a market and of a limit order.
constexpr int kEntryX = 800, kSymbolRowY = 380, kOrderTypeRowY = 422;
constexpr int kOilX = 760, kOilY = 578, kLimitRowY = 507, kLimitPriceY = 590;
constexpr int kBuyX = 687, kBuyMarketY = 652, kBuyLimitY = 662;
// The confirmations (300 x 200 and 320 x 200): "Yes" on the right.
constexpr int kYesX = 876, kYesY = 563;
const Box kConfirmation{650, 412, 300, 200};
// The notices at the bottom left.
const Box kNotice{70, 900, 300, 65};
// In the stop entry: both "Copy" buttons and "Submit".
constexpr int kCopyX = 980, kCopyStopY = 552, kCopyProfitY = 636, kSubmitY = 685;
// The gold pane's bell in its tool row (shown while the pointer is over
// the pane's top); in the alert popup the price fields, the rings, "OK".
constexpr int kPaneTopX = 1100, kPaneTopY = 106, kBellX = 923, kBellY = 153;
constexpr int kFieldX = 844, kRingX = 713, kUpperY = 463, kLowerY = 513, kOkY = 741;
// The price fields' "+" in the alert popup.
constexpr int kPlusX = 929;
// With the news column closed: two rows of the gold pane, near its top and
// its bottom, the add-alert bell of the price box that follows the pointer
// there, and the setting button of an alert line's label at the pane's
// right edge. The column through the price axis where the last price's
// tag shows, and the rows of the pane's chart.
constexpr int kNewsX = 30, kNewsY = 173;
constexpr int kHighAlertRowY = 190, kLowAlertRowY = 420, kPaneInsideX = 400, kAddAlertX = 736, kLineSettingX = 759;
constexpr int kPriceAxisX = 800, kChartTopY = 130, kChartBottomY = 470;

// The row of the gold pane's last-price tag: the only strongly coloured
// pixels (rising or falling) in the price axis while no line is set; -1
// without one.
int lastPriceRow(const Screenshot& picture)
{
    int first = -1, last = -1;
    for (int y = kChartTopY; y < kChartBottomY; ++y) {
        const uint32_t pixel = picture.pixel(kPriceAxisX, y);
        const int red = int(pixel >> 16 & 0xFF), green = int(pixel >> 8 & 0xFF), blue = int(pixel & 0xFF);
        if (std::max({red, green, blue}) - std::min({red, green, blue}) < 90)
            continue;
        if (first < 0)
            first = y;
        last = y;
    }
    return first < 0 ? -1 : (first + last) / 2;
}

class DemoTradingJourney : public MemberJourney {
protected:
    // The first row's menu under it: its few dim buttons change a few
    // pixels only.
    bool openRowMenu(Window window)
    {
        const Screenshot before = pictureOf(window);
        clickAt(window, kTicketX, kTicketY);
        return waitForChangeThenStill(window, before, kMenuRow);
    }

    // The oil picked in the order entry's symbol drop-down.
    void pickOil(Window window)
    {
        ASSERT_TRUE(clickThenStill(window, kEntryX, kSymbolRowY, Box{kEntry.x, 400, kEntry.width, 300}))
            << "no code picker";
        ASSERT_TRUE(clickThenStill(window, kOilX, kOilY, kEntry)) << "no symbol";
    }
};

// By clicks and keys in the running program: the oil chart's order entry
// left by Esc, then an oil buy at market from it; on the trading area's page its stops from the
// suggestions (on the profitable side), its close; from the empty page's
// button, a symbol picked, a limit buy far below the market, waiting, then
// cancelled; the history. Then the gold pane's
// bell: an upper alert price typed below the market is refused, the lower
// ring chosen and a lower price typed over the old one (Ctrl+A, Backspace)
// is what the peer keeps, and the bell then opens the list with it. Each
// step as the peer saw it.
TEST_P(DemoTradingJourney, TradeTheDemoAccountThenSetAnAlertByTyping)
{
    StoredPairRun signedIn = startInLanguage();
    ASSERT_FALSE(HasFatalFailure());
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    Peer& peer = signedIn.peer;
    ASSERT_TRUE(waitForLog(*run, "login transaction gateway ok")) << programLog();

    // "t" over the oil pane: the order entry on the pane's symbol. Esc
    // closes it (its dimmer goes from the whole window, and no question
    // to leave comes in its place); "t" again, and a buy.
    clickAt(window, kOilPaneX, kOilPaneY);
    const Screenshot beforeEntry = pictureOf(window);
    pressKey(window, "t");
    ASSERT_TRUE(waitForChangeThenStill(window, beforeEntry, kEntry)) << "no order entry";
    const Screenshot entryShown = pictureOf(window);
    pressKey(window, "Escape");
    ASSERT_TRUE(waitFor([&] {
        return pictureOf(window).countDiffering(entryShown, kEntry) > kEntry.width * kEntry.height / 2;
    })) << "Esc left the order entry open";
    const Screenshot afterEscape = pictureOf(window);
    pressKey(window, "t");
    ASSERT_TRUE(waitForChangeThenStill(window, afterEscape, kEntry)) << "no order entry after Esc";
    ASSERT_TRUE(clickThenStill(window, kBuyX, kBuyMarketY, kConfirmation)) << "no confirmation";
    clickAt(window, kYesX, kYesY);
    const std::string filled = peerLine(peer, "demo D\\d+ USOIL\\.\\w+ B 2 [^\\n]*");
    ASSERT_FALSE(filled.empty()) << peer.program->output();
    const std::string ticket = filled.substr(5, filled.find(' ', 5) - 5);
    ASSERT_TRUE(waitUntilStill(window, kEntry)) << "the confirmation stayed";

    // The left column's trading button: the demo page with the ticket.
    const size_t logged = programLog().size();
    clickAt(window, 30, kTopBarBottom + 270);
    ASSERT_TRUE(waitForLogAfter(*run, "TransactionMaster::resize", logged)) << programLog();
    ASSERT_TRUE(waitUntilStill(window, kPage));

    // The row's menu, "Modify": both suggestions copied and submitted.
    ASSERT_TRUE(openRowMenu(window)) << "no menu";
    ASSERT_TRUE(clickThenStill(window, kMenuModifyX, kMenuY, kStopEntry)) << "no stop entry";
    clickAt(window, kCopyX, kCopyStopY);
    clickAt(window, kCopyX, kCopyProfitY);
    clickAt(window, kEntryX, kSubmitY);
    const std::string stops = peerLine(peer, "demo " + ticket + " USOIL\\.\\w+ B 2 [^\\n]*stop [1-9][^\\n]*");
    ASSERT_FALSE(stops.empty()) << peer.program->output();
    // A buy's stop below its take-profit, both near the market.
    const double fill = field(stops, "fill");
    EXPECT_LT(field(stops, "stop"), field(stops, "take")) << stops;
    EXPECT_GT(field(stops, "stop"), fill * 0.99) << stops;
    EXPECT_LT(field(stops, "take"), fill * 1.01) << stops;
    ASSERT_TRUE(waitUntilStill(window, kPage));

    // The menu stays under the row: "Close", and the question's "Yes".
    ASSERT_TRUE(clickThenStill(window, kMenuCloseX, kMenuY, kConfirmation)) << "no question";
    clickAt(window, kYesX, kYesY);
    EXPECT_FALSE(peerLine(peer, "demo " + ticket + " \\S+ B 6").empty()) << peer.program->output();
    ASSERT_TRUE(waitUntilStill(window, kPage));

    // A limit buy at 50, far below the oil: it waits at the peer.
    ASSERT_TRUE(clickThenStill(window, kPlaceOrderX, kPlaceOrderY, kEntry)) << "no order entry";
    ASSERT_TRUE(clickThenStill(window, kEntryX, kOrderTypeRowY, Box{kEntry.x, 440, kEntry.width, 90}))
        << "no order types";
    ASSERT_TRUE(clickThenStill(window, kEntryX, kLimitRowY, kEntry)) << "no limit order";
    ASSERT_NO_FATAL_FAILURE(pickOil(window));
    retype(window, kEntryX, kLimitPriceY, "50");
    ASSERT_TRUE(clickThenStill(window, kBuyX, kBuyLimitY, kConfirmation)) << "no confirmation";
    clickAt(window, kYesX, kYesY);
    const std::string pending = peerLine(peer, "demo D\\d+ USOIL\\.\\w+ B 0 price 50\\.0+ [^\\n]*");
    ASSERT_FALSE(pending.empty()) << peer.program->output();
    const std::string order = pending.substr(5, pending.find(' ', 5) - 5);
    ASSERT_TRUE(waitUntilStill(window, kPage));

    // Its row's menu, "Cancel", and "Yes".
    ASSERT_TRUE(openRowMenu(window)) << "no menu";
    ASSERT_TRUE(clickThenStill(window, kMenuCancelX, kMenuY, kConfirmation)) << "no question";
    clickAt(window, kYesX, kYesY);
    EXPECT_FALSE(peerLine(peer, "demo " + order + " \\S+ B 4").empty()) << peer.program->output();
    ASSERT_TRUE(waitUntilStill(window, kPage));

    // The history in place of the page: the cancelled order and the closed
    // ticket.
    EXPECT_TRUE(clickThenStill(window, kHistoryX, kHistoryY, kPage)) << "no history";

    // The gold pane's bell, shown while the pointer is over the pane's top.
    moveTo(window, kPaneTopX, kPaneTopY);
    ASSERT_TRUE(clickThenStill(window, kBellX, kBellY, kAlertPopup)) << "no alert popup";
    retype(window, kFieldX, kUpperY, "1");
    const Screenshot beforeTip = pictureOf(window);
    clickAt(window, kEntryX, kOkY);
    EXPECT_TRUE(waitForChangeThenStill(window, beforeTip, kNotice)) << "no refusal";
    ASSERT_TRUE(clickThenStill(window, kRingX, kLowerY, Box{kRingX - 20, kUpperY - 15, 40, 70})) << "no ring";
    retype(window, kFieldX, kLowerY, "1000");
    clickAt(window, kEntryX, kOkY);
    EXPECT_FALSE(peerLine(peer, "alert \\d+ XAUUSD\\.\\w+ more 9999999999999999 less 1000000000").empty())
        << peer.program->output();
    EXPECT_EQ(peer.program->output().find(" more 1000000 less"), std::string::npos) << "the refused price went out";

    // The popup went; the bell now opens the list.
    ASSERT_TRUE(waitUntilStill(window, kAlertPopup));
    moveTo(window, kPaneTopX, kPaneTopY);
    EXPECT_TRUE(clickThenStill(window, kBellX, kBellY, kAlertPopup)) << "no alert list";
    EXPECT_EQ(missingTexts(), "");
    EXPECT_FALSE(run->finished()) << run->output();
}

// The gold pane's price box: its bell puts an alert line where the pointer
// is; the line's setting button opens the alert popup on that alert, whose
// price one step up on its side is what the peer then keeps for the same
// alert: the popup started from the alert's own price and side.
TEST_P(DemoTradingJourney, ChangeAnAlertFromItsLineOnTheChart)
{
    StoredPairRun signedIn = startInLanguage();
    ASSERT_FALSE(HasFatalFailure());
    const Window window = signedIn.window;
    Peer& peer = signedIn.peer;
    ASSERT_TRUE(clickThenStill(window, kNewsX, kNewsY, Box{kLeftColumnWidth, kTopBarBottom, 340, 300}))
        << "the news column stayed";

    // The alert goes on the row farther from the last price, so that the
    // market does not cross it while the journey changes it.
    const Screenshot beforeBell = pictureOf(window);
    const int priceRow = lastPriceRow(beforeBell);
    ASSERT_GE(priceRow, 0) << "no last price on the gold pane";
    const int alertRow =
        priceRow - kHighAlertRowY > kLowAlertRowY - priceRow ? kHighAlertRowY : kLowAlertRowY;
    // The bell shows beside the price box once the pane has seen the
    // pointer at its row.
    moveTo(window, kPaneInsideX, alertRow);
    moveTo(window, kAddAlertX, alertRow);
    ASSERT_TRUE(waitForChangeThenStill(window, beforeBell, Box{kAddAlertX - 10, alertRow - 10, 20, 20}))
        << "no bell";
    clickAt(window, kAddAlertX, alertRow);
    // An upper alert when the row lies above the last price, else a lower
    // one.
    const std::string placed = peerLine(peer, "alert \\d+ XAUUSD\\.\\w+ more -?\\d+ less -?\\d+");
    ASSERT_FALSE(placed.empty()) << peer.program->output();
    const std::string id = placed.substr(6, placed.find(' ', 6) - 6);
    const bool upper = field(placed, "more") < 9e15;
    const double price = field(placed, upper ? "more" : "less");
    ASSERT_GT(price, 0) << placed;
    const std::string kept = std::to_string(int64_t(price));

    // The line's label: its buttons show while the pointer is over it, or
    // once it is clicked; its setting button then opens the popup.
    const Screenshot beforePopup = pictureOf(window);
    const auto popupShown = [&] {
        return pictureOf(window).countDiffering(beforePopup, kAlertPopup) > kAlertPopup.width * kAlertPopup.height / 4;
    };
    moveTo(window, kLineSettingX, alertRow);
    clickAt(window, kLineSettingX, alertRow);
    // A second click only when the first one has surely shown nothing: on
    // a popup that came late it would land on the popup's side rings.
    bool shown = false;
    for (int round = 0; round < 50 && !(shown = popupShown()); ++round)
        usleep(100000);
    if (!shown)
        clickAt(window, kLineSettingX, alertRow);
    ASSERT_TRUE(waitFor(popupShown) && waitUntilStill(window, kAlertPopup)) << "no alert popup";
    clickAt(window, kPlusX, upper ? kUpperY : kLowerY);
    const Screenshot open = pictureOf(window);
    clickAt(window, kEntryX, kOkY);
    const std::string changed =
        peerLine(peer, "alert " + id + " XAUUSD\\.\\w+ " +
                           (upper ? "more (?!" + kept + " )\\d+ less -9999999999999999"
                                  : "more 9999999999999999 less (?!" + kept + "\\b)\\d+"));
    ASSERT_FALSE(changed.empty()) << peer.program->output();
    // Unless the market crossed the alert before the popup showed: a
    // crossed alert starts the popup from the market's price instead.
    if (peer.program->output().find("alert " + id + " triggered") == std::string::npos) {
        const double now = field(changed, upper ? "more" : "less");
        EXPECT_GT(now, price) << changed;
        EXPECT_LT(now, price * 1.001) << changed;
    }
    // The panes under it never hold still: most of its box shows them.
    EXPECT_TRUE(waitFor([&] {
        return pictureOf(window).countDiffering(open, kAlertPopup) > kAlertPopup.width * kAlertPopup.height / 4;
    })) << "the popup stayed";
    EXPECT_EQ(missingTexts(), "");
}

// At 150 % interface scale, stored before the start: an oil buy from the
// oil chart's order entry, confirmed, then the trading area's demo page.
class DemoTradingAtLargerScale : public DemoTradingJourney {
protected:
    void SetUp() override
    {
        interfaceScale = 1.5;
        DemoTradingJourney::SetUp();
    }
};

// The oil pane beside the news column and the left column's trading
// button, at 150 %; the page's labels start between the two x.
constexpr int kLargerOilPaneX = 900, kLargerOilPaneY = 800, kLargerTradingX = 44, kLargerTradingY = 530;

TEST_P(DemoTradingAtLargerScale, BuyFromAChartThenSeeTheDemoPage)
{
    const ShownLabels labels(home.path("labels"));
    StoredPairRun signedIn = startInLanguage();
    ASSERT_FALSE(HasFatalFailure());
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    ASSERT_TRUE(waitForLog(*run, "login transaction gateway ok")) << programLog();

    clickAt(window, kLargerOilPaneX, kLargerOilPaneY);
    const Screenshot beforeEntry = pictureOf(window);
    pressKey(window, "t");
    ASSERT_TRUE(waitForChangeThenStill(window, beforeEntry, centred(kEntry))) << "no order entry";
    ASSERT_TRUE(clickThenStill(window, centredX(kBuyX), centredY(kBuyMarketY), centred(kConfirmation)))
        << "no confirmation";
    clickAt(window, centredX(kYesX), centredY(kYesY));
    EXPECT_FALSE(peerLine(signedIn.peer, "demo D\\d+ USOIL\\.\\w+ B 2 [^\\n]*").empty())
        << signedIn.peer.program->output();
    ASSERT_TRUE(waitUntilStill(window, centred(kEntry))) << "the confirmation stayed";

    const size_t logged = programLog().size();
    clickAt(window, kLargerTradingX, kLargerTradingY);
    ASSERT_TRUE(waitForLogAfter(*run, "TransactionMaster::resize", logged)) << programLog();
    EXPECT_TRUE(waitUntilStill(window, Box{700, 130, 590, 820})) << "the page never held still";
    EXPECT_EQ(missingTexts(), "");

    // Switched to the other language, the ticket's row names the oil in
    // that language only.
    const bool chinese = GetParam().chinese;
    const std::string before = chinese ? "美原油" : "US Crude";
    const std::string after = chinese ? "US Crude" : "美原油";
    std::string row;
    ASSERT_TRUE(waitFor([&] { return (row = labels.textsWithin(700, 1290)).find(before) != std::string::npos; }))
        << row;
    if (chinese)
        ASSERT_NO_FATAL_FAILURE(switchToEnglish(*run, window));
    else
        ASSERT_NO_FATAL_FAILURE(switchToChinese(*run, window));
    EXPECT_TRUE(waitFor([&] { return (row = labels.textsWithin(700, 1290)).find(after) != std::string::npos; }))
        << row;
    EXPECT_EQ(row.find(before), std::string::npos) << row;
    EXPECT_FALSE(run->finished()) << run->output();
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoTradingAtLargerScale,
                         testing::Values(JourneyLanguage{"english", false}, JourneyLanguage{"chinese", true}),
                         journeyLanguageName);

INSTANTIATE_TEST_SUITE_P(Languages, DemoTradingJourney,
                         testing::Values(JourneyLanguage{"english", false}, JourneyLanguage{"chinese", true}),
                         journeyLanguageName);

}  // namespace
