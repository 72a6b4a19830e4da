// The demo trading page: its lists and headers, the figures and their eye,
// the questions before a ticket closes or is cancelled, a ticket's stop
// change, the store's events and the history's next page.
#include "TradingAreaFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/OrderInfoByOrder.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryPanel.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryScroll.h"
#include "Classes/UIModule/Transaction/SimulatedTransaction.h"
#include "engine/core/EventDispatcher.h"

#include <gtest/gtest.h>

namespace {

// Helpers for the demo page's tests. ticket() makes a record that the store does not know, for
// calls that take one directly, while addTickets() goes through the store as a server report
// would, so its tickets appear in the list.
class SimulatedLayerTest : public TradingAreaTest {
protected:
    static bool shows(const LangLabelTTF* label, const std::string& key)
    {
        // Compares the language entry and not the drawn text, so the check holds in whichever
        // language is current. A missing label counts as not showing the key.
        return label != nullptr && label->getLangEntry() == LanguageDataBase::getLangData(key, false);
    }

    // Whether the header cells of the list show the keys, in order.
    bool headerShows(int key, const std::vector<std::string>& keys) const
    {
        const std::vector<ScrollViewItem*>& cells = page->headerOf(key)->getItems();
        // The counts must match before the loop, which reads keys by the cell's index and would
        // otherwise run past the end.
        if (cells.size() != keys.size())
            return false;
        for (size_t i = 0; i < cells.size(); ++i)
            if (!shows(dynamic_cast<LangLabelTTF*>(cells[i]->getChildByTag(1)), keys[i]))
                return false;
        return true;
    }

    // A pending ticket is marked by isNew and is cancelled, while any other is closed. The status
    // is a character: '2' is used here for an open ticket, and '4', '5' and '6' for ended ones.
    static DemoOrderRecord ticket(const std::string& id, const std::string& key, char status, bool pending)
    {
        DemoOrderRecord record;
        record.id = id;
        record.detail.key = key;
        record.detail.idText = id;
        record.detail.status = status;
        record.detail.isNew = pending ? 1 : 0;
        record.detail.handsText = "1";
        return record;
    }

    // The open-ticket list's row that shows the entry.
    ScrollViewItem* ticketRow(int index) const
    {
        // Rows are matched by their entry index and not by their place in the vector, and a hidden
        // row with the same index is passed over. The result is null when no visible row shows the
        // entry.
        for (ScrollViewItem* row : page->listOf(SimulatedLayer::kTicketList)->getItems())
            if (row->getUserValue() == index && row->isVisible())
                return row;
        return nullptr;
    }

    // The ids run from T100 upwards and the times are one second apart, so a higher index is a
    // newer ticket.
    void addTickets(int count)
    {
        for (int i = 0; i < count; ++i)
            store()->deaWithHistoryOrder(1, report("T" + std::to_string(100 + i), '2', 1709632800000 + i * 1000));
    }
};

}  // namespace

TEST_F(SimulatedLayerTest, TheTicketsComeFirstThenThePositionsUnderTheirOwnHeaders)
{
    showArea();
    EXPECT_EQ(page->getSelectedListKey(), SimulatedLayer::kTicketList);
    EXPECT_TRUE(shows(page->getChooser()->getCaptionKeyLabel(), "recordOrderRecord"));
    EXPECT_TRUE(headerShows(SimulatedLayer::kTicketList, {"SimulatedTitle_2_0", "SimulatedTitle_2_1",
                                                          "SimulatedTitle_2_2", "SimulatedTitle_2_3"}));
    EXPECT_TRUE(page->listOf(SimulatedLayer::kTicketList)->isVisible());
    EXPECT_FALSE(page->listOf(SimulatedLayer::kPositionList)->isVisible());
    // This page has no history list, so asking for one gives null. The history test below uses a
    // page of its own for that.
    EXPECT_EQ(page->listOf(SimulatedLayer::kHistoryList), nullptr);
    // Nothing to show yet: the placeholder with its order button.
    EXPECT_TRUE(page->getPlaceholder()->isVisible());
    EXPECT_TRUE(page->getPlaceholder()->isButtonShown());

    // Row 1 of the chooser is the positions list. Caption, header and list have to change
    // together, so each is checked for both kinds.
    page->onChooserPicked(1);
    EXPECT_EQ(page->getSelectedListKey(), SimulatedLayer::kPositionList);
    EXPECT_TRUE(shows(page->getChooser()->getCaptionKeyLabel(), "recordPosition"));
    EXPECT_TRUE(headerShows(SimulatedLayer::kPositionList,
                            {"SimulatedTitle_0_0", "SimulatedTitle_0_1", "SimulatedTitle_0_2"}));
    EXPECT_TRUE(page->headerOf(SimulatedLayer::kPositionList)->isVisible());
    EXPECT_FALSE(page->headerOf(SimulatedLayer::kTicketList)->isVisible());
    EXPECT_TRUE(page->listOf(SimulatedLayer::kPositionList)->isVisible());
    EXPECT_FALSE(page->listOf(SimulatedLayer::kTicketList)->isVisible());
    EXPECT_TRUE(page->getPlaceholder()->isButtonShown());
}

