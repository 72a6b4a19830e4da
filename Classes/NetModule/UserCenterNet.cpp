/*
 * Sends the account and hot-symbol requests and turns their replies into toasts, notices, events
 * and store updates. A request method passes its address and a member function as handler to
 * sendPostRequest or sendCommonGetRequest, which add the common headers and turn away an address
 * that is not HTTPS. The reply comes back into that handler, which first has commonRequestToJson
 * parse and judge it. Handlers that tell failures apart then read the status from the same
 * document. The personal-information store is a file-wide pointer, null until it is registered, so
 * it is tested before use.
 */
#include "Classes/NetModule/UserCenterNet.h"

#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/HttpsAddress.h"
#include "Classes/Common/SortedJsonText.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SearchHistory.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "engine/core/EventDispatcher.h"
#include "engine/director/Director.h"
#include "netcore/MD5.h"

#include <rapidjson/document.h>

#include <initializer_list>
#include <utility>

namespace {

// Not owned: setInformation only keeps the pointer, so the store has to stay alive until another
// pointer or null is set.
PersonalInformation* s_information = nullptr;

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kYellow(255, 255, 0);
constexpr float kLongSeconds = 10;
constexpr float kResetFailedSeconds = 3.5f;
constexpr float kChangeFailedSeconds = 5;
constexpr const char* kDefaultVersion = "1.0.0";
constexpr const char* kHotSymbolsVersion = "1.0";
constexpr const char* kHotSymbolsPath = "/market/gethots";

// Reply members that must not reach a log line.
bool isSecretKey(const std::string& key)
{
    // A match anywhere in the name counts, so "access_token" and "old_password" are both masked.
    return key.find("token") != std::string::npos || key.find("password") != std::string::npos ||
           key.find("pwd") != std::string::npos;
}

// The reply for a log line, secrets masked at every depth.
std::string loggable(const rapidjson::Value& json)
{
    // A deep copy, because the callers still read the original after logging it, for its status or
    // its full text, and masking in place would change what they get.
    rapidjson::Document copy;
    copy.CopyFrom(json, copy.GetAllocator());
    // The walk keeps its own list instead of recursing, so a deeply nested reply costs no call
    // stack here. The pointers stay valid because values are only overwritten; no member or
    // element is added or removed.
    std::vector<rapidjson::Value*> pending{&copy};
    while (!pending.empty()) {
        rapidjson::Value* value = pending.back();
        pending.pop_back();
        if (value->IsObject()) {
            for (auto& member : value->GetObject()) {
                // The whole value is replaced whatever its type, so an object under "token"
                // becomes "***" and is not walked further.
                if (isSecretKey(std::string(member.name.GetString(), member.name.GetStringLength())))
                    member.value.SetString("***");
                else
                    pending.push_back(&member.value);
            }
        } else if (value->IsArray()) {
            for (rapidjson::Value& element : value->GetArray())
                pending.push_back(&element);
        }
    }
    return SortedJsonText(copy);
}

// The object of string members, in the services' JSON form.
std::string bodyOf(std::initializer_list<std::pair<const char*, std::string>> members)
{
    rapidjson::Document body(rapidjson::kObjectType);
    // The names are referenced, not copied, so they must outlive the body; the callers here pass
    // string literals. The values are copied into the body's own allocator.
    for (const auto& [key, value] : members)
        body.AddMember(rapidjson::StringRef(key), rapidjson::Value(value.c_str(), body.GetAllocator()),
                       body.GetAllocator());
    return SortedJsonText(body);
}

// A document that was never filled is null, not an object, and gives 0. As 0 is none of the codes
// the handlers test for, such a failure takes their last branch.
int statusOf(const rapidjson::Document& json) { return json.IsObject() ? getJsonNumber(json, "status", 0) : 0; }

void toast(const std::string& key, const engine::Color3B& colour, float seconds)
{
    // Without registered notices the message is dropped, and the handler goes on as usual.
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showMessage(key, colour, seconds);
}

void notice(const std::string& key, float seconds)
{
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showKeyNotice(key, seconds, false);
}

std::string statusKey(int status) { return "loginMsg" + std::to_string(status); }

}  // namespace

UserCenterNet* UserCenterNet::getInstance()
{
    static UserCenterNet instance;
    return &instance;
}

void UserCenterNet::setInformation(PersonalInformation* information) { s_information = information; }

std::string UserCenterNet::userCenterAddress(const char* path)
{
    // Plain joining: the paths passed here begin with "/", so the base is expected without one at
    // its end.
    return ConfigDataBase::getString(kUserCenterKey, Quorvan::UserCenterBase) + path;
}

std::string UserCenterNet::getTokenHeader() { return "x-token: " + UserData::getInstance()->getToken(); }

// ---- requests

bool UserCenterNet::sendSms(const std::string& mobile)
{
    // The two requests by mobile number carry no token line, while the password change with the
    // old password and the profile change add one.
    sendPostRequest(bodyOf({{"mobile", mobile}}), {}, userCenterAddress("/send_sms"), "sendSMS",
                    &UserCenterNet::onSMSCallback, "");
    return true;
}

