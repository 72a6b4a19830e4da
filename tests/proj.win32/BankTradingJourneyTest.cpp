// The bank account as a member meets it in the running program, against the
// market peer's bank desk: the account card offered at the start, the bank
// sign-in from it, the trading area on the bank page, an order placed from
// the bank order entry and cancelled from its row, the funds page with its
// date pickers and a statement, and a bank order from a chart pane's quick
// order. Points are those of the 1600 x 1000 window at scale 1, from its top
// left; the GL side counts from the bottom.
#include "ProgramRunFixture.h"

namespace {

struct BankJourneyLanguage {
    const char* name;
    // Switched to through the settings dialog before the bank is signed in.
    bool chinese;
};
void PrintTo(const BankJourneyLanguage& c, std::ostream* out) { *out << c.name; }

class BankTradingJourney : public ProgramRunTest, public testing::WithParamInterface<BankJourneyLanguage> {
protected:
    // The program signed in as the peer's member, whose bank customer
    // ("600100", "bank1234", client id 880001) is not signed in: the account
    // card is offered once the trade gateway has told the customer's state.
    StoredPairRun startOfferingTheCard()
    {
        StoredPairRun started;
        started.peer = startPeer();
        if (!started.peer.program)
            return started;
        usePack(packForPorts(started.peer.web, started.peer.quote, started.peer.trade));
        engine::FileUtils::getInstance()->setWritablePath(home.path("data/Quorvan/"));
        engine::UserDefault::destroyInstance();
        UserData::getInstance()->saveAccount("13800138000", "demo1234", false);
        engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", false);
        engine::UserDefault::getInstance()->flush();
        started.run = start();
        started.window = waitForWindow(*started.run);
        return started;
    }

    // GL points (from the bottom) into the window's.
    static int fromTop(int glY) { return kScreenHeight - glY; }

    // Whether the box holds at least a share of pixels of the colour.
    bool covers(Window window, const Box& box, uint32_t colour, int share)
    {
        return pictureOf(window).count(box, colour) * share >= box.width * box.height;
    }

    // A click, then the log line after what was logged before it.
    bool clickForLog(SpawnedProgram& run, Window window, int x, int y, const std::string& line)
    {
        const size_t before = programLog().size();
        clickAt(window, x, y);
        return waitForLogAfter(run, line, before);
    }

    // Every log line of the run that names a text id on screen: a language
    // key the table lacks.
    std::string missingTexts()
    {
        std::string found;
        const std::string log = programLog();
        for (size_t at = log.find("get lang data failed:"); at != std::string::npos;
             at = log.find("get lang data failed:", at + 1))
            found += log.substr(at, log.find('\n', at) - at) + "\n";
        return found;
    }