TEST_F(SimulatedLayerTest, TheEyeHidesTheFiguresAndShowsThemAgain)
{
    showArea();
    store()->setAccountData(100000, 1234.5, 3, 98765.432, 0);
    // Setting the account data does not by itself promise new labels. The page redraws its figures
    // on the event that this call posts.
    store()->postTotalData();
    EXPECT_EQ(labelText(124), "1234.5");
    // 98765.432 is rounded to two decimals, while 1234.5 gets no zero added.
    EXPECT_EQ(labelText(126), "98765.43");
    EXPECT_EQ(labelText(128), "3");
    EXPECT_EQ(labelText(130), "--");
    // The count is titled as the count of open tickets, not as fees.
    EXPECT_EQ(labelText(127), LanguageDataBase::getText("demoTicketCount"));

    EventProbe shown(TransactionLayer::kDataShowEvent);
    PanelButton* eye = page->getDataToggle();
    ASSERT_NE(eye, nullptr);
    eye->clickCallback(eye);
    // The choice is kept in the settings and not just in the page, and each click reports it once
    // through the event.
    EXPECT_TRUE(SettingData::getInstance()->hideTransactionData.get());
    EXPECT_EQ(shown.count, 1);
    for (int tag : {124, 126, 128, 130})
        EXPECT_EQ(labelText(tag), "* * * *") << tag;

    // The figures come back without another postTotalData(), so the page must read them again and
    // not keep the mask as its text.
    eye->clickCallback(eye);
    EXPECT_FALSE(SettingData::getInstance()->hideTransactionData.get());
    EXPECT_EQ(shown.count, 2);
    EXPECT_EQ(labelText(124), "1234.5");
    EXPECT_EQ(labelText(128), "3");
}

TEST_F(SimulatedLayerTest, TheQuestionNamesTheTicketAndOnlyAConfirmGoesOn)
{
    struct Case {
        const char* key;
        bool pending;
        const char* question;
        const char* code;
    };
    // The code is the key up to its dot: "XAUUSD.GOODS" gives "XAUUSD". In ".ODD" nothing stands
    // before the dot, so the whole key is shown instead of an empty name.
    const Case cases[] = {
        {"XAUUSD.GOODS", false, "wantToClose", "XAUUSD"},
        {"USDCNH.NY$", true, "wantToCancel", "USDCNH"},
        {".ODD", false, "wantToClose", ".ODD"},
    };
    for (const Case& c : cases) {
        page->confirmCloseOrCancel(ticket("T9", c.key, '2', c.pending));
        MessagePanel* dialog = page->getConfirmDialog();
        ASSERT_NE(dialog, nullptr) << c.key;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->getDetailLabel()->getString(), LanguageDataBase::getText("orderRecordTitle") + ": T9\n" +
                                                             LanguageDataBase::getText("quoteName") + ": " + c.code);
        bool asked = false;
        // The question's label has no getter used here, so it is searched for among the dialog's
        // children by its text.
        for (engine::Node* child : dialog->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                asked = asked || label->getString() == LanguageDataBase::getText(c.question);
        EXPECT_TRUE(asked) << c.question;
        // "noTrade": nothing is sent, nothing is marked.
        press(dialog, MessagePanel::kLeftTag);
        EXPECT_EQ(page->getConfirmDialog(), nullptr);
        EXPECT_FALSE(store()->hasCloseNotice("T9"));
        EXPECT_FALSE(store()->isCancelNoticePending());
        // Lets a frame pass, so that the dismissed dialog can be dealt with before the next case
        // opens its own.
        advance(0);
    }

    // A confirmed close marks its notice and reports event 14; a second,
    // stray answer sends nothing more.
    page->confirmCloseOrCancel(ticket("T9", "XAUUSD.GOODS", '2', false));
    MessagePanel* dialog = page->getConfirmDialog();
    ASSERT_NE(dialog, nullptr);
    page->onConfirmAnswer(dialog, MessagePanel::kRightTag);
    EXPECT_TRUE(store()->hasCloseNotice("T9"));
    // The mark is taken away so that a second send would show up as a new one. The stray answer
    // must find no ticket waiting.
    store()->removeCloseNotice("T9");
    page->onConfirmAnswer(nullptr, MessagePanel::kRightTag);
    EXPECT_FALSE(store()->hasCloseNotice("T9"));
    // back() on an empty queue is undefined, so this check has to stop the test first.
    ASSERT_FALSE(SessionMgr::getInstance()->queuedEvents().empty());
    EXPECT_EQ(SessionMgr::getInstance()->queuedEvents().back().type, 14);

    page->confirmCloseOrCancel(ticket("T8", "XAUUSD.GOODS", '0', true));
    // A pending ticket takes the other path: event 12 in place of 14, and one flag for the store
    // in place of a mark for the ticket id.
    page->onConfirmAnswer(page->getConfirmDialog(), MessagePanel::kRightTag);
    EXPECT_TRUE(store()->isCancelNoticePending());
    EXPECT_EQ(SessionMgr::getInstance()->queuedEvents().back().type, 12);

    // A record without a ticket id asks nothing.
    page->confirmCloseOrCancel(ticket("", "XAUUSD.GOODS", '2', false));
    EXPECT_EQ(page->getConfirmDialog(), nullptr);
}

