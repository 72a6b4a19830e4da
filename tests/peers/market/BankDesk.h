#pragma once

#include "netcore/MsgPacket.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace peers {

class PricePath;

// A contract that the bank trades, with its price in hundredths (spot
// contracts, kind 1, in thousandths of hundredths).
struct BankContractQuote {
    std::string id;
    // 2 deferred, 1 spot.
    int kind = 2;
    // Hand unit times 10^9 (10^6 for contracts without a price unit).
    int64_t unitHand = 0;
    int32_t priceUnit = 1;
    int64_t bid = 0;
    int64_t ask = 0;
    // Margin of a deferred contract, in ten-thousandths.
    int64_t marginRate = 0;

    int64_t handUnit() const { return priceUnit != 0 ? unitHand / 1000000000 : unitHand / 1000000; }
};

// One side of a deferred contract held.
struct BankHolding {
    int64_t longLots = 0;
    int64_t shortLots = 0;
    int64_t longAverage = 0;
    int64_t shortAverage = 0;
};

// An entrusted order.
struct BankOrder {
    int64_t orderNo = 0;
    std::string contract;
    // 1 deferred, 2 spot.
    int orderType = 1;
    // 1 buy, 2 sell.
    int direction = 1;
    int closeFlag = 0;
    int64_t price = 0;
    int64_t lots = 0;
    // kWaiting, kFilled or kCancelled.
    int status = 0;
    std::string date;
    std::string time;

    static constexpr int kFilled = 2;
    static constexpr int kWaiting = 3;
    static constexpr int kCancelled = 5;
};

// A fill of an order: the order as it was filled, under its match number.
struct BankTrade {
    std::string matchNo;
    BankOrder order;
    // Billionths of a gram.
    int64_t quantity = 0;
    // Hundredths.
    int64_t amount = 0;
};

// A day of the customer's fee flow: its fees by their reply keys
// ("bank_trading_fee", ...), in hundredths.
struct BankFeeDay {
    std::string date;
    std::map<std::string, int64_t> fees;
};

// A transfer between the bank card and the account.
struct BankTransfer {
    std::string serialNo;
    std::string date;
    std::string time;
    // 0 from the card into the account, 1 out of it.
    int direction = 0;
    // Hundredths.
    int64_t amount = 0;
    std::string summary;
};

// A take-profit and stop-loss order on one side of a held contract, as the
// bank's web side channel sets it: prices in hundredths (thousandths of
// hundredths for contracts without a price unit).
struct BankStopOrder {
    int64_t id = 0;
    std::string contract;
    // 2 the long side, 1 the short side.
    int direction = 2;
    int64_t lots = 0;
    int64_t stopLoss = 0;
    int64_t takeProfit = 0;
};

// A fault that the desk answers instead of its reply to the next request of
// an id: a refusal ("return_code" with "return_msg"), an empty body, the body
// "null" or a body that is no JSON. Order replies (4502) are not faulted.
struct BankFault {
    enum Kind { Refusal, EmptyBody, NullBody, Unparsable };
    Kind kind = Refusal;
    int returnCode = 1;
    std::string message;
};

// One customer of the bank, known by the transaction code the bank login
// asks for, and visible to the trade links of one market account.
struct BankAccount {
    std::string owner;
    std::string transactionCode;
    std::string password;
    std::string idNumber;
    std::string cardNo;
    int64_t clientId = 0;
    // Whether the customer has bound the account; an unbound one signs in
    // with the binding login (a verification code and the identity number).
    bool bound = true;
    // The customer detail: 0 when no account was opened; the customer's
    // state (0 and 8 are ready for trading); the electronic account bound
    // ("" for none) and the media bound (the card when empty).
    int openAccountFlag = 1;
    int customerStatus = 0;
    std::string mediumId;
    std::vector<std::string> boundMedia;
    // The electronic account the bank opened for the customer: what the
    // card query (4048) tells and the only number a binding (4024) takes.
    std::string electronicCard;
    // Hundredths; electronic transfers (4022, 4023) move money between the
    // card and the electronic account, bank transfers (4014) between the
    // card and the cash.
    int64_t cash = 0;
    int64_t cardBalance = 0;
    int64_t electronicBalance = 0;
    std::map<std::string, BankHolding> holdings;
    // Spot storage by contract, in grams.
    std::map<std::string, int64_t> storage;
    // Oldest first, as are the trades.
    std::vector<BankOrder> orders;
    std::vector<BankTrade> trades;
    // Oldest first; transfers made through the desk join them.
    std::vector<BankFeeDay> feeFlow;
    std::vector<BankTransfer> transfers;
    // At most one per side of a contract.
    std::vector<BankStopOrder> stops;

