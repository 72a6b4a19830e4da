/*
 * Holds the state of the bank trading account and changes it as the bank's replies come in.
 * parseCustomerDetail() turns a customer reply into login state, account state and client id;
 * businessLoginDealWith() then either loads the account's data or offers the sign-in. Requests
 * leave through HandleIcbcMetalMsg, and views learn of changes through named custom events. Two
 * resets undo this state: clearLoginData() ends a login but keeps the client id, and
 * clearDataCache() goes on to drop that as well.
 */
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DataBase/SilverContract.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "engine/core/UserDefault.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>

namespace {

// The bank's own texts stay shorter.
constexpr float kServerTextSeconds = 4.0f;
constexpr float kPhoneInstituteSeconds = 10.0f;

// The verification results of a login reply.
constexpr int kPhoneInstituteMismatch = -2;
constexpr int kVerified = 1;

// The customer states ("customer_status") in which an opened account is
// ready for trading.
bool customerStatusAllowsTrading(int status)
{
    return status == 0 || status == 8;
}

} // namespace

BusinessManager* BusinessManager::getInstance()
{
    // The outer static runs the lambda once, at the first call, so the manager is registered as
    // the bank exactly when it is made, and later calls just return the pointer.
    static BusinessManager* instance = [] {
        static BusinessManager manager;
        TradeNeighbours::setBank(&manager);
        return &manager;
    }();
    return instance;
}

BusinessManager::BusinessManager()
{
    // The bank's contract names, "icbc_0" onwards, as far as the language
    // table has them.
    for (int index = 0;; ++index) {
        // The names must be numbered without gaps, as the loop stops at the first missing one:
        // with icbc_0, icbc_1 and icbc_3 in the table, two are kept.
        const LangData* entry = LanguageDataBase::getLangData("icbc_" + std::to_string(index), false);
        if (entry == nullptr)
            break;
        m_icbcTexts.push_back(*entry);
    }
}

BusinessManager::~BusinessManager()
{
    // Unregisters only itself, so another bank registered since then stays in place.
    if (TradeNeighbours::bank() == this)
        TradeNeighbours::setBank(nullptr);
}

void BusinessManager::postOrderUpdate(int32_t kind)
{
    BankOrderEvent event;
    event.kind = kind;
    // The event is a local, so the pointer handed over is valid only until this method returns.
    postCustomEventToAllViews("updateBOrder", &event);
}

void BusinessManager::showKeyNotice(const std::string& key, float seconds, bool mini)
{
    // Without a notices object the message is dropped silently.
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showKeyNotice(key, seconds, mini);
}

void BusinessManager::showTextNotice(const std::string& text, float seconds)
{
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showTextNotice(text, seconds, false);
}

void BusinessManager::showLoading()
{
    WaitingView::getInstance()->showLoading(HandleIcbcMetalMsg::kLoadingSeconds, false);
}

void BusinessManager::hideLoading()
{
    // exists() is asked first, so nothing happens when there is no waiting view; showLoading()
    // goes to getInstance() directly.
    if (WaitingView::exists())
        WaitingView::getInstance()->switchLoading(false, 0, false);
}

bool BusinessManager::isLoadingShown()
{
    return WaitingView::exists() && WaitingView::getInstance()->isLoading();
}

std::string BusinessManager::getBoundMediumAt(int index) const
{
    return index >= 0 && size_t(index) < m_boundMedia.size() ? m_boundMedia[size_t(index)] : std::string();
}

const LangData* BusinessManager::getIcbcTextAt(int index) const
{
    // Points into the manager's own vector, so the caller does not own the entry, and it would
    // dangle if the vector were changed.
    return index >= 0 && size_t(index) < m_icbcTexts.size() ? &m_icbcTexts[size_t(index)] : nullptr;
}

// A reply that is no object (the body "null", a bare number or list) carries
// nothing a handler could read: it fails like an empty one.
bool BusinessManager::ErrJudge(const rapidjson::Value& json, uint16_t id)
{
    if (!json.IsObject()) {
        showKeyNotice("icbcErr_0", kNoticeSeconds);
        return false;
    }
    // A reply without a return_code reads as 0 and so counts as a success.
    const int code = getJsonNumber(json, "return_code", 0);
    APPLOG(applog::LOG_LEVEL_INFO, "HandleID: %d, return code %d", int(id), code);
    if (code == 0)
        return true;
    showTextNotice(getJsonString(json, "return_msg"), kServerTextSeconds);
    return false;
}

