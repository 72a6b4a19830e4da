// The account summary: the demo card's figures, its buttons and the tip.
#include "TransactionFixture.h"

#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/TransactionInfo.h"
#include "Classes/UIModule/Transaction/TransactionTipPanel.h"
#include "engine/core/PoolManager.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

// Each test builds its own summary, so it can set the login type or the account first. The helpers
// below read the demo card through its row and child tags.
class TransactionInfoTest : public TransactionPanelTest {
protected:
    // Returns null when the create fails, so callers assert on the result before using it. The
    // scene holds the summary as a child from here on.
    TransactionInfo* makeSummary()
    {
        TransactionInfo* summary =
            TransactionInfo::create(SkinDataBase::getCurColor(7), engine::Size(TransactionInfo::kWidth, 300));
        if (summary != nullptr) {
            summary->setPosition(400, 300);
            scene->addChild(summary, 10);
        }
        return summary;
    }

    // The four values of the card, margin first.
    static Texts figures(TransactionInfo* summary)
    {
        Texts values;
        ScrollViewItem* row = summary->getRow(TransactionInfo::kDemoRowTag);
        // The values sit at the odd offsets 1, 3, 5 and 7 from kFirstFigureTag. A tag without a
        // label gives "(none)", so a missing figure fails the comparison instead of crashing the
        // test.
        for (int k = 0; k < 4; ++k) {
            auto* label = dynamic_cast<engine::Label*>(row->getChildByTag(TransactionInfo::kFirstFigureTag + 2 * k + 1));
            values.push_back(label != nullptr ? label->getString() : "(none)");
        }
        return values;
    }

    // Gives null when the card has no child of that tag or the child is not a PanelButton. The
    // demo row itself must exist.
    static PanelButton* button(TransactionInfo* summary, int tag)
    {
        return dynamic_cast<PanelButton*>(summary->getRow(TransactionInfo::kDemoRowTag)->getChildByTag(tag));
    }
};

} // namespace

TEST_F(TransactionInfoTest, TheCardShowsTheDemoFiguresOrHidesThem)
{
    TransactionInfo* summary = makeSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(figures(summary), (Texts{"--", "--", "0", "--"}));
    store()->setAccountData(100000, 0.004, 0, 95000.5, 0);
    DemoOrderReport r = report("1", '2');
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, r));
    // The loss is written straight into the stored record, so sumFloatProfit has to run afterwards
    // for the total to take it in.
    store()->findRecord("1")->detail.floatProfit = -12.50;
    store()->sumFloatProfit();
    store()->setAccountData(100000, 0.004, 1, 95000.5, 0);
    // The fourth argument of setAccountData comes out as the second figure, and the loss of -12.50
    // is printed without its last zero.
    EXPECT_EQ(figures(summary), (Texts{"--", "95000.5", "1", "-12.5"}));

    // The flag changes before the event goes out, so whatever answers the event already reads the
    // new value. Switching back keeps the same order.
    SettingData::getInstance()->hideTransactionData.set(true);
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onUpdateTransactionDataShow");
    // The parentheses pick the count constructor: four entries, each the mask, so the margin that
    // showed "--" is masked too.
    EXPECT_EQ(figures(summary), Texts(4, "* * * *"));
    // The labels are laid out again for the wider text.
    ScrollViewItem* row = summary->getRow(TransactionInfo::kDemoRowTag);
    // Label 128 must end by 378 - 40 = 338. A text 60 wide could start at 278 at most, and it
    // starts at the x of label 127 if that is further left.
    const float right = 378 - 40 - row->getChildByTag(128)->getContentSize().width;
    EXPECT_FLOAT_EQ(row->getChildByTag(128)->getPositionX(), std::min(right, row->getChildByTag(127)->getPositionX()));
    SettingData::getInstance()->hideTransactionData.set(false);
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onUpdateTransactionDataShow");
    EXPECT_EQ(figures(summary), (Texts{"--", "95000.5", "1", "-12.5"}));
}

TEST_F(TransactionInfoTest, MoreMoneyIsRefusedFromTenThousand)
{
    TransactionInfo* summary = makeSummary();
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(summary->getApplyMoneyButton(), nullptr);
    // Exactly 10000 is the edge: the request is already refused there, not just above it.
    store()->setAccountData(10000, 0, 0, 0, 0);
    summary->onButton(summary->getApplyMoneyButton());
    EXPECT_EQ(notices.keyNotices, Texts{"requestMontyTips 5.0"});
}

