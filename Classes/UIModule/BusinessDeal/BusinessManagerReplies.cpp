#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"

#include <rapidjson/document.h>

#include <charconv>

// The replies that carry the account's records and those of the popups.
// Each does nothing with a reply that failed (a null value) unless it says
// otherwise.

namespace {

// "verification_result" of a refused text-message code.
constexpr int kCodeRefused = 2;

} // namespace

void BusinessManager::onContractListReply(const rapidjson::Value& json)
{
    const rapidjson::Value* rows = json.IsObject() ? bankReplyRows(json, "contract_detail") : nullptr;
    if (rows == nullptr)
        return;
    for (const rapidjson::Value& row : rows->GetArray()) {
        BankContract contract = readBankContract(row);
        if (!contract.contractId.empty())
            m_contracts[contract.contractId] = contract;
    }
    updateProfitAndLoss();
    postOrderUpdate(0);
    postCustomEventToAllViews("updateContract");
}

void BusinessManager::addPositionData(const rapidjson::Value& json)
{
    bool heldChanged = false;
    auto priceStep = [this](const std::string& contractId) { return getPriceStep(contractId); };
    if (!json.IsObject() || !m_positions.apply(json, priceStep, heldChanged))
        return;
    if (heldChanged)
        m_heldContractsChanged = true;
    updateProfitAndLoss();
    postOrderUpdate(0);
}

void BusinessManager::addStorage(const rapidjson::Value& json)
{
    if (json.IsObject() && m_storage.apply(json))
        postOrderUpdate(1);
}

void BusinessManager::onBalanceReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    m_balance = readBankBalance(json);
    updateMarginTotal();
    postCustomEventToAllViews("updateBusinessBalance");
    postCustomEventToAllViews("updateProfitAndLoss");
    if (!m_electronicAccountId.empty() && m_electronicRefresh)
        HandleIcbcMetalMsg::getInstance()->requestElectronicBalance();
}

void BusinessManager::onDailyStatementReply(const rapidjson::Value& json)
{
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
    showKeyNotice("electronic_tips_0", kNoticeSeconds);
}

int64_t BusinessManager::readClientId(const rapidjson::Value& json, const char* key)
{
    const rapidjson::Value* member = findJsonMember(json, key);
    if (member == nullptr || !member->IsString())
        return getJsonInt64(json, key);
    int64_t value = 0;
    const char* text = member->GetString();
    const char* end = text + member->GetStringLength();
    const auto read = std::from_chars(text, end, value);
    return read.ec == std::errc() && read.ptr == end ? value : 0;
}

void BusinessManager::onOpenAccountReply(const rapidjson::Value& json)
{
    hideLoading();
    if (!json.IsObject())
        return;
    m_clientId = readClientId(json, "clientid");
    m_clientIdText = std::to_string(m_clientId);
    m_openStatus = getJsonNumber(json, "status", 0);
    postCustomEventToAllViews("onOpenAccountSuccess");
}

void BusinessManager::onOpenStatusReply(const rapidjson::Value& json)
{
    if (!json.IsObject() || getJsonNumber(json, "actual_row", 0) == 0)
        return;
    const rapidjson::Value* rows = findJsonMember(json, "account__detail");
    if (rows != nullptr && rows->IsArray() && !rows->Empty() && (*rows)[0].IsObject()) {
        const rapidjson::Value& first = (*rows)[0];
        m_clientId = readClientId(first, "client_id");
        m_clientIdText = std::to_string(m_clientId);
        m_openStatus = getJsonNumber(first, "status", 0);
        const std::string message = getJsonString(first, "exchange_msg");
        if (!message.empty())
            showTextNotice(message, kNoticeSeconds);
    }
    postCustomEventToAllViews("onUpdateBusinessOpenStatus");
}

void BusinessManager::onOpenSmsReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    m_panelTexts[kOpeningSmsNo] = getJsonString(json, "sms_no");
    if (!getJsonString(json, "trusted_phone_part").empty())
        showKeyNotice("verificationGetSuc", kNoticeSeconds);
}

void BusinessManager::onPwdSmsReply(const rapidjson::Value& json)
{
    if (json.IsObject())
        showKeyNotice("verificationGetSuc", kNoticeSeconds);
}

void BusinessManager::onPwdVerifyReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    if (getJsonNumber(json, "verification_result", 0) == kCodeRefused)
        showKeyNotice("smsError", kNoticeSeconds);
    else
        postCustomEventToAllViews("onBusinessPwdModify0");
}

void BusinessManager::onPwdResetReply(const rapidjson::Value& json)
{
    if (json.IsObject())
        postCustomEventToAllViews("onBusinessPwdModify1");
}

void BusinessManager::onCancelOrderReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    BusinessCommissionManager::getTypeInstance3()->requestMore(*this, 0);
    BusinessCommissionManager::getTypeInstance2()->requestMore(*this, 0);
    showKeyNotice("cancelSuccess", kNoticeSeconds);
}

void BusinessManager::onSecondClassDataReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    m_panelTexts[kCorpSerno] = getJsonString(json, "corp_serno");
    m_panelTexts[kEventNo] = getJsonString(json, "event_no");
    m_panelTexts[kSmsSendNo] = getJsonString(json, "sms_send_no");
    m_panelTexts[kElectronicMediumId] = getJsonString(json, "medium_id");
    m_panelTexts[kMobileNo] = getJsonString(json, "mobile_no");
    showKeyNotice("smsSuccess", kNoticeSeconds);
    postCustomEventToAllViews("onSecondClassDataSucess");
}

// A failed resend counts too: the page waits for any answer.
void BusinessManager::onSecondClassResendReply(const rapidjson::Value& json)
{
    ++m_resendReplies;
    if (!json.IsObject())
        return;
    m_panelTexts[kSmsSendNo] = getJsonString(json, "sms_send_no");
    showKeyNotice("smsSuccess", kNoticeSeconds);
}

void BusinessManager::onSecondClassVerifyReply(const rapidjson::Value& json)
{
    BankOrderEvent verified;
    verified.flag = json.IsObject();
    if (verified.flag) {
        for (PanelText text : {kSmsSendNo, kMobileNo, kSecondClassText, kCorpSerno})
            m_panelTexts[text].clear();
        m_panelTexts[kElectronicMediumId] = getJsonString(json, "medium_id");
    }
    postCustomEventToAllViews("onSecondClassVerificationSucess", &verified);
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
    if (BusinessCommissionManager::onOrderStatusPush(json))
        requestStorageAgain();
    else
        requestPositionsAgain();
}
