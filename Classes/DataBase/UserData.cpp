/*
 * Holds the current user's session values and keeps login pairs in the engine's key-value store.
 * There are two stored pairs, the regular and the visitor one, and a stored flag tells which is in
 * use; saving a pair sets the flag, and loadAccount and clearAccount follow it. Account names and
 * passwords pass through UserSecrets on the way in and out. The recent accounts are a list in
 * memory, newest first, written back whole after a change, so loadRecentAccounts has to run before
 * the first change or the stored list is overwritten.
 */
#include "Classes/DataBase/UserData.h"

#include "Classes/Common/JsonParse.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/UserSecrets.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/UserDefault.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

namespace {

constexpr const char* kAccountKey = "account";
constexpr const char* kPasswordKey = "password";
constexpr const char* kFastAccountKey = "fast-account";
constexpr const char* kFastPasswordKey = "fast-password";
constexpr const char* kVisitorKey = "Visitor_Users";
constexpr const char* kRecentKey = "RECENT_ACCOUNT";
constexpr const char* kFirstRunKey = "quorvanFirstRuning";

engine::UserDefault* store()
{
    return engine::UserDefault::getInstance();
}

// Without a store or a value under the key the result is "", so callers treat missing and empty
// alike.
std::string storedBytes(const char* key)
{
    engine::UserDefault* defaults = store();
    if (!defaults)
        return std::string();
    engine::Data data = defaults->getDataForKey(key);
    return data.isNull() ? std::string()
                         : std::string(reinterpret_cast<const char*>(data.getBytes()), size_t(data.getSize()));
}

void storeBytes(const char* key, const std::string& bytes)
{
    engine::UserDefault* defaults = store();
    if (!defaults)
        return;
    // An empty value is written as an empty string instead of a data block. clearAccount relies on
    // this to overwrite a stored secret.
    if (bytes.empty()) {
        defaults->setStringForKey(key, std::string());
        return;
    }
    engine::Data data;
    data.copy(reinterpret_cast<const unsigned char*>(bytes.data()), ptrdiff_t(bytes.size()));
    defaults->setDataForKey(key, data);
}

// The text sealed under the key, "" when there is none or it cannot be opened.
std::string readSecret(const char* key)
{
    std::string text;
    if (!UserSecrets::open(storedBytes(key), text))
        APPLOG(applog::LOG_LEVEL_WARN, "stored %s cannot be opened: not remembered", key);
    return text;
}

// Seals and stores the text; when it cannot be sealed nothing is remembered.
void storeSecret(const char* key, const std::string& text)
{
    std::string sealed;
    if (!UserSecrets::seal(text, sealed))
        APPLOG(applog::LOG_LEVEL_WARN, "%s cannot be sealed: not remembered", key);
    // Runs after a failed seal too, so the earlier value under the key is overwritten.
    storeBytes(key, sealed);
}

// Without a stored flag or a store, the regular pair counts as the one in use.
bool isVisitorPairInUse()
{
    engine::UserDefault* defaults = store();
    return defaults && defaults->getBoolForKey(kVisitorKey, false);
}

void setVisitorPairInUse(bool visitor)
{
    if (engine::UserDefault* defaults = store())
        defaults->setBoolForKey(kVisitorKey, visitor);
}

} // namespace

UserData* UserData::getInstance()
{
    static UserData instance;
    return &instance;
}

UserData::UserData()
{
    engine::UserDefault* defaults = store();
    // The flag is stored as "has run before", hence the negation; without a store each start
    // counts as the first.
    m_firstRun = !(defaults && defaults->getBoolForKey(kFirstRunKey, false));
}

void UserData::setUserId(uint64_t id)
{
    m_userId = id;
    // Id 0 means a guest, whose directory is "g_" plus the guest number. The cast to unsigned
    // keeps a minus sign out of the name. The directory is set before the listener runs, so the
    // listener sees the new one.
    m_userDir = id != 0 ? std::to_string(id) : "g_" + std::to_string(uint32_t(m_guestNumber));
    if (m_userIdListener != nullptr)
        m_userIdListener(id);
}

