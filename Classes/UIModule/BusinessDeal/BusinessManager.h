#pragma once

#include "Classes/DataBase/LangData.h"
#include "Classes/NetModule/BankAccountManager.h"
#include "Classes/UIModule/BusinessDeal/BankFlowLists.h"
#include "Classes/UIModule/BusinessDeal/BankPositionBook.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/BusinessDeal/BankStorageBook.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

// One question of the account-opening form's risk test.
struct RiskQuestion {
    std::string question;
    int32_t value = 0;
    std::vector<std::string> options;
};

// Everything the client knows about the user's bank trading account: who the
// customer is and whether the account counts as logged in, its balance,
// contracts, positions, storage, statements and transfers, and the states
// that the bank panels share. Every bank reply passes its check (ErrJudge)
// and reaches one of its handlers, which store the records and tell the
// panels through custom events. Main thread only.
//
// Replies carry the customer's bank data: no reply text, card number, medium
// id, client id or amount ever reaches a log line.
class BusinessManager : public BankAccountManager {
public:
    // Account states.
    static constexpr int32_t kNoAccount = 0;
    static constexpr int32_t kAccountNotReady = 1;
    static constexpr int32_t kAccountReady = 2;
    // The market of the bank's quotes: a contract's symbol is
    // "<contract>.ICBCM".
    static constexpr const char* kBankMarketSuffix = ".ICBCM";
    // Login states ("status" of the customer detail).
    static constexpr int32_t kNotBound = 0;
    static constexpr int32_t kLoggedIn = 1;
    static constexpr int32_t kLoggedOutByBank = 2;

    // The displays that want the balance while they show it.
    enum BalanceView { kTradingArea, kTradeInformation, kTopBar, kBalanceViewCount };
    // The texts that the account-opening panels and the funds page keep here.
    enum PanelText {
        kOpeningSmsNo,
        kCorpSerno,
        kSecondClassText,
        kSmsSendNo,
        kMobileNo,
        kElectronicMediumId,
        kEventNo,
        kPanelTextCount
    };

    // The program's manager, made on first use, which the bank messages of
    // the trade gateway reach.
    static BusinessManager* getInstance();

    // The program makes its one manager through getInstance; tests make
    // their own.
    BusinessManager();
    ~BusinessManager() override;
    BusinessManager(const BusinessManager&) = delete;
    BusinessManager& operator=(const BusinessManager&) = delete;

