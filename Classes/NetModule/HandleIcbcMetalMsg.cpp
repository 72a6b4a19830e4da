/*
 * Turns the bank pages' requests into messages on the trade link and hands the bank's replies to
 * the bank account manager. A request method writes its fields in a fixed order through
 * BankRequest and returns without waiting; the reply comes in later through HandleMessage, which
 * finds its handler by opcode in the table that the constructor fills. Apart from the ignored
 * opcode and order placing, the handlers read their JSON through GetJsonByPacket, where a null
 * document stands for an empty, unreadable or refused reply. Order placing judges its reply
 * itself. The client id is not kept here but asked of the manager for each message that carries
 * it.
 */
#include "Classes/NetModule/HandleIcbcMetalMsg.h"

#include "Classes/Common/JsonParse.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/BankAccountManager.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/TradeOpcodes.h"
#include "engine/director/Director.h"
#include "engine/core/EventDispatcher.h"
#include "netcore/MsgPacket.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// One bank request, written field by field and sent on the trade link.
class BankRequest {
public:
    // Sets the opcode before any field is written; the calls that follow append the fields, so
    // their order in a chain is the wire layout.
    explicit BankRequest(uint16_t id) { m_message.resetCmd16(id); }

    BankRequest& u8(uint8_t value)
    {
        m_message.writeUInt8(value);
        return *this;
    }
    BankRequest& i64(int64_t value)
    {
        m_message.writeInt64(value);
        return *this;
    }
    BankRequest& text(const std::string& value)
    {
        m_message.writeString(value);
        return *this;
    }
    // The bank client id that the bank account manager keeps.
    BankRequest& clientId()
    {
        // Asked at the moment of writing, so a changed id is picked up by the next request.
        // Without a manager the field is still written, as 0, which keeps the fields behind it in
        // place.
        BankAccountManager* bank = TradeNeighbours::bank();
        return i64(bank != nullptr ? bank->getClientId() : 0);
    }
    // Sending goes through the trade gateway dispatcher, which owns the link; this class has no
    // connection of its own.
    void send() { CHandleTransactionMsg::getInstance()->sendPacket(m_message); }
    // The requests that wait for the bank show the loading overlay first.
    void sendWithLoading()
    {
        // The overlay goes up before the message leaves, so that it is already showing when the
        // reply's handler takes it down. Without an overlay object the request is sent all the
        // same.
        if (LoadingOverlay* loading = NetNeighbours::loading())
            loading->showLoading(HandleIcbcMetalMsg::kLoadingSeconds, false);
        send();
    }

private:
    // Lives inside the request object. In a chain that object is a temporary which lasts until the
    // end of the full statement, so the references returned by the field methods stay valid up to
    // send().
    MsgPacket m_message;
};

// Digits typed on a page, as the number the bank expects; 0 when they are
// no number.
int64_t typedNumber(const std::string& digits)
{
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look failed.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    // An unmoved end pointer means no digits were found, and errno is set when the value does not
    // fit 64 bits; both give 0. Text behind the digits is not looked at: "123 " gives 123.
    if (end == digits.c_str() || errno != 0)
        return 0;
    return value;
}

// The handlers' counterpart to sendWithLoading.
void hideLoading()
{
    if (LoadingOverlay* loading = NetNeighbours::loading())
        loading->switchLoading(false, 0, false);
}

// The order lists' query (4012, 4032): list types 2 and 6 ask for order
// type 2, 3 and 7 for 1.
void sendOrderQuery(uint16_t id, uint8_t listType, const std::string& begin, const std::string& end, uint8_t direction,
                    int64_t anchorOrderNo, const std::string& anchorDate, const std::string& anchorTime, uint8_t count)
{
    // List type 6 gives order type 2 and list type 3 gives 1; any value other than 2 and 6 also
    // falls to 1. The list type itself is sent as well, as the last field.
    const uint8_t orderType = listType == 2 || listType == 6 ? 2 : 1;
    // Both queries share this one layout and differ in the opcode, the anchor and the count.
    // Several neighbouring fields have the same type, so a swapped pair would still compile and
    // only the receiver would notice.
    BankRequest(id)
        .clientId()
        .text("")
        .i64(0)
        .text(begin)
        .text(end)
        .u8(orderType)
        .u8(0)
        .i64(anchorOrderNo)
        .text(anchorDate)
        .text(anchorTime)
        .u8(direction)
        .u8(count)
        .u8(listType)
        .send();
}

