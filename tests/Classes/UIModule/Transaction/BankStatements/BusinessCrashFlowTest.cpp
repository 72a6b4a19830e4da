#include "StatementFixture.h"

#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace engine;

namespace {

// The texts of a row's labels, in their order.
std::vector<std::string> rowTexts(Node* row)
{
    std::vector<std::string> texts;
    for (Node* child : row->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child))
            texts.push_back(label->getString());
    }
    return texts;
}

std::string feeRequest(const std::string& begin, const std::string& end, uint8_t mode, const std::string& key)
{
    return WireBytes(4007).i64(880001).text(begin).text(end).u8(mode).u8(5).text(key);
}

// Days of fees, newest first: bank fee, exchange fee.
std::string feePage(const std::vector<std::tuple<std::string, int64_t, int64_t>>& days, bool more)
{
    std::string rows;
    for (const auto& [date, bank, exchange] : days)
        rows += std::string(rows.empty() ? "" : ",") + R"J({"trade_date":")J" + date + R"J(","bank_trading_fee":)J" +
                std::to_string(bank) + R"J(,"exchange_trading_fee":)J" + std::to_string(exchange) + "}";
    return R"J({"return_code":0,"actual_row":)J" + std::to_string(days.size() + (more ? 1 : 0)) +
           R"J(,"fee_detail":[)J" + rows + "]}";
}

class BusinessCrashFlowTest : public StatementTest {
protected:
    BusinessCrashFlow* open()
    {
        BusinessCrashFlow::openPanel();
        BusinessCrashFlow* page = BusinessCrashFlow::getInstance();
        EXPECT_NE(page, nullptr);
        return page;
    }
    static PanelButton* loadMoreButton(BusinessCrashFlow* page)
    {
        const std::vector<ScrollViewItem*>& rows = page->getList()->getItems();
        if (rows.empty())
            return nullptr;
        return dynamic_cast<PanelButton*>(rows.back()->getChildByTag(BusinessCrashFlow::kLoadMoreTag));
    }
    static std::string text(const char* key) { return LanguageDataBase::getText(key); }
};

} // namespace

// Opened on 2024-03-06, the page asks for period 3 (a month back) at once,
// without a press.
TEST_F(BusinessCrashFlowTest, OpeningAsksForTheLastMonth)
{
    BusinessCrashFlow* page = open();
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> requests = sent();
    EXPECT_EQ(requests, std::vector<std::string>{feeRequest("2024-02-06", "2024-03-06", 1, "2024-03-06")});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(2), std::string("\x81\x6d\x0d\x00\x00\x00\x00\x00\x0a\x00", 10) + "2024-02-06" +
                                         std::string("\x0a\x00", 2) + "2024-03-06" + std::string("\x01\x05\x0a\x00", 4) +
                                         "2024-03-06");
    // A second opening while it is open makes none.
    BusinessCrashFlow::openPanel();
    EXPECT_EQ(BusinessCrashFlow::getInstance(), page);
}

// Every day gives two rows, the bank's fee then the exchange's; the amounts
// lose their trailing zeros; a page with more ends with "loadMore".
TEST_F(BusinessCrashFlowTest, EachDayGivesTwoRows)
{
    BusinessCrashFlow* page = open();
    ASSERT_NE(page, nullptr);
    sent();
    reply(4007, feePage({{"2024-03-06", 1250, 0}, {"2024-03-05", 1234, -300}}, true));
    const std::vector<ScrollViewItem*>& rows = page->getList()->getItems();
    ASSERT_EQ(rows.size(), 5u);
    const std::string bank = text("BusinessCrashFlow_title_2");
    const std::string exchange = text("BusinessCrashFlow_title_3");
    EXPECT_EQ(rowTexts(rows[0]), (std::vector<std::string>{"2024-03-06", bank, "12.5"}));
    EXPECT_EQ(rowTexts(rows[1]), (std::vector<std::string>{"2024-03-06", exchange, "0"}));
    EXPECT_EQ(rowTexts(rows[2]), (std::vector<std::string>{"2024-03-05", bank, "12.34"}));
    EXPECT_EQ(rowTexts(rows[3]), (std::vector<std::string>{"2024-03-05", exchange, "-3"}));
    ASSERT_NE(loadMoreButton(page), nullptr);
    EXPECT_EQ(page->getPagingKey(), "2024-03-05");
    for (ScrollViewItem* row : rows)
        EXPECT_NE(row->getChildByTag(BankStatementPage::kSeparatorTag), nullptr);

    // A last page has no "loadMore" row.
    page->getFilter()->getPeriodButtons()[0]->clickCallback(page->getFilter()->getPeriodButtons()[0]);
    reply(4007, feePage({{"2024-03-06", 1, 2}}, false));
    EXPECT_EQ(page->getList()->getItems().size(), 2u);
    EXPECT_EQ(loadMoreButton(page), nullptr);
}

