/*
 * Plays a bank behind a trade gateway: customers, their money, positions and orders live in
 * memory, and each request message becomes the JSON replies and pushes for its link. handle is the
 * main path; it tries a queued fault, then the account opening, then requests that need no bank
 * session, and only then looks up the link's customer. onTradeLogin ties a link to its owner
 * beforehand, and signIn makes it a bank session. Methods such as handle and setStopOrder lock the
 * one mutex; the helpers they call rely on that and must not lock again. Messages are returned,
 * and the caller sends them.
 */
#include "peers/market/BankDesk.h"

#include "peers/market/AccountOpeningUpload.h"
#include "peers/market/PricePath.h"
#include "peers/market/SideChannelBody.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace peers {

namespace {

// Request ids, as the trade gateway numbers them.
enum : uint16_t {
    kDailyStatement = 4003,
    kFeeFlow = 4007,
    kPositions = 4009,
    kLoginSms = 4011,
    kOrders = 4012,
    kTransfer = 4014,
    kBalance = 4015,
    kTransferRecords = 4016,
    kLoginState = 4017,
    kStorage = 4018,
    kMatchedTrades = 4019,
    kElectronicBalance = 4021,
    kElectronicDeposit = 4022,
    kElectronicWithdraw = 4023,
    kBindElectronic = 4024,
    kContracts = 4027,
    kCustomerStatus = 4029,
    kPushId = 4030,
    kMoreOrders = 4032,
    kPasswordReset = 4034,
    kPasswordSms = 4035,
    kPasswordVerify = 4036,
    kLoginConfirm = 4046,
    kElectronicCard = 4048,
    kCancelOrder = 4501,
    kPlaceOrder = 4502,
    kLoginStatePush = 4503,
    // Travels both ways: statusPush sends an order's new status under it, and handle notes the
    // order number that the client sends back under the same id.
    kOrderStatus = 4505,
    // Follows an accepted deposit as a message of its own; a refused deposit gets only the answer
    // under its request id.
    kElectronicDepositResult = 4506,
    kElectronicWithdrawResult = 4507,
    kElectronicBalancePush = 4508,
    kSwitchAccount = 4509,
    kLogout = 4511,
    kBindLogin = 4512,
    kBalanceRefresh = 4513,
    kPositionsRefresh = 4514,
};

// The account opening's request ids.
enum : uint16_t {
    // Answered by openingRequest, which needs the link's owner but no bank session. An id added
    // here must also be added to the test at its start, or the request falls through to the
    // session check.
    kOpenSms = 4037,
    kOpenStatus = 4038,
    kOpenAccount = 4039,
    kSecondClassVerify = 4041,
    kSecondClassResend = 4042,
    kOpenCardInfo = 4047,
};

// Login states of the customer detail.
constexpr int kNotBound = 0;
// Sent with the customer detail at each kind of sign-in: password, binding and QR code.
constexpr int kSignedIn = 1;
// Used for a bound customer whose link has no bank session: right after the gateway login, after a
// logout, and when the bank ends the session.
constexpr int kSignedOut = 2;

// One JSON object, written member by member.
class JsonObject {
public:
    // The object is opened here and closed by str(), so members can be added only in between. Each
    // call returns the same object, which allows chaining on a temporary; str() hands back its own
    // copy of the text before that temporary ends.
    JsonObject() : m_writer(m_buffer) { m_writer.StartObject(); }

    JsonObject& num(const char* key, int64_t value)
    {
        m_writer.Key(key);
        m_writer.Int64(value);
        return *this;
    }
    JsonObject& text(const char* key, const std::string& value)
    {
        m_writer.Key(key);
        m_writer.String(value.data(), rapidjson::SizeType(value.size()));
        return *this;
    }
    // An array of objects written before.
    JsonObject& array(const char* key, const std::vector<std::string>& objects)
    {
        // The parts are joined without escaping or checking, so each must already be a complete
        // JSON object. An empty list gives "[]".
        std::string joined = "[";
        for (size_t i = 0; i < objects.size(); ++i)
            joined += (i == 0 ? "" : ",") + objects[i];
        joined += "]";
        m_writer.Key(key);
        m_writer.RawValue(joined.data(), joined.size(), rapidjson::kArrayType);
        return *this;
    }
    std::string str()
    {
        // Closes the object on the first call only, since the writer does not allow a second end.
        // Calling str() again returns the same text.
        if (!m_writer.IsComplete())
            m_writer.EndObject();
        return m_buffer.GetString();
    }

private:
    // The writer keeps writing into this buffer, so the buffer is declared first: it is then built
    // before the writer and destroyed after it.
    rapidjson::StringBuffer m_buffer;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer;
};

// The command number comes first and the JSON follows as the only string. Messages with fields
// ahead of the text, namely the order lists and the answer to a placed order, are built by hand
// and cannot use this.
MsgPacket reply(uint16_t id, const std::string& json)
{
    MsgPacket message;
    message.resetCmd16(id);
    message.writeString(json);
    return message;
}

// A code other than 0 is what sets a refusal apart from accepted(). A code is not unique to one
// cause: 6 stands for uncovered funds as well as for an unknown opening, so the text tells them
// apart.
std::string refusal(int code, const std::string& message)
{
    return JsonObject().num("return_code", code).text("return_msg", message).str();
}

std::string accepted()
{
    return JsonObject().num("return_code", 0).str();
}

// The customer status of a customer whom the bank signed out.
std::string signedOutStatus()
{
    // Serves both the answer to a logout and the push under 4029 when signOutCustomer ends a
    // session.
    return JsonObject().num("return_code", 0).num("customer_status", 0).num("status", kSignedOut).str();
}

// One page of a list whose rows the caller gives newest first, from where
// the request continues: the first `pageSize` rows under `listKey`;
// "actual_row" one above the rows sent says that more follow.
// Whether the day ("YYYY-MM-DD") lies in the bounds; an empty bound is open.
bool withinDays(const std::string& day, const std::string& firstDay, const std::string& lastDay)
{
    // Compares the dates as text, which gives calendar order because year, month and day are
    // zero-padded and in that order: "2024-03-09" sorts before "2024-03-10". Both bounds are
    // included.
    return (firstDay.empty() || day >= firstDay) && (lastDay.empty() || day <= lastDay);
}

std::string pageJson(const char* listKey, std::vector<std::string> rows, size_t pageSize)
{
    // With 12 rows and a page of 10, ten rows are sent and "actual_row" is 11. With exactly 10
    // rows it is 10, and the client knows that the list has ended. The callers therefore pass all
    // remaining rows, not just one page.
    const bool more = rows.size() > pageSize;
    if (more)
        rows.resize(pageSize);
    const int64_t actualRow = int64_t(rows.size() + (more ? 1 : 0));
    return JsonObject().num("return_code", 0).num("actual_row", actualRow).array(listKey, rows).str();
}

// The push of an order's new status (4505).
MsgPacket statusPush(const BankOrder& order)
{
    return reply(kOrderStatus, JsonObject()
                                   .num("return_code", 0)
                                   .num("order_no", order.orderNo)
                                   .num("order_type", order.orderType)
                                   .num("status", order.status)
                                   .text("contract_id", order.contract)
                                   .str());
}

// The electronic account's balance (4021, 4508): decimal text of hundredths.
std::string electronicBalanceJson(const BankAccount& account)
{
    return JsonObject().num("return_code", 0).text("account_balance", std::to_string(account.electronicBalance)).str();
}

// A typed amount as the client sends it: decimal text of hundredths.
int64_t amountOf(const std::string& text)
{
    // Anything but 1 to 15 digits becomes 0, which moveFunds then refuses. The limit of 15 keeps
    // stoll within 64 bits, and signs, spaces and decimal points are not accepted. "1234500" is
    // 12,345.00.
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(text);
}

// Moves a positive amount that the source covers; false, moving nothing,
// for any other.
bool moveFunds(int64_t& from, int64_t& to, int64_t amount)
{
    if (amount <= 0 || amount > from)
        return false;
    from -= amount;
    to += amount;
    return true;
}

// The body of a fault.
std::string faultBody(const BankFault& fault)
{
    switch (fault.kind) {
    case BankFault::EmptyBody:
        return "";
    case BankFault::NullBody:
        return "null";
    case BankFault::Unparsable:
        // Breaks off after a key, so that a JSON parser must fail on it.
        return "{\"return_code\":0,\"actual_row\":";
    case BankFault::Refusal:
        break;
    }
    return refusal(fault.returnCode, fault.message);
}

// Today's date and time as the bank writes them ("2024-03-05", "10.11.12"),
// in the exchange's time (UTC+8).
void now(std::string& date, std::string& time)
{
    // The eight hours are added to the UTC seconds and the sum is split as if it were UTC, so the
    // result does not depend on the machine's time zone. 03:00 UTC gives "11.00.00", and 20:00 UTC
    // already gives the next day's date.
    const std::time_t seconds = std::time(nullptr) + 8 * 3600;
    std::tm local{};
    gmtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    date = text;
    std::strftime(text, sizeof text, "%H.%M.%S", &local);
    time = text;
}

} // namespace