bool UserCenterNet::modifyPasswordByMobile(const std::string& mobile, const std::string& code,
                                           const std::string& newPassword)
{
    sendPostRequest(bodyOf({{"code", code}, {"mobile", mobile}, {"password", MD5::BuildMd5(newPassword)}}), {},
                    userCenterAddress("/modify_password_mobile"), "ModiPWDMobile",
                    &UserCenterNet::onBindModiPWDMobileCallback, "");
    return true;
}

bool UserCenterNet::modifyPassword(const std::string& oldPassword, const std::string& newPassword)
{
    sendPostRequest(
        bodyOf({{"old_password", MD5::BuildMd5(oldPassword)}, {"password", MD5::BuildMd5(newPassword)}}),
        {getTokenHeader()}, userCenterAddress("/modify_password"), "ModiPWDOldPWD",
        &UserCenterNet::onModiPWDOldPWDCallback, "");
    return true;
}

bool UserCenterNet::modifyUserInfo(const std::string& nick, const std::string& avatar)
{
    sendPostRequest(bodyOf({{"avatar", avatar}, {"nick", nick}}), {getTokenHeader()},
                    userCenterAddress("/modify_userinfo"), "ModiUserInfo", &UserCenterNet::onModiUserInfoCallback,
                    "");
    return true;
}

bool UserCenterNet::requestHotSymbols()
{
    // This goes to the market service, not the user centre, but through the same GET, so it
    // carries the app id and token lines as well.
    sendCommonGetRequest(ConfigDataBase::getString(kMarketKey, Quorvan::MarketServiceBase) + kHotSymbolsPath, "",
                         &UserCenterNet::onHotSymbolsCallback, kHotSymbolsVersion);
    return true;
}

namespace {

std::vector<std::string> commonHeaders(const std::string& version)
{
    return {"Content-Type: application/json; charset=utf-8",
            "x-version: " + (version.empty() ? std::string(kDefaultVersion) : version),
            "x-app-id: " + ConfigDataBase::getString(UserCenterNet::kAppIdKey, Quorvan::UserCenterAppId)};
}

}  // namespace

UserCenterNet::HttpRequest* UserCenterNet::sendCommonGetRequest(const std::string& address, const std::string& tag, Handler handler,
                                         const std::string& version)
{
    std::vector<std::string> headers = commonHeaders(version);
    // A missing token is only logged. The request still goes out, with an x-token line that has
    // nothing after the colon.
    if (UserData::getInstance()->getToken().empty())
        APPLOG(applog::LOG_LEVEL_INFO, "no token");
    headers.push_back(getTokenHeader());
    // The token goes with every request: over HTTPS only.
    if (!isHttpsAddress(address)) {
        // The handler runs right here, before this method returns, so a caller must have its own
        // state ready before it sends. The null response travels on through commonRequestToJson to
        // RequestToJson.
        APPLOG(applog::LOG_LEVEL_WARN, "user centre: %s is not https, not sent", tag.c_str());
        (this->*handler)(nullptr, nullptr);
        return nullptr;
    }
    // The lambda keeps a bare this. It stays valid because the one instance is a function-local
    // static, which lives until the program ends.
    return NetClient::sendGetWithHeaders(
        address, tag, [this, handler](HttpClient* client, HttpResponse* response) { (this->*handler)(client, response); },
        headers);
}

UserCenterNet::HttpRequest* UserCenterNet::sendPostRequest(const std::string& body, const std::vector<std::string>& extraHeaders,
                                    const std::string& address, const std::string& tag, Handler handler,
                                    const std::string& version)
{
    std::vector<std::string> headers = commonHeaders(version);
    // The extra lines are appended, not merged: a header name that is already among the common
    // ones would appear twice.
    headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
    // Digests of passwords and tokens leave over verified HTTPS only.
    if (!isHttpsAddress(address)) {
        APPLOG(applog::LOG_LEVEL_WARN, "user centre: %s is not https, not sent", tag.c_str());
        (this->*handler)(nullptr, nullptr);
        return nullptr;
    }
    return NetClient::sendPostWithHeaders(
        body.data(), body.size(), address, tag,
        [this, handler](HttpClient* client, HttpResponse* response) { (this->*handler)(client, response); }, headers);
}

// ---- replies

bool UserCenterNet::commonRequestToJson(HttpResponse* response, rapidjson::Document& json)
{
    // The document belongs to the caller and keeps what was parsed even when the result is false;
    // the handlers rely on that to choose their message.
    if (!NetClient::RequestToJson(response, json) || !json.IsObject()) {
        APPLOG(applog::LOG_LEVEL_INFO, "commonRequestToJson RequestToJson Err");
        return false;
    }
    // A reply without a status (such as {}) is no confirmation.
    const rapidjson::Value* status = findJsonMember(json, "status");
    // The type is tested before the value is read, since rapidjson's getters require the matching
    // type. 200, 200.0 and "200" pass; 200.5, "OK" and true do not.
    const bool ok = status != nullptr &&
                    ((status->IsNumber() && status->GetDouble() == 200.0) ||
                     (status->IsString() && std::string(status->GetString(), status->GetStringLength()) == "200"));
    if (!ok) {
        APPLOG(applog::LOG_LEVEL_WARN, "err of status code %d,err_result = %s", statusOf(json),
               loggable(json).c_str());
        return false;
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "_result = %s", loggable(json).c_str());
    return true;
}