// "loadMore" asks for the page after the last date; the new rows follow the
// old ones and the list shows its end. A first-page request shows the start.
TEST_F(BusinessCrashFlowTest, LoadMoreAppendsAndShowsTheEnd)
{
    BusinessCrashFlow* page = open();
    ASSERT_NE(page, nullptr);
    sent();
    reply(4007, feePage({{"2024-03-06", 100, 1}, {"2024-03-05", 100, 1}, {"2024-03-04", 100, 1},
                         {"2024-03-03", 100, 1}, {"2024-03-02", 100, 1}},
                        true));
    PanelButton* more = loadMoreButton(page);
    ASSERT_NE(more, nullptr);
    more->clickCallback(more);
    EXPECT_EQ(sent(), std::vector<std::string>{feeRequest("2024-02-06", "2024-03-06", 3, "2024-03-02")});
    reply(4007, feePage({{"2024-03-01", 7, 8}, {"2024-02-29", 9, 10}}, false));
    MyScrollView* list = page->getList();
    ASSERT_EQ(list->getItems().size(), 14u);
    EXPECT_EQ(rowTexts(list->getItems()[9])[0], "2024-03-02");
    EXPECT_EQ(rowTexts(list->getItems()[10]), (std::vector<std::string>{"2024-03-01", text("BusinessCrashFlow_title_2"), "0.07"}));
    EXPECT_EQ(rowTexts(list->getItems()[13])[0], "2024-02-29");
    EXPECT_EQ(list->getContentOffset(), list->maxContainerOffset());
    EXPECT_NE(list->maxContainerOffset(), list->minContainerOffset());

    // A period press asks for its range from the first page again.
    RoundedButton* week = page->getFilter()->getPeriodButtons()[0];
    week->clickCallback(week);
    EXPECT_EQ(sent(), std::vector<std::string>{feeRequest("2024-02-28", "2024-03-06", 1, "2024-03-06")});
    reply(4007, feePage({{"2024-03-06", 1, 1}, {"2024-03-05", 1, 1}, {"2024-03-04", 1, 1}, {"2024-03-03", 1, 1},
                         {"2024-03-02", 1, 1}},
                        false));
    EXPECT_EQ(list->getItems().size(), 10u);
    EXPECT_EQ(list->getContentOffset(), list->minContainerOffset());
}

// While a request waits, the period buttons do nothing.
TEST_F(BusinessCrashFlowTest, PeriodButtonsWaitForTheReply)
{
    BusinessCrashFlow* page = open();
    ASSERT_NE(page, nullptr);
    sent();
    ASSERT_TRUE(BusinessManager::isLoadingShown());
    RoundedButton* twoWeeks = page->getFilter()->getPeriodButtons()[1];
    page->getFilter()->onButtonClicked(twoWeeks);
    EXPECT_TRUE(sent().empty());
    WaitingView::getInstance()->hideLoading();
    page->getFilter()->onButtonClicked(twoWeeks);
    EXPECT_EQ(sent(), std::vector<std::string>{feeRequest("2024-02-21", "2024-03-06", 1, "2024-03-06")});
}