    // ---- properties ----
    // The after-login refresh has run.
    bool isLoginHandled() const { return m_loginHandled; }
    void setLoginHandled(bool handled) { m_loginHandled = handled; }
    const BankBalance& getBalance() const { return m_balance; }
    void setBalance(const BankBalance& balance) { m_balance = balance; }
    int32_t getCardTag() const { return m_cardTag; }
    void setCardTag(int32_t tag) { m_cardTag = tag; }
    int64_t getClientId() const override { return m_clientId; }
    void setClientId(int64_t clientId) { m_clientId = clientId; }
    // The client id as "%lld"; the bank login popup prefills it.
    const std::string& getClientIdText() const { return m_clientIdText; }
    void setClientIdText(const std::string& text) { m_clientIdText = text; }
    // The account state is kAccountReady.
    bool isTradingReady() const { return m_tradingReady; }
    void setTradingReady(bool ready) { m_tradingReady = ready; }
    const std::string& getPhoneTail() const { return m_phoneTail; }
    void setPhoneTail(const std::string& tail) { m_phoneTail = tail; }
    // Not empty while an electronic account is bound.
    const std::string& getElectronicAccountId() const { return m_electronicAccountId; }
    void setElectronicAccountId(const std::string& id) { m_electronicAccountId = id; }
    // The positions and the storage after which their next pages are asked.
    const std::string& getPositionAnchor() const { return m_positions.anchor(); }
    void setPositionAnchor(const std::string& key) { m_positions.setAnchor(key); }
    const std::string& getStorageAnchor() const { return m_storage.anchor(); }
    void setStorageAnchor(const std::string& key) { m_storage.setAnchor(key); }
    const BankDailyStatement& getDailyStatement() const { return m_dailyStatement; }
    void setDailyStatement(const BankDailyStatement& statement) { m_dailyStatement = statement; }
    int32_t getAccountState() const { return m_accountState; }
    void setAccountState(int32_t state) { m_accountState = state; }
    // In the currency unit.
    double getElectronicBalance() const { return m_electronicBalance; }
    void setElectronicBalance(double balance) { m_electronicBalance = balance; }
    // The floating profit of every position side, in the currency unit.
    double getFloatProfitTotal() const { return m_floatProfitTotal; }
    // Margin, trading and frozen balance and the floating profit.
    double getEquityTotal() const { return m_equityTotal; }
    // The bank login popup shows its binding form.
    bool needsBinding() const { return m_needsBinding; }
    int32_t getLoginState() const { return m_loginState; }
    const std::string& getCardNo() const { return m_cardNo; }
    // The balance (4015) is asked only while one of them wants it.
    bool isBalanceWanted(BalanceView view) const { return m_balanceWanted[view]; }
    void setBalanceWanted(BalanceView view, bool wanted) { m_balanceWanted[view] = wanted; }
    // "customer_status" of the customer-status reply; -1 before one.
    int32_t getCustomerStatus() const { return m_customerStatus; }
    void setCustomerStatus(int32_t status) { m_customerStatus = status; }
    // "status" of the account opening and of its status reply; -1 before
    // one.
    int32_t getOpenStatus() const { return m_openStatus; }
    void setOpenStatus(int32_t status) { m_openStatus = status; }
    bool isBankPageShown() const { return m_bankPageShown; }
    void setBankPageShown(bool shown) { m_bankPageShown = shown; }
    const std::string& getPanelText(PanelText which) const { return m_panelTexts[which]; }
    void setPanelText(PanelText which, const std::string& text) { m_panelTexts[which] = text; }
    bool isAccountOpening() const { return m_accountOpening; }
    void setAccountOpening(bool opening) { m_accountOpening = opening; }
    // A contract came into or left the held set; the bank page renews its
    // quote subscription and clears it.
    bool isHeldContractsChanged() const { return m_heldContractsChanged; }
    void setHeldContractsChanged(bool changed) { m_heldContractsChanged = changed; }
    // The next sign-in confirms the known client id (4046) instead of
    // signing in anew (4509).
    bool isRelogin() const { return m_relogin; }
    void setRelogin(bool relogin) { m_relogin = relogin; }
    bool isOpeningShown() const { return m_openingShown; }
    void setOpeningShown(bool shown) { m_openingShown = shown; }
    bool isPositionSymbols() const { return m_positionSymbols; }
    void setPositionSymbols(bool on) { m_positionSymbols = on; }
    // Set by the electronic transfers; the funds page clears it.
    bool isElectronicFundsMoved() const { return m_electronicFundsMoved; }
    void setElectronicFundsMoved(bool moved) { m_electronicFundsMoved = moved; }
    // While set, each balance reply asks for the electronic balance too.
    bool isElectronicRefresh() const { return m_electronicRefresh; }
    void setElectronicRefresh(bool refresh) { m_electronicRefresh = refresh; }

    // ---- records ----
    const std::map<std::string, BankContract>& getContracts() const { return m_contracts; }
    const std::map<std::string, BankMarginRates>& getMarginRates() const { return m_marginRates; }
    const std::map<std::string, BankPosition>& getPositions() const { return m_positions.records(); }
    const std::set<std::string>& getHeldContracts() const { return m_positions.heldContracts(); }
    const std::map<std::string, BankStorage>& getStorage() const { return m_storage.records(); }
    // While the position-symbols flag is set, appends the symbol
    // ("<contract>.ICBCM") of every position side's contract; never a symbol
    // the list holds.
    void getPositionSymbols(std::vector<std::string>& codes) const;
    // The same for every held contract, whatever the flag.
    void getContractSymbols(std::vector<std::string>& codes) const;
    const std::vector<BankFeeRecord>& getFeeFlow() const { return m_flows.feeFlow(); }
    const std::vector<BankTransferRecord>& getTransfers() const { return m_flows.transfers(); }
    // A new transfer query starts from an empty list.
    void clearTransferRecords() { m_flows.clearTransfers(); }
    // The bound media ("bind_medium"); "" out of range.
    std::string getBoundMediumAt(int index) const;
    // The language entry of "icbc_<index>"; null out of range.
    const LangData* getIcbcTextAt(int index) const;

