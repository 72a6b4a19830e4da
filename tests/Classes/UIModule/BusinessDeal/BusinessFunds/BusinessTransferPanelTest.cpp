/*
 * Tests the deposit and withdrawal pages from the typed amount to the bytes sent, with fakes for
 * the notices and the network. Submitting only stores a pending amount in hundredths and opens a
 * dialog; the answer to that dialog sends the amount or drops it, and clears it either way. The
 * pages are reached through the one funds page, so a test that needs a fresh layout has to close
 * that page first.
 */
#include "FundsPanelFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessDeposit.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessWithdrawal.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BusinessTransferPanelTest : public FundsPanelTest {
protected:
    // The deposit (0) or withdrawal (1) page of a new funds page.
    BusinessTransferPanel* openPage(size_t index)
    {
        // While a funds page is open this keeps it, so a second call hands back a page of the same
        // one.
        BusinessMoney::openPanel();
        BusinessMoney* page = BusinessMoney::getInstance();
        // ASSERT_NE returns without a value and cannot be used in a function that returns one;
        // hence the null handed back, which callers can assert on.
        EXPECT_NE(page, nullptr);
        return page != nullptr ? static_cast<BusinessTransferPanel*>(page->getPages().at(index)) : nullptr;
    }
    static void submit(BusinessTransferPanel* page, const std::string& typed)
    {
        // Row 1 is the amount; row 0 holds the phone number.
        page->getInputs().at(1)->setText(typed);
        page->onSubmit(page->getSubmitButton());
    }
    static std::string labelText(BusinessTransferPanel* page, int tag)
    {
        // dynamic_cast passes null through, so a missing child and a child that is no label both
        // give "(none)" and fail the comparison without a crash.
        auto* label = dynamic_cast<engine::Label*>(page->getChildByTag(tag));
        return label != nullptr ? label->getString() : "(none)";
    }
};

// A case with a notice is a refused amount: pending is 0 and shown is null. With a null notice the
// amount is accepted, pending holds hundredths and shown the dialog's text.
struct SubmitCase {
    const char* typed;
    const char* notice;
    int64_t pending;
    const char* shown;
};

} // namespace

// Every typed amount is read whole: what is refused shows why and opens no
// dialog; the dialog shows the amount that will be sent.
TEST_F(BusinessTransferPanelTest, TypedAmountsAreCheckedBeforeTheDialog)
{
    signIn();
    BusinessTransferPanel* page = openPage(1);
    ASSERT_NE(page, nullptr);
    // Digits past the hundredths are cut, not rounded: "12.345" gives 1234. "0.001" leaves zero
    // hundredths and is refused, and "12abc" is refused whole, not read as 12.
    const SubmitCase cases[] = {
        {"", "inputErr 5.0", 0, nullptr},           {"0.001", "inputMoneyErr 5.0", 0, nullptr},
        {"-5", "inputMoneyErr 5.0", 0, nullptr},    {"abc", "inputMoneyErr 5.0", 0, nullptr},
        {"12abc", "inputMoneyErr 5.0", 0, nullptr}, {"12.345", nullptr, 1234, "Amount: 12.34"},
        {".5", nullptr, 50, "Amount: 0.50"},
    };
    for (const SubmitCase& c : cases) {
        // Notices pile up in the fake, so they are emptied for each case to see only its own.
        fakes.notices.keyNotices.clear();
        submit(page, c.typed);
        MessagePanel* dialog = openDialog();
        EXPECT_EQ(page->getPendingAmount(), c.pending) << c.typed;
        if (c.notice != nullptr) {
            EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{c.notice}) << c.typed;
            EXPECT_EQ(dialog, nullptr) << c.typed;
            continue;
        }
        ASSERT_NE(dialog, nullptr) << c.typed;
        EXPECT_EQ(dialog->getDetailLabel()->getString(), c.shown);
        // Declining clears the pending amount and the frame lets the dialog go; otherwise both
        // would carry over into the next case.
        answer(dialog, MessagePanel::kLeftTag);
        nextFrame();
    }
    // Covers all the cases at once: neither a refused nor a declined amount sends a request.
    EXPECT_TRUE(sent().empty());
}

