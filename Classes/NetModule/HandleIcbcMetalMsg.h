#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

class MsgPacket;

// The fields of the account-opening form that the opening request carries,
// by the caption of their rows.
struct BankOpenAccountForm {
    // "businessOpen_title_10" ("businessOpen_title_17" in the page's other
    // mode): the identity document number.
    std::string idNumber;
    // The form's first selector; "" when it has no text.
    std::string selector;
    std::string title3;
    std::string title5;
    std::string title6;
    // The mobile number, "businessOpen_title_7".
    std::string mobile;
    // The answers of the risk questionnaire, as the page joins them.
    std::string riskAnswers;
    std::string title8;
    // The bank account manager's text that ends the request.
    std::string managerText;
    std::string title14;
    std::string title15;
    std::string title16;
};

// The bank account's messages on the trade gateway: every bank request, and
// the table that hands every reply and push (ids 4001 to 4999, one JSON text
// each) to the bank account manager. Requests go out through the trade
// gateway's link (nothing is sent without one). Process-wide, main thread
// only; created on first use.
//
// Replies carry the customer's bank data: no reply text, password, identity
// number or card number ever reaches a log line.
class HandleIcbcMetalMsg {
public:
    using Handler = std::function<void(MsgPacket& message)>;

    // The page size and list kinds that some queries carry.
    static constexpr uint8_t kPageSize = 5;
    static constexpr uint8_t kTransferRecordKind = 9;
    static constexpr uint8_t kStorageKind = 11;
    // Query directions.
    static constexpr uint8_t kFirstQuery = 1;
    static constexpr uint8_t kNextPage = 2;
    static constexpr uint8_t kPreviousPage = 3;
    // The anchors of the first query of an order list and of the transfer
    // records.
    static constexpr int64_t kFirstOrderAnchor = 99999999999;
    static constexpr const char* kLastTimeOfDay = "23.59.59";
    static constexpr const char* kLastTransferDate = "9999-12-31";
    // The loading overlay of the requests that wait for the bank, seconds.
    static constexpr float kLoadingSeconds = 4.0f;

    static HandleIcbcMetalMsg* getInstance();
    virtual ~HandleIcbcMetalMsg();

    // Hands one message with an id from 4001 to 4999 to its handler; an id
    // without one is logged and dropped.
    void HandleMessage(MsgPacket& message);
    // Reads one reply body into `json`: the document, or null for an empty
    // body, a body that is no JSON or a reply that the bank account manager
    // refuses (also when no manager is registered).
    static void GetJsonByPacket(MsgPacket& message, rapidjson::Document& json);

    // Set when the trade login is accepted, cleared when the trade link
    // closes; the bank sign-in page opens only while it is set.
    bool isConnected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }

    // ---- requests (the client id is the bank account manager's) ----
    // 4003: the statement of one day.
    void requestDailyStatement(int year, int month, int day);
    // 4007: `last` is the end date again on the first query, else the anchor
    // of the previous reply.
    void requestFeeFlow(const std::string& begin, const std::string& end, uint8_t direction, const std::string& last);
    // 4009: anchor "" with direction 1 on the first query, else 3.
    void requestPositions(const std::string& anchor, uint8_t direction);
    // 4011: the account-binding mode's identity document number.
    void requestLoginSms(const std::string& transactionCode, uint8_t pageKind, const std::string& idNumber);
    // 4012: list types 2 and 6 ask for order type 2, 3 and 7 for 1; the first
    // query passes kFirstOrderAnchor, the end date and kLastTimeOfDay.
    void requestOrders(uint8_t listType, const std::string& begin, const std::string& end, uint8_t direction,
                       int64_t anchorOrderNo, const std::string& anchorDate, const std::string& anchorTime);
    // 4014: direction 0 from the bank card into the account, 1 out of it.
    void requestTransfer(int64_t amount, uint8_t direction);
    // 4015.
    void requestBalance();
    // 4016: the first query passes "", "" and kLastTransferDate.
    void requestTransferRecords(uint8_t direction, const std::string& begin, const std::string& end,
                                const std::string& anchor1, const std::string& anchor2, const std::string& anchor3);
    // 4018.
    void requestStorage(const std::string& anchor, uint8_t direction);
    // 4019: list type 4 or 5; the first query passes 0 and "".
    void requestMatchedTrades(uint8_t direction, uint8_t listType, int64_t anchorValue, const std::string& begin,
                              const std::string& end, const std::string& anchorText);
    // 4021.
    void requestElectronicBalance();
    // 4022, 4023: the electronic account chosen and the converted amount.
    void electronicDeposit(const std::string& account, const std::string& amount);
    void electronicWithdraw(const std::string& account, const std::string& amount);
    // 4024: the card text typed by the user.
    void bindElectronicCard(const std::string& card);
    // 4027.
    void requestContracts();
    // 4030: only when the director holds a push registration.
    void sendJpushID();
    // 4032: the current orders of a list again; the count byte is the
    // orders loaded plus `extra`, at most 255.
    void requestMoreOrders(uint8_t listType, const std::string& begin, const std::string& end, int loaded, int extra);
    // 4034.
    void resetPassword(const std::string& newPassword);
    // 4035, 4036: the manager's account text and what the password page
    // holds; the typed code is sent as a number.
    void requestPasswordSms(const std::string& account, const std::string& idNumber);
    void verifyPassword(const std::string& account, const std::string& code, const std::string& idNumber);
    // 4037.
    void requestOpenSms(const std::string& idNumber, const std::string& mobile);
    // 4038.
    void requestOpenStatus();
    // 4039.
    void openAccount(const BankOpenAccountForm& form);
    // 4041, 4042: the values kept from the last second-class data reply.
    void verifySecondClass(const std::string& corpSerno, const std::string& eventNo, const std::string& smsSendNo,
                           const std::string& code);
    void resendSecondClassSms(const std::string& corpSerno, const std::string& eventNo);
    // 4046.
    void confirmLogin(uint8_t loginKind, const std::string& password);
    // 4047: the form's row "businessOpen_title_5".
    void requestOpenCardInfo(const std::string& cardNumber);
    // 4048.
    void requestElectronicCardInfo();
    // 4501: the type byte and number of the chosen order row.
    void cancelOrder(uint8_t orderType, int64_t orderNo);
    // 4502: order type 4, price 0 and flag 0 for a market order; contract
    // kind 1 always sends flag 9.
    void placeOrder(const std::string& contractId, uint8_t orderType, int64_t price, int64_t hands, uint8_t direction,
                    uint8_t contractKind, uint8_t flag);
    // 4505: the "order_no" of the push being answered.
    void answerOrderStatus(int64_t orderNo);
    // 4509.
    void switchAccount(const std::string& transactionCode, const std::string& password, uint8_t loginKind);
    // 4511.
    void logout();
    // 4512: the typed verification code is sent as a number.
    void login(const std::string& transactionCode, uint8_t pageKind, const std::string& code,
               const std::string& idNumber, const std::string& password);
    // 4513.
    void requestBalanceRefresh();
    // 4514: as 4009.
    void requestPositionsRefresh(const std::string& anchor, uint8_t direction);

private:
    HandleIcbcMetalMsg();
    HandleIcbcMetalMsg(const HandleIcbcMetalMsg&) = delete;
    HandleIcbcMetalMsg& operator=(const HandleIcbcMetalMsg&) = delete;

    void registerHandlers();
    void HandleIcbcMetalSpotDeferrendOrder(MsgPacket& message);
    void HandleIcbcMetalUpdateCommission(MsgPacket& message, bool more);

    std::unordered_map<uint16_t, Handler> m_handlers;
    bool m_connected = false;
};