    // ---- the reply check and the sign-in ----
    // True for a reply object whose "return_code" is 0 (or missing);
    // otherwise shows why and answers false.
    bool ErrJudge(const rapidjson::Value& json, uint16_t id) override;
    // Account ready, logged in and a client id.
    bool isLogin() const;
    // True when the account is ready for trading; otherwise says why (in the
    // mini window) or offers the bank login.
    bool checkLoginWithTips(bool inMiniWindow);
    // The upper-cased code contains "AG".
    static bool isSilverContract(const std::string& code);
    // 4017, 4503: the login state.
    void businessLoginDealWith(const rapidjson::Value& json) override;
    // Asks for positions, storage, current orders and balance once logged in.
    void updateBusinessData();
    // 4008, 4512.
    void onLoginReply(const rapidjson::Value& json) override;
    // 4029, 4511.
    void onCustomerStatusReply(const rapidjson::Value& json) override;
    // 4011.
    void onSmsCodeReply(const rapidjson::Value& json) override;
    // 4028, 4033, 4045, 4509, 4510, and 4046 (which shows no notice): an
    // accepted sign-in posts "onBusinessLoginSuccess" with a byte 1 as its
    // data, a refused one with a byte 0.
    void onSwitchAccountReply(const rapidjson::Value& json) override;
    void onLoginSuccessReply(const rapidjson::Value& json) override;
    // Reads the customer detail: client id, card, media, margin rates,
    // login and account state.
    void parseCustomerDetail(const rapidjson::Value& json);
    // Balance, the contract list once the account turns ready, the chart
    // panes' trading state.
    void updateBusinessStatus();
    // 4509 with the transaction code, or 4046 with the client id while the
    // relogin flag is set.
    void sendLogin(const std::string& account, const std::string& password, uint8_t kind);
    // 4030.
    void sendPushId();
    // The bank login while the trade gateway is connected, else why not.
    void openLoginOrWarn();
    // Whether the account may trade now: false in every state (no caller
    // acts on it; the chart windows go by isLogin).
    bool canTradeNow() const { return false; }
    // The bank's own logout: everything but the client id goes.
    void clearLoginData();
    // The program's sign-out: every record goes; the bank panels hide.
    void clearDataCache();
    void clearPositionData();
    void clearStorageData();

    // ---- requests ----
    // 4015, while logged in and a display wants the balance.
    void requestBalance();
    // 4009 and 4018 from the first page; false without a client id.
    bool requestPositionsAgain();
    bool requestStorageAgain();
    // 4009 and 4018: the page after the one whose more row was pressed; the
    // positions answer whether they sent.
    bool requestPositions();
    void requestStorage();
    // 4007: the first page of a date range (the list empties first), or the
    // page after the key. Each shows the loading overlay; nothing while it
    // shows.
    void requestFeeFlow(const std::string& begin, const std::string& end);
    void requestFeeFlowByType(const std::string& begin, const std::string& end, const std::string& key);
    // 4003: the statement of a day ("%04d-%02d-%02d"; "" is today).
    void requestDailyStatement(const std::string& date);
    // 4501: an entrusted order's "order_type" and number.
    void cancelOrder(uint8_t orderType, int64_t orderNo);
    // 4016: the first page of a date range.
    void requestTransferRecords(const std::string& start, const std::string& end);
    // 4016: the page after the marker's serial number and date.
    void requestTransferRecordsPage(const std::string& filter, const std::string& serialNo, const std::string& date);

    // ---- dates (exchange time, UTC+8, whatever the machine's zone) ----
    // "%04d-%02d-%02d" of the day `days` calendar days after the one of the
    // moment (seconds since 1970).
    static std::string exchangeDate(int64_t now, int days);
    // Today, n days earlier and n days later by the server clock.
    static std::string getServerDateText();
    static std::string getDateDaysAgo(int days);
    static std::string getDateDaysAhead(int days);
    // Whether no second-class text-message resend reply (4042) came since
    // the last call; a call that answers false forgets those that came.
    bool checkNoResendReply();
    // The account-opening form's risk questions; nothing in the program
    // fills them yet.
    static std::vector<RiskQuestion>& getRiskQuestions();

