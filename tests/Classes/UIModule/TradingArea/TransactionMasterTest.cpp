// The trading area's shell: which page shows, what it reports, how wide it
// stands, and the placeholder of an empty list.
#include "TradingAreaFixture.h"
#include "support/LanguageRecords.h"

#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/BusinessDeal/BusinessLogin2.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpen.h"
#include "Classes/UIModule/GeneralModule/LabelTabControl.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A page that records the quotes that reach it.
class RecordingPage : public TransactionLayer {
public:
    static RecordingPage* create(const engine::Size& size) { return createPage(new RecordingPage(), {0, 0}, size); }

    // Notes the quote in place of drawing it, as the code and whether an entry came with it, for
    // example "XAUUSD.GOODS none". The tests compare these texts, so the wording matters.
    bool applyQuote(const std::string& code, const QuoteRecord&, const void* entry) override
    {
        quotes.push_back(code + (entry != nullptr ? " entry" : " none"));
        return true;
    }

    // In order of arrival. A quote that the page's own checks drop leaves no trace here.
    std::vector<std::string> quotes;
};

// A shell with a page for the bank kind too.
class TwoPageArea : public TransactionMaster {
public:
    // The object is fully constructed when init runs, so a virtual call made from init reaches the
    // createPage override below.
    static TwoPageArea* create(float width, float height)
    {
        auto* area = new TwoPageArea();
        return engine::autoreleasedIf(area, area->init(SkinDataBase::getCurColor(7), width, height));
    }

protected:
    TransactionLayer* createPage(int kind, const engine::Vec2& origin, const engine::Size& size) override
    {
        // Only the bank kind is replaced. The demo page is still the one TransactionMaster makes,
        // so switching runs between a real page and a recording one.
        if (kind == kBankPage)
            return RecordingPage::create(size);
        return TransactionMaster::createPage(kind, origin, size);
    }
};

class TransactionMasterTest : public TradingAreaTest {
protected:
    // Sent with no view named. The data pointer is only lent for the call, so a receiver has to
    // read it while the event is being dispatched.
    void post(const char* name, void* data)
    {
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, name, data);
    }

    // The value is passed by the address of this parameter, which is gone after the call. In the
    // tests below 1 asks for the demo page and 0 for the bank page.
    void switchByInfo(int32_t value) { post("onSwitchTransactionByInfo", &value); }
};

}  // namespace

TEST_F(TransactionMasterTest, TheDockShowsTheDemoPageAndReportsIt)
{
    // Made hidden: the dock leaves the chart area as it is until asked.
    EXPECT_FALSE(area->isShown());
    // Area and page are checked separately, because the page keeps a visibility of its own that
    // has to follow the area's.
    EXPECT_FALSE(area->isVisible());
    EXPECT_FALSE(page->isVisible());
    showArea();
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kDemoPage);
    EXPECT_EQ(area->getCurrentPage(), page);
    EXPECT_TRUE(page->isVisible());
    // Showing the area queues exactly one usage event, and no second one for the page inside it.
    EXPECT_EQ(usage(), std::vector<std::string>{"dingdan"});
    // The demo page has neither reset button nor time filter.
    EXPECT_FALSE(area->getResetButton()->isVisible());
    EXPECT_FALSE(area->getTimeFilterButton()->isVisible());
    // Hidden, its pages hide with it.
    world->switchLeftPanel(WorldScene::kTrading, false);
    EXPECT_FALSE(area->isShown());
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(page->isShown());
}