TEST_F(SimulatedLayerTest, AnEndedTicketCannotBeChangedAnOpenOneOpensItsStops)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    // Installing creates no instance: getInstance() is still null after each refused change in the
    // loop below.
    SimulatedTransaction::install();
    showArea();
    for (char status : {'4', '5', '6'}) {
        // Cleared on each turn, so the comparison also proves that each status gives exactly one
        // notice.
        notices.keyNotices.clear();
        page->modifyOrder(ticket("T7", "XAUUSD.GOODS", status, false));
        EXPECT_EQ(notices.keyNotices, std::vector<std::string>{"mini changeOrderErr 5.0"}) << status;
        EXPECT_EQ(SimulatedTransaction::getInstance(), nullptr);
    }

    // The ticket must be in the store and the list drawn again before there is a row to click or a
    // record to look up.
    store()->deaWithHistoryOrder(1, report("T7", '2'));
    page->refreshCurrentList();
    ScrollViewItem* row = ticketRow(0);
    ASSERT_NE(row, nullptr);
    page->modifyOrder(*store()->findRecord("T7"));
    SimulatedTransaction* entry = SimulatedTransaction::getInstance();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getMode(), DemoOrderEntry::kStopMode);
    // Row clicks wait while the stops are changed.
    page->onRowMenu(row);
    // One record means that the click added no menu row below the ticket.
    EXPECT_EQ(page->listOf(SimulatedLayer::kTicketList)->getRecordCount(), 1);
    entry->getPanel()->hidePanel();
    advance(0);
    // The row is looked up again after the frame instead of using the earlier pointer. The count
    // of 2 is the ticket and its menu row.
    page->onRowMenu(ticketRow(0));
    EXPECT_EQ(page->listOf(SimulatedLayer::kTicketList)->getRecordCount(), 2) << "the menu row opened";
}

TEST_F(SimulatedLayerTest, AnUpdateOfAListNotShownOnlyForgetsItsMode)
{
    showArea();
    SimulatedOrderScroll* positions = page->listOf(SimulatedLayer::kPositionList);
    // Any value other than -1 would do: it shows that the update put the mode back to -1, so the
    // list cannot pass for up to date.
    positions->setListMode(3);
    UpdateOrderEventData data;
    data.kind = OrderRecordManager::kPositionsChanged;
    // The event carries a pointer to a local object. Dispatching runs the listeners before it
    // returns, so the object is still alive when they read it.
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "updateOrder", &data);
    EXPECT_EQ(positions->getListMode(), -1);
    EXPECT_EQ(page->getCurrentListKey(), SimulatedLayer::kTicketList);
}