    // ---- orders ----
    // 2 for the deferred contracts ("Ag(T+D)", "mAu(T+D)", "Au(T+D)",
    // "Au(T+N2)", "Au(T+N1)", "NYAuTN06", "NYAuTN12"), else 1 (spot,
    // settled from storage).
    static int getContractKind(const std::string& code);
    // A typed price as the number an order is built from: hundredths of the
    // price, times 0.001 for a spot contract unless `keepStep`; silver counts
    // whole units only. 0 for an empty text or code.
    double priceToValue(const std::string& priceText, const std::string& code, bool keepStep) const;
    // The largest short and long hands that the trading balance carries at
    // the symbol's bid and ask (and, for spot, the storage sells); (0, 0)
    // without a quote or, for a deferred contract, without margin rates.
    std::pair<int64_t, int64_t> computeMaxHands(const std::string& code) const;
    // 4502 at the market: order type 4, price 0. Nothing without a code or a
    // client id.
    void sendMarketOrder(const std::string& code, int64_t hands, int direction);
    // 4502 at a limit (`price` from priceToValue); direction 1 buy, 2 sell;
    // close flag 1 closes a position, 0 opens one. A close of more hands
    // than the side has free, or of a side not held, shows
    // "closeBusinessOrderErr" and sends nothing.
    void sendLimitOrder(const std::string& code, double price, int64_t hands, int closeFlag, int orderType,
                        int direction);
    // 4502's result: the trade notice, the lists and positions or storage
    // again, the balance, and "onRefreshOrder" with the contract kind.
    void spotDeferredCall(const rapidjson::Value& json, const std::string& code, uint8_t kind, uint8_t direction,
                          uint8_t closeFlag) override;
    // The take-profit and stop-loss service's reply for a position side of
    // this client.
    void updateTakeProfitStopLoss(const rapidjson::Value& json);

    // ---- contracts, totals and rows ----
    // The contract's "price_unit"; for an unknown contract 1 for silver,
    // else 0.
    int32_t getPriceUnit(const std::string& contractId) const;
    // 1.0 with a price unit, else 0.001.
    double getPriceStep(const std::string& contractId) const;
    // Grams per lot; 0 for an unknown contract.
    int64_t getHandUnit(const std::string& contractId) const;
    // The floating profit of a side at the last price of its symbol, with its
    // profit text and loss flag; 0 without a quote.
    double computePositionProfit(BankPosition& position) const;
    // Sums the floating profit, recomputes the equity, posts
    // "updateProfitAndLoss".
    double updateProfitAndLoss();
    void updateMarginTotal();
    const BankPositionBook::Rows& buildPositionList(int type, bool force);
    const BankStorageBook::Rows& buildStorageList(int param, bool force);

    // ---- record replies ----
    void onContractListReply(const rapidjson::Value& json) override;
    void onFeeFlowReply(const rapidjson::Value& json) override;
    void onDailyStatementReply(const rapidjson::Value& json) override;
    void addPositionData(const rapidjson::Value& json) override;
    void addStorage(const rapidjson::Value& json) override;
    void onBalanceReply(const rapidjson::Value& json) override;
    void onTransferRecordsReply(const rapidjson::Value& json) override;
    void onElectronicBalanceReply(const rapidjson::Value& json) override;
    void onElectronicInReply(const rapidjson::Value& json, bool pushed) override;
    void onElectronicOutReply(const rapidjson::Value& json, bool pushed) override;
    void onBindElectronicReply(const rapidjson::Value& json) override;
    // 4014 accepted: the balance again (4513) while signed in.
    void onTransferReply(const rapidjson::Value& json) override;
    // 4047, 4048: keeps "medium_id" as the electronic card number
    // (kElectronicMediumId), posts "getElectronicCard" and shows
    // "electronic_tips_0".
    void onElectronicCardReply(const rapidjson::Value& json) override;
    // 4039, 4038, 4037: the account opening.
    void onOpenAccountReply(const rapidjson::Value& json) override;
    void onOpenStatusReply(const rapidjson::Value& json) override;
    void onOpenSmsReply(const rapidjson::Value& json) override;
    // 4035, 4036, 4034: the password change ("onBusinessPwdModify0" once
    // the code is accepted, "onBusinessPwdModify1" once the password is
    // set).
    void onPwdSmsReply(const rapidjson::Value& json) override;
    void onPwdVerifyReply(const rapidjson::Value& json) override;
    void onPwdResetReply(const rapidjson::Value& json) override;
    // 4501: the current orders again.
    void onCancelOrderReply(const rapidjson::Value& json) override;
    // 4040, 4042, 4041: the second-class account.
    void onSecondClassDataReply(const rapidjson::Value& json) override;
    void onSecondClassResendReply(const rapidjson::Value& json) override;
    void onSecondClassVerifyReply(const rapidjson::Value& json) override;
    // The order and trade lists' replies and the order-status push.
    void handleCommissionReply(const rapidjson::Value& json, uint8_t listType) override;
    void handleCommissionMoreReply(const rapidjson::Value& json, uint8_t listType) override;
    void onHistoryReply(const rapidjson::Value& json) override;
    // Answers the push, then asks for the positions (a deferred order) or
    // the storage again.
    void onOrderStatusPush(const rapidjson::Value& json) override;

