#pragma once

#include "TransactionFixture.h"

#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/IcbcRecord.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "Classes/UIModule/Transaction/BusinessTransaction.h"
#include "Classes/WorldNeighbours.h"
#include "engine/scene/Label.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The bank order entry in the running main scene, with the symbol list of
// the tests (Au(T+D) with two decimals, Ag(T+D) whole) and no bank quote
// until a case stores one.
class BankOrderEntryTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        TransactionPanelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadSymbols());
        IcbcData::getInstance()->clearRecords();
        BusinessTransaction::forgetAppliedContract();
        BusinessTransaction::install();
    }

    void TearDown() override
    {
        if (BusinessTransaction* panel = BusinessTransaction::getInstance())
            panel->hide();
        TransactionConfirmation::closeCurrent();
        advance(0);
        WorldNeighbours::bankOrderEntry = nullptr;
        IcbcData::getInstance()->clearRecords();
        BusinessTransaction::forgetAppliedContract();
        BusinessManager::getInstance()->clearDataCache();
        TransactionPanelTest::TearDown();
    }

    // A bank quote of the contract as the quote gateway leaves it: the last
    // price in the symbol, the book and the limits (units) in the bank
    // record; ask and bid levels from the first.
    static void storeBankQuote(const std::string& code, float last, const std::array<double, 5>& asks,
                               const std::array<double, 5>& bids, double upper, double lower)
    {
        const std::string symbol = code + BusinessManager::kBankMarketSuffix;
        StockInfo* info = StockData::getInstance()->getStockInfo(symbol);
        ASSERT_NE(info, nullptr) << symbol;
        info->quote.last = last;
        info->quote.volume = 77;
        info->quote.ask = float(asks[0]);
        info->quote.bid = float(bids[0]);
        std::vector<uint64_t> words(IcbcRecord::kWireSize / 8, 0);
        auto millionths = [](double units) { return uint64_t(units * 1e6 + 0.5); };
        for (size_t level = 0; level < 5; ++level) {
            words[2 + level] = millionths(bids[level]);
            words[12 + level] = 10 + level;
            words[22 + level] = millionths(asks[level]);
            words[32 + level] = 20 + level;
        }
        words[43] = millionths(upper);
        words[44] = millionths(lower);
        std::vector<uint8_t> bytes;
        for (uint64_t word : words) {
            for (int i = 0; i < 8; ++i)
                bytes.push_back(uint8_t(word >> (8 * i)));
        }
        IcbcData::getInstance()->addRecord(symbol, bytes.data());
    }

    // Gold a little above 460 and silver around 5320.
    static void storeGoldAndSilver()
    {
        storeBankQuote("Au(T+D)", 460.2f, {460.3, 460.4, 460.5, 460.6, 460.7}, {460.1, 460.0, 459.9, 459.8, 459.7},
                       483.21, 437.19);
        storeBankQuote("Ag(T+D)", 5321, {5322, 5323, 5324, 5325, 5326}, {5320, 5319, 5318, 5317, 5316}, 5587, 5055);
    }

    BusinessTransaction* open(const std::string& code)
    {
        world->showBankOrderEntry({code + BusinessManager::kBankMarketSuffix}, true, code);
        return BusinessTransaction::getInstance();
    }

    static std::string text(engine::Label* label) { return label != nullptr ? label->getString() : "(none)"; }
    static std::string buyPrice(BusinessTransaction* panel) { return text(panel->getBuyPriceLabel()); }
    static std::string sellPrice(BusinessTransaction* panel) { return text(panel->getSellPriceLabel()); }

    // Whether a label under the node shows the text.
    static bool showsText(engine::Node* node, const std::string& wanted)
    {
        if (auto* label = dynamic_cast<engine::Label*>(node); label != nullptr && label->getString() == wanted)
            return true;
        for (engine::Node* child : node->getChildren()) {
            if (showsText(child, wanted))
                return true;
        }
        return false;
    }
};
