/*
 * Sends the account's queries to the bank and computes the figures that its replies feed: price
 * units, lot sizes, floating profit and equity. List queries come in two forms, a first query that
 * starts from the beginning and a page query that continues from a record already held. Several of
 * them do nothing without a client id or while loading is shown, and those that show loading rely
 * on the reply handler to hide it. Profit flows one way: contract and quote give each position's
 * profit, the sum becomes m_floatProfitTotal, and that goes into m_equityTotal.
 */
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include "Classes/Common/DateTimeText.h"
#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "os/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

// The requests, the contracts' price rules, the totals and the display rows.

namespace {

// Below this a silver profit counts as none.
constexpr double kSilverProfitEpsilon = 1e-6;

constexpr int64_t kSecondsPerDay = 86400;

// Appends the contract's symbol unless the list holds it.
void addBankSymbol(std::vector<std::string>& codes, const std::string& contract)
{
    std::string symbol = contract + BusinessManager::kBankMarketSuffix;
    if (std::find(codes.begin(), codes.end(), symbol) == codes.end())
        codes.push_back(std::move(symbol));
}

} // namespace

// Adds nothing while m_positionSymbols is off. Records that share a contract give a single symbol,
// because addBankSymbol drops repeats.
void BusinessManager::getPositionSymbols(std::vector<std::string>& codes) const
{
    if (!m_positionSymbols)
        return;
    for (const auto& entry : m_positions.records())
        addBankSymbol(codes, entry.second.contractId);
}

// Does not depend on m_positionSymbols. Both collectors append to the caller's list, so they can
// fill the same one without repeats.
void BusinessManager::getContractSymbols(std::vector<std::string>& codes) const
{
    for (const std::string& contract : m_positions.heldContracts())
        addBankSymbol(codes, contract);
}

void BusinessManager::requestBalance()
{
    // One switched-on entry in m_balanceWanted is enough; with none on, no balance is requested.
    const bool wanted = std::any_of(m_balanceWanted.begin(), m_balanceWanted.end(), [](bool on) { return on; });
    if (isLogin() && wanted)
        HandleIcbcMetalMsg::getInstance()->requestBalance();
}

// An empty contract together with kFirstQuery asks from the beginning. The result tells whether a
// request went out.
bool BusinessManager::requestPositionsAgain()
{
    if (m_clientId == 0)
        return false;
    HandleIcbcMetalMsg::getInstance()->requestPositions("", HandleIcbcMetalMsg::kFirstQuery);
    return true;
}

bool BusinessManager::requestStorageAgain()
{
    if (m_clientId == 0)
        return false;
    HandleIcbcMetalMsg::getInstance()->requestStorage("", HandleIcbcMetalMsg::kFirstQuery);
    return true;
}

// Fetches a further page, continuing from the contract of the book's "more" record. An empty
// anchor or contract means there is nothing to continue from, and false is returned.
bool BusinessManager::requestPositions()
{
    const std::string& contract = m_positions.moreRecord().contractId;
    if (m_positions.anchor().empty() || contract.empty())
        return false;
    HandleIcbcMetalMsg::getInstance()->requestPositions(contract, HandleIcbcMetalMsg::kPreviousPage);
    return true;
}

void BusinessManager::requestStorage()
{
    const BankStorage& more = m_storage.moreRecord();
    if (m_clientId == 0 || m_storage.anchor().empty() || more.contractId.empty())
        return;
    // Storage pages continue by variety id, where position pages continue by contract id.
    HandleIcbcMetalMsg::getInstance()->requestStorage(more.varietyId, HandleIcbcMetalMsg::kPreviousPage);
}

void BusinessManager::requestFeeFlow(const std::string& begin, const std::string& end)
{
    if (m_clientId == 0 || begin.empty() || end.empty() || isLoadingShown())
        return;
    showLoading();
    // A first query starts a new list, so the old rows go. This comes after the checks: a refused
    // request leaves the shown rows alone.
    m_flows.clearFeeFlow();
    HandleIcbcMetalMsg::getInstance()->requestFeeFlow(begin, end, HandleIcbcMetalMsg::kFirstQuery, end);
}

