/*
 * Runs the statement popups and the history export end to end against a market peer living in the
 * same test process. The fixture points the configuration at the peer, seeds one customer with a
 * week of trades, connects the trade link and signs in to the bank. The tests then open a popup,
 * act on it and pump frames until a reply shows in its rows, its label or the recorded notices.
 * What they find is compared with the peer's own data, and the chooser's answer and call count are
 * steered through fixture fields.
 */
#include "../../BusinessDeal/BankPanelFixture.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessCrashFlow.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessDailyState.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessExportHistory.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "engine/scene/Label.h"
#include "peers/market/BankDesk.h"
#include "peers/market/BankExportService.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/SideChannelBody.h"
#include "support/PeerSideChannelKey.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace engine;

namespace {

constexpr const char* kSheetName = "quorvan_order_2024-03-01_2024-03-07.xls";

// The statements and the export against the market peer: the customer
// "600100" (client id 880001) of the member "trader", with fees, transfers
// and a filled spot and deferred order each day from 2024-03-01 to
// 2024-03-07, signed in to the bank; today is 2024-03-07 (16:00 in UTC+8).
class StatementPeerTest : public BankPanelTest {
protected:
    void SetUp() override
    {
        BankPanelTest::SetUp();
        ASSERT_TRUE(peer.isRunning());
        // The export address has to be in the configuration before an export is confirmed; a test
        // may load another one later.
        ASSERT_TRUE(exportTo(peer.webAddress(peers::BankExportService::kPath)));
        NetClient::init(3);
        TimerFilterControl::setTodaySource([] {
            LocalTime today;
            today.year = 2024;
            today.month = 3;
            today.day = 7;
            return today;
        });
        // The clock reads one second more than it is given, as the 20:00 boundary in
        // BusinessDailyStateTest shows, so this is 16:00 sharp. That lies before the settlement
        // hour, hence the daily statement opens on 2024-03-06.
        setServerTime(1709798400 - 1);

        peer.script().addMember("trader", "secret-1");
        peers::BankAccount customer = peers::demoBankCustomer("trader");
        peers::addPastTrades(customer, "2024-03-01", 7);
        peer.bank().addAccount(customer);
        // Fills tradeToken, which the connect below presents to the peer; the member must be known
        // by then.
        peer.script().openSession("trader", tradeToken);
        trade = tradeLink();
        runOneFrame();
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(runFramesUntil([&] { return manager()->getClientId() == 880001; }));
        // The sign-in waits for the client id, which arrives over the trade link after the
        // connect.
        manager()->sendLogin("600100", "bank1234", 1);
        ASSERT_TRUE(runFramesUntil([&] { return manager()->isLogin(); }));
        waitForOverlay();
        // Drops what the sign-in reported, since the tests read textNotices[0] as their own first
        // notice.
        fakes.notices.textNotices.clear();
        fakes.notices.keyNotices.clear();
        // Stands in for the folder dialog; returning false is the user's cancel. The lambda holds
        // this fixture, so TearDown must take it out again.
        BusinessExportHistory::setFolderChooser([this](std::string& folder) {
            ++chooserCalls;
            if (!chooseFolder)
                return false;
            // Nothing creates this folder beforehand, so the save has to make it.
            folder = folderChosen.path("exports");
            return true;
        });
    }
    void TearDown() override
    {
        // The casts give the three popups one element type for the list; a popup that is not open
        // stays null through its cast.
        for (BankStatementPopup* popup : {static_cast<BankStatementPopup*>(BusinessCrashFlow::getInstance()),
                                          static_cast<BankStatementPopup*>(BusinessDailyState::getInstance()),
                                          static_cast<BankStatementPopup*>(BusinessExportHistory::getInstance())}) {
            if (popup != nullptr)
                popup->hidePanel();
        }
        // Hidden popups go in the next frame, which has to run while the link and the bank data
        // are still there.
        nextFrame();
        BusinessExportHistory::setFolderChooser(nullptr);
        TimerFilterControl::setTodaySource(nullptr);
        resetServerTime();
        trade->closeGateway();
        HandleIcbcMetalMsg::getInstance()->setConnected(false);
        NetClient::release();
        BankPanelTest::TearDown();
    }