bool BusinessManager::isLogin() const
{
    // Stricter than checkLoginWithTips(), which looks at the account state alone: the login state
    // and a client id other than 0 are needed here too.
    return m_accountState == kAccountReady && m_loginState == kLoggedIn && m_clientId != 0;
}

// Answers whether the account is ready and, if not, also acts: in the main window it opens the
// sign-in, in the mini window it shows a notice.
bool BusinessManager::checkLoginWithTips(bool inMiniWindow)
{
    if (m_accountState == kAccountReady)
        return true;
    // In a state other than these two the answer is no, without a notice or a popup.
    if (m_accountState != kNoAccount && m_accountState != kAccountNotReady)
        return false;
    if (!inMiniWindow) {
        openLoginOrWarn();
        return false;
    }
    showKeyNotice(m_accountState == kNoAccount ? "pleaceLoginICBC" : "icbcAccountTradingText", kNoticeSeconds, true);
    return false;
}

bool BusinessManager::isSilverContract(const std::string& code) { return IsSilverContract(code); }

void BusinessManager::businessLoginDealWith(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    // Done for each object reply, even after the login has been handled, so the states stay
    // current; the steps below it stop once m_loginHandled is set.
    parseCustomerDetail(json);
    if (m_loginHandled)
        return;
    APPLOG(applog::LOG_LEVEL_INFO, "BusinessManager::businessLoginDealWith 2");
    sendPushId();
    if (isLogin()) {
        APPLOG(applog::LOG_LEVEL_INFO, "BusinessManager::businessLoginDealWith 4");
        // Keeps later customer replies from loading the data again. clearLoginData() lowers the
        // flag, so the next login loads afresh.
        m_loginHandled = true;
        updateBusinessData();
        return;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "BusinessManager::businessLoginDealWith 3");
    if (!m_offerLoginOnce)
        return;
    // Used up before the user's setting is read, so the offer is spent even when that setting
    // suppresses it.
    m_offerLoginOnce = false;
    if (!engine::UserDefault::getInstance()->getBoolForKey("pcShowBusinessLoginNo", false))
        openLoginOrWarn();
}

void BusinessManager::updateBusinessData()
{
    APPLOG(applog::LOG_LEVEL_INFO, "BusinessManager::updateBusinessData 0");
    if (!isLogin())
        return;
    APPLOG(applog::LOG_LEVEL_INFO, "BusinessManager::updateBusinessData 1");
    requestPositionsAgain();
    requestStorageAgain();
    BusinessCommissionManager::getTypeInstance3()->requestMore(*this, 0);
    BusinessCommissionManager::getTypeInstance2()->requestMore(*this, 0);
    requestBalance();
}

void BusinessManager::onLoginReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    // A missing field reads as 0, which ends in the general failure notice below.
    const int result = getJsonNumber(json, "verification_result", 0);
    if (result == kPhoneInstituteMismatch) {
        showKeyNotice("phoneInstituteErr", kPhoneInstituteSeconds);
    } else if (result == kVerified) {
        // The states are not touched here; they are set when a customer reply reaches
        // parseCustomerDetail().
        postCustomEventToAllViews("onHideBusinessLogin");
        postCustomEventToMainView("switchBusiness");
        showKeyNotice("icbcErr_1", kNoticeSeconds);
    } else {
        showKeyNotice("icbcErr_2", kNoticeSeconds);
    }
}

void BusinessManager::onCustomerStatusReply(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    const int32_t customerStatus = getJsonNumber(json, "customer_status", 0);
    m_customerStatus = customerStatus;
    postCustomEventToMainView("onUpdateBusinessCustomerStatus");
    m_loginState = getJsonNumber(json, "status", 0);
    // Other states end here with just the two values stored; what follows is the bank's own
    // logout.
    if (m_loginState != kLoggedOutByBank)
        return;
    clearLoginData();
    // The reset forgets the states; those the bank just sent stay.
    m_customerStatus = customerStatus;
    m_loginState = kLoggedOutByBank;
    // clearLoginData() leaves this flag alone, so each caller sets it. False means the sign-in
    // popup opens in its login form, since the customer is already bound to this client.
    m_needsBinding = false;
    m_accountState = kAccountNotReady;
    postCustomEventToMainView("onBusinessLogout");
    postCustomEventToMainView("updateBusinessStatus");
}