// Builds a customer with cash, a card and an electronic account that is already linked, plus a
// week of fees and transfers. Nothing is shared with a desk until addAccount copies it in.
BankAccount demoBankCustomer(const std::string& owner)
{
    BankAccount customer;
    customer.owner = owner;
    customer.transactionCode = "600100";
    customer.password = "bank1234";
    customer.idNumber = "110101199003070011";
    customer.cardNo = "6222020200112233445";
    customer.clientId = 880001;
    customer.cash = 50000000;
    customer.cardBalance = 100000000;
    customer.electronicBalance = 1234500;
    customer.mediumId = "6212880012345678";
    // The same number on both sides means that the electronic account is bound from the start.
    customer.electronicCard = customer.mediumId;
    for (int day = 1; day <= 7; ++day) {
        // The zero before the day is part of the fixed text, so this works for days of one digit
        // only. Fees and transfers are appended oldest first, as the paging functions expect when
        // they walk backwards.
        const std::string date = "2024-03-0" + std::to_string(day);
        customer.feeFlow.push_back(
            {date, {{"bank_trading_fee", 1200 + day}, {"exchange_trading_fee", 450 + day}, {"storage_fee", 300}}});
        // Odd days move money from the account to the card (1) and even days the other way (0), so
        // both directions occur. The amount grows with the day: day 3 gives 300000, that is
        // 3,000.00.
        customer.transfers.push_back(
            {"S20240300" + std::to_string(day), date, "10.00.00", day % 2, 100000LL * day, "transfer"});
    }
    return customer;
}

void addPastTrades(BankAccount& customer, const std::string& firstDay, int days)
{
    std::tm day{};
    // A first day that does not read as three numbers leaves the customer unchanged.
    if (std::sscanf(firstDay.c_str(), "%d-%d-%d", &day.tm_year, &day.tm_mon, &day.tm_mday) != 3)
        return;
    day.tm_year -= 1900;
    day.tm_mon -= 1;
    // The date is taken as UTC here and split as UTC below. Every step of 86400 seconds is then
    // exactly one calendar day, with no clock change in between, and month ends come out right.
    const time_t first = timegm(&day);
    for (int i = 0; i < days; ++i) {
        const time_t at = first + time_t(i) * 86400;
        std::tm fields{};
        gmtime_r(&at, &fields);
        char date[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", &fields);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%Y%m%d", &fields);
        // Spot: Au99.99 in thousandths of hundredths, 10 g a lot; deferred:
        // Au(T+D), 1000 g a lot.
        const struct {
            const char* contract;
            int orderType;
            int64_t price;
            int64_t grams;
            int64_t amount;
            const char* time;
        } fills[] = {{"Au99.99", 2, 45980000 + 1000LL * i, 10, (45980 + i) * 10, "10.15.00"},
                     {"Au(T+D)", 1, 45990 + i, 1000, (45990 + i) * 1000, "14.30.00"}};
        for (const auto& fill : fills) {
            BankOrder order;
            // The day followed by six digits ending in the order type: the spot order of
            // 2024-03-01 is 20240301000002 and the deferred one 20240301000001. Numbers are unique
            // for each day and type, and within a type they rise with the date, which paging by
            // number needs.
            order.orderNo = std::stoll(stamp) * 1000000 + fill.orderType;
            order.contract = fill.contract;
            order.orderType = fill.orderType;
            order.direction = 1;
            order.price = fill.price;
            order.lots = 1;
            order.status = BankOrder::kFilled;
            order.date = date;
            order.time = fill.time;
            customer.orders.push_back(order);
            // The trade holds a copy of the order. For the first spot day, 45980 hundredths per
            // gram times 10 g gives an amount of 459800.
            customer.trades.push_back({"H" + std::string(stamp) + std::to_string(fill.orderType), order,
                                       fill.grams * 1000000000, fill.amount});
        }
    }
}

// A customer who has yet to open an account: not bound, no password or card set here, and only the
// id number that the application is checked against. onTradeLogin reports such a customer as not
// bound.
BankAccount applicantBankCustomer(const std::string& owner)
{
    BankAccount customer;
    customer.owner = owner;
    customer.transactionCode = "600200";
    customer.idNumber = kApplicantIdNumber;
    customer.bound = false;
    customer.openAccountFlag = 0;
    return customer;
}

BankDesk::BankDesk()
{
    // Kind 2 contracts are deferred and kind 1 is spot, which has no margin rate and a price unit
    // of 0. The price unit also tells the scale of bid and ask: hundredths when it is set,
    // thousandths of hundredths when it is 0. Margin rates are in ten-thousandths, so 1500 means
    // 15 %.
    m_contracts["Au(T+D)"] = BankContractQuote{"Au(T+D)", 2, 1000LL * 1000000000, 1, 45990, 46010, 1500};
    m_contracts["mAu(T+D)"] = BankContractQuote{"mAu(T+D)", 2, 100LL * 1000000000, 1, 45985, 46015, 1500};
    m_contracts["Ag(T+D)"] = BankContractQuote{"Ag(T+D)", 2, 1LL * 1000000000, 1, 532100, 532300, 1800};
    m_contracts["Au99.99"] = BankContractQuote{"Au99.99", 1, 10LL * 1000000, 0, 45980000, 46020000, 0};
}

void BankDesk::followQuotes(const PricePath& prices)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_contracts) {
        BankContractQuote& contract = entry.second;
        PricePath::Quote quote;
        // A contract without a quote keeps its bid and ask from before.
        if (!prices.quote(contract.id + ".ICBCM", quote))
            continue;
        // Millionths of a unit into hundredths, or into thousandths of them.
        const double divisor = contract.priceUnit != 0 ? 10000.0 : 10.0;
        // For a price of 459.80 the quote is 459800000. Divided by 10000 it gives 45980 for a
        // deferred contract, divided by 10 it gives 45980000 for spot. Rounding keeps a last digit
        // from being cut off by the floating division.
        contract.bid = std::llround(double(quote.bid) / divisor);
        contract.ask = std::llround(double(quote.ask) / divisor);
    }
}

void BankDesk::addAccount(const BankAccount& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An account with the same transaction code is replaced whole, including its orders and money.
    m_accounts[account.transactionCode] = account;
    // New orders number after every order a customer brought: the lists
    // key and page their rows by the number.
    for (const BankOrder& order : account.orders)
        m_nextOrderNo = std::max(m_nextOrderNo, order.orderNo + 1);
}

std::optional<BankAccount> BankDesk::account(const std::string& transactionCode) const
{
    // Hands out a copy. A pointer into the map would be read outside the lock while requests
    // change the account.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_accounts.find(transactionCode);
    if (found == m_accounts.end())
        return std::nullopt;
    return found->second;
}

bool BankDesk::setPrice(const std::string& contract, int64_t bid, int64_t ask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_contracts.find(contract);
    if (found == m_contracts.end())
        return false;
    // Only the prices change. Orders that are already waiting are not tested against them;
    // execution is decided in placeOrder alone.
    found->second.bid = bid;
    found->second.ask = ask;
    return true;
}

// Returns the customer signed in on the link, or null. The session stores a code rather than a
// pointer, so an account replaced by addAccount is found in its new state. The pointer is good
// only while the caller holds the mutex.
BankAccount* BankDesk::sessionAccount(uint64_t link)
{
    auto session = m_sessions.find(link);
    return session != m_sessions.end() ? findByCode(session->second) : nullptr;
}

BankAccount* BankDesk::findByCode(const std::string& code)
{
    // The transaction code has precedence; the client id is tried only when no code matches.
    auto found = m_accounts.find(code);
    if (found != m_accounts.end())
        return &found->second;
    // The customer detail tells the client id as the customer's "trade_no",
    // and the login popup offers it: the bank takes it for the code.
    for (auto& entry : m_accounts) {
        // The test for 0 keeps the text "0" from finding a customer who has no client id yet.
        if (entry.second.clientId != 0 && std::to_string(entry.second.clientId) == code)
            return &entry.second;
    }
    return nullptr;
}

void BankDesk::dropLink(uint64_t link)
{
    // Forgets the bank session, the owner and a half-finished password change together, so that
    // nothing of the old link remains if its number is asked for again.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.erase(link);
    m_linkOwners.erase(link);
    m_passwordChanges.erase(link);
}

void BankDesk::queueFault(uint16_t id, const BankFault& fault)
{
    // Faults wait in a queue for each request id and are used up one by one in the order given.
    // Two faults for 4015 spoil the next two balance requests, and the third is answered normally.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults[id].push_back(fault);
}

// Takes the oldest fault for the id and makes it the complete answer, or returns nothing when none
// waits.
std::optional<MsgPacket> BankDesk::takeFault(uint16_t id)
{
    auto queued = m_faults.find(id);
    if (queued == m_faults.end() || queued->second.empty())
        return std::nullopt;
    const BankFault fault = queued->second.front();
    queued->second.pop_front();
    MsgPacket answer;
    answer.resetCmd16(id);
    // The order lists' replies carry their list type first.
    if (id == kOrders || id == kMoreOrders)
        answer.writeUInt8(0);
    answer.writeString(faultBody(fault));
    return answer;
}

std::vector<std::pair<uint64_t, MsgPacket>> BankDesk::signOutCustomer(const std::string& transactionCode)
{
    // Ends each session of the customer and returns one message for each link, to be sent by the
    // caller after the lock is released. The links keep their owner, so the customer can sign in
    // again on them.
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<uint64_t, MsgPacket>> out;
    for (auto session = m_sessions.begin(); session != m_sessions.end();) {
        if (session->second != transactionCode) {
            ++session;
            continue;
        }
        out.emplace_back(session->first, reply(kCustomerStatus, signedOutStatus()));
        // erase returns the next session; going on with the erased iterator would be undefined.
        session = m_sessions.erase(session);
    }
    return out;
}

