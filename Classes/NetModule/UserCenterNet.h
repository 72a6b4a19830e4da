#pragma once

#include "Classes/NetModule/NetClient.h"

#include <string>
#include <vector>

// The personal-information store (InformationManager) as the user centre's
// replies reach it. It registers itself with UserCenterNet::setInformation
// once it exists; until then the results are only logged.
class PersonalInformation {
public:
    virtual ~PersonalInformation() = default;
    // The reply's JSON text, for the store to read if it wants.
    virtual void onPasswordChanged(const std::string& reply) = 0;
    virtual void onNickNameChanged(const std::string& reply) = 0;
};

// The user-centre requests over HTTPS with JSON bodies: a verification code
// by SMS, a password reset by code, a password change with the old one, the
// nick name and avatar, and the hot symbols of the market service. Replies
// are checked ("status" 200, as a number or a text), shown as toasts or
// notifications and handed on. Passwords leave only as MD5 digests, and only
// to an HTTPS address; no password, digest or token is logged. The base
// addresses and the application id are the configuration's. One instance,
// made on first use; every request stands alone. Main thread only.
class UserCenterNet {
public:
    using HttpClient = NetClient::HttpClient;
    using HttpRequest = NetClient::HttpRequest;
    using HttpResponse = NetClient::HttpResponse;
    using Handler = void (UserCenterNet::*)(HttpClient*, HttpResponse*);

    static constexpr const char* kUserCenterKey = "userCenterUrl";
    static constexpr const char* kMarketKey = "marketServiceUrl";
    static constexpr const char* kAppIdKey = "userCenterAppId";

    static UserCenterNet* getInstance();
    static void setInformation(PersonalInformation* information);

    // Each sends one request and returns true; the reply comes later.
    bool sendSms(const std::string& mobile);
    bool modifyPasswordByMobile(const std::string& mobile, const std::string& code, const std::string& newPassword);
    bool modifyPassword(const std::string& oldPassword, const std::string& newPassword);
    bool modifyUserInfo(const std::string& nick, const std::string& avatar);
    bool requestHotSymbols();

    // The GET with the content type, version ("1.0.0" when empty), app id
    // and token lines. The request; null when it was not sent (the handler
    // has then had a failure already).
    HttpRequest* sendCommonGetRequest(const std::string& address, const std::string& tag, Handler handler,
                              const std::string& version);
    // The POST with the content type, version and app id lines, then the
    // extra lines. The request, or null as above.
    HttpRequest* sendPostRequest(const std::string& body, const std::vector<std::string>& extraHeaders,
                         const std::string& address, const std::string& tag, Handler handler,
                         const std::string& version);
    static std::string getTokenHeader();

    // True for a reply that parses as a JSON object whose "status" is 200
    // (a number or a text).
    static bool commonRequestToJson(HttpResponse* response, rapidjson::Document& json);

    void onSMSCallback(HttpClient* client, HttpResponse* response);
    void onBindModiPWDMobileCallback(HttpClient* client, HttpResponse* response);
    void onModiPWDOldPWDCallback(HttpClient* client, HttpResponse* response);
    void onModiUserInfoCallback(HttpClient* client, HttpResponse* response);
    void onHotSymbolsCallback(HttpClient* client, HttpResponse* response);

private:
    UserCenterNet() = default;

    static std::string userCenterAddress(const char* path);
};
