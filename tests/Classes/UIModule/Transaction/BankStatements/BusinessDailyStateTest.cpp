#include "StatementFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::string statementRequest(const std::string& date)
{
    return WireBytes(4003).i64(880001).text(date);
}

class BusinessDailyStateTest : public StatementTest {
protected:
    BusinessDailyState* open()
    {
        BusinessDailyState::openPanel();
        BusinessDailyState* page = BusinessDailyState::getInstance();
        EXPECT_NE(page, nullptr);
        return page;
    }
};

} // namespace

// The bank settles a day at 20:00 of the exchange's clock, whatever the
// machine's zone: 19:59:59 in UTC+8 is still the day before's statement.
TEST(BusinessDailyStateDates, SettlementHourOfTheExchange)
{
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai", "Pacific/Kiritimati"}) {
        ZoneGuard guard(zone);
        EXPECT_EQ(BusinessDailyState::firstDate(1709639999), "2024-03-04") << zone;
        EXPECT_EQ(BusinessDailyState::firstDate(1709640000), "2024-03-05") << zone;
        // Past midnight in UTC+8 and before 20:00: the day before.
        EXPECT_EQ(BusinessDailyState::firstDate(1709654400), "2024-03-05") << zone;
    }
}

// Opening asks at once for the last settled day; the label waits for the
// reply, which gives exactly nine rows in their order.
TEST_F(BusinessDailyStateTest, OpeningAsksAndTheReplyGivesNineRows)
{
    setServerTime(1709639999 - 1);
    BusinessDailyState* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sent(), std::vector<std::string>{statementRequest("2024-03-04")});
    EXPECT_EQ(page->getDateLabel()->getString(), "--/--/--");
    EXPECT_TRUE(page->getList()->getItems().empty());

    reply(4003, R"J({"return_code":0,"last_position_margin":1,"current_position_margin":250,)J"
                R"J("settlement_margin":1234500,"debt":0,"deposit":-300,"today_profit":1250,)J"
                R"J("current_incomings":99,"current_withdrawal":100000,"capital_adequacy_ratio":100,)J"
                R"J("trading_amount":777})J");
    EXPECT_EQ(page->getDateLabel()->getString(), "2024-03-04");
    const std::vector<ScrollViewItem*>& rows = page->getList()->getItems();
    ASSERT_EQ(rows.size(), 9u);
    const char* amounts[] = {"0.01", "2.5", "12345", "0", "-3", "12.5", "0.99", "1000", "1"};
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> texts;
        for (Node* child : rows[i]->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child))
                texts.push_back(label->getString());
        }
        EXPECT_EQ(texts, (std::vector<std::string>{LanguageDataBase::getText(BusinessDailyState::kRowKeys[i]),
                                                   amounts[i]}))
            << i;
        EXPECT_NE(rows[i]->getChildByTag(BankStatementPage::kSeparatorTag), nullptr);
    }

    // A second reply redraws the nine rows, no more.
    reply(4003, R"J({"return_code":0})J");
    EXPECT_EQ(page->getList()->getItems().size(), 9u);
}

// A picked day is asked at once; the label takes it with the reply. A
// refused reply keeps the rows and label.
TEST_F(BusinessDailyStateTest, PickedDayIsAskedAtOnce)
{
    setServerTime(1709640000 - 1);
    BusinessDailyState* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sent(), std::vector<std::string>{statementRequest("2024-03-05")});
    reply(4003, R"J({"return_code":0,"debt":5})J");
    pickDay(page, page->getDateButton(), 2024, 2, 29);
    EXPECT_EQ(sent(), std::vector<std::string>{statementRequest("2024-02-29")});
    EXPECT_EQ(page->getStatementDate(), "2024-02-29");
    EXPECT_EQ(page->getDateLabel()->getString(), "2024-03-05");
    reply(4003, R"J({"return_code":9,"return_msg":"closed"})J");
    EXPECT_EQ(page->getDateLabel()->getString(), "2024-03-05");
    EXPECT_EQ(page->getList()->getItems().size(), 9u);
    reply(4003, R"J({"return_code":0})J");
    EXPECT_EQ(page->getDateLabel()->getString(), "2024-02-29");
}

// Without a client id nothing is asked and the page stays empty.
TEST_F(BusinessDailyStateTest, NoClientNoRequest)
{
    manager()->setClientId(0);
    BusinessDailyState* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(page->getDateLabel()->getString(), "--/--/--");
}

// A resize and the bank's sign-out each close the page.
TEST_F(BusinessDailyStateTest, ResizeAndSignOutClose)
{
    ASSERT_NE(open(), nullptr);
    ReSizeNode::notifyAll(1000, 700);
    nextFrame();
    EXPECT_EQ(BusinessDailyState::getInstance(), nullptr);
    ASSERT_NE(open(), nullptr);
    BusinessDailyState::getInstance()->onBusinessLogout(nullptr);
    nextFrame();
    EXPECT_EQ(BusinessDailyState::getInstance(), nullptr);
}