std::vector<std::pair<uint64_t, MsgPacket>> BankDesk::signInByQrCode(const std::string& transactionCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<uint64_t, MsgPacket>> out;
    // Signs in every link whose gateway login belongs to the customer's owner, with no password
    // asked. An unknown code gives an empty list.
    BankAccount* account = findByCode(transactionCode);
    if (account == nullptr)
        return out;
    for (const auto& link : m_linkOwners) {
        if (link.second != account->owner)
            continue;
        m_sessions[link.first] = transactionCode;
        // Two messages go to each link in this order: the accepted switch, then the customer
        // detail with the signed-in state.
        out.emplace_back(link.first, reply(kSwitchAccount, accepted()));
        out.emplace_back(link.first, reply(kLoginState, customerDetail(*account, kSignedIn)));
    }
    return out;
}

// Covers the three steps of a password change. The code request is simply accepted, the
// verification notes on the link which customer was proven, and the reset works only with that
// note. The note belongs to the link, so a reset on another link is refused.
void BankDesk::changePassword(uint64_t link, uint16_t id, MsgPacket& request, Outbox& out)
{
    if (id == kPasswordReset) {
        std::string password;
        uint8_t flag = 0;
        request.readString(password).readUInt8(flag);
        auto proven = m_passwordChanges.find(link);
        // The note holds a transaction code, which is looked up again because the account may have
        // been replaced since. A missing note, an unknown customer and an empty password are
        // refused alike.
        BankAccount* account = proven == m_passwordChanges.end() ? nullptr : findByCode(proven->second);
        if (account == nullptr || password.empty()) {
            out.push_back(reply(id, refusal(10, "no verified password change")));
            return;
        }
        account->password = password;
        // A verification pays for one reset; a second one needs a new verification. A refused
        // reset leaves the note, so it can be tried again.
        m_passwordChanges.erase(proven);
        out.push_back(reply(id, accepted()));
        return;
    }
    std::string clientText;
    uint8_t documentType = 0;
    int64_t code = 0;
    std::string idNumber;
    request.readString(clientText).readUInt8(documentType);
    if (id == kPasswordSms) {
        out.push_back(reply(id, accepted()));
        return;
    }
    // The code and id number are read only for the verification, since the code request ends
    // before this point.
    request.readInt64(code).readString(idNumber);
    BankAccount* customer = nullptr;
    for (auto& entry : m_accounts) {
        if (std::to_string(entry.second.clientId) == clientText)
            customer = &entry.second;
    }
    // Customer, complete request, id number and code must all fit. The outcome is told in
    // "verification_result" (1 or 2), while the return code stays 0 either way.
    const bool proven = customer != nullptr && !request.readFailed() && customer->idNumber == idNumber &&
                        code == kVerificationCode;
    if (proven)
        m_passwordChanges[link] = customer->transactionCode;
    out.push_back(reply(id, JsonObject().num("return_code", 0).num("verification_result", proven ? 1 : 2).str()));
}

// Describes the customer together with a sign-in state that the caller chooses, because the
// account itself does not know on which links it is signed in.
std::string BankDesk::customerDetail(const BankAccount& account, int status) const
{
    std::vector<std::string> rates;
    for (const auto& entry : m_contracts) {
        const BankContractQuote& contract = entry.second;
        // Spot contracts carry no margin and are left out of the rates.
        if (contract.kind != 2)
            continue;
        // The exchange's rate is given as 300 below the bank's: 1500 becomes 1200, or 15 % and 12
        // %. A deferred contract with a rate below 300 would show a negative one.
        rates.push_back(JsonObject()
                            .text("contract_id", contract.id)
                            .num("icbc_long_margin_rate", contract.marginRate)
                            .num("ex_long_margin_rate", contract.marginRate - 300)
                            .num("icbc_short_margin_rate", contract.marginRate)
                            .num("ex_short_margin_rate", contract.marginRate - 300)
                            .str());
    }
    // A card number shorter than four characters gives an empty text, since substr would otherwise
    // start before its beginning.
    const std::string last4 = account.cardNo.size() >= 4 ? account.cardNo.substr(account.cardNo.size() - 4) : "";
    std::vector<std::string> media;
    // Without bound media the card itself counts as the only one; moveElectronic applies the same
    // rule, and the two must agree. The choice yields a vector of its own, which the loop keeps
    // alive to its end.
    for (const std::string& medium : account.boundMedia.empty() ? std::vector<std::string>{account.cardNo}
                                                                 : account.boundMedia)
        media.push_back(JsonObject().text("bind_medium", medium).str());
    return JsonObject()
        .num("return_code", 0)
        .num("open_account_flag", account.openAccountFlag)
        .num("customer_status", account.customerStatus)
        .num("trade_no", account.clientId)
        .text("last_4_digits", last4)
        .text("medium_id", account.mediumId)
        .text("open_date", "2023-05-06")
        .text("open_institute_flag", "1")
        .num("status", status)
        .text("card_no", account.cardNo)
        .num("card_tag", 1)
        .array("bindMediumIdList", media)
        .array("customer_detail", rates)
        .str();
}

std::string BankDesk::balanceJson(const BankAccount& account) const
{
    // Works out the margin and the floating profit from the holdings at the present prices. The
    // cash already has the margin taken off by execute, so the total balance is the sum of cash
    // and margin, and the floating profit is shown apart from it.
    int64_t margin = 0;
    int64_t floating = 0;
    for (const auto& entry : account.holdings) {
        // Throws for a contract that the desk does not know, so holdings may only name contracts
        // from m_contracts.
        const BankContractQuote& contract = m_contracts.at(entry.first);
        const BankHolding& held = entry.second;
        const int64_t unit = contract.handUnit();
        margin += (held.longLots * held.longAverage + held.shortLots * held.shortAverage) * unit * contract.marginRate /
                  10000;
        // Longs are valued at the bid and shorts at the ask, the prices at which each could be
        // closed. One long lot bought at 46010 with the bid at 45990 and a unit of 1000 shows
        // -20000, that is -200.00, directly after the purchase.
        floating += (contract.bid - held.longAverage) * unit * held.longLots;
        floating += (held.shortAverage - contract.ask) * unit * held.shortLots;
    }
    return JsonObject()
        .num("return_code", 0)
        .num("cur_account_balance", account.cash + margin)
        .num("balance", account.cash)
        .num("transaction_balance", account.cash)
        .num("extractable_balance", account.cash)
        .num("float_profit", floating)
        .num("owing_amount", 0)
        .num("position_margin", margin)
        .num("freeze_balance", 0)
        .str();
}

namespace {

std::string stopOrderJson(const BankStopOrder& stop, int64_t clientId)
{
    return JsonObject()
        .num("clientId", clientId)
        .text("contractId", stop.contract)
        .num("entrustNumber", stop.lots)
        .num("id", stop.id)
        .num("stopLossPrice", stop.stopLoss)
        .num("stopProfitPrice", stop.takeProfit)
        .num("tradeDirection", stop.direction)
        .str();
}

// The stop orders of the contract's sides.
std::vector<std::string> stopOrdersJson(const BankAccount& account, const std::string& contract)
{
    // Yields at most one entry for each side, because setStopOrder replaces an order on the same
    // contract and side.
    std::vector<std::string> entries;
    for (const BankStopOrder& stop : account.stops)
        if (stop.contract == contract)
            entries.push_back(stopOrderJson(stop, account.clientId));
    return entries;
}

std::string stopRefusal(int status, const std::string& message)
{
    // These refusals have a text and a status instead of the "return_code" used in gateway
    // replies, since setStopOrder answers in its own form.
    return JsonObject().text("message", message).num("status", status).str();
}

// A number of the request, written as an integer or a floating value.
int64_t documentNumber(const rapidjson::Value& document, const char* key)
{
    // A missing member or one of another type counts as 0, which the caller's range checks then
    // refuse where 0 is not allowed. A floating value is rounded: 45989.6 becomes 45990.
    const auto found = document.FindMember(key);
    if (found == document.MemberEnd() || !found->value.IsNumber())
        return 0;
    return found->value.IsInt64() ? found->value.GetInt64() : int64_t(std::llround(found->value.GetDouble()));
}

}  // namespace