    // Posts "updateBOrder" with the kind (0 positions, 1 storage, else the
    // order or trade list of that type).
    static void postOrderUpdate(int32_t kind);
    // The notifications of the main window's stack (the mini window's when
    // asked): the text of a language key, or a server's text itself.
    static void showKeyNotice(const std::string& key, float seconds, bool mini = false);
    // The main window's loading overlay (WaitingView) over the requests that
    // wait for the bank; the bank's popups ignore presses while it shows.
    static void showLoading();
    static void hideLoading();
    static bool isLoadingShown();

private:
    // How long a notification of the bank stays.
    static constexpr float kNoticeSeconds = 5.0f;

    static void showTextNotice(const std::string& text, float seconds);
    // The steps of an accepted sign-in.
    void onBankLoginSuccess();
    // A client id of the bank's web replies: a number or its decimal text;
    // 0 for anything else.
    static int64_t readClientId(const rapidjson::Value& json, const char* key);
    // The side that an order of the direction closes: the short side for a
    // buy (1), else the long side; null when it is not held.
    BankPosition* closedSide(const std::string& code, int direction);
    // The side's take-profit and stop-loss entry goes.
    static void clearStopValues(BankPosition& side);
    // Shows the key for 5 s and marks the electronic funds moved.
    void onElectronicMoved(const rapidjson::Value& json, const char* key);

    bool m_loginHandled = false;
    BankBalance m_balance;
    int32_t m_cardTag = 0;
    int64_t m_clientId = 0;
    std::string m_clientIdText;
    bool m_tradingReady = false;
    // The trading-ready flag at the last status refresh.
    bool m_tradingReadyBefore = false;
    std::string m_phoneTail;
    std::string m_electronicAccountId;
    BankDailyStatement m_dailyStatement;
    int32_t m_accountState = kNoAccount;
    double m_electronicBalance = 0;
    double m_floatProfitTotal = 0;
    double m_equityTotal = 0;
    bool m_needsBinding = true;
    int32_t m_loginState = kNotBound;
    std::string m_cardNo;
    std::array<bool, kBalanceViewCount> m_balanceWanted{};
    int32_t m_customerStatus = -1;
    int32_t m_openStatus = -1;
    bool m_bankPageShown = false;
    std::array<std::string, kPanelTextCount> m_panelTexts;
    bool m_accountOpening = false;
    bool m_heldContractsChanged = false;
    bool m_relogin = false;
    bool m_openingShown = false;
    bool m_positionSymbols = false;
    bool m_electronicFundsMoved = false;
    bool m_electronicRefresh = false;
    // The bank login is offered once when a login state arrives logged out.
    bool m_offerLoginOnce = true;

    std::map<std::string, BankContract> m_contracts;
    std::map<std::string, BankMarginRates> m_marginRates;
    BankPositionBook m_positions;
    BankStorageBook m_storage;
    BankFlowLists m_flows;
    std::vector<std::string> m_boundMedia;
    std::vector<LangData> m_icbcTexts;
    // Second-class resend replies since the last check.
    int m_resendReplies = 0;
    // The transfer range of the last first-page query.
    std::string m_transferStart;
    std::string m_transferEnd;
};