const rapidjson::Value& nullJson()
{
    // Static, so that a pointer to it stays valid after the function returns; the order reply
    // handler keeps one while it works out its result.
    static const rapidjson::Value null;
    return null;
}

} // namespace

HandleIcbcMetalMsg* HandleIcbcMetalMsg::getInstance()
{
    // Built on the first call, which also fills the handler table, so no message can be looked up
    // before the handlers are registered.
    static HandleIcbcMetalMsg instance;
    return &instance;
}

HandleIcbcMetalMsg::HandleIcbcMetalMsg()
{
    registerHandlers();
}

HandleIcbcMetalMsg::~HandleIcbcMetalMsg() = default;

void HandleIcbcMetalMsg::registerHandlers()
{
    using Reply = void (BankAccountManager::*)(const rapidjson::Value&);
    // Replies handed on as they are: `ifNotNull` ones only when the reply
    // did not fail, `hidesLoading` ones end the overlay of their request.
    struct Plain {
        uint16_t id;
        Reply reply;
        // False means that the reply method is also called with a null document and must cope with
        // one.
        bool ifNotNull;
        bool hidesLoading;
    };
    // Several opcodes may share a reply method, as the first query and its refresh do for balance
    // and positions. An opcode should stand in one place only: registration assigns to the table,
    // so a later entry for the same id replaces the earlier one without a word.
    const Plain plain[] = {
        {CMD_BANK_DAILY_STATEMENT, &BankAccountManager::onDailyStatementReply, false, false},
        {CMD_BANK_CONTRACTS_PUSH, &BankAccountManager::onContractListReply, false, false},
        {CMD_BANK_FEE_FLOW, &BankAccountManager::onFeeFlowReply, false, false},
        {CMD_BANK_LOGIN_RESULT, &BankAccountManager::onLoginReply, false, false},
        {CMD_BANK_LOGIN, &BankAccountManager::onLoginReply, false, false},
        {CMD_BANK_POSITIONS, &BankAccountManager::addPositionData, false, false},
        {CMD_BANK_POSITIONS_REFRESH, &BankAccountManager::addPositionData, false, false},
        {CMD_BANK_LOGIN_SMS, &BankAccountManager::onSmsCodeReply, false, false},
        {CMD_BANK_BALANCE, &BankAccountManager::onBalanceReply, false, false},
        {CMD_BANK_BALANCE_REFRESH, &BankAccountManager::onBalanceReply, false, false},
        {CMD_BANK_TRANSFER_RECORDS, &BankAccountManager::onTransferRecordsReply, false, false},
        {CMD_BANK_LOGIN_STATE, &BankAccountManager::businessLoginDealWith, false, false},
        {CMD_BANK_LOGIN_STATE_PUSH, &BankAccountManager::businessLoginDealWith, false, false},
        {CMD_BANK_STORAGE, &BankAccountManager::addStorage, false, false},
        {CMD_BANK_MATCHED_TRADES, &BankAccountManager::onHistoryReply, false, false},
        {CMD_BANK_E_BALANCE, &BankAccountManager::onElectronicBalanceReply, true, false},
        {CMD_BANK_E_BALANCE_REFRESH, &BankAccountManager::onElectronicBalanceReply, true, false},
        {CMD_BANK_BIND_E_CARD, &BankAccountManager::onBindElectronicReply, true, false},
        {CMD_BANK_CONTRACTS, &BankAccountManager::onContractListReply, true, false},
        {CMD_BANK_LOGIN_PUSH_1, &BankAccountManager::onSwitchAccountReply, false, false},
        {CMD_BANK_LOGIN_PUSH_2, &BankAccountManager::onSwitchAccountReply, false, false},
        {CMD_BANK_LOGIN_PUSH_3, &BankAccountManager::onSwitchAccountReply, false, false},
        {CMD_BANK_LOGIN_SUCCESS, &BankAccountManager::onSwitchAccountReply, false, false},
        {CMD_BANK_LOGIN_PUSH_4, &BankAccountManager::onSwitchAccountReply, false, false},
        {CMD_BANK_CUSTOMER_STATUS, &BankAccountManager::onCustomerStatusReply, true, false},
        {CMD_BANK_LOGOUT, &BankAccountManager::onCustomerStatusReply, true, false},
        {CMD_BANK_PASSWORD_RESET, &BankAccountManager::onPwdResetReply, true, false},
        {CMD_BANK_PASSWORD_SMS, &BankAccountManager::onPwdSmsReply, true, true},
        {CMD_BANK_PASSWORD_VERIFY, &BankAccountManager::onPwdVerifyReply, true, true},
        {CMD_BANK_OPEN_SMS, &BankAccountManager::onOpenSmsReply, false, false},
        {CMD_BANK_OPEN_STATUS, &BankAccountManager::onOpenStatusReply, true, false},
        {CMD_BANK_OPEN_ACCOUNT, &BankAccountManager::onOpenAccountReply, false, false},
        {CMD_BANK_SECOND_CLASS_DATA, &BankAccountManager::onSecondClassDataReply, false, false},
        {CMD_BANK_SECOND_CLASS_VERIFY, &BankAccountManager::onSecondClassVerifyReply, false, false},
        {CMD_BANK_SECOND_CLASS_RESEND, &BankAccountManager::onSecondClassResendReply, false, false},
        {CMD_BANK_LOGIN_CONFIRM, &BankAccountManager::onLoginSuccessReply, false, false},
        {CMD_BANK_OPEN_CARD_INFO, &BankAccountManager::onElectronicCardReply, false, false},
        {CMD_BANK_E_CARD_INFO, &BankAccountManager::onElectronicCardReply, false, false},
        {CMD_BANK_CANCEL_ORDER, &BankAccountManager::onCancelOrderReply, false, false},
        {CMD_BANK_ORDER_STATUS, &BankAccountManager::onOrderStatusPush, true, false},
    };
    for (const Plain& entry : plain) {
        // The row is captured by value: the array is local to this method and gone long before the
        // first message arrives, so a reference would dangle.
        m_handlers[entry.id] = [entry](MsgPacket& message) {
            // Taken down before the reply is parsed, so that an empty, unreadable or refused one
            // ends the overlay too.
            if (entry.hidesLoading)
                hideLoading();
            rapidjson::Document json;
            GetJsonByPacket(message, json);
            BankAccountManager* bank = TradeNeighbours::bank();
            // For a null document the flag decides: a failed balance reply still reaches
            // onBalanceReply, while a failed password reset reply stops here. GetJsonByPacket has
            // by then logged the parse error or let the manager judge the reply.
            if (bank != nullptr && !(entry.ifNotNull && json.IsNull()))
                (bank->*entry.reply)(json);
        };
    }

    // The electronic account's deposits and withdrawals: the reply to the
    // request (which ends its overlay) and the later result push.
    using Flagged = void (BankAccountManager::*)(const rapidjson::Value&, bool);
    struct Electronic {
        uint16_t id;
        Flagged reply;
        // Handed to the reply method as its second argument, so that one method can tell the
        // direct reply from the later result.
        bool pushed;
    };
    // For example, CMD_BANK_E_DEPOSIT ends the overlay and calls onElectronicInReply with false;
    // CMD_BANK_E_DEPOSIT_RESULT calls the same method with true and leaves the overlay alone.
    const Electronic electronic[] = {
        {CMD_BANK_E_DEPOSIT, &BankAccountManager::onElectronicInReply, false},
        {CMD_BANK_E_DEPOSIT_RESULT, &BankAccountManager::onElectronicInReply, true},
        {CMD_BANK_E_WITHDRAW, &BankAccountManager::onElectronicOutReply, false},
        {CMD_BANK_E_WITHDRAW_RESULT, &BankAccountManager::onElectronicOutReply, true},
    };
    for (const Electronic& entry : electronic) {
        m_handlers[entry.id] = [entry](MsgPacket& message) {
            // A result push comes on its own, when the overlay on screen may belong to another
            // request, so only the direct reply takes it down.
            if (!entry.pushed)
                hideLoading();
            rapidjson::Document json;
            GetJsonByPacket(message, json);
            BankAccountManager* bank = TradeNeighbours::bank();
            if (bank != nullptr && !json.IsNull())
                (bank->*entry.reply)(json, entry.pushed);
        };
    }

    // Notices: read as replies, so that errors are reported, then dropped.
    for (uint16_t id : {CMD_BANK_NOTICE_A, CMD_BANK_NOTICE_B}) {
        m_handlers[id] = [](MsgPacket& message) {
            rapidjson::Document json;
            GetJsonByPacket(message, json);
        };
    }
    // Registered with an empty body so that HandleMessage does not log this opcode as one without
    // a handler.
    m_handlers[CMD_BANK_IGNORED] = [](MsgPacket&) {};
    // Kept out of the table above because it also tells the event listeners, whatever became of
    // the reply.
    m_handlers[CMD_BANK_TRANSFER] = [](MsgPacket& message) {
        hideLoading();
        rapidjson::Document json;
        GetJsonByPacket(message, json);
        BankAccountManager* bank = TradeNeighbours::bank();
        if (bank != nullptr && !json.IsNull())
            bank->onTransferReply(json);
        // The event goes out even when the reply failed or there is no manager, so listeners have
        // to expect a null value. It points at the local document, which dies with this handler: a
        // listener that needs the data later must copy it.
        const rapidjson::Value* money = &json;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            nullptr, "onBusinessMoney", const_cast<rapidjson::Value*>(money));
    };
    // Order lists and order placing carry fields of their own in front of the JSON, so they cannot
    // use the plain handlers, which read the JSON string first.
    m_handlers[CMD_BANK_ORDERS] = [this](MsgPacket& message) { HandleIcbcMetalUpdateCommission(message, false); };
    m_handlers[CMD_BANK_MORE_ORDERS] = [this](MsgPacket& message) { HandleIcbcMetalUpdateCommission(message, true); };
    m_handlers[CMD_BANK_PLACE_ORDER] = [this](MsgPacket& message) { HandleIcbcMetalSpotDeferrendOrder(message); };
}