TEST_F(TransactionMasterTest, TheSummaryCardsSwitchShowsTheDemoPageAndTheBankOneWaitsForTheBankSignIn)
{
    // Showing the area queues an event of its own, so the queue is cleared before each switch to
    // leave only what the switch reports.
    showArea();
    SessionMgr::getInstance()->clearEvents();
    // The demo page is already on show, yet asking for it still queues "moni".
    switchByInfo(1);
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kDemoPage);
    EXPECT_EQ(usage(), std::vector<std::string>{"moni"});

    SessionMgr::getInstance()->clearEvents();
    // With no bank account the request fails: the demo page stays, no usage is queued, and the
    // user gets a notice instead.
    switchByInfo(0);
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kDemoPage);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(usage().empty());
    // Without a trade link the bank says why it cannot sign in.
    EXPECT_EQ(notices.keyNotices, std::vector<std::string>{"loginMsg23 5.0"});

    // Signed in, the bank page comes.
    BusinessManager::getInstance()->setAccountState(BusinessManager::kAccountReady);
    // The account state alone decides here. The same area that refused above accepts once the
    // state is ready.
    EXPECT_TRUE(area->showBankPage());
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kBankPage);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(usage(), std::vector<std::string>{"gongshang"});
    // The flag lives in the process-wide BusinessManager and would outlast the area, so the case
    // takes it back itself.
    BusinessManager::getInstance()->setBankPageShown(false);
}

TEST_F(TransactionMasterTest, TheBankPageComesAfterTheBankSignInAndGoesWithItsSignOut)
{
    // The texts of the title's keys, for the length of the case.
    ASSERT_TRUE(loadLanguageTable({{"realAccount", "", "实盘账户", "Real account"},
                                   {"demoAccount", "", "模拟账户", "Demo account"}}));
    // The destructor empties the table again even when a failed ASSERT leaves the case early.
    const struct Emptied {
        ~Emptied() { loadLanguageTable({}); }
    } emptied;
    // A second shell beside the dock's area. Both listen to the same events, which is why a single
    // switch is counted twice below.
    TwoPageArea* shell = TwoPageArea::create(400, 560);
    ASSERT_NE(shell, nullptr);
    world->addChild(shell);
    auto* bank = dynamic_cast<RecordingPage*>(shell->pageOf(TransactionMaster::kBankPage));
    ASSERT_NE(bank, nullptr);
    // Called by hand, since this shell does not stand in the dock, which would otherwise show it.
    shell->onShow();
    EXPECT_EQ(shell->getCurrentKind(), TransactionMaster::kDemoPage);

    // The state has to be ready before the switch is posted, or the shell would stay on its demo
    // page.
    BusinessManager::getInstance()->setAccountState(BusinessManager::kAccountReady);
    SessionMgr::getInstance()->clearEvents();
    switchByInfo(0);
    EXPECT_EQ(shell->getCurrentKind(), TransactionMaster::kBankPage);
    EXPECT_TRUE(bank->isVisible());
    EXPECT_FALSE(shell->pageOf(TransactionMaster::kDemoPage)->isVisible());
    // The title names the account on show.
    const auto title = [&] { return shell->getTitleStrip()->getTabs()[0]->getCaption()->getString(); };
    EXPECT_EQ(title(), LanguageDataBase::getText("realAccount"));
    EXPECT_TRUE(BusinessManager::getInstance()->isBalanceWanted(BusinessManager::kTradingArea));
    EXPECT_TRUE(shell->getResetButton()->isVisible());
    // The dock's area switched too.
    EXPECT_EQ(usage(), (std::vector<std::string>{"gongshang", "gongshang"}));

    // The sign-out undoes each effect of the switch: the page, the title, the reset button and the
    // wish for the bank's balance.
    post("onBusinessLogout", nullptr);
    EXPECT_EQ(shell->getCurrentKind(), TransactionMaster::kDemoPage);
    EXPECT_FALSE(bank->isVisible());
    EXPECT_EQ(title(), LanguageDataBase::getText("demoAccount"));
    EXPECT_FALSE(shell->getResetButton()->isVisible());
    EXPECT_FALSE(BusinessManager::getInstance()->isBalanceWanted(BusinessManager::kTradingArea));
    shell->removeFromParent();
}