    // Frames until the condition holds (20 s of real time at most).
    bool framesUntil(const std::function<bool()>& done)
    {
        // The condition is tested before the step, so no engine time passes once it holds. Each
        // failed try moves the scheduler on by 0.05 s, which lets timers such as the overlay's
        // shortest showing run out.
        return runFramesUntil([&] {
            if (done())
                return true;
            director->getScheduler()->update(0.05f);
            clearFrame();
            return false;
        });
    }
    // The replies that the sign-in asked for have come.
    void waitForOverlay() { framesUntil([] { return !BusinessManager::isLoadingShown(); }); }
    // The click must come first because it opens the picker; dateChosen then reads the day left in
    // the calendar store. A failed assertion leaves just this helper, not the calling test.
    static void pick(BankStatementPopup* popup, PanelButton* row, int year, int month, int day)
    {
        row->clickCallback(row);
        SelectOrderTime2Panel* picker = popup->getDatePicker();
        ASSERT_NE(picker, nullptr);
        CalendarDate& selected = CalendarData::getInstance()->selectedDate;
        selected.year = year;
        selected.month = month;
        selected.day = day;
        picker->dateChosen(picker);
    }
    // The export popup with the range of the whole week, confirmed.
    static bool exportTo(const std::string& address)
    {
        // A configuration of a single key and its value. The seek rewinds after the writes, so
        // that loading starts at the beginning.
        CCmdPacket config;
        config.initEmpty();
        config.writeUInt16(1);
        config.writeString16("exportHistorycalUrl");
        config.writeString16(address);
        config.seek(0);
        return ConfigDataBase::loadConfig(config);
    }
    // Market 1 is spot (order type 2), market 0 deferred (order type 1). Returns null if the popup
    // did not open; EXPECT is used because ASSERT cannot return from a function with a result.
    BusinessExportHistory* exportWeek(int market)
    {
        BusinessExportHistory::openPanel();
        BusinessExportHistory* popup = BusinessExportHistory::getInstance();
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr)
            return nullptr;
        pick(popup, popup->getDateRow(BusinessExportHistory::kBeginTag), 2024, 3, 1);
        pick(popup, popup->getDateRow(BusinessExportHistory::kEndTag), 2024, 3, 7);
        popup->selectMarket(market);
        popup->onButton(static_cast<PanelButton*>(popup->getChildByTag(BusinessExportHistory::kConfirmTag)));
        return popup;
    }
    // Joins the texts of the row's direct label children with "|", in child order; other children
    // such as separators are passed over.
    static std::string firstTexts(ScrollViewItem* row)
    {
        std::string texts;
        for (Node* child : row->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child))
                texts += (texts.empty() ? "" : "|") + label->getString();
        }
        return texts;
    }

    peers::MarketPeer peer;
    PeerSideChannelKey sideChannelKey;
    // Must be declared after peer, whose file name its initializer reads. As a member it is set
    // before SetUp runs NetClient::init.
    ScopedEnv trustPeer{NetClient::kCaFileVariable, peer.caFile().c_str()};
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
    TempFolder folderChosen;
    bool chooseFolder = true;
    int chooserCalls = 0;
};

} // namespace