// Entry point for the bank's messages. The handlers start reading at the message's current
// position, so it must stand at the first field of the body.
void HandleIcbcMetalMsg::HandleMessage(MsgPacket& message)
{
    const uint16_t id = uint16_t(message.getCmd());
    auto found = m_handlers.find(id);
    // An opcode without a handler is logged and dropped; nothing of its body is read.
    if (found == m_handlers.end()) {
        APPLOG(applog::LOG_LEVEL_INFO,
               "CHandleTransactionMsg Handle message error. Count not find handle function. (opcode:%u, msg len:%u)",
               unsigned(id), unsigned(message.length()));
        return;
    }
    found->second(message);
}

// Reads one string at the current position, so a caller whose message has fields in front of the
// JSON must read those first. The outcome is told through the document alone: anything but null
// was parsed and accepted by the manager's error judge.
void HandleIcbcMetalMsg::GetJsonByPacket(MsgPacket& message, rapidjson::Document& json)
{
    // Cleared first, so that the early return for an empty text leaves null and not what the
    // document held before.
    json.SetNull();
    std::string text;
    message.readString(text);
    // An empty reply is not logged and does not reach the error judge.
    if (text.empty())
        return;
    if (!parseJson(json, text.data(), text.size())) {
        APPLOG(applog::LOG_LEVEL_WARN, "GetJsonByPacket Parse failed!!!");
        // A failed parse may leave the document in part filled; callers test only for null.
        json.SetNull();
        return;
    }
    BankAccountManager* bank = TradeNeighbours::bank();
    // The opcode goes along so that the judge knows which reply it looks at. With no manager there
    // is nobody to judge, and the reply counts as failed even when it parsed.
    if (bank == nullptr || !bank->ErrJudge(json, uint16_t(message.getCmd())))
        json.SetNull();
}