// Sets (type 1), changes (2) or cancels (3) the take-profit and stop-loss order of one side of a
// position. The checks go from the document to the customer, then the position, then the order,
// and nothing changes before they have passed. The prices are only stored here; they are not
// compared with the market.
std::string BankDesk::setStopOrder(const std::string& document)
{
    rapidjson::Document request;
    request.Parse(document.c_str());
    if (request.HasParseError() || !request.IsObject() || !request.HasMember("contractId") ||
        !request["contractId"].IsString())
        return stopRefusal(400, "bad request");
    const int64_t clientId = documentNumber(request, "clientId");
    const std::string contract = request["contractId"].GetString();
    const int direction = int(documentNumber(request, "tradeDirection"));
    const int type = int(documentNumber(request, "type"));
    std::lock_guard<std::mutex> lock(m_mutex);
    // The request names the client id, not the transaction code that keys the map, so the accounts
    // are searched. No bank session is involved.
    const auto customer = std::find_if(m_accounts.begin(), m_accounts.end(),
                                       [clientId](const auto& entry) { return entry.second.clientId == clientId; });
    if (customer == m_accounts.end())
        return stopRefusal(404, "no such customer");
    BankAccount& account = customer->second;
    const auto held = account.holdings.find(contract);
    // Direction 2 stands for the long side and 1 for the short one, as in execute. Any other value
    // is counted as short here but refused directly below.
    const int64_t lots = held == account.holdings.end() ? 0
                         : direction == 2                ? held->second.longLots
                                                         : held->second.shortLots;
    if (lots <= 0 || (direction != 1 && direction != 2))
        return stopRefusal(409, "the side is not held");
    auto& stops = account.stops;
    // One order at most exists for each contract and side, so this finds the order that a change
    // or a cancellation can refer to.
    const auto existing = std::find_if(stops.begin(), stops.end(), [&](const BankStopOrder& stop) {
        return stop.contract == contract && stop.direction == direction;
    });
    if (type == 3) {
        // The id must match as well, so a request that still names a replaced order does not
        // cancel its successor.
        if (existing == stops.end() || existing->id != documentNumber(request, "id"))
            return stopRefusal(404, "no such order");
        // Copied before the erase, which makes the iterator invalid. The answer repeats the
        // order's id with lots and both prices at 0, which shows it as gone.
        BankStopOrder cancelled = *existing;
        stops.erase(existing);
        cancelled.lots = cancelled.stopLoss = cancelled.takeProfit = 0;
        return "{\"data\": " + stopOrderJson(cancelled, clientId) + ", \"status\": 200}";
    }
    if (type != 1 && type != 2)
        return stopRefusal(400, "bad type");
    if (type == 2 && (existing == stops.end() || existing->id != documentNumber(request, "id")))
        return stopRefusal(404, "no such order");
    const int64_t entrusted = documentNumber(request, "entrustNumber");
    // The order may cover a part of the position, but at least one lot and no more than are held.
    if (entrusted <= 0 || entrusted > lots)
        return stopRefusal(409, "more lots than held");
    BankStopOrder stop;
    // A changed order gets a new id too, so the client must use the id from this answer for its
    // next change or cancellation.
    stop.id = m_nextStopId++;
    stop.contract = contract;
    stop.direction = direction;
    stop.lots = entrusted;
    stop.stopLoss = documentNumber(request, "stopLossPrice");
    stop.takeProfit = documentNumber(request, "stopProfitPrice");
    // Type 1 also lands here when the side already has an order and replaces it without asking for
    // its id.
    if (existing != stops.end())
        *existing = stop;
    else
        stops.push_back(stop);
    return "{\"data\": " + stopOrderJson(stop, clientId) + ", \"status\": 200}";
}

// Gives one row for each contract in the holdings, including those closed down to zero lots, and
// attaches the stop orders of both sides. Margin and floating profit follow the same formulas as
// balanceJson, so the rows and the balance must be changed together.
std::string BankDesk::positionsJson(const BankAccount& account) const
{
    std::vector<std::string> rows;
    for (const auto& entry : account.holdings) {
        const BankContractQuote& contract = m_contracts.at(entry.first);
        const BankHolding& held = entry.second;
        const int64_t unit = contract.handUnit();
        rows.push_back(
            JsonObject()
                .text("contract_id", entry.first)
                .num("long_position", held.longLots)
                .num("short_position", held.shortLots)
                .num("today_long_position", held.longLots)
                .num("today_short_position", held.shortLots)
                .num("long_position_average", held.longAverage)
                .num("short_position_average", held.shortAverage)
                .num("long_position_margin", held.longLots * held.longAverage * unit * contract.marginRate / 10000)
                .num("short_position_margin", held.shortLots * held.shortAverage * unit * contract.marginRate / 10000)
                .num("long_float_profit", (contract.bid - held.longAverage) * unit * held.longLots)
                .num("short_float_profit", (held.shortAverage - contract.ask) * unit * held.shortLots)
                .array("stop_loss_and_profits", stopOrdersJson(account, entry.first))
                .str());
    }
    return JsonObject()
        .num("return_code", 0)
        .num("actual_row", int64_t(rows.size()))
        .array("position_detail", rows)
        .str();
}

std::string BankDesk::storageJson(const BankAccount& account) const
{
    std::vector<std::string> rows;
    for (const auto& entry : account.storage) {
        // Throws for metal whose contract is unknown, so storage may only be kept under a
        // contract's own name.
        const BankContractQuote& contract = m_contracts.at(entry.first);
        // Weights are shown x 1e-9; the market value is hundredths.
        rows.push_back(JsonObject()
                           .text("contract_id", entry.first)
                           .text("variety_id", entry.first)
                           .text("variety_name", entry.first)
                           .num("total_storage", entry.second * 1000000000)
                           .num("available_storage", entry.second * 1000000000)
                           .num("gold_market_value", entry.second * contract.bid / 1000)
                           .str());
    }
    return JsonObject()
        .num("return_code", 0)
        .num("actual_row", int64_t(rows.size()))
        .array("storage_detail", rows)
        .str();
}

std::string BankDesk::contractsJson() const
{
    std::vector<std::string> rows;
    for (const auto& entry : m_contracts) {
        const BankContractQuote& contract = entry.second;
        JsonObject row;
        row.text("contract_id", contract.id)
            .num("trading_limit", 1)
            .num("unit_hand", contract.unitHand)
            .num("exchange_fee_rate", 6)
            .num("bank_fee_rate", 10)
            .num("lowest_quantity", 1)
            .num("highest_quantity", 100)
            .num("enable_sign", 1);
        // Spot contracts go out without a price unit at all, instead of with a 0.
        if (contract.priceUnit != 0)
            row.num("price_unit", contract.priceUnit);
        rows.push_back(row.str());
    }
    return JsonObject()
        .num("return_code", 0)
        .num("actual_row", int64_t(rows.size()))
        .array("contract_detail", rows)
        .str();
}

// The orders of one type on the days asked, newest first; a further page
// continues below the anchor's order number.
std::string BankDesk::ordersJson(const BankAccount& account, int orderType, uint8_t direction, int64_t anchor,
                                 size_t pageSize, const std::string& firstDay, const std::string& lastDay) const
{
    // Orders are appended as they are placed, so walking backwards gives the newest first.
    // Filtering happens before the page is cut, so that pageJson can see whether more rows follow.
    std::vector<std::string> rows;
    for (auto order = account.orders.rbegin(); order != account.orders.rend(); ++order) {
        // On a further page the anchor itself is left out: after a page that ended at order 105
        // the next one starts at 104 or below. Direction 1 ignores the anchor.
        if (order->orderType != orderType || (direction != 1 && order->orderNo >= anchor) ||
            !withinDays(order->date, firstDay, lastDay))
            continue;
        rows.push_back(JsonObject()
                           .num("trading_type", 1)
                           .num("order_no", order->orderNo)
                           .text("trade_date", order->date)
                           .text("declaretime", order->time)
                           .num("market_id", order->orderType)
                           .num("status", order->status)
                           .num("order_type", order->orderType)
                           .num("business_direction", order->direction)
                           .num("position_flag", order->closeFlag)
                           .text("contract_id", order->contract)
                           .num("match_price", order->price)
                           .num("entrust_number", order->lots)
                           .num("entrust_weight", order->lots * 1000000)
                           .num("remnant_number", order->status == BankOrder::kWaiting ? order->lots : 0)
                           .num("remnant_weight", order->status == BankOrder::kWaiting ? order->lots * 1000000 : 0)
                           .text("ex_order_no", "X" + std::to_string(order->orderNo))
                           .text("revocation_time", "")
                           .num("channel_sign", 1)
                           .text("inser_time", order->date + " " + order->time)
                           .str());
    }
    return pageJson("delegation_detail", rows, pageSize);
}

// 4019: direction (1 first, 3 next); page size; client id; list type (4
// spot, 5 deferred); 0; the order number, date and match number of the last
// trade sent (first query 0, the begin date, ""); the end date. The trades
// from the first query's begin date to the end date, newest first.
std::string BankDesk::tradesJson(const BankAccount& account, MsgPacket& request)
{
    uint8_t direction = 0;
    uint8_t pageSize = 0;
    int64_t clientId = 0;
    uint8_t listType = 0;
    int64_t zero = 0;
    int64_t anchorOrderNo = 0;
    std::string begin;
    std::string end;
    std::string anchorMatch;
    request.readUInt8(direction).readUInt8(pageSize).readInt64(clientId).readUInt8(listType).readInt64(zero);
    request.readInt64(anchorOrderNo).readString(begin).readString(end).readString(anchorMatch);
    const int orderType = listType == 4 ? 2 : 1;
    // A further request sends the last trade's date where the first one sent the begin date, so
    // the first begin date is remembered for each client id and list type. A further request
    // without a first one finds an empty date, which leaves the beginning open.
    std::string& firstDay = m_tradeRangeBegins[{clientId, listType}];
    if (direction != 3)
        firstDay = begin;
    std::vector<std::string> rows;
    bool started = direction != 3;
    for (auto trade = account.trades.rbegin(); trade != account.trades.rend(); ++trade) {
        const BankOrder& order = trade->order;
        if (order.orderType != orderType || !withinDays(order.date, firstDay, end))
            continue;
        // A further page passes over trades up to and including the anchor. An anchor that is not
        // among the trades of the range gives an empty page. Match numbers are used because one
        // order number need not settle the position in the list.
        if (!started) {
            started = trade->matchNo == anchorMatch;
            continue;
        }
        // The fee is 16 ten-thousandths of the amount, cut to whole hundredths: 459800 gives 735.
        rows.push_back(JsonObject()
                           .text("match_no", trade->matchNo)
                           .num("business_direction", order.direction)
                           .text("contract_id", order.contract)
                           .text("match_date", order.date)
                           .text("match_time", order.time)
                           .num("match_price", order.price)
                           .num("match_quantity", trade->quantity)
                           .num("match_hand", order.lots)
                           .num("amount", trade->amount)
                           .num("order_no", order.orderNo)
                           .num("order_type", order.orderType)
                           .num("position_flag", order.closeFlag)
                           .num("trading_type", 1)
                           .num("icbc_close_flag", order.closeFlag)
                           .num("transaction_fee", trade->amount * 16 / 10000)
                           .num("basic_margin_rate", 1500)
                           .str());
    }
    return pageJson("transaction_detail", rows, pageSize);
}