// Continues the fee flow from the given key and keeps the rows already held, unlike
// requestFeeFlow, which clears them and passes the end date as its key.
void BusinessManager::requestFeeFlowByType(const std::string& begin, const std::string& end, const std::string& key)
{
    if (m_clientId == 0 || begin.empty() || end.empty() || key.empty() || isLoadingShown())
        return;
    showLoading();
    HandleIcbcMetalMsg::getInstance()->requestFeeFlow(begin, end, HandleIcbcMetalMsg::kPreviousPage, key);
}

// A date that is not "%d-%d-%d" is not sent.
void BusinessManager::requestDailyStatement(const std::string& date)
{
    if (m_clientId == 0)
        return;
    // An empty date stands for the current day by the server's clock, not the computer's.
    const std::string day = date.empty() ? getServerDateText() : date;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    char rest = 0;
    // The extra %c catches trailing text: three numbers alone give 3, the same numbers followed by
    // another character give 4 and are refused.
    if (std::sscanf(day.c_str(), "%d-%d-%d%c", &year, &month, &dayOfMonth, &rest) != 3)
        return;
    showLoading();
    HandleIcbcMetalMsg::getInstance()->requestDailyStatement(year, month, dayOfMonth);
}

void BusinessManager::cancelOrder(uint8_t orderType, int64_t orderNo)
{
    HandleIcbcMetalMsg::getInstance()->cancelOrder(orderType, orderNo);
}

void BusinessManager::requestTransferRecords(const std::string& start, const std::string& end)
{
    if (m_clientId == 0)
        return;
    // The range is kept because requestTransferRecordsPage sends it again with each further page.
    m_transferStart = start;
    m_transferEnd = end;
    if (start.empty() || isLoadingShown())
        return;
    showLoading();
    HandleIcbcMetalMsg::getInstance()->requestTransferRecords(HandleIcbcMetalMsg::kFirstQuery, start, end, "", "",
                                                              HandleIcbcMetalMsg::kLastTransferDate);
}

// The serial number and date name the record to continue from; the range is the one last given to
// requestTransferRecords.
void BusinessManager::requestTransferRecordsPage(const std::string& filter, const std::string& serialNo,
                                                 const std::string& date)
{
    if (m_clientId == 0 || isLoadingShown())
        return;
    showLoading();
    HandleIcbcMetalMsg::getInstance()->requestTransferRecords(HandleIcbcMetalMsg::kPreviousPage, m_transferStart,
                                                              m_transferEnd, filter, serialNo, date);
}

// UTC+8 keeps no summer time: whole days of seconds are calendar days.
std::string BusinessManager::exchangeDate(int64_t now, int days)
{
    // The shift is made in 64-bit seconds before the conversion, so month and year ends need no
    // handling: days = -1 takes 86400 seconds off and the calendar conversion does the rest.
    const os::DateTime date = os::dateTimeAt(now + days * kSecondsPerDay, kChinaTimeOffset);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(date.year), date.month, date.day);
    return text;
}

std::string BusinessManager::getServerDateText()
{
    return exchangeDate(int64_t(getServerTime()), 0);
}

std::string BusinessManager::getDateDaysAgo(int days)
{
    return exchangeDate(int64_t(getServerTime()), -days);
}

std::string BusinessManager::getDateDaysAhead(int days)
{
    return exchangeDate(int64_t(getServerTime()), days);
}

// Reading clears the count: after some resend replies the first call returns false and the next
// one true, until more are counted.
bool BusinessManager::checkNoResendReply()
{
    if (m_resendReplies == 0)
        return true;
    m_resendReplies = 0;
    return false;
}

std::vector<RiskQuestion>& BusinessManager::getRiskQuestions()
{
    // One list for the whole program, built on the first call. Callers get a reference and so
    // change the shared list itself.
    static std::vector<RiskQuestion> questions;
    return questions;
}