void BusinessManager::onSmsCodeReply(const rapidjson::Value& json)
{
    // No notice appears when the digits are missing or empty.
    if (json.IsObject() && !getJsonString(json, "last_4_digits").empty())
        showKeyNotice("verificationGetSuc", kNoticeSeconds);
}

void BusinessManager::onSwitchAccountReply(const rapidjson::Value& json)
{
    onLoginSuccessReply(json);
    if (json.IsObject())
        showKeyNotice("icbcErr_4", kNoticeSeconds);
}

void BusinessManager::onLoginSuccessReply(const rapidjson::Value& json)
{
    if (json.IsObject()) {
        onBankLoginSuccess();
        return;
    }
    uint8_t signedIn = 0;
    postCustomEventToAllViews("onBusinessLoginSuccess", &signedIn);
}

void BusinessManager::onBankLoginSuccess()
{
    // From here on sendLogin() switches the account instead of confirming the existing login.
    m_relogin = false;
    SettingData::getInstance()->loginOpenGestureCount.set(5);
    UserDataNet::getInstance()->requestSettingChange(false);
    uint8_t signedIn = 1;
    postCustomEventToAllViews("onBusinessLoginSuccess", &signedIn);
    postCustomEventToAllViews("onHideBusinessLogin");
    postCustomEventToMainView("switchBusiness");
}

void BusinessManager::parseCustomerDetail(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    const int openAccountFlag = getJsonNumber(json, "open_account_flag", 0);
    const int customerStatus = getJsonNumber(json, "customer_status", 0);
    const int status = getJsonNumber(json, "status", 0);
    postCustomEventToMainView("onUpdateBusinessCustomerStatus");
    // Exactly the text "0" ends the reading here, and the states of the previous reply stay as
    // they are.
    if (getJsonString(json, "open_institute_flag") == "0")
        return;

    m_loginState = status;
    // A customer without an account may apply for one.
    if (openAccountFlag == 0) {
        m_accountState = kNoAccount;
        m_openingShown = true;
    } else if (!customerStatusAllowsTrading(customerStatus) || status == kLoggedOutByBank)
        m_accountState = kAccountNotReady;
    else
        m_accountState = kAccountReady;
    m_needsBinding = false;
    m_phoneTail = getJsonString(json, "last_4_digits");
    // Taken ahead of the logged-out return below, so the client id is known for signing in again.
    m_clientId = getJsonInt64(json, "trade_no");
    m_clientIdText = std::to_string(m_clientId);
    postCustomEventToMainView("onResetTransaction");
    // For a logged-out customer the card, the media and the margin rates are not read from the
    // reply.
    if (status == kLoggedOutByBank)
        return;

    m_needsBinding = status == kNotBound;
    m_cardNo = getJsonString(json, "card_no");
    m_cardTag = getJsonNumber(json, "card_tag", 0);
    m_electronicAccountId = getJsonString(json, "medium_id");
    // Emptied even if the reply has no list, so media of an earlier reply cannot linger.
    m_boundMedia.clear();
    if (const rapidjson::Value* media = findJsonMember(json, "bindMediumIdList");
        media != nullptr && media->IsArray()) {
        for (const rapidjson::Value& medium : media->GetArray())
            m_boundMedia.push_back(getJsonString(medium, "bind_medium"));
    }
    if (const rapidjson::Value* rates = findJsonMember(json, "customer_detail"); rates != nullptr && rates->IsArray()) {
        for (const rapidjson::Value& row : rates->GetArray()) {
            const std::string contractId = getJsonString(row, "contract_id");
            // Rates are merged, not replaced: a row overwrites its own contract's entry, and
            // contracts absent from this reply keep theirs until clearLoginData().
            if (!contractId.empty())
                m_marginRates[contractId] = readBankMarginRates(row);
        }
    }
    m_tradingReady = m_accountState == kAccountReady;
    // Without an account nothing is ready, so just the event is sent; otherwise
    // updateBusinessStatus() sends the same event after its requests.
    if (openAccountFlag != 0)
        updateBusinessStatus();
    else
        postCustomEventToMainView("updateBusinessStatus");
}