TEST_F(TransactionMasterTest, AnAcceptedBankSignInOpensTheMainScenesAreaAndLeavesOthersAlone)
{
    // This area is on show as well, but it is not the main scene's, so the event must not move it
    // off its demo page.
    TwoPageArea* other = TwoPageArea::create(400, 560);
    ASSERT_NE(other, nullptr);
    world->addChild(other);
    other->onShow();
    BusinessManager::getInstance()->setAccountState(BusinessManager::kAccountReady);
    SessionMgr::getInstance()->clearEvents();
    // Unlike the events sent by post, this one names the main view.
    director->getEventDispatcher()->dispatchCustomEvent(director->getOpenGLView(), "switchBusiness", nullptr);
    // The main scene's area shows with its bank page.
    EXPECT_TRUE(area->isShown());
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kBankPage);
    // The order tells the steps: first the area is opened ("dingdan"), then it turns to the bank
    // page ("gongshang"). A switch of the other area would add an entry.
    EXPECT_EQ(usage(), (std::vector<std::string>{"dingdan", "gongshang"}));
    BusinessManager::getInstance()->setBankPageShown(false);
    EXPECT_EQ(other->getCurrentKind(), TransactionMaster::kDemoPage);
    other->removeFromParent();
}

// The sign-in's acceptance comes before the customer detail that makes the
// account usable: the area waits for it instead of offering the sign-in
// again, and a detail that leaves the account unusable switches nothing.
TEST_F(TransactionMasterTest, AnAcceptedSignInSwitchesOnceTheAccountIsUsable)
{
    // With its sheet loaded the sign-in card can be made, so a null instance below means that it
    // was not offered.
    ASSERT_NO_FATAL_FAILURE(loadSheet("businessOpen"));
    BusinessManager* bank = BusinessManager::getInstance();
    const auto signIn = [&] {
        director->getEventDispatcher()->dispatchCustomEvent(director->getOpenGLView(), "switchBusiness", nullptr);
    };
    // The state is set before the event, in the order a listener needs if it reads the account
    // when told of the update.
    const auto detail = [&](int32_t state) {
        bank->setAccountState(state);
        director->getEventDispatcher()->dispatchCustomEvent(director->getOpenGLView(), "updateBusinessStatus",
                                                            nullptr);
    };
    bank->setAccountState(BusinessManager::kAccountNotReady);
    signIn();
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kDemoPage);
    EXPECT_EQ(BusinessOpen::getInstance(), nullptr) << "no second offer";
    // This detail also uses up the wait that the sign-in began. That is why the ready detail after
    // it switches nothing.
    detail(BusinessManager::kAccountNotReady);
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kDemoPage);
    // A later detail without a sign-in before it changes nothing either.
    detail(BusinessManager::kAccountReady);
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kDemoPage);

    // Back to an unusable account, then the full sequence: the sign-in starts the wait and the
    // ready detail ends it with the bank page.
    bank->setAccountState(BusinessManager::kAccountNotReady);
    signIn();
    detail(BusinessManager::kAccountReady);
    EXPECT_TRUE(area->isShown());
    EXPECT_EQ(area->getCurrentKind(), TransactionMaster::kBankPage);
    EXPECT_EQ(BusinessOpen::getInstance(), nullptr);
    bank->setBankPageShown(false);
}

TEST_F(TransactionMasterTest, TheWidthStaysWithinTheWindow)
{
    struct Case {
        bool docked;
        float window;
        float asked;
        float expected;
    };
    // Docked in a window of 1000, 350 is raised to 400, 1200 is cut to 940 (60 less than the
    // window) and 700 stands. In a window of 420 the lower limit is itself 420 - 60, so 300
    // becomes 360, while 380 passes.
    const Case cases[] = {
        {true, 1000, 350, 400},  {true, 1000, 1200, 940}, {true, 1000, 700, 700},
        {true, 420, 300, 360},   {true, 420, 380, 380},
        // In the main window the dock's own limits hold.
        {false, 1000, 350, 350}, {false, 1000, 1200, 1200},
    };
    for (const Case& c : cases) {
        // Window and mode come before the size, because the limits put on the asked width depend
        // on both.
        director->setWinSizeForView(mainView, c.window, 600);
        area->setInMainWindow(!c.docked);
        area->setPanelSize(c.asked, 560);
        EXPECT_EQ(area->getContentSize().width, c.expected) << c.docked << " " << c.window << " " << c.asked;
        // The page takes the limited width, not the asked one, and the reset button keeps 30 from
        // the right edge: at a width of 400 it stands at 370.
        EXPECT_EQ(page->getPageSize().width, c.expected);
        EXPECT_EQ(area->getResetButton()->getPositionX(), c.expected - 30);
    }
    // Puts back the mode and a window of 800 by 600, so the odd sizes do not outlast the loop.
    area->setInMainWindow(true);
    director->setWinSizeForView(mainView, 800, 600);
}