// Loads the pair the flag points to and sets m_loginType to match, 1 for the visitor. On false the
// members may still hold one half of the pair.
bool UserData::loadAccount()
{
    bool visitor = isVisitorPairInUse();
    m_loginType = visitor ? 1 : 0;
    m_account = readSecret(visitor ? kFastAccountKey : kAccountKey);
    m_password = readSecret(visitor ? kFastPasswordKey : kPasswordKey);
    return !m_account.empty() && !m_password.empty();
}

bool UserData::loadFastAccount()
{
    // Both halves are read into locals first: an incomplete pair empties the members and leaves
    // the flag alone, and only a complete one switches the flag to the visitor pair.
    std::string account = readSecret(kFastAccountKey);
    std::string password = readSecret(kFastPasswordKey);
    if (account.empty() || password.empty()) {
        m_account.clear();
        m_password.clear();
        return false;
    }
    setVisitorPairInUse(true);
    m_account = account;
    m_password = password;
    return true;
}

// Only reads: neither the members nor the flag change, so it works whichever pair is in use.
void UserData::readSavedAccount(std::string& account, std::string& password) const
{
    account = readSecret(kAccountKey);
    password = readSecret(kPasswordKey);
}

void UserData::readSavedFastAccount(std::string& account, std::string& password) const
{
    account = readSecret(kFastAccountKey);
    password = readSecret(kFastPasswordKey);
}

// Writes to the store only; m_account and m_password stay as they are. The visitor pair is kept,
// but the flag now points away from it.
void UserData::saveAccount(const std::string& account, const std::string& password, bool addToRecent)
{
    storeSecret(kAccountKey, account);
    storeSecret(kPasswordKey, password);
    setVisitorPairInUse(false);
    if (addToRecent)
        addRecentAccount(account, password);
}

void UserData::saveFastAccount(const std::string& account, const std::string& password)
{
    storeSecret(kFastAccountKey, account);
    storeSecret(kFastPasswordKey, password);
    setVisitorPairInUse(true);
}

void UserData::clearAccount()
{
    // Must come before m_account is cleared, since the account is looked up by that name. The
    // entry stays in the recent list with an empty password.
    clearRecentPassword(m_account);
    m_account.clear();
    m_password.clear();
    // Only the pair in use is erased; the other one stays stored.
    bool visitor = isVisitorPairInUse();
    storeBytes(visitor ? kFastAccountKey : kAccountKey, std::string());
    storeBytes(visitor ? kFastPasswordKey : kPasswordKey, std::string());
    if (engine::UserDefault* defaults = store())
        defaults->flush();
}

void UserData::clearSession()
{
    m_token.clear();
    m_avatar.clear();
}

// Puts the session back to the signed-out state. Unlike setUserId(0) it leaves the directory empty
// instead of making a guest one. The listener is told once the fields are reset, but before the
// recent accounts are reloaded.
void UserData::resetUser()
{
    m_loginType = 0;
    m_userDir.clear();
    m_profileText1 = m_profileText2 = m_profileText3 = "null";
    m_userId = 0;
    m_token.clear();
    m_avatar.clear();
    if (m_userIdListener != nullptr)
        m_userIdListener(0);
    loadRecentAccounts();
}