// 4003: client id; the day. The statement's figures come from the account
// as it stands, the day's transfers from those of that day.
std::string BankDesk::dailyStatementJson(const BankAccount& account, MsgPacket& request) const
{
    int64_t clientId = 0;
    std::string date;
    request.readInt64(clientId).readString(date);
    // The same margin formula as in balanceJson, but a holding whose contract is unknown is
    // skipped instead of throwing.
    int64_t margin = 0;
    for (const auto& [contract, held] : account.holdings) {
        const auto quote = m_contracts.find(contract);
        if (quote == m_contracts.end())
            continue;
        const int64_t lots = held.longLots * held.longAverage + held.shortLots * held.shortAverage;
        margin += lots * quote->second.handUnit() * quote->second.marginRate / 10000;
    }
    int64_t incomings = 0;
    int64_t withdrawals = 0;
    for (const BankTransfer& transfer : account.transfers) {
        // Direction 0 came in from the card, anything else went out. For the demo customer,
        // 2024-03-02 shows 200000 coming in and nothing going out.
        if (transfer.date == date)
            (transfer.direction == 0 ? incomings : withdrawals) += transfer.amount;
    }
    // The margin before and the current margin are the same number, as no earlier state is kept;
    // only the transfers depend on the day asked for.
    return JsonObject()
        .num("return_code", 0)
        .text("trade_date", date)
        .num("last_position_margin", margin)
        .num("current_position_margin", margin)
        .num("settlement_margin", account.cash)
        .num("debt", 0)
        .num("deposit", account.cash + margin)
        .num("today_profit", 0)
        .num("current_incomings", incomings)
        .num("current_withdrawal", withdrawals)
        .num("capital_adequacy_ratio", 100)
        .str();
}

std::optional<std::string> BankDesk::exportSheet(int64_t clientId, const std::string& begin, const std::string& end,
                                                 int orderType) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown client id gives no sheet at all, while a customer without matching orders gets
    // one with just the heading.
    const auto customer = std::find_if(m_accounts.begin(), m_accounts.end(),
                                       [clientId](const auto& entry) { return entry.second.clientId == clientId; });
    if (customer == m_accounts.end())
        return std::nullopt;
    std::string sheet = "order_no\tcontract_id\tdirection\tprice\tlots\tstatus\tdate\ttime\n";
    for (const BankOrder& order : customer->second.orders) {
        // Both days are included and always apply. Unlike withinDays, an empty end day is no open
        // bound: every date sorts after it and the sheet stays empty. Rows come oldest first.
        if (order.orderType != orderType || order.date < begin || order.date > end)
            continue;
        sheet += std::to_string(order.orderNo) + "\t" + order.contract + "\t" + std::to_string(order.direction) +
                 "\t" + std::to_string(order.price) + "\t" + std::to_string(order.lots) + "\t" +
                 std::to_string(order.status) + "\t" + order.date + "\t" + order.time + "\n";
    }
    return sheet;
}

std::vector<int64_t> BankDesk::orderStatusAnswers() const
{
    // A copy of the order numbers that clients sent back under 4505, in order of arrival.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statusAnswers;
}

// 4007: client id; begin; end; direction (1 first, 3 next); page size; the
// end date again, or the date of the last day sent. Newest day first.
std::string BankDesk::feeFlowJson(const BankAccount& account, MsgPacket& request) const
{
    int64_t clientId = 0;
    std::string begin;
    std::string end;
    uint8_t direction = 0;
    uint8_t pageSize = 0;
    std::string anchor;
    request.readInt64(clientId).readString(begin).readString(end).readUInt8(direction).readUInt8(pageSize);
    request.readString(anchor);
    std::vector<std::string> rows;
    // The days are stored oldest first, so the walk goes backwards. On a further page with the
    // anchor "2024-03-05" and a page size of 2, the demo customer's rows are the 4th and the 3rd,
    // and "actual_row" is 3 because earlier days remain.
    for (auto day = account.feeFlow.rbegin(); day != account.feeFlow.rend(); ++day) {
        if (day->date < begin || day->date > end || (direction == 3 && day->date >= anchor))
            continue;
        JsonObject row;
        row.text("trade_date", day->date);
        for (const auto& fee : day->fees)
            row.num(fee.first.c_str(), fee.second);
        rows.push_back(row.str());
    }
    return pageJson("fee_detail", rows, pageSize);
}

// 4016: client id; direction (1 first, 3 next); page size; 9; begin; end;
// filter; the serial number and date of the last transfer sent (first query
// "", "", "9999-12-31"). Newest first; rows carry the customer's client id.
std::string BankDesk::transfersJson(const BankAccount& account, MsgPacket& request) const
{
    int64_t clientId = 0;
    uint8_t direction = 0;
    uint8_t pageSize = 0;
    uint8_t kind = 0;
    std::string begin;
    std::string end;
    std::string filter;
    std::string serialNo;
    std::string date;
    request.readInt64(clientId).readUInt8(direction).readUInt8(pageSize).readUInt8(kind);
    request.readString(begin).readString(end).readString(filter).readString(serialNo).readString(date);
    std::vector<std::string> rows;
    // A further page starts after the anchor's transfer.
    bool started = direction != 3;
    for (auto transfer = account.transfers.rbegin(); transfer != account.transfers.rend(); ++transfer) {
        // The anchor is sought before the day filter, so it is found even when its own day lies
        // outside the range. The anchor is skipped, and an unknown serial number gives an empty
        // page.
        if (!started) {
            started = transfer->serialNo == serialNo;
            continue;
        }
        if (transfer->date < begin || transfer->date > end)
            continue;
        rows.push_back(JsonObject()
                           .num("client_id", account.clientId)
                           .text("icbc_serial_no", transfer->serialNo)
                           .num("transfer_type", transfer->direction)
                           .text("trade_date", transfer->date)
                           .text("trade_time", transfer->time)
                           .num("deposit_flag", transfer->direction == 0 ? 1 : 0)
                           .num("amount", transfer->amount)
                           .num("business_type", 1)
                           .text("summary", transfer->summary)
                           .str());
    }
    return pageJson("discrepancy_detail", rows, pageSize);
}

// Starts a link's life at the bank. A session left on the link is ended, the owner is noted for
// the QR code sign-in and the account opening, and the owner's customer is reported as signed out,
// or as not bound yet. An owner without a bank customer gets no message, but is noted all the
// same.
std::vector<MsgPacket> BankDesk::onTradeLogin(uint64_t link, const std::string& owner)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.erase(link);
    m_linkOwners[link] = owner;
    for (const auto& entry : m_accounts) {
        const BankAccount& account = entry.second;
        if (account.owner == owner)
            return {reply(kLoginState, customerDetail(account, account.bound ? kSignedOut : kNotBound))};
    }
    return {};
}

void BankDesk::signIn(uint64_t link, BankAccount& account, uint16_t id, Outbox& out)
{
    // The session is set first and always under the transaction code, even if the client signed in
    // with its client id; signOutCustomer compares with that code.
    m_sessions[link] = account.transactionCode;
    // The binding's client looks at "verification_result", so its answer carries one; the other
    // sign-ins need only the plain acceptance. The detail that follows has its own id, 4503.
    out.push_back(reply(id, id == kBindLogin ? JsonObject().num("return_code", 0).num("verification_result", 1).str()
                                             : accepted()));
    out.push_back(reply(kLoginStatePush, customerDetail(account, kSignedIn)));
}