// A custom range of one day is taken: the filter shows it with slashes and
// the page asks for it; the popup goes.
TEST_F(BusinessCrashFlowTest, CustomRangeOfOneDay)
{
    BusinessCrashFlow* page = open();
    ASSERT_NE(page, nullptr);
    sent();
    WaitingView::getInstance()->hideLoading();
    page->onFilterButton(page->getFilter()->getCustomButton());
    CrashFlowFilter* filter = CrashFlowFilter::getInstance();
    ASSERT_NE(filter, nullptr);
    // The range asked last is shown.
    EXPECT_EQ(filter->getDateValue(CrashFlowFilter::kBeginTag)->getString(), "2024-02-06");
    EXPECT_EQ(filter->getDateValue(CrashFlowFilter::kEndTag)->getString(), "2024-03-06");
    pickDay(filter, filter->getDateRow(CrashFlowFilter::kBeginTag), 2024, 3, 5);
    EXPECT_FALSE(filter->isAutoClose());
    pickDay(filter, filter->getDateRow(CrashFlowFilter::kEndTag), 2024, 3, 5);
    filter->getDatePicker()->hidePanel();
    EXPECT_TRUE(filter->isAutoClose());
    EXPECT_EQ(filter->getDateValue(CrashFlowFilter::kEndTag)->getString(), "2024-03-05");
    filter->onButton(static_cast<PanelButton*>(filter->getChildByTag(CrashFlowFilter::kConfirmTag)));
    EXPECT_EQ(page->getFilter()->getRangeLabel()->getString(), "2024/03/05 ~ 2024/03/05");
    EXPECT_EQ(sent(), std::vector<std::string>{feeRequest("2024-03-05", "2024-03-05", 1, "2024-03-05")});
    EXPECT_FALSE(filter->isVisible());
    nextFrame();
    EXPECT_EQ(CrashFlowFilter::getInstance(), nullptr);
}

// An end before the begin, or a missing date, is refused and the popup
// stays.
TEST_F(BusinessCrashFlowTest, CustomRangeRefusals)
{
    const struct {
        const char* begin;
        const char* end;
        const char* notice;
    } cases[] = {{"2024-03-05", "2024-03-04", "jusgeTimeEnd"}, {"", "", "businessOpen_err_0"}};
    for (const auto& c : cases) {
        std::vector<std::string> confirmed;
        CrashFlowFilter::openPanel("", "", [&](const std::string& b, const std::string& e) { confirmed = {b, e}; });
        CrashFlowFilter* filter = CrashFlowFilter::getInstance();
        ASSERT_NE(filter, nullptr);
        if (*c.begin != '\0') {
            pickDay(filter, filter->getDateRow(CrashFlowFilter::kBeginTag), 2024, 3, 5);
            pickDay(filter, filter->getDateRow(CrashFlowFilter::kEndTag), 2024, 3, 4);
        }
        fakes.notices.keyNotices.clear();
        filter->confirm();
        EXPECT_TRUE(keyNoticeShown(c.notice)) << c.notice;
        EXPECT_TRUE(confirmed.empty());
        EXPECT_TRUE(filter->isVisible());
        filter->hidePanel();
        nextFrame();
    }
}

// A sign-out closes the page; a custom range confirmed after it reaches no
// one. A resize closes both popups.
TEST_F(BusinessCrashFlowTest, SignOutAndResizeClose)
{
    BusinessCrashFlow* page = open();
    ASSERT_NE(page, nullptr);
    WaitingView::getInstance()->hideLoading();
    page->onFilterButton(page->getFilter()->getCustomButton());
    CrashFlowFilter* filter = CrashFlowFilter::getInstance();
    ASSERT_NE(filter, nullptr);
    postCustomEventToAllViews("onBusinessLogout");
    nextFrame();
    EXPECT_EQ(BusinessCrashFlow::getInstance(), nullptr);
    // The filter closes with the page, and its confirm reaches no one.
    EXPECT_FALSE(filter->isVisible());
    sent();
    filter->setDates("2024-03-01", "2024-03-02");
    filter->confirm();
    EXPECT_TRUE(sent().empty());
    nextFrame();
    EXPECT_EQ(CrashFlowFilter::getInstance(), nullptr);

    open();
    WaitingView::getInstance()->hideLoading();
    BusinessCrashFlow::getInstance()->onFilterButton(BusinessCrashFlow::getInstance()->getFilter()->getCustomButton());
    ASSERT_NE(CrashFlowFilter::getInstance(), nullptr);
    ReSizeNode::notifyAll(1200, 800);
    nextFrame();
    EXPECT_EQ(BusinessCrashFlow::getInstance(), nullptr);
    EXPECT_EQ(CrashFlowFilter::getInstance(), nullptr);
}

// The funds page's links reach both pages once they are registered.
TEST_F(BusinessCrashFlowTest, FundsPageLinksOpenBothPages)
{
    BusinessCrashFlow::install();
    ASSERT_NE(BankNeighbours::statements(), nullptr);
    BankNeighbours::statements()->showFeeFlow();
    EXPECT_NE(BusinessCrashFlow::getInstance(), nullptr);
    WaitingView::getInstance()->hideLoading();
    BankNeighbours::statements()->showDailyStatement();
    EXPECT_NE(BusinessDailyState::getInstance(), nullptr);
    BankNeighbours::setStatements(nullptr);
}