    // The account opening: the status of the application (4038), -1 before
    // one.
    int openStatus = -1;
};

// The bank customer "600100" (password "bank1234", client id 880001) of the
// market account `owner`, with funds, an electronic account and seven days
// of fees and transfers (2024-03-01 to 2024-03-07): the local run's, and the
// tests'. Its orders and trades are the caller's to add.
BankAccount demoBankCustomer(const std::string& owner);

// Past business for the history pages and the export: on each of `days`
// days from `firstDay` ("2024-03-01"), a spot order (buys 1 lot of Au99.99
// at 10.15.00) and a deferred order (opens 1 lot long of Au(T+D) at
// 14.30.00), both filled, with their trades.
void addPastTrades(BankAccount& customer, const std::string& firstDay, int days);

// The bank customer "600200" of the market account `owner`: no account yet
// ("open_account_flag" 0), not bound, identity number kApplicantIdNumber;
// the local run's applicant for an account.
BankAccount applicantBankCustomer(const std::string& owner);
constexpr const char* kApplicantIdNumber = "110101199003078888";

// The bank behind the trade gateway: a few contracts at fixed prices and a
// small script of customers. A customer changes the trading password before
// signing in: the text message (4035) always goes out, the code
// kVerificationCode with the customer's identity number proves the customer
// (4036, "verification_result" 1, else 2) and the next 4034 of that link
// sets the new password. It answers every bank request with the JSON
// replies the bank pages read, fills market orders and marketable limit
// orders at once (others wait until cancelled) and pushes the order status.
// A customer's session belongs to the trade link that signed in. Thread-safe.
class BankDesk {
public:
    // The code that the binding login's text message would carry.
    static constexpr int64_t kVerificationCode = 246810;

    BankDesk();

    void addAccount(const BankAccount& account);
    std::optional<BankAccount> account(const std::string& transactionCode) const;
    bool setPrice(const std::string& contract, int64_t bid, int64_t ask);
    // Each contract that the market quotes (as "<contract>.ICBCM") takes the
    // market's bid and ask, so that orders fill at the prices the bank's
    // order book shows.
    void followQuotes(const PricePath& prices);

    // What a trade link of the market account learns at its login: the
    // login state of the customer the account owns (4017), if any.
    std::vector<MsgPacket> onTradeLogin(uint64_t link, const std::string& owner);
    // One bank request (ids 4001 to 4999) of a link: its replies and pushes.
    std::vector<MsgPacket> handle(uint64_t link, MsgPacket& request);
    void dropLink(uint64_t link);
    // The next request of the id gets the fault; faults queue per id.
    void queueFault(uint16_t id, const BankFault& fault);
    // The order numbers of the status pushes (4505) that the client
    // answered, in order.
    std::vector<int64_t> orderStatusAnswers() const;
    // The bank ends the customer's sessions: each link that was signed in
    // gets the customer status push (4029) with status 2.
    std::vector<std::pair<uint64_t, MsgPacket>> signOutCustomer(const std::string& transactionCode);
    // The customer scanned a QR code of the bank's sign-in: every trade link
    // of the customer's market account is signed in and gets the sign-in
    // reply (4509) and the login state (4017).
    std::vector<std::pair<uint64_t, MsgPacket>> signInByQrCode(const std::string& transactionCode);
    // The second-class account upload (POST "/set/account/openAndUpload"):
    // the sealed reply to the sealed document, the 4040 members when the
    // document holds the fifteen members of the form, else a refusal. The
    // opening it records is finished by the text-message check (4041; the
    // code kVerificationCode gives the new electronic account's medium id).
    std::string openAndUpload(const std::string& sealedBody);

    // The take-profit and stop-loss side channel: the plain request document
    // ("clientId", "contractId", "tradeDirection", "type" 1 set, 2 change, 3
    // cancel, "id", "entrustNumber", "stopLossPrice", "stopProfitPrice") and
    // its plain reply, {"status": 200, "data": the stored order} or a status
    // with a "message". Set and change store the side's order under a new id;
    // cancel removes it.
    std::string setStopOrder(const std::string& document);