// Whether the customer can carry the order at its price: funds for what it
// buys or opens, the storage or the position that it sells or closes.
bool BankDesk::admissible(const BankAccount& account, const BankOrder& order, std::string& refusalText) const
{
    // The contract must exist; placeOrder checks that before it calls. Nothing is changed here, so
    // a refusal needs no undoing.
    const BankContractQuote& contract = m_contracts.at(order.contract);
    const bool buy = order.direction == 1;
    const int64_t unit = contract.handUnit();
    if (contract.kind == 1) {
        // Spot: the price is in thousandths of hundredths per gram.
        auto stored = account.storage.find(order.contract);
        const int64_t grams = order.lots * unit;
        // A purchase needs the whole cost in cash, a sale the grams in storage. At 46020000 one
        // lot of 10 g costs 46020 x 10 = 460200, that is 4,602.00. Storage without an entry for
        // the contract counts as none.
        if (buy ? order.price / 1000 * grams > account.cash
                : stored == account.storage.end() || grams > stored->second) {
            refusalText = buy ? "insufficient funds" : "insufficient storage";
            return false;
        }
        return true;
    }
    if (order.closeFlag == 0) {
        // Opening needs only the margin. One lot at 46010 with a unit of 1000 and a rate of 1500
        // needs 46010 x 1000 x 1500 / 10000 = 6901500, that is 69,015.00.
        if (order.price * unit * order.lots * contract.marginRate / 10000 > account.cash) {
            refusalText = "insufficient funds";
            return false;
        }
        return true;
    }
    auto held = account.holdings.find(order.contract);
    // A buy closes shorts and a sell closes longs, so the lots of the opposite side are what
    // limits a closing order.
    const int64_t lots = held == account.holdings.end() ? 0 : buy ? held->second.shortLots : held->second.longLots;
    if (order.lots > lots) {
        refusalText = "not enough position";
        return false;
    }
    return true;
}

// Books a fill at the order's price: it marks the order, adds the trade and moves cash, storage or
// position. It checks nothing itself, so admissible must have accepted the order under the same
// lock. The caller adds the order to the account afterwards.
void BankDesk::execute(BankAccount& account, BankOrder& order)
{
    const BankContractQuote& contract = m_contracts.at(order.contract);
    const bool buy = order.direction == 1;
    const int64_t unit = contract.handUnit();
    // Set before the trade copies the order, so that the copy shows it as filled too.
    order.status = BankOrder::kFilled;
    BankTrade trade;
    trade.matchNo = "M" + std::to_string(m_nextMatchNo++);
    trade.order = order;
    trade.quantity = order.lots * unit * 1000000000;
    // Brings both price scales to hundredths: spot prices are divided by 1000 first, deferred
    // prices are used as they are.
    trade.amount = contract.kind == 1 ? order.price / 1000 * order.lots * unit : order.price * order.lots * unit;
    account.trades.push_back(trade);
    if (contract.kind == 1) {
        const int64_t grams = order.lots * unit;
        const int64_t cost = order.price / 1000 * grams;
        // Creates an entry of 0 for a first purchase. Metal sold to the last gram is removed, so
        // storageJson has no empty row; the reference must not be used after that.
        int64_t& stored = account.storage[order.contract];
        account.cash += buy ? -cost : cost;
        stored += buy ? grams : -grams;
        if (stored == 0)
            account.storage.erase(order.contract);
        return;
    }
    BankHolding& held = account.holdings[order.contract];
    // Buying opens a long or closes a short, selling the other way round.
    const bool longSide = buy == (order.closeFlag == 0);
    // The references let opening and closing be written once for both sides. They point into the
    // holding, so the changes below take effect directly.
    int64_t& lots = longSide ? held.longLots : held.shortLots;
    int64_t& average = longSide ? held.longAverage : held.shortAverage;
    if (order.closeFlag == 0) {
        // The average is weighted by lots and must be worked out before the lots are added. Two
        // lots at 45990 and one at 46020 give (91980 + 46020) / 3 = 46000; a remainder is cut off.
        average = (average * lots + order.price * order.lots) / (lots + order.lots);
        lots += order.lots;
        // Only the margin leaves the cash; closing brings it back together with the profit.
        account.cash -= order.price * unit * order.lots * contract.marginRate / 10000;
    } else {
        // A long gains when the price rises, a short when it falls. One long lot with the average
        // 46010 sold at 45990, unit 1000 and rate 1500, gives a profit of -20000; with the margin
        // of 6901500 returned, the cash grows by 6881500.
        const int64_t profit = (buy ? average - order.price : order.price - average) * unit * order.lots;
        account.cash += average * unit * order.lots * contract.marginRate / 10000 + profit;
        lots -= order.lots;
        // The average goes back to 0 with the last lot, so the next opening starts afresh. A
        // partial close leaves the average as it is.
        if (lots == 0)
            average = 0;
        // A close cancels the side's take-profit and stop-loss order.
        const int side = longSide ? 2 : 1;
        auto& stops = account.stops;
        stops.erase(std::remove_if(stops.begin(), stops.end(),
                                   [&](const BankStopOrder& stop) {
                                       return stop.contract == order.contract && stop.direction == side;
                                   }),
                    stops.end());
    }
    // A contract closed whole stays for the day with no lots: its positions
    // row of zeros tells the client that its sides are gone.
}

// 4502: client id; contract; order type (4 market); price; hands;
// direction; contract kind; flag (1 closes; 9 for spot); platform.
void BankDesk::placeOrder(BankAccount& account, MsgPacket& request, Outbox& out)
{
    int64_t clientId = 0;
    std::string contractId;
    uint8_t orderType = 0;
    int64_t price = 0;
    int64_t lots = 0;
    uint8_t direction = 0;
    uint8_t kind = 0;
    uint8_t flag = 0;
    std::string platform;
    request.readInt64(clientId).readString(contractId).readUInt8(orderType).readInt64(price).readInt64(lots);
    request.readUInt8(direction).readUInt8(kind).readUInt8(flag).readString(platform);
    // Any value but 1 counts as opening, which includes the 9 that spot orders carry.
    const uint8_t closeFlag = flag == 1 ? 1 : 0;
    // The four fields ahead of the text are written before any check, so a refusal has the same
    // layout as an accepted order and the client can tell which order it belongs to.
    MsgPacket answer;
    answer.resetCmd16(kPlaceOrder);
    answer.writeString(contractId);
    answer.writeUInt8(kind);
    answer.writeUInt8(direction);
    answer.writeUInt8(closeFlag);
    auto contract = m_contracts.find(contractId);
    // Checked before the contract is used, since the iterator may stand at the end.
    if (request.readFailed() || contract == m_contracts.end() || lots <= 0 || (direction != 1 && direction != 2)) {
        answer.writeString(refusal(3, "order refused"));
        out.push_back(answer);
        return;
    }
    const bool buy = direction == 1;
    // A buyer pays the ask and a seller gets the bid.
    const int64_t market = buy ? contract->second.ask : contract->second.bid;
    BankOrder order;
    // The number is taken before the order is accepted, so a refused order leaves a gap. Numbers
    // still only rise, which is all that the paging needs.
    order.orderNo = m_nextOrderNo++;
    order.contract = contractId;
    order.orderType = contract->second.kind == 1 ? 2 : 1;
    order.direction = direction;
    order.closeFlag = closeFlag;
    order.lots = lots;
    order.status = BankOrder::kWaiting;
    now(order.date, order.time);
    // A market order always fills at once, a limit order when its price is as good as the market
    // or better. A limit buy at 46100 with the ask at 46010 fills at 46010; one at 45900 waits at
    // its own price.
    const bool marketable = orderType == 4 || (buy ? price >= market : price <= market);
    order.price = marketable ? market : price;
    std::string refused;
    // Tested at the price the order really gets, hence after the price is set. A waiting order is
    // tested too, but takes no money or lots out of the account.
    if (!admissible(account, order, refused)) {
        answer.writeString(refusal(4, refused));
        out.push_back(answer);
        return;
    }
    if (marketable)
        execute(account, order);
    // Added after execute, so the list receives the order with its final status. Appending keeps
    // the newest last, as ordersJson expects.
    account.orders.push_back(order);
    if (m_journal) {
        char line[200];
        std::snprintf(line, sizeof line, "bank order %lld %s %c %s price %lld lots %lld %s",
                      static_cast<long long>(order.orderNo), contractId.c_str(), buy ? 'B' : 'S',
                      orderType == 4 ? "market" : "limit", static_cast<long long>(order.price),
                      static_cast<long long>(lots), order.status == BankOrder::kFilled ? "filled" : "waiting");
        // Runs while the mutex is held, so the journal must not call a method of the desk that
        // locks it.
        m_journal(line);
    }
    // For one spot lot of 10 at 46020000 the turnover is 460200; the fees come to 276 for the
    // exchange and 460 for the bank, each cut to a whole hundredth. They are only told in the
    // answer: execute takes no fee from the cash.
    const int64_t turnover = order.price * lots * contract->second.handUnit() / (contract->second.kind == 1 ? 1000 : 1);
    answer.writeString(JsonObject()
                           .num("return_code", 0)
                           // The price entrusted, in the units of the order's price.
                           .num("entrust_balance", order.price)
                           .num("entrust_number", lots)
                           .text("declare_time", order.time)
                           .num("icbc_order_no", order.orderNo)
                           .num("exchange_fee", turnover * 6 / 10000)
                           .num("icbc_fee", turnover * 10 / 10000)
                           .str());
    out.push_back(answer);
    // The push follows the answer because the client first learns the order number from the
    // answer. A waiting order gets no push until it is cancelled.
    if (order.status == BankOrder::kFilled)
        out.push_back(statusPush(order));
}

void BankDesk::setJournal(std::function<void(const std::string&)> journal)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal = std::move(journal);
}