// 4012 and 4032: the list type, then the reply.
void HandleIcbcMetalMsg::HandleIcbcMetalUpdateCommission(MsgPacket& message, bool more)
{
    // Must be read before GetJsonByPacket, which takes the next string from the same position. It
    // goes to the manager along with the reply, which tells it the list the orders belong to.
    uint8_t listType = 0;
    message.readUInt8(listType);
    rapidjson::Document json;
    GetJsonByPacket(message, json);
    BankAccountManager* bank = TradeNeighbours::bank();
    // The two replies treat failure differently: the first query's is handed on even when null,
    // the reload's only when it holds data.
    if (!more) {
        if (bank != nullptr)
            bank->handleCommissionReply(json, listType);
        return;
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "HandleIcbcMetalMsg::HandleIcbcMetalUpdateCommission, %d", int(listType));
    if (bank != nullptr && !json.IsNull())
        bank->handleCommissionMoreReply(json, listType);
}

// 4502: the contract id, the order's contract kind, direction and close flag,
// then the reply, which the bank account manager's error judge does not see:
// a refusal is shown as a trade notice here, and the manager gets the
// accepted document or null.
void HandleIcbcMetalMsg::HandleIcbcMetalSpotDeferrendOrder(MsgPacket& message)
{
    std::string contractId;
    uint8_t kind = 0;
    uint8_t direction = 0;
    uint8_t closeFlag = 0;
    std::string text;
    // The wire order of the reply; the four leading fields are passed to the manager unchanged,
    // even when the order was refused.
    message.readString(contractId).readUInt8(kind).readUInt8(direction).readUInt8(closeFlag).readString(text);
    rapidjson::Document json;
    // Starts at the shared null and moves to the parsed document only on acceptance, so that every
    // other path below reports a failure without doing anything more.
    const rapidjson::Value* result = &nullJson();
    // An empty text gives neither a log line nor a notice; the manager still gets null.
    if (!text.empty()) {
        const bool parsed = parseJson(json, text.data(), text.size());
        NetNotices* notices = NetNeighbours::notices();
        if (!parsed) {
            // Text that is no JSON is only logged, while a reply that parses to a JSON null shows
            // the general bank error notice.
            APPLOG(applog::LOG_LEVEL_WARN, "GetJsonByPacket Parse failed!!!");
        } else if (json.IsNull()) {
            if (notices != nullptr)
                notices->showKeyNotice("icbcErr_0", 5.0f, false);
        } else {
            const int code = getJsonNumber(json, "return_code", 0);
            APPLOG(applog::LOG_LEVEL_INFO, "HandleID: %d, return code %d", int(CMD_BANK_PLACE_ORDER), code);
            // Code 0 hands the document to the manager. Any other code, say 7, shows return_msg
            // with the contract id as a trade notice and leaves the result null.
            if (code != 0) {
                if (notices != nullptr)
                    notices->showTradeResult(1, getJsonString(json, "return_msg"), contractId, {});
            } else {
                result = &json;
            }
        }
    }
    // Called on every path, so that the manager learns of a refused or unreadable order as well.
    // The document is local, so the reference holds only during this call.
    if (BankAccountManager* bank = TradeNeighbours::bank())
        bank->spotDeferredCall(*result, contractId, kind, direction, closeFlag);
}