// The week's spot orders go out as a sheet into the chosen folder, under the
// range's name; the notice tells where. Neither the document nor its sealed
// form reaches the log.
TEST_F(StatementPeerTest, ExportSavesTheSheetInTheChosenFolder)
{
    // Has to exist before the export starts, or the request's log lines would be missed.
    LogWatch log;
    ASSERT_NE(exportWeek(1), nullptr);
    EXPECT_TRUE(BusinessManager::isLoadingShown());
    const std::string path = folderChosen.path("exports/") + kSheetName;
    ASSERT_TRUE(framesUntil([&] { return !fakes.notices.textNotices.empty(); }));
    const std::string document =
        R"J({"beginDate": "2024-03-01", "clientId": 880001, "endDate": "2024-03-07", "orderType": 2})J";
    EXPECT_EQ(peer.bankExport().requests(), std::vector<std::string>{document});
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string sheet = readWholeFile(path);
    EXPECT_EQ(sheet, *peer.bank().exportSheet(880001, "2024-03-01", "2024-03-07", 2));
    // Seven days with one spot order each make seven lines, and the sheet has one line besides
    // them.
    EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 8);
    EXPECT_NE(sheet.find("Au99.99"), std::string::npos);
    EXPECT_EQ(sheet.find("Au(T+D)"), std::string::npos);
    const std::string notice = LanguageDataBase::getText("export_data_err_0");
    // The expected notice puts the path where the text has "%s"; the + 2 skips those two
    // characters.
    EXPECT_EQ(fakes.notices.textNotices[0], notice.substr(0, notice.find("%s")) + path +
                                                notice.substr(notice.find("%s") + 2) + " 5.0");
    // A quick reply leaves the overlay up for its shortest showing.
    for (int i = 0; i <= int(WaitingView::kMinimumSeconds / 0.05f) + 1; ++i)
        director->getScheduler()->update(0.05f);
    // The loop makes int(kMinimumSeconds / 0.05f) + 2 steps, so the rounding down cannot leave the
    // time short.
    EXPECT_FALSE(BusinessManager::isLoadingShown());
    EXPECT_FALSE(log.contains("beginDate"));
    EXPECT_FALSE(log.contains(peers::SideChannelBody::seal(document)));
}

// The deferred market, and a popup closed before the reply: the reply is
// still saved under the range it asked for.
TEST_F(StatementPeerTest, ReplyAfterTheCloseIsStillSaved)
{
    BusinessExportHistory* popup = exportWeek(0);
    ASSERT_NE(popup, nullptr);
    // Closed while the request is under way: the save may not depend on the popup for its dates or
    // file name.
    popup->hidePanel();
    nextFrame();
    EXPECT_EQ(BusinessExportHistory::getInstance(), nullptr);
    const std::string path = folderChosen.path("exports/") + kSheetName;
    ASSERT_TRUE(framesUntil([&] { return !fakes.notices.textNotices.empty(); }));
    EXPECT_EQ(readWholeFile(path), *peer.bank().exportSheet(880001, "2024-03-01", "2024-03-07", 1));
}

// A cancelled folder choice writes nothing anywhere; a folder that cannot
// be written shows "export_data_err_1".
TEST_F(StatementPeerTest, CancelledOrUnwritableFolder)
{
    chooseFolder = false;
    ASSERT_NE(exportWeek(1), nullptr);
    // A cancel gives no notice to wait for, so the chooser's call count marks that the reply has
    // come.
    ASSERT_TRUE(framesUntil([&] { return chooserCalls == 1; }));
    ASSERT_TRUE(framesUntil([] { return !BusinessManager::isLoadingShown(); }));
    EXPECT_FALSE(std::filesystem::exists(folderChosen.path("exports")));
    EXPECT_TRUE(fakes.notices.textNotices.empty());

    chooseFolder = true;
    // A plain file under the folder's name keeps the folder from being made, which forces the
    // write to fail.
    folderChosen.write("exports", "a file where the folder should be");
    fakes.notices.keyNotices.clear();
    // The popup outlives the cancelled export and still holds its dates, so it can be confirmed
    // again as it is.
    BusinessExportHistory::getInstance()->okCallback();
    ASSERT_TRUE(framesUntil([&] {
        return std::find(fakes.notices.keyNotices.begin(), fakes.notices.keyNotices.end(),
                         "export_data_err_1 5.0") != fakes.notices.keyNotices.end();
    }));
}