TEST_F(SimulatedLayerTest, ANewTicketBringsTheListBackToItsTop)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    showArea();
    // Twenty tickets make the content taller than the view. With fewer the top and the bottom
    // could be the same offset, and the test would prove nothing.
    addTickets(20);
    page->refreshCurrentList();
    SimulatedOrderScroll* tickets = page->listOf(SimulatedLayer::kTicketList);
    // The container's offset is measured from the bottom: y = 0 shows the end of the list, and the
    // lowest, negative y shows its top.
    const engine::Vec2 top = engine::Vec2(tickets->maxContainerOffset().x, tickets->minContainerOffset().y);
    ASSERT_LT(top.y, 0) << "the tickets are taller than the list";
    // Every other click of a row keeps the list's offset.
    tickets->setContentOffset(engine::Vec2(top.x, 0), false);
    page->onListItemClicked(tickets);
    tickets->setContentOffset(engine::Vec2(top.x, -10), false);
    page->onListItemClicked(tickets);
    // The first click saved 0, and the second, made at -10, did not overwrite it.
    EXPECT_EQ(page->getSavedOffsets()[0].y, 0);
    // Back to the bottom, away from the top, so that a jump to the top can be seen in the checks
    // below.
    tickets->setContentOffset(engine::Vec2(top.x, 0), false);

    store()->setNewOrder(false);
    store()->postUpdateOrderList();
    EXPECT_EQ(tickets->getContentOffset().y, 0) << "the user's place stays";
    // Its time is 81 seconds after that of the last of the twenty, T119, so it sorts to the first
    // row.
    store()->deaWithHistoryOrder(1, report("T200", '2', 1709632900000));
    store()->setNewOrder(true);
    store()->postUpdateOrderList();
    // The page uses up the flag when it scrolls. Left set, it would pull the list to the top again
    // at the next update.
    EXPECT_FALSE(store()->hasNewOrder());
    // The list now holds 21 tickets, so the top is worked out afresh and not taken from the value
    // stored earlier.
    EXPECT_EQ(tickets->getContentOffset().y, tickets->minContainerOffset().y);
    EXPECT_EQ(ticketRow(0)->getText(), "T200");
}

TEST_F(SimulatedLayerTest, AHistoryPageThatDoesNotComeGivesTheLoadMoreBack)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    ASSERT_NO_FATAL_FAILURE(loadSheet("loading"));
    // Three ended tickets, one minute apart, give the history something to show above its end row.
    for (int i = 0; i < 3; ++i)
        store()->deaWithHistoryOrder(1, report("H" + std::to_string(i), '6', 1709602200000 + i * 60000));
    HistoryOnlyPage* history = HistoryOnlyPage::create(engine::Size(400, 700));
    ASSERT_NE(history, nullptr);
    world->addChild(history);
    history->showPage();
    history->switchList(SimulatedLayer::kHistoryList, 0);
    SimulatedOrderScroll* list = history->listOf(SimulatedLayer::kHistoryList);
    ASSERT_NE(list, nullptr);
    // Finds the end row by its key text. It is a function because the row is looked up again after
    // the timeout, when the list may have been filled anew.
    const auto endRow = [list]() -> ScrollViewItem* {
        for (ScrollViewItem* row : list->getItems())
            if (row->isVisible() && row->getText() == OrderRecordManager::kHistoryEndKey)
                return row;
        return nullptr;
    };
    ScrollViewItem* row = endRow();
    ASSERT_NE(row, nullptr);
    engine::Node* loadMore = row->getChildByName(SimulatedOrderScroll::kLoadMoreName);
    ASSERT_NE(loadMore, nullptr);
    // A press on another row's button does nothing.
    history->onLoadMore(list);
    // The list is not the end row's button, so the call must leave the store's loading flag alone.
    EXPECT_FALSE(store()->isHistoryLoading());

    history->onLoadMore(loadMore);
    EXPECT_TRUE(store()->isHistoryLoading());
    // The button gives way to the loading mark while the request runs, so a second press cannot
    // start another.
    EXPECT_FALSE(loadMore->isVisible());
    EXPECT_NE(row->getChildByName(SimulatedHistoryScroll::kLoadingName), nullptr);
    // No reply is ever given here. The wait is still on at 4.9 seconds and over at 5.1, which
    // places the limit at about five seconds without depending on an exact frame.
    advance(4.9f);
    EXPECT_TRUE(store()->isHistoryLoading());
    advance(0.2f);
    EXPECT_FALSE(store()->isHistoryLoading());
    row = endRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getChildByName(SimulatedHistoryScroll::kLoadingName), nullptr);
    // The flag alone is not enough: the button must be visible again, or the user could not ask
    // for the page a second time.
    loadMore = row->getChildByName(SimulatedOrderScroll::kLoadMoreName);
    ASSERT_NE(loadMore, nullptr);
    EXPECT_TRUE(loadMore->isVisible());
    history->removeFromParent();
}