// ---- requests ----

void HandleIcbcMetalMsg::requestDailyStatement(int year, int month, int day)
{
    char date[32];
    // Zero-padded to a fixed width: 2024, 3, 7 becomes "2024-03-07". The size argument keeps odd
    // numbers from writing past the buffer.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    BankRequest(CMD_BANK_DAILY_STATEMENT).clientId().text(date).send();
}

void HandleIcbcMetalMsg::requestFeeFlow(const std::string& begin, const std::string& end, uint8_t direction,
                                        const std::string& last)
{
    BankRequest(CMD_BANK_FEE_FLOW).clientId().text(begin).text(end).u8(direction).u8(kPageSize).text(last).send();
}

void HandleIcbcMetalMsg::requestPositions(const std::string& anchor, uint8_t direction)
{
    BankRequest(CMD_BANK_POSITIONS).clientId().text(anchor).u8(direction).u8(kPageSize).send();
}

void HandleIcbcMetalMsg::requestLoginSms(const std::string& transactionCode, uint8_t pageKind,
                                         const std::string& idNumber)
{
    BankRequest(CMD_BANK_LOGIN_SMS).text(transactionCode).u8(pageKind).text(idNumber).send();
}

void HandleIcbcMetalMsg::requestOrders(uint8_t listType, const std::string& begin, const std::string& end,
                                       uint8_t direction, int64_t anchorOrderNo, const std::string& anchorDate,
                                       const std::string& anchorTime)
{
    // Asks for one page from the caller's anchor; the reply comes back through
    // HandleIcbcMetalUpdateCommission with `more` false.
    sendOrderQuery(CMD_BANK_ORDERS, listType, begin, end, direction, anchorOrderNo, anchorDate, anchorTime, kPageSize);
}

