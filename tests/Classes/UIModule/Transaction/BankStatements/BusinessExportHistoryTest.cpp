#include "StatementFixture.h"

#include "Classes/UIModule/GeneralModule/DropList.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

namespace {

class BusinessExportHistoryTest : public StatementTest {
protected:
    BusinessExportHistory* open()
    {
        BusinessExportHistory::openPanel();
        BusinessExportHistory* popup = BusinessExportHistory::getInstance();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
};

} // namespace

// The document in its sorted form: the default market is the second
// ("market_id_1", order type 2), the first gives order type 1.
TEST(BusinessExportHistoryText, RequestDocument)
{
    EXPECT_EQ(BusinessExportHistory::requestText("2024-03-01", "2024-03-07", 880001, 1),
              R"J({"beginDate": "2024-03-01", "clientId": 880001, "endDate": "2024-03-07", "orderType": 2})J");
    EXPECT_EQ(BusinessExportHistory::requestText("2024-03-01", "2024-03-01", 9007199254740993LL, 0),
              R"J({"beginDate": "2024-03-01", "clientId": 9007199254740993, "endDate": "2024-03-01", "orderType": 1})J");
    EXPECT_EQ(BusinessExportHistory::fileName("2024-03-01", "2024-03-07"), "quorvan_order_2024-03-01_2024-03-07.xls");
}

// A pick that would invert the range is refused at once and the row keeps
// its day.
TEST_F(BusinessExportHistoryTest, InvertedPicksAreRefused)
{
    BusinessExportHistory* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getMarketIndex(), 1);
    PanelButton* begin = popup->getDateRow(BusinessExportHistory::kBeginTag);
    PanelButton* end = popup->getDateRow(BusinessExportHistory::kEndTag);
    pickDay(popup, end, 2024, 3, 5);
    pickDay(popup, begin, 2024, 3, 6);
    EXPECT_TRUE(keyNoticeShown("jusgeTimeEnd"));
    EXPECT_EQ(popup->getBegin(), "");
    EXPECT_EQ(popup->getDateValue(BusinessExportHistory::kBeginTag)->getString(), "");

    fakes.notices.keyNotices.clear();
    pickDay(popup, begin, 2024, 3, 5);
    pickDay(popup, end, 2024, 3, 4);
    EXPECT_TRUE(keyNoticeShown("jusgeTimeEnd"));
    EXPECT_EQ(popup->getBegin(), "2024-03-05");
    EXPECT_EQ(popup->getEnd(), "2024-03-05");
    EXPECT_EQ(popup->getDateValue(BusinessExportHistory::kEndTag)->getString(), "2024-03-05");
}

// Confirming without both dates asks for them and sends nothing; the
// market list changes the market.
TEST_F(BusinessExportHistoryTest, ConfirmNeedsBothDates)
{
    BusinessExportHistory* popup = open();
    ASSERT_NE(popup, nullptr);
    pickDay(popup, popup->getDateRow(BusinessExportHistory::kBeginTag), 2024, 3, 1);
    popup->onButton(static_cast<PanelButton*>(popup->getChildByTag(BusinessExportHistory::kConfirmTag)));
    EXPECT_TRUE(keyNoticeShown("businessOpen_err_0"));
    EXPECT_FALSE(BusinessManager::isLoadingShown());
    popup->selectMarket(0);
    EXPECT_EQ(popup->getMarketIndex(), 0);
    popup->selectMarket(5);
    EXPECT_EQ(popup->getMarketIndex(), 0);
}

// A resize closes the popup.
TEST_F(BusinessExportHistoryTest, ResizeCloses)
{
    ASSERT_NE(open(), nullptr);
    ReSizeNode::notifyAll(1000, 700);
    nextFrame();
    EXPECT_EQ(BusinessExportHistory::getInstance(), nullptr);
}