    // The history export's sheet: the customer's orders of the order type
    // (1 deferred, 2 spot) dated from begin to end, oldest first, as
    // tab-separated text with a title row; none for an unknown client id.
    // Each order placed (4502) goes to the journal as a line "bank order
    // <number> <contract> <B|S> <market|limit> price <price> lots <lots>
    // <filled|waiting>" (under the desk's lock): what the journeys read.
    void setJournal(std::function<void(const std::string&)> journal);

    std::optional<std::string> exportSheet(int64_t clientId, const std::string& begin, const std::string& end,
                                           int orderType) const;

private:
    using Outbox = std::vector<MsgPacket>;

    BankAccount* sessionAccount(uint64_t link);
    BankAccount* findByCode(const std::string& code);
    std::string customerDetail(const BankAccount& account, int status) const;
    std::string balanceJson(const BankAccount& account) const;
    std::string positionsJson(const BankAccount& account) const;
    std::string storageJson(const BankAccount& account) const;
    std::string contractsJson() const;
    std::string feeFlowJson(const BankAccount& account, MsgPacket& request) const;
    std::string transfersJson(const BankAccount& account, MsgPacket& request) const;
    std::optional<MsgPacket> takeFault(uint16_t id);
    // Bounds "" leave that side open.
    std::string ordersJson(const BankAccount& account, int orderType, uint8_t direction, int64_t anchor,
                           size_t pageSize, const std::string& firstDay, const std::string& lastDay) const;
    std::string tradesJson(const BankAccount& account, MsgPacket& request);
    // 4003: the statement of the day asked for.
    std::string dailyStatementJson(const BankAccount& account, MsgPacket& request) const;
    void signIn(uint64_t link, BankAccount& account, uint16_t id, Outbox& out);
    // 4035, 4036 and 4034, which a customer sends before signing in.
    void changePassword(uint64_t link, uint16_t id, MsgPacket& request, Outbox& out);
    void placeOrder(BankAccount& account, MsgPacket& request, Outbox& out);
    // 4022 and 4023: the reply, then the result push (4506, 4507) and the
    // new electronic balance (4508).
    void moveElectronic(BankAccount& account, uint16_t id, MsgPacket& request, Outbox& out);
    bool admissible(const BankAccount& account, const BankOrder& order, std::string& refusal) const;
    // Fills an admissible order at its price: holdings, storage and cash
    // follow, and a trade is recorded.
    void execute(BankAccount& account, BankOrder& order);

    // The account opening's requests (4037 to 4039, 4041, 4042, 4047) of the
    // customer the link's market account owns, signed in or not; false for
    // other ids.
    bool openingRequest(uint64_t link, uint16_t id, MsgPacket& request, Outbox& out);
    struct SecondClassOpening {
        std::string corpSerno;
        std::string eventNo;
        std::string smsSendNo;
    };

    mutable std::mutex m_mutex;
    std::function<void(const std::string&)> m_journal;
    std::map<std::string, BankContractQuote> m_contracts;
    std::map<std::string, BankAccount> m_accounts;
    std::map<uint64_t, std::string> m_sessions;
    // The market account of each link that logged in.
    std::map<uint64_t, std::string> m_linkOwners;
    // The customer whose code a link proved, until the new password comes.
    std::map<uint64_t, std::string> m_passwordChanges;
    std::map<uint16_t, std::deque<BankFault>> m_faults;
    // The first day of the last matched-trade query of each client and list
    // type: its further pages carry only the end.
    std::map<std::pair<int64_t, int>, std::string> m_tradeRangeBegins;
    int64_t m_nextTransferNo = 1;
    int64_t m_nextOrderNo = 20240305000001;
    int64_t m_nextMatchNo = 1;
    std::vector<int64_t> m_statusAnswers;
    int64_t m_nextStopId = 1;
    // The account opening: the uploads answered, the text message of each
    // customer's opening request (4037) by transaction code, numbering.
    std::vector<SecondClassOpening> m_openings;
    std::map<std::string, std::string> m_openingSmsNumbers;
    int64_t m_nextOpeningNo = 1;
};

} // namespace peers