void BusinessManager::updateBusinessStatus()
{
    if (m_tradingReady)
        requestBalance();
    // Contracts are asked for only on the change from not ready to ready, the balance on each call
    // while ready. Two ready replies in a row thus give two balance requests and one for
    // contracts.
    if (m_tradingReady && !m_tradingReadyBefore)
        HandleIcbcMetalMsg::getInstance()->requestContracts();
    if (ChartPanes* charts = TradeNeighbours::charts())
        charts->refreshTradeState();
    // Must follow the test above; stored earlier, it would equal m_tradingReady and the contracts
    // would never be asked for.
    m_tradingReadyBefore = m_tradingReady;
    postCustomEventToMainView("updateBusinessStatus");
}

void BusinessManager::sendLogin(const std::string& account, const std::string& password, uint8_t kind)
{
    // Confirming sends no account, so the one typed in is ignored on this path.
    if (m_relogin)
        HandleIcbcMetalMsg::getInstance()->confirmLogin(kind, password);
    else
        HandleIcbcMetalMsg::getInstance()->switchAccount(account, password, kind);
}

void BusinessManager::sendPushId()
{
    HandleIcbcMetalMsg::getInstance()->sendJpushID();
}

void BusinessManager::openLoginOrWarn()
{
    // The sign-in is offered only over a live connection; otherwise the user gets a notice. The
    // transaction panel is told to hide before the login is told to show.
    if (HandleIcbcMetalMsg::getInstance()->isConnected()) {
        postCustomEventToAllViews("onHideTransactionInfo");
        postCustomEventToAllViews("onShowBusinessLogin");
    } else {
        showKeyNotice("loginMsg23", kNoticeSeconds);
    }
}

void BusinessManager::clearPositionData()
{
    // The flag is raised but never lowered here, so a change noted earlier is not lost when there
    // was nothing to clear.
    if (m_positions.clearPositions())
        m_heldContractsChanged = true;
}

void BusinessManager::clearStorageData()
{
    m_storage.clear();
}

void BusinessManager::clearLoginData()
{
    m_loginState = kNotBound;
    m_accountState = kNoAccount;
    // Not 0, because 0 is one of the customer statuses that allow trading.
    m_customerStatus = -1;
    m_tradingReady = false;
    // The next time the account turns ready its contracts are asked again.
    m_tradingReadyBefore = false;
    m_loginHandled = false;
    m_relogin = false;
    m_positionSymbols = false;
    m_electronicFundsMoved = false;
    m_electronicRefresh = false;
    m_panelTexts[kMobileNo].clear();
    clearPositionData();
    clearStorageData();
    // All four commission lists go, though updateBusinessData() asks again for just 3 and 2.
    for (int listType : {3, 2, 7, 6})
        BusinessCommissionManager::getTypeInstance(listType)->clearData(true);
    BusinessHistoryManager::getInstance4()->clearData(true);
    BusinessHistoryManager::getInstance5()->clearData(true);

    // The customer and the account's records go with the login; only the
    // client id stays, for the confirmation that signs the customer in again.
    m_cardNo.clear();
    m_cardTag = 0;
    m_phoneTail.clear();
    m_electronicAccountId.clear();
    m_boundMedia.clear();
    m_balance = BankBalance();
    m_electronicBalance = 0;
    m_floatProfitTotal = 0;
    m_equityTotal = 0;
    m_dailyStatement = BankDailyStatement();
    m_contracts.clear();
    m_marginRates.clear();
    m_flows.clear();
}

void BusinessManager::clearDataCache()
{
    clearLoginData();
    // With the id gone the customer cannot simply confirm a login, so the binding flag goes up and
    // the sign-in popup opens in its binding form.
    m_clientId = 0;
    m_clientIdText.clear();
    m_needsBinding = true;
    m_openStatus = -1;
    m_resendReplies = 0;
    m_openingShown = false;
    // Posted after the reset is complete, so a view that reads the manager on these events finds
    // the emptied state.
    postCustomEventToAllViews("onHideTransactionInfo");
    postCustomEventToAllViews("onHideBusinessLogin");
    postCustomEventToAllViews("clearDataCache");
}
