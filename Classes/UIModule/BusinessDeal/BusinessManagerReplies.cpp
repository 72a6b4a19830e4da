/*
 * Takes the bank's answers into BusinessManager's contracts, positions, storage, balances and flow
 * lists, then tells the views through custom events. Handlers store first, renew the totals next
 * and post last, so that a view answering an event finds the new values. Profit needs both
 * contracts and positions, so either reply recomputes it, while a balance reply renews just the
 * equity total. Replies that end a wait hide the loading sign before looking at the value, which
 * lets a failed request end the wait too. Commission and history replies are passed on to their
 * own managers.
 */
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"

#include <rapidjson/document.h>

#include <charconv>

// The replies that carry the account's records. Each does nothing with a
// reply that failed (a null value).

void BusinessManager::onContractListReply(const rapidjson::Value& json)
{
    const rapidjson::Value* rows = json.IsObject() ? bankReplyRows(json, "contract_detail") : nullptr;
    if (rows == nullptr)
        return;
    // Rows without a contract id are skipped, a repeated id replaces the earlier entry, and
    // contracts absent from this reply stay in the map.
    for (const rapidjson::Value& row : rows->GetArray()) {
        BankContract contract = readBankContract(row);
        if (!contract.contractId.empty())
            m_contracts[contract.contractId] = contract;
    }
    // Lot sizes and price units come from the contracts, so positions that arrived before them,
    // and counted as zero profit until now, get their figure here.
    updateProfitAndLoss();
    postOrderUpdate(0);
    postCustomEventToAllViews("updateContract");
}

void BusinessManager::addPositionData(const rapidjson::Value& json)
{
    bool heldChanged = false;
    // The book receives the price step as a callback because the step depends on m_contracts,
    // which belongs to the manager.
    auto priceStep = [this](const std::string& contractId) { return getPriceStep(contractId); };
    if (!json.IsObject() || !m_positions.apply(json, priceStep, heldChanged))
        return;
    // The mark is raised but not lowered here, so a later reply without a change cannot wipe out
    // an earlier one.
    if (heldChanged)
        m_heldContractsChanged = true;
    updateProfitAndLoss();
    postOrderUpdate(0);
}

void BusinessManager::addStorage(const rapidjson::Value& json)
{
    // Storage updates are posted with 1, position updates with 0.
    if (json.IsObject() && m_storage.apply(json))
        postOrderUpdate(1);
}

void BusinessManager::onBalanceReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    m_balance = readBankBalance(json);
    // The equity total is built from m_balance, so it is renewed before the events go out. The
    // floating profit inside it stays as last computed.
    updateMarginTotal();
    postCustomEventToAllViews("updateBusinessBalance");
    postCustomEventToAllViews("updateProfitAndLoss");
    if (!m_electronicAccountId.empty() && m_electronicRefresh)
        HandleIcbcMetalMsg::getInstance()->requestElectronicBalance();
}

void BusinessManager::onDailyStatementReply(const rapidjson::Value& json)
{
    // While loading is shown the fee flow and transfer requests refuse to go out, so a failed
    // reply has to clear it as well.
    hideLoading();
    if (!json.IsObject())
        return;
    m_dailyStatement = readBankDailyStatement(json);
    postCustomEventToAllViews("updateBusinessDaily");
}

// "discrepancyInfoNull" tells that the range holds nothing: only a reply
// without rows shows it.
void BusinessManager::onFeeFlowReply(const rapidjson::Value& json)
{
    hideLoading();
    if (!json.IsObject())
        return;
    const BankFlowLists::Outcome outcome = m_flows.applyFeeFlow(json);
    if (!outcome.hadRows)
        showKeyNotice("discrepancyInfoNull", kNoticeSeconds);
    // Rows and change are judged apart: a reply whose rows change nothing shows no notice and
    // posts no event.
    if (outcome.changed)
        postCustomEventToAllViews("updateBusinessCrashFlow");
}

void BusinessManager::onTransferRecordsReply(const rapidjson::Value& json)
{
    hideLoading();
    if (!json.IsObject())
        return;
    const BankFlowLists::Outcome outcome = m_flows.applyTransfers(json);
    if (!outcome.hadRows)
        showKeyNotice("discrepancyInfoNull", kNoticeSeconds);
    if (outcome.changed)
        postCustomEventToAllViews("discrepancyInfoCall");
}

// "account_balance" is a decimal text of hundredths.
void BusinessManager::onElectronicBalanceReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    const std::string text = getJsonString(json, "account_balance");
    int64_t hundredths = 0;
    const char* end = text.data() + text.size();
    // The whole text or nothing: money is never partly read.
    const auto [stop, error] = std::from_chars(text.data(), end, hundredths);
    // "12345" becomes 123.45. An empty text, "12.5" (the parse stops at the point) or a number too
    // large for 64 bits leaves the old balance in place.
    if (error != std::errc() || stop != end)
        return;
    m_electronicBalance = hundredths * 0.01;
    postCustomEventToAllViews("updateElectronic");
}

void BusinessManager::onElectronicInReply(const rapidjson::Value& json, bool pushed)
{
    onElectronicMoved(json, pushed ? "ElectronicSuccess3" : "ElectronicSuccess1");
}

void BusinessManager::onElectronicOutReply(const rapidjson::Value& json, bool pushed)
{
    onElectronicMoved(json, pushed ? "ElectronicSuccess4" : "ElectronicSuccess2");
}

void BusinessManager::onElectronicMoved(const rapidjson::Value& json, const char* key)
{
    if (!json.IsObject())
        return;
    showKeyNotice(key, kNoticeSeconds);
    // This just notes that money moved; no new balance is requested from here.
    m_electronicFundsMoved = true;
}

void BusinessManager::onBindElectronicReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    showKeyNotice("ElectronicSuccess0", kNoticeSeconds);
    postCustomEventToAllViews("bindElectronic");
}

void BusinessManager::onTransferReply(const rapidjson::Value& json)
{
    if (json.IsObject() && isLogin())
        HandleIcbcMetalMsg::getInstance()->requestBalanceRefresh();
}

void BusinessManager::onElectronicCardReply(const rapidjson::Value& json)
{
    hideLoading();
    if (!json.IsObject())
        return;
    m_panelTexts[kElectronicMediumId] = getJsonString(json, "medium_id");
    postCustomEventToAllViews("getElectronicCard");
}

void BusinessManager::handleCommissionReply(const rapidjson::Value& json, uint8_t listType)
{
    BusinessCommissionManager::handleCommissionReply(json, listType, *this);
}

void BusinessManager::handleCommissionMoreReply(const rapidjson::Value& json, uint8_t listType)
{
    BusinessCommissionManager::handleCommissionMoreReply(json, listType, *this);
}

void BusinessManager::onHistoryReply(const rapidjson::Value& json)
{
    BusinessHistoryManager::onHistoryReply(json, *this);
}

void BusinessManager::onOrderStatusPush(const rapidjson::Value& json)
{
    // The commission manager's answer picks which list the push has made stale. That list is then
    // asked for from its first page, not patched in place.
    if (BusinessCommissionManager::onOrderStatusPush(json))
        requestStorageAgain();
    else
        requestPositionsAgain();
}
