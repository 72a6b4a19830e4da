#include "FundsPanelFixture.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/BusinessDeal/BankTexts.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronic.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronicFunds.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kSecondCard = "6222020200998877665";

class BusinessElectronicTest : public FundsPanelTest {
protected:
    BusinessElectronicFunds* openFunds(int direction)
    {
        return BusinessElectronicFunds::showPanel(SkinDataBase::getCurColor(7), engine::Size(450, 380), direction);
    }
    template <class Popup> static void pressTag(Popup* popup, int tag)
    {
        PanelButton* button =
            PanelButton::createColorFrame(engine::Color3B::WHITE, engine::Color3B::WHITE, engine::Size(10, 10));
        button->setTag(tag);
        popup->onButton(button);
    }
};

} // namespace

// One bound account: the account button is inert and the account is used,
// shown masked and named by its last four digits.
TEST_F(BusinessElectronicTest, OneAccountIsUsedAsItStands)
{
    signIn(kMedium, {kCard});
    BusinessElectronicFunds* popup = openFunds(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getAccountButton()->getTag(), 0);
    EXPECT_FALSE(static_cast<PanelButton*>(popup->getAccountButton())->isTouchListening());
    EXPECT_EQ(popup->getSelectedAccount(), kCard);
    EXPECT_EQ(popup->getAccountLabel()->getString(), "622 *** *** 3445");
    EXPECT_EQ(popup->getDetailLabel()->getString(),
              FillTextValue(LanguageDataBase::getText("electronicFundsTitle_1_0"), "3445"));
    EXPECT_EQ(popup->getDetailLabel()->getString().find("%"), std::string::npos);
}

// The amount goes as decimal text of hundredths to the chosen account, into
// (4022) or out of (4023) the electronic account, once confirmed.
TEST_F(BusinessElectronicTest, ConfirmedAmountsAreSent)
{
    signIn(kMedium, {kCard});
    for (int direction : {0, 1}) {
        BusinessElectronicFunds* popup = openFunds(direction);
        ASSERT_NE(popup, nullptr);
        popup->getInputs().at(0)->setText("0.004");
        pressTag(popup, BusinessElectronicFunds::kSubmitTag);
        EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"inputMoneyErr 5.0"});
        EXPECT_EQ(openDialog(), nullptr);
        fakes.notices.keyNotices.clear();

        popup->getInputs().at(0)->setText("0.01");
        pressTag(popup, BusinessElectronicFunds::kSubmitTag);
        EXPECT_EQ(popup->getPendingAmount(), "1");
        EXPECT_EQ(popup->getInputs().at(0)->getText(), "");
        answer(openDialog(), MessagePanel::kRightTag);
        EXPECT_EQ(popup->getPendingAmount(), "");
        EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(direction == 0 ? 4022 : 4023).text(kCard).text("1")});
        popup->hidePanel();
        nextFrame();
    }
}

// With two accounts the button opens the drop-down (once; a press while it
// shows does nothing); a choice becomes the account. The drop-down goes
// with the popup and never reaches a popup that is gone. No account number
// is logged.
TEST_F(BusinessElectronicTest, DropDownOfAccounts)
{
    LogWatch log;
    signIn(kMedium, {kCard, kSecondCard});
    BusinessElectronicFunds* popup = openFunds(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getAccountButton()->getTag(), BusinessElectronicFunds::kAccountButtonTag);
    pressTag(popup, BusinessElectronicFunds::kAccountButtonTag);
    ASSERT_EQ(selects.made.size(), 1u);
    FakeAccountSelect* select = selects.made[0];
    EXPECT_TRUE(select->shown);
    EXPECT_EQ(select->getParent(), popup->getParent());
    EXPECT_EQ(select->getLocalZOrder(), popup->getLocalZOrder() + 10);
    pressTag(popup, BusinessElectronicFunds::kAccountButtonTag);
    EXPECT_EQ(select->refreshes, 1);
    const std::string chosen = kSecondCard;
    select->choice(&chosen);
    EXPECT_FALSE(select->shown);
    EXPECT_EQ(popup->getSelectedAccount(), kSecondCard);
    EXPECT_EQ(popup->getAccountLabel()->getString(), "622 *** *** 7665");
    select->choice(nullptr);
    EXPECT_EQ(popup->getSelectedAccount(), kSecondCard);
    // The chosen account stays out of the log.
    EXPECT_FALSE(log.contains(kSecondCard));

    pressTag(popup, BusinessElectronicFunds::kAccountButtonTag);
    EXPECT_TRUE(select->shown);
    popup->hidePanel();
    EXPECT_EQ(popup->getAccountSelect(), nullptr);
    EXPECT_FALSE(select->shown);
    EXPECT_EQ(select->getParent(), nullptr);
    nextFrame();
    EXPECT_EQ(selects.destroyed, 1);
    EXPECT_TRUE(fakes.notices.keyNotices.empty());
}

// The card number is typed or fetched; the binding goes with the number
// and empties the row. An empty number from the bank leaves the row.
TEST_F(BusinessElectronicTest, BindingTheElectronicAccount)
{
    signIn();
    BusinessElectronic* popup = BusinessElectronic::showPanel(SkinDataBase::getCurColor(7), engine::Size(370, 355));
    ASSERT_NE(popup, nullptr);
    pressTag(popup, BusinessElectronic::kSubmitTag);
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"inputErr 5.0"});
    pressTag(popup, BusinessElectronic::kFindTag);
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4048)});

    popup->getInputs().at(0)->setText("typed");
    manager()->onElectronicCardReply(parseJson(R"J({"medium_id":""})J"));
    EXPECT_EQ(popup->getInputs().at(0)->getText(), "typed");
    manager()->onElectronicCardReply(parseJson(R"J({"medium_id":")J" + std::string(kMedium) + "\"}"));
    EXPECT_EQ(popup->getInputs().at(0)->getText(), kMedium);

    pressTag(popup, BusinessElectronic::kSubmitTag);
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4024).text(kMedium).u8(1)});
    EXPECT_EQ(popup->getInputs().at(0)->getText(), "");

    // The bank's acceptance closes the popup and opens the funds page.
    manager()->onBindElectronicReply(parseJson("{}"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_NE(BusinessMoney::getInstance(), nullptr);
}