// Reloads a list in one go instead of going on from an anchor: the anchor fields are fixed values,
// with `end` serving as the anchor date too, and the count covers the orders already loaded plus
// the extra ones. With 240 loaded and 20 extra the sum 260 is sent as 255; a bare cast to a byte
// would ask for 4.
void HandleIcbcMetalMsg::requestMoreOrders(uint8_t listType, const std::string& begin, const std::string& end,
                                           int loaded, int extra)
{
    // The count byte asks for as many as it can hold, never a wrapped few.
    sendOrderQuery(CMD_BANK_MORE_ORDERS, listType, begin, end, kFirstQuery, kFirstOrderAnchor, end, kLastTimeOfDay,
                   uint8_t(std::clamp(loaded + extra, 0, 255)));
}

void HandleIcbcMetalMsg::requestTransfer(int64_t amount, uint8_t direction)
{
    // The transfer handler takes the overlay down again, also when the reply failed.
    BankRequest(CMD_BANK_TRANSFER).clientId().i64(amount).u8(direction).sendWithLoading();
}

void HandleIcbcMetalMsg::requestBalance()
{
    BankRequest(CMD_BANK_BALANCE).clientId().send();
}

void HandleIcbcMetalMsg::requestTransferRecords(uint8_t direction, const std::string& begin, const std::string& end,
                                                const std::string& anchor1, const std::string& anchor2,
                                                const std::string& anchor3)
{
    // The three anchors are neighbouring strings at the end of the message, so only their order
    // tells them apart.
    BankRequest(CMD_BANK_TRANSFER_RECORDS)
        .clientId()
        .u8(direction)
        .u8(kPageSize)
        .u8(kTransferRecordKind)
        .text(begin)
        .text(end)
        .text(anchor1)
        .text(anchor2)
        .text(anchor3)
        .send();
}

void HandleIcbcMetalMsg::requestStorage(const std::string& anchor, uint8_t direction)
{
    BankRequest(CMD_BANK_STORAGE).clientId().text(anchor).u8(direction).u8(kStorageKind).send();
}

void HandleIcbcMetalMsg::requestMatchedTrades(uint8_t direction, uint8_t listType, int64_t anchorValue,
                                              const std::string& begin, const std::string& end,
                                              const std::string& anchorText)
{
    // Unlike in the other paged queries, the direction and page size stand in front of the client
    // id here.
    BankRequest(CMD_BANK_MATCHED_TRADES)
        .u8(direction)
        .u8(kPageSize)
        .clientId()
        .u8(listType)
        .i64(0)
        .i64(anchorValue)
        .text(begin)
        .text(end)
        .text(anchorText)
        .send();
}

void HandleIcbcMetalMsg::requestElectronicBalance()
{
    // The electronic account's requests carry no client id.
    BankRequest(CMD_BANK_E_BALANCE).send();
}