int32_t BusinessManager::getPriceUnit(const std::string& contractId) const
{
    auto contract = m_contracts.find(contractId);
    if (contract != m_contracts.end())
        return contract->second.priceUnit;
    // Before the contract list has arrived, silver contracts are taken to have a price unit and
    // the others not, so getPriceStep gives 1.0 or 0.001 from the start.
    return isSilverContract(contractId) ? 1 : 0;
}

double BusinessManager::getPriceStep(const std::string& contractId) const
{
    return getPriceUnit(contractId) != 0 ? 1.0 : 0.001;
}

// The lot size: "unit_hand" is scaled by 10^9 for contracts with a price
// unit, by 10^6 for the others.
int64_t BusinessManager::getHandUnit(const std::string& contractId) const
{
    auto contract = m_contracts.find(contractId);
    if (contract == m_contracts.end())
        return 0;
    // With a price unit, 15000000000 gives 15; without one, 15000000 gives the same 15. An unknown
    // contract has already returned 0, which makes its profit zero as well.
    return contract->second.unitHand / (contract->second.priceUnit != 0 ? 1000000000 : 1000000);
}

// Works in hundredths and returns the profit in whole currency units. It also writes the loss mark
// and the profit text into the position. When the contract, the quote or a last price is missing
// it returns 0 and leaves both of those as they were.
double BusinessManager::computePositionProfit(BankPosition& position) const
{
    if (m_contracts.count(position.contractId) == 0)
        return 0;
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(position.contractId + kBankMarketSuffix);
    if (symbol == nullptr)
        return 0;
    // The last price in hundredths; the quote's float is rounded, not cut,
    // so that 460.01 stays 46001. Doubles hold any quote without overflow.
    const double last = std::round(double(symbol->quote.last) * 100);
    if (last == 0)
        return 0;
    // A long position gains when the price rises, a short one when it falls. Long at an average of
    // 45901 with the last price at 46001 and a lot size of 10 gives 100 * 10 = 1000 per lot.
    const double perLot = (position.isLong ? last - position.averagePrice : position.averagePrice - last) *
                          double(getHandUnit(position.contractId));
    const double gross = perLot * position.position;
    // A result of exactly zero is marked as a loss too.
    position.loss = gross <= 0;
    // Two such lots give 2000, which is 20.00 at a step of 1.0 and 0.02 at a step of 0.001.
    double profit = gross * 0.01 * getPriceStep(position.contractId);
    // Silver profit is shown in whole units, rounded away from zero: 12.3 becomes 13 and -12.3
    // becomes -13. The epsilon keeps a tiny floating-point remainder from being rounded up to a
    // full unit.
    if (isSilverContract(position.contractId)) {
        if (profit > kSilverProfitEpsilon)
            profit = std::ceil(profit);
        else if (profit < -kSilverProfitEpsilon)
            profit = std::floor(profit);
        else
            profit = 0;
    }
    position.profitText = FormatDouble2(profit, true);
    return profit;
}

// Recomputes each position from the latest quotes. The total must be stored before
// updateMarginTotal runs, since the equity is built on it, and the event follows when both agree.
double BusinessManager::updateProfitAndLoss()
{
    double total = 0;
    for (auto& entry : m_positions.positions())
        total += computePositionProfit(entry.second);
    m_floatProfitTotal = total;
    updateMarginTotal();
    postCustomEventToAllViews("updateProfitAndLoss");
    return total;
}

void BusinessManager::updateMarginTotal()
{
    // The parts are turned into doubles before they are added, so the sum cannot overflow an
    // integer type. Margin 100000, balance 50000 and nothing frozen make 1500.00, to which the
    // floating profit is added.
    const double held =
        double(m_balance.positionMargin) + double(m_balance.transactionBalance) + double(m_balance.freezeBalance);
    m_equityTotal = held * 0.01 + m_floatProfitTotal;
}

const BankPositionBook::Rows& BusinessManager::buildPositionList(int type, bool force)
{
    return m_positions.buildPositionList(type, force);
}

const BankStorageBook::Rows& BusinessManager::buildStorageList(int param, bool force)
{
    return m_storage.buildStorageList(param, force);
}