TEST_F(TransactionMasterTest, TheTitleStripIsOnlyATitleAndTheFilterButtonFollowsTheResetMode)
{
    LabelTabControl* strip = area->getTitleStrip();
    // Fatal, because the next line reads the first tab without looking whether there is one.
    ASSERT_EQ(strip->getTabs().size(), 1u);
    EXPECT_EQ(strip->getTabs()[0]->getTag(), TransactionMaster::kTitleTag);
    showArea();
    // The reset mode brings the filter button, while the caption has a switch of its own,
    // setFilterShown. Both are turned off again below.
    area->setResetMode(true);
    EXPECT_TRUE(area->getTimeFilterButton()->isVisible());
    area->setFilterShown(true);
    area->setFilterText("2024-03-01");
    EXPECT_TRUE(area->getFilterCaption()->isVisible());
    EXPECT_EQ(area->getFilterCaption()->getString(), "2024-03-01");
    area->setResetMode(false);
    area->setFilterShown(false);
    EXPECT_FALSE(area->getTimeFilterButton()->isVisible());
    EXPECT_FALSE(area->getFilterCaption()->isVisible());
}

TEST_F(TransactionMasterTest, ASignOutEmptiesTheStoreAndStartsThePagesAgain)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    showArea();
    // The report makes one open ticket, so there is something for the sign-out to remove.
    store()->deaWithHistoryOrder(1, report("T1", '2'));
    ASSERT_EQ(store()->getOrderList(0, false).size(), 1u);
    BusinessManager::getInstance()->setAccountState(BusinessManager::kAccountReady);
    // This call does more than its name says: afterwards the orders are gone, the bank account is
    // back to kNoAccount, the ticket list has no records and the placeholder shows.
    store()->resetFilterDates();
    EXPECT_TRUE(store()->getOrderList(0, true).empty());
    EXPECT_EQ(BusinessManager::getInstance()->getAccountState(), BusinessManager::kNoAccount);
    EXPECT_EQ(page->listOf(SimulatedLayer::kTicketList)->getRecordCount(), 0);
    EXPECT_TRUE(page->getPlaceholder()->isVisible());
}

TEST_F(TransactionMasterTest, AdvancedQuotesReachAShownPageByTheirKind)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    RecordingPage* quotes = RecordingPage::create(engine::Size(400, 560));
    ASSERT_NE(quotes, nullptr);
    world->addChild(quotes);
    // The page stands alone here, with no shell around it, so the test hooks it up to the events
    // itself.
    quotes->addEventListeners();
    const std::string symbol = "XAUUSD.GOODS";
    // Makes sure the symbol is known; otherwise its quotes would be dropped for the same reason as
    // those of "NOSUCH.GOODS".
    ASSERT_NE(StockData::getInstance()->getStockInfo(symbol), nullptr);
    // The update lives on the stack, and the dispatch is over before it goes.
    const auto push = [&](uint8_t kind, const std::string& code) {
        AdvanceUpdate update;
        update.kind = kind;
        update.code = code;
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, TransactionLayer::kAdvanceEvent, &update);
    };
    // The same push that is accepted at the end is dropped while the page is hidden.
    quotes->hidePage();
    push(1, symbol);
    EXPECT_TRUE(quotes->quotes.empty());

    quotes->showPage();
    push(2, symbol);                    // a bank push for a code of no bank contract
    push(1, "NOSUCH.GOODS");            // a symbol the store does not know
    EXPECT_TRUE(quotes->quotes.empty());
    // Kinds 3 and 1 both arrive for a known symbol, each without an entry, hence two equal texts.
    push(3, symbol);
    push(1, symbol);
    EXPECT_EQ(quotes->quotes, (std::vector<std::string>{symbol + " none", symbol + " none"}));
    quotes->removeFromParent();
}