// An export that brings nothing back tells the user so, and asks for no
// folder.
TEST_F(StatementPeerTest, AnExportThatBringsNothingIsTold)
{
    const std::string failed = LanguageDataBase::getText("export_data_err_2");
    ASSERT_TRUE(exportTo(peer.webAddress("/no/such/export")));
    ASSERT_NE(exportWeek(1), nullptr);
    ASSERT_TRUE(framesUntil([&] { return !fakes.notices.textNotices.empty(); }));
    // rfind from position 0 tests for a prefix: the notice may carry more after the text.
    EXPECT_EQ(fakes.notices.textNotices[0].rfind(failed, 0), 0u) << fakes.notices.textNotices[0];
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_TRUE(framesUntil([] { return !BusinessManager::isLoadingShown(); }));
}

// The fee flow of the last month: five days a page, two rows a day, and the
// rest after "loadMore".
TEST_F(StatementPeerTest, FeeFlowPagesThroughTheDesk)
{
    BusinessCrashFlow::openPanel();
    BusinessCrashFlow* page = BusinessCrashFlow::getInstance();
    ASSERT_NE(page, nullptr);
    MyScrollView* list = page->getList();
    // Five days of two rows make 10, and the row with the "loadMore" button is the eleventh, at
    // index 10.
    ASSERT_TRUE(framesUntil([&] { return list->getItems().size() == 11; }));
    const std::string bank = LanguageDataBase::getText("BusinessCrashFlow_title_2");
    const std::string exchange = LanguageDataBase::getText("BusinessCrashFlow_title_3");
    EXPECT_EQ(firstTexts(list->getItems()[0]), "2024-03-07|" + bank + "|12.07");
    EXPECT_EQ(firstTexts(list->getItems()[1]), "2024-03-07|" + exchange + "|4.57");
    waitForOverlay();
    auto* more = dynamic_cast<PanelButton*>(list->getItems()[10]->getChildByTag(BusinessCrashFlow::kLoadMoreTag));
    ASSERT_NE(more, nullptr);
    more->clickCallback(more);
    // Seven days of two rows make 14, so the button's row is gone; 2024-03-01, the oldest day,
    // comes last at 12 and 13.
    ASSERT_TRUE(framesUntil([&] { return list->getItems().size() == 14; }));
    EXPECT_EQ(firstTexts(list->getItems()[12]), "2024-03-01|" + bank + "|12.01");
    EXPECT_EQ(firstTexts(list->getItems()[13]), "2024-03-01|" + exchange + "|4.51");
}

// The daily statement of a picked day carries that day's transfers.
TEST_F(StatementPeerTest, DailyStatementOfAPickedDay)
{
    BusinessDailyState::openPanel();
    BusinessDailyState* page = BusinessDailyState::getInstance();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(framesUntil([&] { return page->getList()->getItems().size() == 9; }));
    EXPECT_EQ(page->getDateLabel()->getString(), "2024-03-06");
    waitForOverlay();
    pick(page, page->getDateButton(), 2024, 3, 3);
    // Waits for the label, not the row count: the first reply already left nine rows, so the count
    // would hold too early.
    ASSERT_TRUE(framesUntil([&] { return page->getDateLabel()->getString() == "2024-03-03"; }));
    const std::vector<ScrollViewItem*>& rows = page->getList()->getItems();
    ASSERT_EQ(rows.size(), 9u);
    // Rows stand in a fixed order: 4 is the deposit, 6 the incomings and 7 the withdrawal. Replies
    // carry hundredths, so the 3000 shown is 300000 on the wire.
    EXPECT_EQ(firstTexts(rows[6]), LanguageDataBase::getText("DailyStatement_title_6") + "|0");
    EXPECT_EQ(firstTexts(rows[7]), LanguageDataBase::getText("DailyStatement_title_7") + "|3000");
    EXPECT_EQ(firstTexts(rows[4]), LanguageDataBase::getText("DailyStatement_title_4") + "|500000");
}