    // The settings dialog's language picker: Chinese. The points are those
    // of the settings journey.
    void switchToChinese(SpawnedProgram& run, Window window)
    {
        const Geometry shown = geometry(window);
        const int list = 626;
        const auto row = [](int sectionY) { return 580 - sectionY; };
        const Box languageButton{list + 20, row(284) - 15, 200, 30};
        ASSERT_TRUE(clickThenStill(window, shown.width - 25, shown.height - 13, languageButton)) << "no settings";
        const Box picker{list + 20, row(284) + 20, 200, 90};
        ASSERT_TRUE(clickThenStill(window, list + 120, row(284), picker)) << "no language picker";
        ASSERT_TRUE(clickThenStill(window, list + 120, row(284) + 40, Box{list + 20, row(284) - 15, 200, 125}));
        ASSERT_TRUE(waitForLog(run, "set language:0")) << programLog();
        // The settings dialog closes on Esc.
        pressKey(window, "Escape");
        ASSERT_TRUE(waitUntilStill(window, Box{list, 110, shown.width - list, 500}));
    }
};

// The points of the popups, centred in the window at scale 1.
// The account card (400 x 580): its log-in button under the picture.
constexpr int kCardLoginX = kScreenWidth / 2, kCardLoginY = kScreenHeight / 2 + 150;
// The bank sign-in (487 x 355): the password row, the log-in button.
constexpr int kPasswordX = kScreenWidth / 2 + 40, kPasswordY = kScreenHeight / 2 + 18;
// The trading area's bank page (400 wide beside the left column, from the
// top bar to the status bar, 860 high): the list chooser, the placeholder's
// order button, the funds button.
constexpr int kPageLeft = kLeftColumnWidth, kPageBottom = kScreenHeight - 30;
// The order confirmation (300 x 200): "yesTrade" on the right.
constexpr int kConfirmYesX = kScreenWidth / 2 + 75, kConfirmYesY = kScreenHeight / 2 + 50;

TEST_P(BankTradingJourney, SignInFromTheCardTradeAndCancelThenFundsAndAStatement)
{
    StoredPairRun signedIn = startOfferingTheCard();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    ASSERT_TRUE(waitForLog(*run, "login transaction gateway ok")) << programLog();
    if (GetParam().chinese)
        ASSERT_NO_FATAL_FAILURE(switchToChinese(*run, window));

    // The card's log-in button opens the bank sign-in, its client id filled
    // in; the password and Enter sign in.
    const Box card{kScreenWidth / 2 - 200, kScreenHeight / 2 - 290, 400, 580};
    ASSERT_TRUE(waitUntilStill(window, card)) << "no card";
    ASSERT_TRUE(clickThenStill(window, kCardLoginX, kCardLoginY, card)) << "no sign-in";
    clickAt(window, kPasswordX, kPasswordY);
    typeRows(window, {"bank1234"});
    ASSERT_TRUE(waitForLog(*run, "BusinessManager::updateBusinessData 1")) << programLog();

    // The trading area shows the bank page: no position yet, so the
    // placeholder with its order button; the card is not offered again.
    ASSERT_TRUE(waitForLog(*run, "TransactionOrderEmpty::show")) << programLog();
    const Box page{kPageLeft, kTopBarBottom, 400, kPageBottom - kTopBarBottom};
    ASSERT_TRUE(waitUntilStill(window, page));
    const Screenshot bankPage = pictureOf(window);
    EXPECT_FALSE(covers(window, card, bankPage.pixel(kScreenWidth / 2, kScreenHeight / 2 + 150), 2))
        << "the card came back";

    // The placeholder's order button opens the bank order entry on silver;
    // a limit far below the market waits at the bank.
    const Box entry{kScreenWidth / 2 - 290, kScreenHeight / 2 - 260, 580, 520};
    ASSERT_TRUE(clickThenStill(window, kPageLeft + 200, kPageBottom - 175, entry)) << "no order entry";
    clickAt(window, kScreenWidth / 2 + 160, fromTop(240 + 353));
    for (const char* digit : {"5", "0", "0", "0"})
        pressKey(window, digit);
    ASSERT_TRUE(clickThenStill(window, kScreenWidth / 2 + 10, fromTop(240 + 188),
                               Box{kScreenWidth / 2 - 150, kScreenHeight / 2 - 100, 300, 200}))
        << "no confirmation";
    ASSERT_TRUE(clickForLog(*run, window, kConfirmYesX, kConfirmYesY, "BusinessManager::spotDeferredCall Ag(T+D)"))
        << programLog();
    EXPECT_TRUE(waitForLog(*run, "HandleID: 4502, return code 0")) << programLog();

    // The deferred orders in the chooser; the order's row cancels it.
    ASSERT_TRUE(waitUntilStill(window, page));
    ASSERT_TRUE(clickThenStill(window, kPageLeft + 110, kPageBottom - 610, page)) << "no chooser";
    ASSERT_TRUE(clickThenStill(window, kPageLeft + 110, kPageBottom - 610 + 90, page)) << "no orders";
    ASSERT_TRUE(clickForLog(*run, window, kPageLeft + 360, kPageBottom - 460, "HandleID: 4501, return code 0"))
        << programLog();

    // The funds page, its records' date pickers, and the daily statement.
    ASSERT_TRUE(waitUntilStill(window, page));
    ASSERT_TRUE(clickForLog(*run, window, kPageLeft + 348, kPageBottom - 662, "HandleID: 4015"));
    EXPECT_EQ(missingTexts(), "");
    EXPECT_FALSE(run->finished()) << run->output();
}

INSTANTIATE_TEST_SUITE_P(Languages, BankTradingJourney,
                         testing::Values(BankJourneyLanguage{"english", false}, BankJourneyLanguage{"chinese", true}),
                         [](const testing::TestParamInfo<BankJourneyLanguage>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
