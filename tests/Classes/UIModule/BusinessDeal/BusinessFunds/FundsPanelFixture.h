#pragma once

// Tests of the funds page and its popups: the bank popups' window and popup
// layer, a trade link to a gateway peer that records the bank requests, and
// stand-ins for the neighbours the page opens (the date picker, the
// drop-down of electronic accounts, the statement popups).

#include "../BankLinkFixture.h"
#include "../BankPanelFixture.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessMoney.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/scene/Node.h"
#include "peers/GatewayPeer.h"

#include <string>
#include <vector>

// A bank medium (the account's number at the exchange) and a card bound to it.
inline constexpr const char* kMedium = "6212880012345678";
inline constexpr const char* kCard = "6222020200112233445";

class FakeDatePicker : public engine::Node, public BankDatePicker {
public:
    engine::Node* getNode() override { return this; }
    void showSharedDate(bool chosen) override { shownDates.push_back(chosen); }
    void showPicker() override { setVisible(true); }

    // Picks the date: left in the calendar store, then the panel is told.
    void pick(int year, int month, int day);

    std::vector<bool> shownDates;
    std::function<void()> onClose;
    BankDatePickers::Chosen onChosen;
};

class FakeDatePickers : public BankDatePickers {
public:
    BankDatePicker* createDatePicker(const std::function<void()>& onClose, const Chosen& onChosen) override
    {
        auto* picker = new FakeDatePicker();
        picker->setContentSize(engine::Size(pickerWidth, 200));
        picker->onClose = onClose;
        picker->onChosen = onChosen;
        picker->autorelease();
        made.push_back(picker);
        return picker;
    }

    float pickerWidth = 200;
    std::vector<FakeDatePicker*> made;
};

inline void FakeDatePicker::pick(int year, int month, int day)
{
    CalendarDate& shared = CalendarData::getInstance()->selectedDate;
    shared.year = year;
    shared.month = month;
    shared.day = day;
    onChosen(this);
}

class FakeAccountSelect : public engine::Node, public BankAccountSelect {
public:
    ~FakeAccountSelect() override { ++*destroyed; }
    engine::Node* getNode() override { return this; }
    void refresh() override { ++refreshes; }
    void showPanel() override { shown = true; }
    void hidePanel() override { shown = false; }
    bool isShown() const override { return shown; }

    bool shown = false;
    int refreshes = 0;
    int* destroyed = nullptr;
    BankAccountSelects::Choice choice;
};

class FakeAccountSelects : public BankAccountSelects {
public:
    BankAccountSelect* createAccountSelect(const engine::Color3B&, const engine::Size& size,
                                           const Choice& choice) override
    {
        auto* select = new FakeAccountSelect();
        select->setContentSize(size);
        select->choice = choice;
        select->destroyed = &destroyed;
        select->autorelease();
        made.push_back(select);
        return select;
    }

    std::vector<FakeAccountSelect*> made;
    int destroyed = 0;
};

class FakeStatements : public BankStatementPopups {
public:
    void showDailyStatement() override { calls.push_back("daily"); }
    void showFeeFlow() override { calls.push_back("fees"); }

    std::vector<std::string> calls;
};

// The dialog shown on the popup layer, or null.
inline MessagePanel* shownDialog()
{
    for (engine::Node* child : PopupLayer::getInstance()->getChildren()) {
        auto* dialog = dynamic_cast<MessagePanel*>(child);
        if (dialog != nullptr && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

class FundsPanelTest : public BankPanelTest {
protected:
    static constexpr int64_t kClient = 123;

    void SetUp() override
    {
        BankPanelTest::SetUp();
        BankNeighbours::setDatePickers(&pickers);
        BankNeighbours::setAccountSelects(&selects);
        BankNeighbours::setStatements(&statements);
        trade = CHandleTransactionMsg::getInstance();
        trade->connectTransactionGateway("127.0.0.1", gateway.port(), "funds-token");
        ASSERT_TRUE(runFramesUntil([&] { return trade->getSocketState() == CHandleTransactionMsg::kConnected; }));
        ASSERT_TRUE(gateway.waitForCount(GatewayPeer::Record::Data, 1));
    }

    void TearDown() override
    {
        if (BusinessMoney* page = BusinessMoney::getInstance())
            page->hidePanel();
        nextFrame();
        // A fresh trade link for the next case: this one's pump runs on
        // this case's Director, which goes.
        CHandleTransactionMsg::destroyInstance();
        BankNeighbours::setDatePickers(nullptr);
        BankNeighbours::setAccountSelects(nullptr);
        BankNeighbours::setStatements(nullptr);
        BankPanelTest::TearDown();
    }

    // A signed-in customer 123 whose phone ends in 4321, with a balance of
    // 500.00; with `medium` an electronic account bound, to the media given.
    void signIn(const std::string& medium = "", const std::vector<std::string>& media = {})
    {
        std::string list;
        for (const std::string& entry : media)
            list += (list.empty() ? "" : ",") + std::string(R"J({"bind_medium":")J") + entry + "\"}";
        manager()->parseCustomerDetail(parseJson(
            R"J({"open_account_flag":1,"customer_status":0,"trade_no":123,"status":1,"last_4_digits":"4321",)J"
            R"J("medium_id":")J" +
            medium + R"J(","bindMediumIdList":[)J" + list + "]}"));
        manager()->onBalanceReply(parseJson(R"J({"cur_account_balance":50000})J"));
        sent();
        fakes.notices.keyNotices.clear();
    }
    std::vector<std::string> sent() { return takeBankRequests(gateway, m_seen); }
    static MessagePanel* openDialog() { return shownDialog(); }
    // Presses the dialog's button (1 "noTrade", 2 "yesTrade").
    static void answer(MessagePanel* dialog, int button)
    {
        PanelButton* pressed = button == MessagePanel::kRightTag ? dialog->getRightButton() : dialog->getLeftButton();
        pressed->clickCallback(pressed);
    }

    FakeDatePickers pickers;
    FakeAccountSelects selects;
    FakeStatements statements;
    GatewayPeer gateway;
    CHandleTransactionMsg* trade = nullptr;

private:
    size_t m_seen = 1;
};