TEST_F(SimulatedLayerTest, QuotesOfTradedSymbolsMoveTheTicketsAndTheDollarRateReachesTheStore)
{
    std::vector<GeneratedSymbol> symbols = generatedSymbols(2);
    // The dollar rate has to be a known symbol, since an unknown code is ignored, as the loop
    // further down shows.
    symbols.push_back({"NY$", "USDCNY", "美元人民币", "1", 4, true, {}, 7.1});
    ASSERT_TRUE(installSymbolList(symbolListJson(symbols)));
    showArea();
    store()->deaWithHistoryOrder(1, report("T1", '2'));
    page->refreshCurrentList();
    // Made after the ticket is in place, so events from the set-up are not counted.
    EventProbe totals(OrderRecordManager::kTotalDataEvent);

    QuoteRecord quote;
    quote.bid = 7.1f;
    quote.ask = 7.2f;
    // The result tells whether a ticket's symbol was quoted. The rate gives false and still
    // updates the store and posts the totals once, so false does not mean that nothing happened.
    EXPECT_FALSE(page->applyQuote("USDCNY.NY$", quote, nullptr)) << "no ticket of the rate's symbol";
    EXPECT_FLOAT_EQ(store()->getUsdCnyBid(), 7.1f);
    EXPECT_FLOAT_EQ(store()->getUsdCnyAsk(), 7.2f);
    EXPECT_EQ(totals.count, 1);

    // A bank contract, a symbol not traded here and an unknown one change
    // nothing.
    for (const char* code : {"Au(T+D).ICBCM", "USDCNH.FXCM", "NOSUCH.GOODS"}) {
        EXPECT_FALSE(page->applyQuote(code, quote, nullptr)) << code;
        EXPECT_EQ(totals.count, 1) << code;
    }

    quote.bid = 2010;
    quote.ask = 2010.5f;
    // This is the symbol of ticket T1, so the quote counts as a move and the totals are posted a
    // second time.
    EXPECT_TRUE(page->applyQuote("XAUUSD.GOODS", quote, nullptr));
    EXPECT_EQ(totals.count, 2);
}

// Resting on a ticket opens its detail view beside the row; the page's
// history button opens the demo history over the area, which hides with it.
TEST_F(SimulatedLayerTest, ATicketsHoverOpensItsDetailAndTheHistoryButtonTheDemoHistory)
{
    // Added before the area is shown, so the list has its row from the start and needs no refresh.
    addTickets(1);
    showArea();
    ScrollViewItem* row = ticketRow(0);
    ASSERT_NE(row, nullptr);
    page->onRowHover(SimulatedLayer::kTicketList, row);
    OrderInfoByOrder* detail = OrderInfoByOrder::getInstance();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isVisible());
    // The detail view remembers which list it was opened from, here the open tickets.
    EXPECT_EQ(detail->getOwnerList(), page->listOf(SimulatedLayer::kTicketList));

    page->onViewHistory(page->getHistoryButton());
    SimulatedHistoryPanel* history = area->demoHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->getContentSize().width, area->getContentSize().width);
    // The history lies over the area, so it has to be hidden when the area is. Otherwise it would
    // stay on screen alone.
    world->switchLeftPanel(WorldScene::kTrading, false);
    EXPECT_FALSE(history->isVisible());
}

// A caption wider than the room its left neighbour leaves (a narrow page, a
// longer language) is drawn smaller, never over that neighbour; with room
// enough every caption keeps its size.
TEST_F(SimulatedLayerTest, HeaderCaptionsNeverOverlapTheirNeighbours)
{
    showArea();
    for (const float width : {400.0f, 200.0f}) {
        SCOPED_TRACE(width);
        page->setPageSize(width, 600);
        // Far left of any caption, so the first cell passes. The loop relies on the cells coming
        // in order from left to right.
        float previousRight = -1e9f;
        bool shrunk = false;
        for (ScrollViewItem* cell : page->headerOf(SimulatedLayer::kTicketList)->getItems()) {
            engine::Node* caption = cell->getChildByTag(1);
            ASSERT_NE(caption, nullptr);
            const engine::Rect box = caption->getBoundingBox();
            // The box is in its own cell's coordinates. Captions of different cells can be
            // compared once the origin is in world space.
            const float left = cell->convertToWorldSpace(box.origin).x;
            EXPECT_GE(left, previousRight) << "over the caption at its left";
            previousRight = left + box.size.width;
            shrunk = shrunk || caption->getScale() < 1;
        }
        // Both ways are checked: at 400 no caption may shrink, and at 200 at least one must.
        // Without this, captions drawn small at every width would pass.
        EXPECT_EQ(shrunk, width < 400) << "only where the captions meet";
    }
}