void HandleIcbcMetalMsg::electronicDeposit(const std::string& account, const std::string& amount)
{
    // The amount travels as text, as the caller formatted it, whereas requestTransfer sends an
    // integer.
    BankRequest(CMD_BANK_E_DEPOSIT).text(account).text(amount).sendWithLoading();
}

void HandleIcbcMetalMsg::electronicWithdraw(const std::string& account, const std::string& amount)
{
    BankRequest(CMD_BANK_E_WITHDRAW).text(account).text(amount).sendWithLoading();
}

void HandleIcbcMetalMsg::bindElectronicCard(const std::string& card)
{
    BankRequest(CMD_BANK_BIND_E_CARD).text(card).u8(1).sendWithLoading();
}

void HandleIcbcMetalMsg::requestContracts()
{
    BankRequest(CMD_BANK_CONTRACTS).send();
}

// The registration id addresses this device's pushes: it stays out of the
// log.
void HandleIcbcMetalMsg::sendJpushID()
{
    // Nothing is sent while the id is empty, and nothing is remembered either: a later call has to
    // send it once it exists.
    const std::string pushId = engine::Director::getInstance()->getPushId();
    if (pushId.empty())
        return;
    BankRequest(CMD_BANK_PUSH_ID).text(getPlatformName()).text(pushId).send();
    APPLOG(applog::LOG_LEVEL_INFO, "sendJPushID");
}

void HandleIcbcMetalMsg::resetPassword(const std::string& newPassword)
{
    BankRequest(CMD_BANK_PASSWORD_RESET).text(newPassword).u8(1).send();
}

void HandleIcbcMetalMsg::requestPasswordSms(const std::string& account, const std::string& idNumber)
{
    // One of the two requests whose table row has hidesLoading set, so their replies end the
    // overlay; the other is verifyPassword.
    BankRequest(CMD_BANK_PASSWORD_SMS).text(account).u8(0).text(idNumber).sendWithLoading();
}

void HandleIcbcMetalMsg::verifyPassword(const std::string& account, const std::string& code,
                                        const std::string& idNumber)
{
    // The typed code is sent as a number. One that typedNumber cannot read goes out as 0; the
    // request is not held back, so input checks belong to the page.
    BankRequest(CMD_BANK_PASSWORD_VERIFY).text(account).u8(0).i64(typedNumber(code)).text(idNumber).sendWithLoading();
}

void HandleIcbcMetalMsg::requestOpenSms(const std::string& idNumber, const std::string& mobile)
{
    BankRequest(CMD_BANK_OPEN_SMS).text(idNumber).text(mobile).send();
}

void HandleIcbcMetalMsg::requestOpenStatus()
{
    BankRequest(CMD_BANK_OPEN_STATUS).send();
}

void HandleIcbcMetalMsg::openAccount(const BankOpenAccountForm& form)
{
    // The first field depends on the selector: "12" when it is empty, "1" otherwise. The selector
    // is then sent in its own place even when empty, since leaving a field out would shift all
    // those behind it. The form's fields are not written in the order of their numbers, so keep
    // this sequence when adding one.
    BankRequest(CMD_BANK_OPEN_ACCOUNT)
        .text(form.selector.empty() ? "12" : "1")
        .text(form.idNumber)
        .text(form.selector)
        .text(form.title3)
        .text("0")
        .text(form.title5)
        .text(form.title14)
        .text(form.title15)
        .text(form.title16)
        .text(form.title6)
        .text(form.mobile)
        .text(form.riskAnswers)
        .text(form.title8)
        .text(form.managerText)
        .send();
}

void HandleIcbcMetalMsg::verifySecondClass(const std::string& corpSerno, const std::string& eventNo,
                                           const std::string& smsSendNo, const std::string& code)
{
    // The event number is written before the serial number, the reverse of the parameter order.
    // Both are strings, so a swap would compile unnoticed; the resend request below follows the
    // same order.
    BankRequest(CMD_BANK_SECOND_CLASS_VERIFY).text(eventNo).text(corpSerno).text(smsSendNo).text(code).send();
}

void HandleIcbcMetalMsg::resendSecondClassSms(const std::string& corpSerno, const std::string& eventNo)
{
    BankRequest(CMD_BANK_SECOND_CLASS_RESEND).text(eventNo).text(corpSerno).send();
}