TEST_F(TransactionMasterTest, TheLoadingAnimationEndsByItself)
{
    page->setLoading(true, TransactionLayer::kLoadingForever);
    EXPECT_TRUE(page->isLoading());
    EXPECT_TRUE(page->getLoadingSprite()->isVisible());
    // Even kLoadingForever has an end: still loading after 9.9 seconds, over after 10.1.
    advance(9.9f);
    EXPECT_TRUE(page->isLoading());
    advance(0.2f);
    EXPECT_FALSE(page->isLoading());
    EXPECT_FALSE(page->getLoadingSprite()->isVisible());
    // A wait that has not run out is ended at once by setLoading(false), with no time passing in
    // between.
    page->setLoading(true, 4);
    page->setLoading(false, 0);
    EXPECT_FALSE(page->getLoadingSprite()->isVisible());
}

TEST_F(TransactionMasterTest, ThePlaceholderCentresItsPictureTextAndButtonOrDropsThePicture)
{
    struct Case {
        bool button;
        float height;
        bool picture;
        float tipsY;
        float buttonY;
    };
    // h' = height - 20; room when (h' - 300) / 2 > 0 with the button,
    // (h' - 250) / 2 > 0 without.
    const Case cases[] = {
        {true, 420, true, 180, 130},  {true, 320, false, 175, 125}, {false, 320, true, 130, 130},
        {false, 270, false, 125, 125},
    };
    // Height 420 with the button leaves 400, and (400 - 300) / 2 = 50, so the picture stays.
    // Height 320 leaves 300 and exactly 0, which is not enough: the picture goes, and text and
    // button stand 25 above and below the middle, at 175 and 125. Without the button, 320 gives
    // (300 - 250) / 2 = 25 and keeps the picture, while 270 gives 0 and the text goes to the
    // middle, 125.
    for (const Case& c : cases) {
        TransactionOrderEmpty* placeholder = TransactionOrderEmpty::create();
        ASSERT_NE(placeholder, nullptr);
        // The button counts in the space needed, so it is chosen before the size is set, and the
        // positions are read after both.
        placeholder->setButtonShown(c.button);
        placeholder->setSize(400, c.height);
        EXPECT_EQ(placeholder->getContentSize(), engine::Size(400, c.height - 20));
        EXPECT_EQ(placeholder->getImage()->isVisible(), c.picture) << c.height;
        EXPECT_EQ(placeholder->getTips()->getPosition(), engine::Vec2(200, c.tipsY)) << c.height;
        // The position is checked for a hidden button too: it then shares the text's place.
        EXPECT_EQ(placeholder->getOrderButton()->getPosition(), engine::Vec2(200, c.buttonY)) << c.height;
        EXPECT_EQ(placeholder->getOrderButton()->isVisible(), c.button);
    }
}

TEST_F(TransactionMasterTest, TheBanksSignInOfferOpensTheAccountCardAndItsEndClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(loadSheet("businessOpen"));
    // An opening under way keeps it away.
    BusinessManager::getInstance()->setAccountOpening(true);
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onShowBusinessLogin", nullptr);
    EXPECT_EQ(BusinessOpen::getInstance(), nullptr);
    BusinessManager::getInstance()->setAccountOpening(false);
    // Nor is it offered to a member signed in to the bank.
    BusinessManager::getInstance()->setAccountState(BusinessManager::kAccountReady);
    // The same event as before, now stopped by the account state alone, since the opening flag has
    // just been cleared.
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onShowBusinessLogin", nullptr);
    EXPECT_EQ(BusinessOpen::getInstance(), nullptr);
    BusinessManager::getInstance()->setAccountState(BusinessManager::kNoAccount);

    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onShowBusinessLogin", nullptr);
    ASSERT_NE(BusinessOpen::getInstance(), nullptr);
    EXPECT_TRUE(BusinessOpen::getInstance()->isVisible());
    // Opens the second panel as well, so that the hide event has both to close.
    BusinessLogin2::openPanel();
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onHideBusinessLogin", nullptr);
    // Closing may remove a panel or only hide it; either is accepted.
    EXPECT_FALSE(BusinessOpen::getInstance() != nullptr && BusinessOpen::getInstance()->isVisible());
    EXPECT_FALSE(BusinessLogin2::getInstance() != nullptr && BusinessLogin2::getInstance()->isVisible());
    advance(0);
}