TEST_F(TransactionInfoTest, TheHelpButtonMakesOneTipAndCentresIt)
{
    TransactionInfo* summary = makeSummary();
    ASSERT_NE(summary, nullptr);
    PanelButton* help = button(summary, TransactionInfo::kHelpTag);
    ASSERT_NE(help, nullptr);
    summary->onButton(help);
    TransactionTipPanel* tip = summary->getTipPanel();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getParent(), PopupLayer::getInstance());
    EXPECT_EQ(tip->getTag(), TransactionInfo::kTipPanelTag);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getPosition(), engine::Vec2(400, 300));
    tip->hidePanel();
    // Time for the hiding to run out, so that the second press opens a closed tip. The same object
    // must come back.
    advance(1);
    summary->onButton(help);
    EXPECT_EQ(summary->getTipPanel(), tip);
    EXPECT_TRUE(tip->isVisible());
    // The tip goes with the summary, a frame later; every opening of the
    // menu makes a new summary, and none leaves a tip behind.
    summary->hidePanel();
    advance(0);
    // The pool is emptied by hand because advance only updates the scheduler. Objects still
    // waiting in the pool would otherwise outlive the checks below.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    advance(0.05f);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // The tip may be deleted by now, so the test passes on its address and looks it up by tag, but
    // no longer calls its methods.
    EXPECT_TRUE(PopuPanelBase::isPopupGone(tip));
    EXPECT_EQ(PopupLayer::getInstance()->getChildByTag(TransactionInfo::kTipPanelTag), nullptr);
}

TEST_F(TransactionInfoTest, AVisitorsCardIsAPictureThatDoesNotReact)
{
    // Set before the summary is made, since the fixture left the login type at 0.
    UserData::getInstance()->setLoginType(1);
    TransactionInfo* summary = makeSummary();
    ASSERT_NE(summary, nullptr);
    ScrollViewItem* row = summary->getRow(TransactionInfo::kDemoRowTag);
    EXPECT_FALSE(row->isClickable());
    EXPECT_EQ(summary->getApplyMoneyButton(), nullptr);
    EXPECT_NE(button(summary, TransactionInfo::kOpenButtonTag), nullptr);
    EXPECT_EQ(row->getChildByTag(TransactionInfo::kFirstFigureTag), nullptr);
    // The bank's row stays hidden; the demo card takes the upper place.
    EXPECT_FALSE(summary->getRow(TransactionInfo::kBankRowTag)->isVisible());
    EXPECT_FLOAT_EQ(row->getPositionY(), 228.75f);
}

TEST_F(TransactionInfoTest, ShowingKeepsTheBankBalanceWantedUntilHidden)
{
    TransactionInfo* summary = makeSummary();
    ASSERT_NE(summary, nullptr);
    BusinessManager* bank = BusinessManager::getInstance();
    summary->showPanel();
    EXPECT_TRUE(bank->isBalanceWanted(BusinessManager::kTradeInformation));
    EXPECT_TRUE(bank->isPositionSymbols());
    // Hiding takes the summary out of its parent on a later update. The extra reference keeps the
    // pointer valid for the getParent check, and the release at the end balances it.
    summary->retain();
    summary->hidePanel();
    // The bank wishes are dropped inside hidePanel itself, before any frame has run.
    EXPECT_FALSE(bank->isBalanceWanted(BusinessManager::kTradeInformation));
    EXPECT_FALSE(bank->isPositionSymbols());
    advance(0);
    EXPECT_EQ(summary->getParent(), nullptr);
    summary->release();
}

TEST_F(TransactionInfoTest, PressingTheCardSwitchesToTheDemoPage)
{
    TransactionInfo* summary = makeSummary();
    ASSERT_NE(summary, nullptr);
    // A start value of -1 tells an event that did not arrive from a switch to page 0.
    int32_t switched = -1;
    int closed = 0;
    summary->setCloseCallback([&closed] { ++closed; });
    auto* listener = director->getEventDispatcher()->addCustomEventListener(
        mainView, TransactionInfo::kSwitchEvent,
        [&](engine::EventCustom* event) { switched = *static_cast<int32_t*>(event->getUserData()); });
    summary->onDemoCardPressed(summary->getRow(TransactionInfo::kDemoRowTag));
    // The listener writes to a local variable by reference, so it must be gone before the test
    // returns.
    director->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(switched, 1);
    // The menu the summary stands in goes once the page is open; hiding
    // the summary alone closes nothing.
    EXPECT_EQ(closed, 1);
    summary->hidePanel();
    EXPECT_EQ(closed, 1);
}