void HandleIcbcMetalMsg::confirmLogin(uint8_t loginKind, const std::string& password)
{
    BankRequest(CMD_BANK_LOGIN_CONFIRM).clientId().u8(loginKind).text(password).send();
}

void HandleIcbcMetalMsg::requestOpenCardInfo(const std::string& cardNumber)
{
    BankRequest(CMD_BANK_OPEN_CARD_INFO).text(cardNumber).send();
}

void HandleIcbcMetalMsg::requestElectronicCardInfo()
{
    BankRequest(CMD_BANK_E_CARD_INFO).sendWithLoading();
}

void HandleIcbcMetalMsg::cancelOrder(uint8_t orderType, int64_t orderNo)
{
    // The order type goes in front of the number. The reply is handed on even when null, so the
    // manager hears of a failed cancel.
    BankRequest(CMD_BANK_CANCEL_ORDER).clientId().u8(orderType).i64(orderNo).send();
}

void HandleIcbcMetalMsg::placeOrder(const std::string& contractId, uint8_t orderType, int64_t price, int64_t hands,
                                    uint8_t direction, uint8_t contractKind, uint8_t flag)
{
    // For contract kind 1 the flag of the caller is replaced by 9: kind 1 with flag 2 sends 9,
    // kind 2 with flag 2 sends 2. Price and hands are neighbouring integers of the same type, so
    // check their order at each call. The reply goes to HandleIcbcMetalSpotDeferrendOrder, which
    // shows a refusal itself.
    BankRequest(CMD_BANK_PLACE_ORDER)
        .clientId()
        .text(contractId)
        .u8(orderType)
        .i64(price)
        .i64(hands)
        .u8(direction)
        .u8(contractKind)
        .u8(contractKind == 1 ? 9 : flag)
        .text(getPlatformName())
        .send();
}

void HandleIcbcMetalMsg::answerOrderStatus(int64_t orderNo)
{
    // Sent under the same opcode as the status push it answers; the direction of the message tells
    // the two apart.
    BankRequest(CMD_BANK_ORDER_STATUS).i64(orderNo).send();
}

void HandleIcbcMetalMsg::switchAccount(const std::string& transactionCode, const std::string& password,
                                       uint8_t loginKind)
{
    // Its reply runs into onSwitchAccountReply, the method that the numbered login pushes share,
    // so that method cannot assume a switch asked for here.
    BankRequest(CMD_BANK_LOGIN_SUCCESS).text(transactionCode).text(password).u8(loginKind).u8(2).send();
}

void HandleIcbcMetalMsg::logout()
{
    // The reply is treated as a customer status and dropped when it is null, so a failed logout
    // does not reach onCustomerStatusReply.
    BankRequest(CMD_BANK_LOGOUT).u8(1).send();
}

void HandleIcbcMetalMsg::login(const std::string& transactionCode, uint8_t pageKind, const std::string& code,
                               const std::string& idNumber, const std::string& password)
{
    // As in verifyPassword, the typed code becomes a number, and 0 when it cannot be read. The
    // reply shares onLoginReply with the CMD_BANK_LOGIN_RESULT message.
    BankRequest(CMD_BANK_LOGIN)
        .text(transactionCode)
        .u8(pageKind)
        .i64(typedNumber(code))
        .text(idNumber)
        .text(getPlatformName())
        .text(password)
        .send();
}

void HandleIcbcMetalMsg::requestBalanceRefresh()
{
    // Same body as requestBalance under an opcode of its own; both replies end in onBalanceReply.
    BankRequest(CMD_BANK_BALANCE_REFRESH).clientId().send();
}

void HandleIcbcMetalMsg::requestPositionsRefresh(const std::string& anchor, uint8_t direction)
{
    // Must keep the layout of requestPositions, from which it differs only in the opcode; both
    // replies go to addPositionData.
    BankRequest(CMD_BANK_POSITIONS_REFRESH).clientId().text(anchor).u8(direction).u8(kPageSize).send();
}