// "yesTrade" sends the pending amount with the page's direction; the
// withdrawal shows the overlay itself before the request does. "noTrade"
// sends nothing. Either way the pending amount goes.
TEST_F(BusinessTransferPanelTest, ConfirmedTransfersAreSent)
{
    signIn();
    BusinessTransferPanel* withdrawal = openPage(1);
    ASSERT_NE(withdrawal, nullptr);
    submit(withdrawal, "12.34");
    // The left button is the "noTrade" answer, the right one "yesTrade".
    answer(openDialog(), MessagePanel::kLeftTag);
    EXPECT_EQ(withdrawal->getPendingAmount(), 0);
    nextFrame();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(fakes.net.loading.shows.empty());
    EXPECT_FALSE(BusinessManager::isLoadingShown());

    submit(withdrawal, "12.34");
    answer(openDialog(), MessagePanel::kRightTag);
    EXPECT_EQ(withdrawal->getPendingAmount(), 0);
    // 12.34 goes as 1234. The last byte is the direction and matches the page index: 1 for the
    // withdrawal, 0 for the deposit.
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4014).i64(kClient).i64(1234).u8(1)});
    // The withdrawal puts the overlay up from the press on; the request does
    // too.
    EXPECT_TRUE(BusinessManager::isLoadingShown());
    // This list records what the request asks for, apart from the overlay's own state. The deposit
    // below leaves the overlay hidden and still adds its 4 here.
    EXPECT_EQ(fakes.net.loading.shows, std::vector<float>{4});
    // A submit is ignored while the overlay shows, so the deposit below needs it hidden.
    WaitingView::getInstance()->hideLoading();
    nextFrame();

    auto* deposit = static_cast<BusinessTransferPanel*>(BusinessMoney::getInstance()->getPages().at(0));
    fakes.net.loading.shows.clear();
    // A trailing point is accepted: "5." is 500 hundredths.
    submit(deposit, "5.");
    answer(openDialog(), MessagePanel::kRightTag);
    // sent() hands over only what went out since its last call, so the withdrawal is not in the
    // list again.
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4014).i64(kClient).i64(500).u8(0)});
    EXPECT_FALSE(BusinessManager::isLoadingShown()) << "a deposit leaves the overlay to the request";
    EXPECT_EQ(fakes.net.loading.shows, std::vector<float>{4});
}

// Presses while the overlay shows are ignored.
TEST_F(BusinessTransferPanelTest, SubmitIgnoredWhileLoading)
{
    signIn();
    BusinessTransferPanel* page = openPage(0);
    WaitingView::getInstance()->showLoading(4, true);
    submit(page, "12");
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(page->getPendingAmount(), 0);
    // The amount is a valid one, and the press is dropped silently, without even a notice.
    EXPECT_TRUE(fakes.notices.keyNotices.empty());
}

// The phone row is read only; the amount available follows each balance.
TEST_F(BusinessTransferPanelTest, PhoneAndAvailableAmount)
{
    signIn();
    BusinessTransferPanel* deposit = openPage(0);
    // The withdrawal page is hidden behind the deposit tab here, yet its amount has to follow the
    // balance too.
    BusinessTransferPanel* withdrawal =
        static_cast<BusinessTransferPanel*>(BusinessMoney::getInstance()->getPages().at(1));
    EXPECT_EQ(deposit->getInputs().at(0)->getText(), "* * * * * * *  4321");
    EXPECT_FALSE(deposit->getInputs().at(0)->getButton()->isTouchListening());
    const std::string depositKey = LanguageDataBase::getText("maxDepositable");
    EXPECT_EQ(labelText(deposit, BusinessTransferPanel::kAvailableTag), depositKey + "500.00");
    // 51234 hundredths show as 512.34 on both pages.
    manager()->onBalanceReply(parseJson(R"J({"cur_account_balance":51234})J"));
    EXPECT_EQ(labelText(deposit, BusinessTransferPanel::kAvailableTag), depositKey + "512.34");
    EXPECT_EQ(labelText(withdrawal, BusinessTransferPanel::kAvailableTag),
              LanguageDataBase::getText("maxWithdrawal") + "512.34");
    EXPECT_NE(withdrawal->getChildByTag(BusinessTransferPanel::kNoteTag), nullptr);
    EXPECT_EQ(deposit->getChildByTag(BusinessTransferPanel::kNoteTag), nullptr);
}

// With an electronic account bound every part sits 30 x scale lower.
TEST_F(BusinessTransferPanelTest, ElectronicAccountMovesTheRowsDown)
{
    const int tags[] = {BusinessTransferPanel::kAvailableTag, BusinessTransferPanel::kPhoneTag,
                        BusinessTransferPanel::kAmountTag, BusinessTransferPanel::kSubmitTag,
                        BusinessTransferPanel::kNoteTag};
    std::vector<float> heights[2];
    for (int bound = 0; bound < 2; ++bound) {
        signIn(bound == 1 ? "6212880012345678" : "");
        // The withdrawal page is the one that has a note, so all five tags are found on it.
        BusinessTransferPanel* page = openPage(1);
        for (int tag : tags)
            heights[bound].push_back(page->getChildByTag(tag)->getPositionY());
        // An open page keeps the layout it was built with; left open, it would be measured again
        // in the bound round and the difference would be 0.
        BusinessMoney::getInstance()->hidePanel();
        nextFrame();
    }
    // Heights grow upwards, so a part that sits lower has the smaller value and unbound minus
    // bound is positive.
    for (size_t i = 0; i < heights[0].size(); ++i)
        EXPECT_FLOAT_EQ(heights[0][i] - heights[1][i], 30 * Quorvan::UIScale) << tags[i];
}
