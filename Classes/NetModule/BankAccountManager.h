#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

// The bank account (BusinessManager) as the bank message table reaches it:
// the bank account's library stands above the trade gateway's, so the
// manager registers itself here (TradeNeighbours::setBank). Every reply
// operation takes the reply's JSON document; a reply that failed (no body, no
// JSON, refused by ErrJudge) is a null value.
class BankAccountManager {
public:
    virtual ~BankAccountManager() = default;

    // The bank client id that most requests carry; 0 while there is none.
    virtual int64_t getClientId() const = 0;
    // Judges "return_code" and "return_msg" of the reply of message `id` and
    // reports errors itself; true when the reply may be used.
    virtual bool ErrJudge(const rapidjson::Value& json, uint16_t id) = 0;

    virtual void onDailyStatementReply(const rapidjson::Value& json) = 0;
    virtual void onContractListReply(const rapidjson::Value& json) = 0;
    virtual void onFeeFlowReply(const rapidjson::Value& json) = 0;
    virtual void onLoginReply(const rapidjson::Value& json) = 0;
    virtual void addPositionData(const rapidjson::Value& json) = 0;
    virtual void onSmsCodeReply(const rapidjson::Value& json) = 0;
    virtual void onBalanceReply(const rapidjson::Value& json) = 0;
    virtual void onTransferRecordsReply(const rapidjson::Value& json) = 0;
    virtual void businessLoginDealWith(const rapidjson::Value& json) = 0;
    virtual void addStorage(const rapidjson::Value& json) = 0;
    virtual void onElectronicBalanceReply(const rapidjson::Value& json) = 0;
    // `pushed`: false for the reply to the request, true for the later
    // result push.
    virtual void onElectronicInReply(const rapidjson::Value& json, bool pushed) = 0;
    virtual void onElectronicOutReply(const rapidjson::Value& json, bool pushed) = 0;
    virtual void onBindElectronicReply(const rapidjson::Value& json) = 0;
    virtual void onSwitchAccountReply(const rapidjson::Value& json) = 0;
    virtual void onCustomerStatusReply(const rapidjson::Value& json) = 0;
    virtual void onLoginSuccessReply(const rapidjson::Value& json) = 0;

    // The replies of the transfers, the account opening, the password pages,
    // the second-class account and the orders.
    virtual void onTransferReply(const rapidjson::Value& json) = 0;
    virtual void onPwdResetReply(const rapidjson::Value& json) = 0;
    virtual void onPwdSmsReply(const rapidjson::Value& json) = 0;
    virtual void onPwdVerifyReply(const rapidjson::Value& json) = 0;
    virtual void onOpenSmsReply(const rapidjson::Value& json) = 0;
    virtual void onOpenStatusReply(const rapidjson::Value& json) = 0;
    virtual void onOpenAccountReply(const rapidjson::Value& json) = 0;
    virtual void onSecondClassDataReply(const rapidjson::Value& json) = 0;
    virtual void onSecondClassVerifyReply(const rapidjson::Value& json) = 0;
    virtual void onSecondClassResendReply(const rapidjson::Value& json) = 0;
    virtual void onElectronicCardReply(const rapidjson::Value& json) = 0;
    virtual void onCancelOrderReply(const rapidjson::Value& json) = 0;
    // Answers with answerOrderStatus and asks for positions or storage again.
    virtual void onOrderStatusPush(const rapidjson::Value& json) = 0;
    // The end of an order reply: the accepted document or null, with the
    // contract kind, the direction and the close flag of the order.
    virtual void spotDeferredCall(const rapidjson::Value& json, const std::string& contractId, uint8_t kind,
                                  uint8_t direction, uint8_t closeFlag) = 0;
    // The entrusted-order lists (BusinessCommissionManager): list type 2, 3,
    // 6 or 7.
    virtual void handleCommissionReply(const rapidjson::Value& json, uint8_t listType) = 0;
    virtual void handleCommissionMoreReply(const rapidjson::Value& json, uint8_t listType) = 0;
    // The matched trades (BusinessHistoryManager).
    virtual void onHistoryReply(const rapidjson::Value& json) = 0;
};