std::vector<MsgPacket> BankDesk::handle(uint64_t link, MsgPacket& request)
{
    // Held to the end of the request, so each request sees and leaves the accounts in a consistent
    // state. The messages are returned in the order in which the client should get them.
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint16_t id = uint16_t(request.getCmd());
    Outbox out;
    // A fault replaces the whole handling: the request changes nothing. Placed orders go past the
    // queue, as their answer needs four fields ahead of the text that takeFault does not write.
    if (id != kPlaceOrder) {
        if (std::optional<MsgPacket> fault = takeFault(id)) {
            out.push_back(*fault);
            return out;
        }
    }
    // Comes before the session check, because an applicant has no bank session yet.
    if (openingRequest(link, id, request, out))
        return out;
    switch (id) {
    // Taken without an answer.
    case kPushId:
        return out;
    case kPasswordSms:
    case kPasswordVerify:
    case kPasswordReset:
        changePassword(link, id, request, out);
        return out;
    case kOrderStatus: {
        int64_t orderNo = 0;
        request.readInt64(orderNo);
        // The client's word that it got a status push; it is noted for orderStatusAnswers and not
        // answered.
        m_statusAnswers.push_back(orderNo);
        return out;
    }
    case kSwitchAccount: {
        std::string code;
        std::string password;
        request.readString(code).readString(password);
        BankAccount* account = findByCode(code);
        // Unknown customer, missing binding and wrong password get the same refusal. An existing
        // session on the link stays as it was when the sign-in fails.
        if (account == nullptr || !account->bound || account->password != password)
            out.push_back(reply(id, refusal(1, "wrong transaction code or password")));
        else
            signIn(link, *account, id, out);
        return out;
    }
    case kLoginConfirm: {
        int64_t clientId = 0;
        uint8_t kind = 0;
        std::string password;
        request.readInt64(clientId).readUInt8(kind).readString(password);
        // Confirms by client id and password instead of the transaction code, and like the switch
        // requires a bound customer. An account that does not fit does not end the search.
        for (auto& entry : m_accounts) {
            if (entry.second.clientId == clientId && entry.second.bound && entry.second.password == password) {
                signIn(link, entry.second, id, out);
                return out;
            }
        }
        out.push_back(reply(id, refusal(1, "wrong password")));
        return out;
    }
    case kLoginSms: {
        std::string code;
        uint8_t kind = 0;
        std::string idNumber;
        request.readString(code).readUInt8(kind).readString(idNumber);
        BankAccount* account = findByCode(code);
        // Tells the last digits of the card only when the id number belongs to the customer. This
        // request neither signs in nor changes anything.
        if (account == nullptr || account->idNumber != idNumber) {
            out.push_back(reply(id, refusal(2, "unknown customer")));
        } else {
            const std::string& card = account->cardNo;
            out.push_back(reply(id, JsonObject()
                                        .num("return_code", 0)
                                        .text("last_4_digits", card.size() >= 4 ? card.substr(card.size() - 4) : "")
                                        .str()));
        }
        return out;
    }
    case kBindLogin: {
        std::string code;
        uint8_t kind = 0;
        int64_t verification = 0;
        std::string idNumber;
        std::string platform;
        std::string password;
        request.readString(code).readUInt8(kind).readInt64(verification).readString(idNumber);
        request.readString(platform).readString(password);
        BankAccount* account = findByCode(code);
        // A failed check is an answer with return code 0 and "verification_result" 2, not a
        // refusal; the account stays untouched.
        if (account == nullptr || account->idNumber != idNumber || verification != kVerificationCode ||
            password.empty()) {
            out.push_back(reply(id, JsonObject().num("return_code", 0).num("verification_result", 2).str()));
            return out;
        }
        // Binding also sets the password, so the customer can use it for the later sign-ins. The
        // link is signed in at once, without another request.
        account->password = password;
        account->bound = true;
        signIn(link, *account, id, out);
        return out;
    }
    default:
        break;
    }

    // From here on every request needs a session. Without one the answer is code 9 under the
    // request's own id.
    BankAccount* account = sessionAccount(link);
    if (account == nullptr) {
        MsgPacket refused;
        refused.resetCmd16(id);
        // The order lists put their list type ahead of the text, also in a refusal, as the client
        // reads that byte first.
        if (id == kOrders || id == kMoreOrders) {
            uint8_t listType = 0;
            refused.writeUInt8(listType);
        }
        refused.writeString(refusal(9, "not signed in"));
        out.push_back(refused);
        return out;
    }
    switch (id) {
    case kBalance:
    case kBalanceRefresh:
        out.push_back(reply(id, balanceJson(*account)));
        break;
    case kPositions:
    case kPositionsRefresh:
        out.push_back(reply(id, positionsJson(*account)));
        break;
    case kStorage:
        out.push_back(reply(id, storageJson(*account)));
        break;
    case kContracts:
        out.push_back(reply(id, contractsJson()));
        break;
    case kElectronicBalance:
        out.push_back(reply(id, electronicBalanceJson(*account)));
        break;
    case kElectronicDeposit:
    case kElectronicWithdraw:
        moveElectronic(*account, id, request, out);
        break;
    case kBindElectronic: {
        std::string number;
        uint8_t flag = 0;
        request.readString(number).readUInt8(flag);
        // Only the card issued to this customer can be bound; the check for an empty number keeps
        // a customer without such a card from binding nothing.
        if (number.empty() || number != account->electronicCard) {
            out.push_back(reply(id, refusal(8, "unknown electronic account")));
        } else {
            // The bank tells the new state before it answers: the funds
            // page that the answer opens shows the account bound.
            account->mediumId = number;
            out.push_back(reply(kLoginStatePush, customerDetail(*account, kSignedIn)));
            out.push_back(reply(id, accepted()));
        }
        break;
    }
    case kElectronicCard:
        out.push_back(reply(id, JsonObject().num("return_code", 0).text("medium_id", account->electronicCard).str()));
        break;
    case kOrders:
    case kMoreOrders: {
        int64_t clientId = 0;
        std::string empty;
        int64_t zero = 0;
        std::string begin;
        std::string end;
        uint8_t orderType = 0;
        uint8_t zeroByte = 0;
        int64_t anchor = 0;
        std::string anchorDate;
        std::string anchorTime;
        uint8_t direction = 0;
        uint8_t pageSize = 0;
        uint8_t listType = 0;
        // All fields are read in wire order even where their values are not used, because each
        // read moves on to the next field.
        request.readInt64(clientId).readString(empty).readInt64(zero).readString(begin).readString(end);
        request.readUInt8(orderType).readUInt8(zeroByte).readInt64(anchor).readString(anchorDate);
        request.readString(anchorTime).readUInt8(direction).readUInt8(pageSize).readUInt8(listType);
        MsgPacket answer;
        answer.resetCmd16(id);
        // Returned as it came, so that the client can match the answer with the list it asked for.
        answer.writeUInt8(listType);
        // The past-order lists (6 and 7) ask for days; the current ones
        // show every open order whatever its day.
        const bool past = listType == 6 || listType == 7;
        answer.writeString(ordersJson(*account, orderType, direction, anchor, pageSize, past ? begin : std::string(),
                                      past ? end : std::string()));
        out.push_back(answer);
        break;
    }
    case kTransfer: {
        int64_t clientId = 0;
        int64_t amount = 0;
        uint8_t direction = 0;
        request.readInt64(clientId).readInt64(amount).readUInt8(direction);
        // The two references select the direction, and moveFunds works the same for both.
        // Direction 0 goes from the card to the account.
        int64_t& from = direction == 0 ? account->cardBalance : account->cash;
        int64_t& to = direction == 0 ? account->cash : account->cardBalance;
        if (!moveFunds(from, to, amount)) {
            out.push_back(reply(id, refusal(6, "insufficient funds")));
        } else {
            // Recorded only after the money has moved, with the newest last for transfersJson.
            // Numbers start with "T", unlike the "S" of the demo customer's transfers.
            BankTransfer transfer;
            transfer.serialNo = "T" + std::to_string(m_nextTransferNo++);
            now(transfer.date, transfer.time);
            transfer.direction = direction == 0 ? 0 : 1;
            transfer.amount = amount;
            transfer.summary = direction == 0 ? "card to account" : "account to card";
            account->transfers.push_back(transfer);
            out.push_back(reply(id, accepted()));
        }
        break;
    }
    case kPlaceOrder:
        placeOrder(*account, request, out);
        break;
    case kCancelOrder: {
        int64_t clientId = 0;
        uint8_t orderType = 0;
        int64_t orderNo = 0;
        request.readInt64(clientId).readUInt8(orderType).readInt64(orderNo);
        // Only a waiting order can be cancelled; one that is filled or cancelled already is
        // refused like an unknown number. No money has to be returned, since a waiting order holds
        // none.
        auto order = std::find_if(account->orders.begin(), account->orders.end(),
                                  [&](const BankOrder& o) {
                                      return o.orderNo == orderNo && o.status == BankOrder::kWaiting;
                                  });
        if (order == account->orders.end()) {
            out.push_back(reply(id, refusal(7, "no such order")));
        } else {
            order->status = BankOrder::kCancelled;
            out.push_back(reply(id, accepted()));
            out.push_back(statusPush(*order));
        }
        break;
    }
    case kLogout:
        // The link's owner stays known, so a QR code can sign the customer in again without a new
        // gateway login.
        m_sessions.erase(link);
        out.push_back(reply(id, signedOutStatus()));
        break;
    case kFeeFlow:
        out.push_back(reply(id, feeFlowJson(*account, request)));
        break;
    case kTransferRecords:
        out.push_back(reply(id, transfersJson(*account, request)));
        break;
    case kMatchedTrades:
        out.push_back(reply(id, tradesJson(*account, request)));
        break;
    case kDailyStatement:
        out.push_back(reply(id, dailyStatementJson(*account, request)));
        break;
    default:
        // Any other id is simply accepted, so a signed-in client that sends a request without its
        // own case still gets a reply.
        out.push_back(reply(id, accepted()));
        break;
    }
    return out;
}