void UserCenterNet::onSMSCallback(HttpClient*, HttpResponse* response)
{
    rapidjson::Document json;
    if (!commonRequestToJson(response, json)) {
        // One message for every failure, whatever the status, and also when the request was not
        // sent. Success shows nothing.
        toast("phoneSendingFreq", kWhite, kLongSeconds);
        return;
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "onSMSCallback:\n%s\n", loggable(json).c_str());
}

void UserCenterNet::onBindModiPWDMobileCallback(HttpClient*, HttpResponse* response)
{
    rapidjson::Document json;
    if (!commonRequestToJson(response, json)) {
        APPLOG(applog::LOG_LEVEL_INFO, "changePasswordCallback failed doc = %s",
               json.IsObject() ? loggable(json).c_str() : "");
        const int status = statusOf(json);
        // Only these codes have a text of their own: 403 shows "loginMsg403". A 500, or the 0 of
        // an unreadable reply, shows the general failure.
        if (status == 403 || status == 404 || status == 408)
            toast(statusKey(status), kYellow, kLongSeconds);
        else
            toast("resetPasswordFailed", kWhite, kResetFailedSeconds);
        return;
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "onBindModiPWMobileCallback:\n%s\n", loggable(json).c_str());
    // The overlay goes off only while the login panel is open. The failure path above has returned
    // by now and leaves the overlay as it is.
    GatewayScene* scene = NetNeighbours::scene();
    LoadingOverlay* loading = NetNeighbours::loading();
    if (scene != nullptr && scene->isLoginPanelOpen() && loading != nullptr)
        loading->switchLoading(false, 0, false);
    UserData* user = UserData::getInstance();
    // A copy is taken before the stored text is cleared, as it is still needed below. Clearing
    // makes the removal happen once: a second reset finds no text and removes no account.
    const std::string account = user->getPendingText();
    user->setPendingText("");
    toast("resetComplete", kWhite, kLongSeconds);
    if (!account.empty())
        user->removeRecentAccount(account);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // The events come last, so their listeners find the pending text cleared and the recent
    // account already removed.
    events->dispatchCustomEvent(nullptr, "onUpdateApData", nullptr);
    events->dispatchCustomEvent(nullptr, "onModifySuccess", nullptr);
}

void UserCenterNet::onModiPWDOldPWDCallback(HttpClient*, HttpResponse* response)
{
    rapidjson::Document json;
    if (!commonRequestToJson(response, json)) {
        APPLOG(applog::LOG_LEVEL_INFO, "modi pwd error doc = %s", json.IsObject() ? loggable(json).c_str() : "");
        const int status = statusOf(json);
        // This request carries the token, so a 401 speaks of the login and not of the password:
        // the user is asked to log in again instead of seeing the general failure.
        if (status == 401)
            notice("reLogin", kLongSeconds);
        else if (status == 403 || status == 404 || status == 408)
            notice(statusKey(status), kLongSeconds);
        else
            notice("resetPasswordFailed", kChangeFailedSeconds);
        return;
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "onModiPWOldPWCallback:\n%s\n", loggable(json).c_str());
    // The store gets the reply with its real values; masking touched only the copy made for the
    // log. Without a store the change ends here and nothing is shown.
    if (s_information != nullptr)
        s_information->onPasswordChanged(SortedJsonText(json));
}

void UserCenterNet::onModiUserInfoCallback(HttpClient*, HttpResponse* response)
{
    rapidjson::Document json;
    if (!commonRequestToJson(response, json)) {
        APPLOG(applog::LOG_LEVEL_INFO, "modi likName error doc = %s", json.IsObject() ? loggable(json).c_str() : "");
        const int status = statusOf(json);
        // Another status, such as 403, or a reply without one gives no notice; the log line above
        // is then its only trace.
        if (status == 500 || status == 507 || status == 404)
            notice(statusKey(status), kLongSeconds);
        return;
    }
    if (s_information != nullptr)
        s_information->onNickNameChanged(SortedJsonText(json));
}

void UserCenterNet::onHotSymbolsCallback(HttpClient*, HttpResponse* response)
{
    rapidjson::Document json;
    // On a failure the hot symbols held so far stay as they are.
    if (!commonRequestToJson(response, json))
        return;
    // The whole reply is handed over as text, status member included, so the reader has to find
    // the symbols inside it.
    SearchHistory::getInstance()->setHotSymbols(SortedJsonText(json));
}
