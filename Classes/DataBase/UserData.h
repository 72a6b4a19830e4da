#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The signed-in user as the rest of the program sees it: id and folder name,
// account kind, credentials, session token, a few profile values from the
// sign-in and the two requests of the command line. It also remembers the
// credentials and the recently used accounts in the user-default store,
// sealed under the user's own key (UserSecrets): a missing or damaged key
// makes them "not remembered". One process-wide instance, main thread only.
class UserData {
public:
    using AccountPair = std::pair<std::string, std::string>; // account, password

    static constexpr size_t kMaxRecentAccounts = 3;

    static UserData* getInstance();

    const std::string& getProfileText1() const { return m_profileText1; }
    void setProfileText1(const std::string& text) { m_profileText1 = text; }
    const std::string& getProfileText2() const { return m_profileText2; }
    void setProfileText2(const std::string& text) { m_profileText2 = text; }
    const std::string& getProfileText3() const { return m_profileText3; }
    void setProfileText3(const std::string& text) { m_profileText3 = text; }
    // 1 visitor quick account, 0 member account.
    uint8_t getLoginType() const { return m_loginType; }
    void setLoginType(uint8_t type) { m_loginType = type; }
    uint64_t getUserId() const { return m_userId; }
    // Stores the id and names the user's folder after it: the decimal id, or
    // "g_" and the guest number for the id 0.
    void setUserId(uint64_t id);
    // Told the id each time sign-in sets it or sign-out (resetUser) clears
    // it; the start-up hands it to the crash handler, whose reports name the
    // user. Null: no one is told.
    using UserIdListener = void (*)(uint64_t userId);
    void setUserIdListener(UserIdListener listener) { m_userIdListener = listener; }
    int32_t getGuestNumber() const { return m_guestNumber; }
    void setGuestNumber(int32_t number) { m_guestNumber = number; }
    const std::string& getUserDir() const { return m_userDir; }
    void setUserDir(const std::string& folder) { m_userDir = folder; }
    int32_t getNumber4() const { return m_number4; }
    void setNumber4(int32_t number) { m_number4 = number; }
    bool isForcedOut() const { return m_forcedOut; }
    void setForcedOut(bool forcedOut) { m_forcedOut = forcedOut; }
    const std::string& getAccount() const { return m_account; }
    void setAccount(const std::string& account) { m_account = account; }
    const std::string& getPassword() const { return m_password; }
    void setPassword(const std::string& password) { m_password = password; }
    const std::string& getLoginSid() const { return m_loginSid; }
    void setLoginSid(const std::string& sid) { m_loginSid = sid; }
    const std::string& getToken() const { return m_token; }
    void setToken(const std::string& token) { m_token = token; }
    const std::string& getAvatar() const { return m_avatar; }
    void setAvatar(const std::string& address) { m_avatar = address; }
    uint8_t getLeftColumnFlag() const { return m_leftColumnFlag; }
    void setLeftColumnFlag(uint8_t flag) { m_leftColumnFlag = flag; }
    uint8_t getVisitorLimit() const { return m_visitorLimit; }
    void setVisitorLimit(uint8_t limit) { m_visitorLimit = limit; }
    const std::string& getPendingText() const { return m_pendingText; }
    void setPendingText(const std::string& text) { m_pendingText = text; }
    const std::string& getStartFavorite() const { return m_startFavorite; }
    void setStartFavorite(const std::string& code) { m_startFavorite = code; }
    const std::string& getStartNews() const { return m_startNews; }
    void setStartNews(const std::string& id) { m_startNews = id; }

    // Picks the stored pair of the kind last used ("Visitor_Users"): sets the
    // account kind and the account and password; true when both are known.
    bool loadAccount();
    // The stored visitor pair becomes the account and password (and the pair
    // in use) when both are known; otherwise both are emptied and false.
    bool loadFastAccount();
    // The stored member pair, without touching the fields.
    void readSavedAccount(std::string& account, std::string& password) const;
    // The stored visitor pair, without touching the fields.
    void readSavedFastAccount(std::string& account, std::string& password) const;
    // Remembers the member pair as the pair in use and, when asked, at the
    // front of the recent accounts.
    void saveAccount(const std::string& account, const std::string& password, bool addToRecent);
    // Remembers the visitor pair as the pair in use.
    void saveFastAccount(const std::string& account, const std::string& password);
    // Forgets the current account: its password in the recent list, the
    // fields, and the stored pair of the kind in use.
    void clearAccount();
    void clearSession();
    // Back to no user: member kind, no folder, profile texts "null", id 0,
    // no token or avatar; the recent accounts read again.
    void resetUser();

    // Reads the recent accounts from the store; entries that cannot be
    // opened are left out.
    void loadRecentAccounts();
    // The recent accounts, most recent first.
    const std::vector<AccountPair>& getRecentAccounts() const { return m_recentAccounts; }
    void addRecentAccount(const std::string& account, const std::string& password);
    void removeRecentAccount(const std::string& account);
    void removeRecentAt(int index);
    void clearRecentPassword(const std::string& account);

    // On the first run, records that the program has run; gives whether
    // this is the first run.
    bool markFirstRun();
    // The settings storage address of the user: the configured "settingUrl"
    // followed by the user's folder and "/".
    std::string getSettingUrl() const;

private:
    UserData();
    void saveRecentAccounts();

    std::string m_profileText1;
    std::string m_profileText2;
    std::string m_profileText3;
    uint8_t m_loginType = 1;
    uint64_t m_userId = 0;
    int32_t m_guestNumber = 0;
    std::string m_userDir;
    int32_t m_number4 = 0;
    bool m_forcedOut = false;
    std::string m_account;
    std::string m_password;
    std::string m_loginSid;
    std::string m_token;
    std::string m_avatar;
    uint8_t m_leftColumnFlag = 0;
    uint8_t m_visitorLimit = 0;
    std::string m_pendingText;
    std::string m_startFavorite;
    std::string m_startNews;
    std::vector<AccountPair> m_recentAccounts;
    bool m_firstRun = false;
    UserIdListener m_userIdListener = nullptr;
};