// Moves money between the card and the electronic account. The request names the card medium and
// the amount as text; both are checked before anything changes.
void BankDesk::moveElectronic(BankAccount& account, uint16_t id, MsgPacket& request, Outbox& out)
{
    std::string medium;
    std::string amountText;
    request.readString(medium).readString(amountText);
    const int64_t amount = amountOf(amountText);
    const std::vector<std::string> media =
        account.boundMedia.empty() ? std::vector<std::string>{account.cardNo} : account.boundMedia;
    const bool intoElectronic = id == kElectronicDeposit;
    // Deposit and withdrawal differ only in which balance is the source, so one check and one move
    // serve both.
    int64_t& from = intoElectronic ? account.cardBalance : account.electronicBalance;
    int64_t& to = intoElectronic ? account.electronicBalance : account.cardBalance;
    // Needs a bound electronic account (a medium id) and a card that belongs to the customer. A
    // card number is not enough while nothing is bound.
    if (account.mediumId.empty() || std::find(media.begin(), media.end(), medium) == media.end()) {
        out.push_back(reply(id, refusal(8, "unknown electronic account")));
        return;
    }
    if (!moveFunds(from, to, amount)) {
        out.push_back(reply(id, refusal(6, "insufficient funds")));
        return;
    }
    // Three messages in this order: the acceptance, the result under its own id, and the new
    // balance. The balance is read after the move and so shows the new amount.
    out.push_back(reply(id, accepted()));
    out.push_back(reply(intoElectronic ? kElectronicDepositResult : kElectronicWithdrawResult, accepted()));
    out.push_back(reply(kElectronicBalancePush, electronicBalanceJson(account)));
}

// ---- The account opening ----

bool BankDesk::openingRequest(uint64_t link, uint16_t id, MsgPacket& request, Outbox& out)
{
    // False hands the request back to handle. For the ids listed here the result is true even
    // after a refusal, so that handle does not answer a second time.
    if (id != kOpenSms && id != kOpenStatus && id != kOpenAccount && id != kSecondClassVerify &&
        id != kSecondClassResend && id != kOpenCardInfo)
        return false;
    BankAccount* account = nullptr;
    const auto owner = m_linkOwners.find(link);
    for (auto& entry : m_accounts)
        if (owner != m_linkOwners.end() && entry.second.owner == owner->second)
            account = &entry.second;
    if (account == nullptr) {
        out.push_back(reply(id, refusal(9, "no bank customer")));
        return true;
    }
    // Each opening request takes a number whether it needs one or not, so the numbers have gaps.
    // openAndUpload draws from the same counter, which keeps all of them distinct.
    const std::string number = std::to_string(m_nextOpeningNo++);
    switch (id) {
    case kOpenSms: {
        std::string medium;
        std::string mobile;
        request.readString(medium).readString(mobile);
        const std::string smsNo = "SN" + number;
        // Kept for each customer, so asking again replaces the number and the earlier one no
        // longer opens an account.
        m_openingSmsNumbers[account->transactionCode] = smsNo;
        out.push_back(reply(id, JsonObject()
                                    .num("return_code", 0)
                                    .text("sms_no", smsNo)
                                    .text("trusted_phone_part", mobile.size() >= 4 ? mobile.substr(mobile.size() - 4) : mobile)
                                    .str()));
        break;
    }
    case kOpenAccount: {
        std::string fields[14];
        for (std::string& field : fields)
            request.readString(field);
        const auto smsNo = m_openingSmsNumbers.find(account->transactionCode);
        // Positions count from 0. The last two of the fourteen texts are the code and the message
        // number from the step before; the text at 5 must be the customer's id number and the one
        // at 1 must not be empty.
        if (smsNo == m_openingSmsNumbers.end() || fields[13] != smsNo->second ||
            fields[12] != std::to_string(kVerificationCode) || fields[1].empty() || fields[5] != account->idNumber) {
            out.push_back(reply(id, refusal(5, "the application does not check out")));
            break;
        }
        // Used up by the successful application only; after a refusal the same message number can
        // be tried again.
        m_openingSmsNumbers.erase(smsNo);
        // An id already given is kept. With three customers at the desk a new one would be 880000
        // + 3 + 1 = 880004.
        if (account->clientId == 0)
            account->clientId = 880000 + int64_t(m_accounts.size()) + 1;
        account->openStatus = 0;
        out.push_back(reply(id, JsonObject()
                                    .num("return_code", 0)
                                    .text("clientid", std::to_string(account->clientId))
                                    .num("status", account->openStatus)
                                    .str()));
        break;
    }
    case kOpenStatus: {
        JsonObject status;
        // A negative state means that no account has been applied for. The reply then has 0 rows
        // and leaves the detail array out entirely.
        status.num("return_code", 0).num("actual_row", account->openStatus < 0 ? 0 : 1);
        if (account->openStatus >= 0)
            status.array("account__detail", {JsonObject()
                                                 .text("client_id", std::to_string(account->clientId))
                                                 .num("status", account->openStatus)
                                                 .str()});
        out.push_back(reply(id, status.str()));
        break;
    }
    case kSecondClassVerify:
    case kSecondClassResend: {
        std::string eventNo;
        std::string corpSerno;
        std::string smsSendNo;
        std::string code;
        request.readString(eventNo).readString(corpSerno);
        // A resend carries only the two numbers that identify the opening; the message number and
        // the code are read for the verification alone.
        if (id == kSecondClassVerify)
            request.readString(smsSendNo).readString(code);
        // Finds the opening that openAndUpload left behind. Both numbers must belong to the same
        // opening.
        auto opening = std::find_if(m_openings.begin(), m_openings.end(), [&](const SecondClassOpening& known) {
            return known.eventNo == eventNo && known.corpSerno == corpSerno;
        });
        if (opening == m_openings.end()) {
            out.push_back(reply(id, refusal(6, "unknown opening")));
        } else if (id == kSecondClassResend) {
            // The new message number replaces the old one, so a verification that still names the
            // old one is refused.
            opening->smsSendNo = "SS" + number;
            out.push_back(reply(id, JsonObject().num("return_code", 0).text("sms_send_no", opening->smsSendNo).str()));
        } else if (smsSendNo != opening->smsSendNo || code != std::to_string(kVerificationCode)) {
            out.push_back(reply(id, refusal(7, "wrong code")));
        } else {
            // Pads the number to ten digits behind the fixed six: number 7 gives
            // "6212880000000007". The min keeps the subtraction from running below zero with a
            // longer number. The card is only issued here; 4024 binds it to the customer.
            account->electronicCard = "621288" + std::string(10 - std::min<size_t>(10, number.size()), '0') + number;
            // An opening can be completed once; a repeated verification finds it unknown.
            m_openings.erase(opening);
            out.push_back(reply(id, JsonObject().num("return_code", 0).text("medium_id", account->electronicCard).str()));
        }
        break;
    }
    case kOpenCardInfo: {
        std::string idNumber;
        request.readString(idNumber);
        // A wrong id number and a customer without a card get the same refusal.
        if (idNumber != account->idNumber || account->electronicCard.empty())
            out.push_back(reply(id, refusal(8, "no electronic account")));
        else
            out.push_back(reply(id, JsonObject().num("return_code", 0).text("medium_id", account->electronicCard).str()));
        break;
    }
    default:
        break;
    }
    return true;
}

// The upload half of the second-class opening, reached with a sealed body instead of a gateway
// message. It checks the form, notes an opening and returns its numbers, which the client then
// sends with 4041 or 4042. Every answer, refusals included, is sealed again.
std::string BankDesk::openAndUpload(const std::string& sealedBody)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    AccountOpeningUpload upload;
    std::string error;
    // The reader's own reason becomes the text of the refusal, and no number is used up.
    if (!AccountOpeningUpload::read(SideChannelBody::open(sealedBody), upload, error))
        return SideChannelBody::seal(refusal(3, error));
    const std::string number = std::to_string(m_nextOpeningNo++);
    // One number with three prefixes: for 12 these are "CS12", "EV12" and "SS12". The first two
    // identify the opening for good, the third changes with each resend.
    SecondClassOpening opening{"CS" + number, "EV" + number, "SS" + number};
    m_openings.push_back(opening);
    // The medium id is empty at this point, since the card number comes into being only when the
    // code is verified.
    return SideChannelBody::seal(JsonObject()
                                     .num("return_code", 0)
                                     .text("corp_serno", opening.corpSerno)
                                     .text("event_no", opening.eventNo)
                                     .text("sms_send_no", opening.smsSendNo)
                                     .text("medium_id", "")
                                     .text("mobile_no", upload.mobileNo)
                                     .str());
}

} // namespace peers
