#include "BankTestSupport.h"
#include "Classes/DataBase/DataBaseTestSupport.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include <gtest/gtest.h>

namespace {

// The symbol store with the bank's quotes "Au(T+D).ICBCM" and
// "Ag(T+D).ICBCM" at these last prices.
void installBankQuotes(float gold, float silver)
{
    const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
    StockData* store = StockData::getInstance();
    ASSERT_TRUE(store->parseSymbleList(bytes.data(), bytes.size(), false) && store->installParsedList());
    store->getStockInfo("Au(T+D).ICBCM")->quote.last = gold;
    store->getStockInfo("Ag(T+D).ICBCM")->quote.last = silver;
}

// Gold of 1000 g a lot, silver of 1 kg, both with a price unit.
void loadContracts(BusinessManager& manager)
{
    manager.onContractListReply(parseJson(R"J({"actual_row":2,"contract_detail":[
        {"contract_id":"Au(T+D)","unit_hand":1000000000000,"price_unit":1},
        {"contract_id":"Ag(T+D)","unit_hand":1000000000,"price_unit":1}]})J"));
}

} // namespace

// Each side's profit: (last - average) x lot size x lots x 0.01 x the price
// step, the other way round for a short side; a silver profit is rounded
// away from zero to whole units. The total joins the equity.
TEST(BusinessManagerTotals, FloatingProfitAtTheLastPrice)
{
    installBankQuotes(461.01f, 5320.55f);
    BusinessManager manager;
    loadContracts(manager);
    manager.addPositionData(fixture("positions.json"));
    manager.onBalanceReply(fixture("balance.json"));

    const std::map<std::string, BankPosition>& positions = manager.getPositions();
    // Long 2 at 460.12: (46101 - 46012) x 1000 x 2 hundredths.
    EXPECT_EQ(positions.at("Au(T+D)_0").profitText, "1780");
    EXPECT_FALSE(positions.at("Au(T+D)_0").loss);
    // Short 1 at 461.00.
    EXPECT_EQ(positions.at("Au(T+D)_1").profitText, "-10");
    EXPECT_TRUE(positions.at("Au(T+D)_1").loss);
    // Long 4 at 5320.00: 2.2 rounds up to 3.
    EXPECT_EQ(positions.at("Ag(T+D)_0").profitText, "3");
    EXPECT_DOUBLE_EQ(manager.getFloatProfitTotal(), 1773);
    EXPECT_DOUBLE_EQ(manager.getEquityTotal(), (1380360 + 4000000 + 12345) * 0.01 + 1773);

    // A silver loss rounds down, a tiny one to nothing.
    BankPosition silver = positions.at("Ag(T+D)_0");
    silver.averagePrice = 532070;
    EXPECT_DOUBLE_EQ(manager.computePositionProfit(silver), -1);
    silver.averagePrice = 532055;
    EXPECT_DOUBLE_EQ(manager.computePositionProfit(silver), 0);
    EXPECT_EQ(silver.profitText, "0");
}

// Without a quote, a last price or the contract, a side contributes nothing
// and keeps its texts.
TEST(BusinessManagerTotals, NothingWithoutQuoteOrContract)
{
    installBankQuotes(0, 5320.55f);
    BusinessManager manager;
    manager.addPositionData(fixture("positions.json"));
    EXPECT_DOUBLE_EQ(manager.updateProfitAndLoss(), 0);
    EXPECT_EQ(manager.getPositions().at("Ag(T+D)_0").profitText, "");

    loadContracts(manager);
    BankPosition gold = manager.getPositions().at("Au(T+D)_0");
    EXPECT_DOUBLE_EQ(manager.computePositionProfit(gold), 0);
    EXPECT_EQ(gold.profitText, "");
    BankPosition unknown = gold;
    unknown.contractId = "Pt99.95";
    EXPECT_DOUBLE_EQ(manager.computePositionProfit(unknown), 0);
}

// The bank's contract names are the language entries "icbc_0" onwards, up
// to the first the table lacks.
TEST(BusinessManagerTotals, BankContractNames)
{
    LanguageDataBase::setCurLanguage(1);
    ASSERT_TRUE(
        LanguageDataBase::loadLanguage(*streamOf(databaseOf(XcKind::Language, realSource("language.tsv"))), true));
    BusinessManager manager;
    ASSERT_NE(manager.getIcbcTextAt(0), nullptr);
    EXPECT_EQ(manager.getIcbcTextAt(0)->getKey(), "icbc_0");
    EXPECT_EQ(manager.getIcbcTextAt(2)->getText(), "Ag(T+D)");
    EXPECT_NE(manager.getIcbcTextAt(3), nullptr);
    EXPECT_EQ(manager.getIcbcTextAt(4), nullptr);
    EXPECT_EQ(manager.getIcbcTextAt(-1), nullptr);
}