// The stored form is a JSON array of objects with one member each, the sealed account as its name
// and the sealed password as its value. Unreadable text leaves the list empty, and elements of
// another shape are skipped.
void UserData::loadRecentAccounts()
{
    m_recentAccounts.clear();
    std::string text = storedBytes(kRecentKey);
    rapidjson::Document document;
    if (text.empty() || !parseJson(document, text.data(), text.size()) || !document.IsArray())
        return;
    for (const rapidjson::Value& element : document.GetArray()) {
        if (!element.IsObject() || element.MemberBegin() == element.MemberEnd())
            continue;
        const auto& member = *element.MemberBegin();
        std::string account;
        std::string password;
        if (!UserSecrets::openText(member.name.GetString(), account) || account.empty()) {
            APPLOG(applog::LOG_LEVEL_WARN, "a recent account cannot be opened: not remembered");
            continue;
        }
        // Unlike the account, a password that is missing or cannot be opened does not drop the
        // entry, so the name stays on offer.
        if (member.value.IsString())
            UserSecrets::openText(member.value.GetString(), password);
        m_recentAccounts.emplace_back(account, password);
    }
}

void UserData::saveRecentAccounts()
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const AccountPair& pair : m_recentAccounts) {
        writer.StartObject();
        // The writer copies the text into the buffer during the call, so the temporary string may
        // end with the statement.
        writer.Key(UserSecrets::sealText(pair.first).c_str());
        writer.String(UserSecrets::sealText(pair.second).c_str());
        writer.EndObject();
    }
    writer.EndArray();
    storeBytes(kRecentKey, std::string(buffer.GetString(), buffer.GetSize()));
}

// Puts the account at the front and removes its earlier entry: adding B to A, B, C gives B, A, C
// with B's new password. The arguments must not refer into the list, because the erase would
// invalidate them.
void UserData::addRecentAccount(const std::string& account, const std::string& password)
{
    auto same = std::find_if(m_recentAccounts.begin(), m_recentAccounts.end(),
                             [&](const AccountPair& pair) { return pair.first == account; });
    if (same != m_recentAccounts.end())
        m_recentAccounts.erase(same);
    m_recentAccounts.insert(m_recentAccounts.begin(), AccountPair(account, password));
    // The newest entries are in front, so cutting the end drops the oldest.
    if (m_recentAccounts.size() > kMaxRecentAccounts)
        m_recentAccounts.resize(kMaxRecentAccounts);
    saveRecentAccounts();
}

void UserData::removeRecentAccount(const std::string& account)
{
    if (account.empty())
        return;
    auto same = std::find_if(m_recentAccounts.begin(), m_recentAccounts.end(),
                             [&](const AccountPair& pair) { return pair.first == account; });
    if (same != m_recentAccounts.end())
        m_recentAccounts.erase(same);
    saveRecentAccounts();
}

void UserData::removeRecentAt(int index)
{
    if (index < 0 || size_t(index) >= m_recentAccounts.size())
        return;
    // Removing the current account also forgets its stored login. clearAccount only empties the
    // entry's password and leaves the list's length alone, so index still fits the erase below.
    if (m_recentAccounts[size_t(index)].first == m_account)
        clearAccount();
    m_recentAccounts.erase(m_recentAccounts.begin() + index);
    saveRecentAccounts();
}

// Empties the password but keeps the entry and its place, so the account can still be picked from
// the list.
void UserData::clearRecentPassword(const std::string& account)
{
    if (account.empty())
        return;
    auto same = std::find_if(m_recentAccounts.begin(), m_recentAccounts.end(),
                             [&](const AccountPair& pair) { return pair.first == account; });
    if (same != m_recentAccounts.end())
        same->second.clear();
    saveRecentAccounts();
}

bool UserData::markFirstRun()
{
    // Only the stored flag changes, not m_firstRun: repeated calls return true during the whole
    // first run, and the next start reads false.
    if (m_firstRun) {
        if (engine::UserDefault* defaults = store())
            defaults->setBoolForKey(kFirstRunKey, true);
    }
    return m_firstRun;
}

std::string UserData::getSettingUrl() const
{
    // The base has to end with "/", because the directory is appended directly: for user 123 the
    // result is the base followed by "123/".
    std::string base =
        ConfigDataBase::getString("settingUrl", std::string(Quorvan::ObjectStorageBase) + "userSetting/");
    return base + m_userDir + "/";
}
