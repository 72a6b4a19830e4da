#pragma once

#include "TradingAreaFixture.h"

#include "Classes/UIModule/BusinessDeal/BusinessDataPanel.h"
#include "Classes/UIModule/BusinessDeal/BusinessOrderModify.h"
#include "Classes/UIModule/BusinessDeal/BusinessNotification.h"
#include "Classes/UIModule/TradingArea/BusinessLayer.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessExportHistory.h"
#include "Classes/UIModule/Transaction/OrderFilterView.h"

#include <rapidjson/document.h>

#include <string>

// A day as the bank lists' date filter holds it.
inline BankFilterDate dayOf(int year, int month, int day)
{
    BankFilterDate date{};
    date[OrderFilterView::kYear] = year;
    date[OrderFilterView::kMonth] = month;
    date[OrderFilterView::kDay] = day;
    return date;
}

// The main scene's trading area with the bank account ready for trading
// and its page shown; the bank's state, the shared poll count and the bank
// lists' date bounds start and end empty.
class BankPageTest : public TradingAreaTest {
protected:
    void SetUp() override
    {
        TradingAreaTest::SetUp();
        resetBankState();
        bankPage = dynamic_cast<BusinessLayer*>(area->pageOf(TransactionMaster::kBankPage));
        ASSERT_NE(bankPage, nullptr);
    }

    void TearDown() override
    {
        if (bankPage != nullptr && bankPage->getCloseDialog() != nullptr)
            bankPage->getCloseDialog()->closeAndRemove();
        BusinessOrderModify::closePanel();
        if (BusinessDataPanel* panel = BusinessDataPanel::getInstance()) {
            if (MessagePanel* dialog = panel->getConfirmDialog())
                dialog->closeAndRemove();
            panel->hidePanel();
        }
        if (BusinessNotification* notice = BusinessNotification::getInstance())
            notice->hidePanel();
        if (BusinessExportHistory* exporter = BusinessExportHistory::getInstance())
            exporter->hidePanel();
        advance(0);
        resetBankState();
        TradingAreaTest::TearDown();
    }

    static void resetBankState()
    {
        BusinessManager* bank = BusinessManager::getInstance();
        bank->clearDataCache();
        bank->setBalance(BankBalance());
        bank->setBankPageShown(false);
        BusinessLayer::setBalancePollCount(0);
        for (int kind = 4; kind <= 7; ++kind) {
            OrderFilterView::setListStart(kind, BankFilterDate{});
            OrderFilterView::setListEnd(kind, BankFilterDate{});
        }
    }

    // The bank page made current, as an accepted bank sign-in does (the
    // runs against the peer's bank have it so already).
    void showBankPage()
    {
        if (area->isShown() && area->getCurrentKind() == TransactionMaster::kBankPage) {
            ASSERT_TRUE(bankPage->isShown());
            return;
        }
        ASSERT_NO_FATAL_FAILURE(showArea());
        BusinessManager::getInstance()->setAccountState(BusinessManager::kAccountReady);
        ASSERT_TRUE(area->showBankPage());
        ASSERT_TRUE(bankPage->isShown());
    }

    static void reply(void (BusinessManager::*handler)(const rapidjson::Value&), const std::string& json)
    {
        rapidjson::Document document;
        document.Parse(json.c_str());
        ASSERT_FALSE(document.HasParseError()) << json;
        (BusinessManager::getInstance()->*handler)(document);
    }

    std::string bankLabel(int tag) const
    {
        auto* label = dynamic_cast<engine::Label*>(bankPage->getChildByTag(tag));
        return label != nullptr ? label->getString() : std::string("<none>");
    }

    BusinessLayer* bankPage = nullptr;
};
