/*
 * Checks how the user store remembers a member pair, a visitor pair and a short list of recent
 * accounts, and what is left when stored data or the key is damaged. Saving seals the texts and
 * writes them to the settings file; loading opens them again and puts the pair stored last in use.
 * UserData, the settings store and the key file are shared by all tests, so SetUp deletes the
 * files and empties the user first. Many checks load again before they compare, so that they see
 * what was stored and not what was still in memory.
 */
#include "Classes/Common/Base64.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/UserSecrets.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "StoreTestSupport.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Pairs = std::vector<UserData::AccountPair>;

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove(storeFile());
        fs::remove(UserSecrets::keyFilePath());
        user->resetUser();
        // The pair in use is emptied separately, so that no test starts with the account of the
        // one before.
        user->setAccount("");
        user->setPassword("");
    }

    static std::string storeFile()
    {
        return engine::FileUtils::getInstance()->getWritablePath() + "UserDefault_300.xml";
    }

    // The settings store's file holds none of the texts, in clear or Base64.
    static void expectNotInStore(const std::vector<std::string>& texts)
    {
        std::string stored = readWholeFile(storeFile());
        // A missing or empty file holds none of the texts either, and the searches below would
        // pass without proving anything.
        ASSERT_FALSE(stored.empty());
        for (const std::string& text : texts) {
            EXPECT_EQ(stored.find(text), std::string::npos) << text;
            // The groups of Base64 that do not depend on padding.
            std::string encoded = Base64Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            // Three bytes make four characters, so a text of 17 bytes is searched by its first 5
            // groups, or 20 characters. A text needs at least three bytes: a shorter one leaves an
            // empty search, which is found everywhere.
            EXPECT_EQ(stored.find(encoded.substr(0, text.size() / 3 * 4)), std::string::npos) << encoded;
        }
    }

    UserData* user = UserData::getInstance();
};

TEST_F(UserDataTest, CredentialsAreKeptSealedAndComeBack)
{
    user->saveAccount("alice@example.org", "member-Pa55word", true);
    user->saveFastAccount("visitor-4711", "visitor-Pa55word");
    expectNotInStore({"alice@example.org", "member-Pa55word", "visitor-4711", "visitor-Pa55word"});

    // The visitor pair was stored last, so it is the one in use.
    ASSERT_TRUE(user->loadAccount());
    // Type 1 is the visitor and type 0 the member.
    EXPECT_EQ(user->getLoginType(), 1);
    EXPECT_EQ(user->getAccount(), "visitor-4711");
    EXPECT_EQ(user->getPassword(), "visitor-Pa55word");

    std::string account, password;
    // The member pair is stored apart from the visitor pair and can be read while the visitor is
    // in use.
    user->readSavedAccount(account, password);
    EXPECT_EQ(account, "alice@example.org");
    EXPECT_EQ(password, "member-Pa55word");

    // Saving the member again makes it the pair stored last, so the next load changes back to type
    // 0.
    user->saveAccount("alice@example.org", "member-Pa55word", false);
    ASSERT_TRUE(user->loadAccount());
    EXPECT_EQ(user->getLoginType(), 0);
    EXPECT_EQ(user->getAccount(), "alice@example.org");

    user->resetUser();
    // The list outlives the reset. The member was saved twice but is listed once, and the visitor
    // pair does not enter the list.
    EXPECT_EQ(user->getRecentAccounts(), (Pairs{{"alice@example.org", "member-Pa55word"}}));
}

TEST_F(UserDataTest, LostOrDamagedKeyMeansNotRemembered)
{
    const std::string keyFile = UserSecrets::keyFilePath();
    // The first round deletes the key file, the second overwrites it with text that is no key.
    // Both must end the same way.
    for (int damage = 0; damage < 2; ++damage) {
        user->saveAccount("bob", "pw-bob", true);
        user->saveFastAccount("guest", "pw-guest");
        if (damage == 0)
            fs::remove(keyFile);
        else
            writeWholeFile(keyFile, "not a key");

        // The stored pairs are still in the settings file, but without their key they cannot be
        // opened, so loading fails and empties the pair in use.
        EXPECT_FALSE(user->loadAccount());
        EXPECT_EQ(user->getAccount(), "");
        EXPECT_EQ(user->getPassword(), "");
        EXPECT_FALSE(user->loadFastAccount());
        // Filled beforehand, so the checks prove that failure empties the arguments and does not
        // leave them alone.
        std::string account = "stale", password = "stale";
        user->readSavedAccount(account, password);
        EXPECT_EQ(account, "");
        EXPECT_EQ(password, "");
        user->loadRecentAccounts();
        EXPECT_TRUE(user->getRecentAccounts().empty());

        // Remembering again works with a new key.
        user->saveFastAccount("guest", "pw-guest");
        EXPECT_TRUE(user->loadFastAccount());
        EXPECT_EQ(user->getPassword(), "pw-guest");
    }
}

TEST_F(UserDataTest, DamagedStoredValueMeansNotRemembered)
{
    user->saveAccount("carol", "pw-carol", false);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    engine::Data data = store->getDataForKey("password");
    ASSERT_FALSE(data.isNull());
    // One changed bit in the middle of the sealed password is enough. The data is a copy of what
    // is stored, so it has to be written back.
    data.getBytes()[data.getSize() / 2] ^= 0x10;
    store->setDataForKey("password", data);

    EXPECT_FALSE(user->loadAccount());
    // Account and password are sealed separately, so the account can still be read when the
    // password cannot.
    EXPECT_EQ(user->getAccount(), "carol");
    EXPECT_EQ(user->getPassword(), "");
}

TEST_F(UserDataTest, RecentAccountsKeepThreeMostRecentFirst)
{
    user->saveAccount("a", "pa", true);
    user->saveAccount("b", "pb", true);
    user->saveAccount("c", "pc", true);
    user->saveAccount("d", "pd", true);
    // The newest comes first, and the fourth account pushes out "a", the oldest.
    EXPECT_EQ(user->getRecentAccounts(), (Pairs{{"d", "pd"}, {"c", "pc"}, {"b", "pb"}}));

    user->saveAccount("b", "pb-new", true);
    // An account already listed moves to the front with its new password and gets no second entry,
    // so nobody is pushed out.
    EXPECT_EQ(user->getRecentAccounts(), (Pairs{{"b", "pb-new"}, {"d", "pd"}, {"c", "pc"}}));

    // Reading the list back gives the same order, so saving an account also stored the list.
    user->loadRecentAccounts();
    EXPECT_EQ(user->getRecentAccounts(), (Pairs{{"b", "pb-new"}, {"d", "pd"}, {"c", "pc"}}));
    expectNotInStore({"pb-new"});

    user->removeRecentAccount("d");
    user->clearRecentPassword("c");
    // An empty name and positions outside the list, -1 and 7, change nothing.
    user->removeRecentAccount("");
    user->removeRecentAt(-1);
    user->removeRecentAt(7);
    user->loadRecentAccounts();
    // "d" is gone, while "c" keeps its place with an empty password. The list was loaded again, so
    // both changes had been stored.
    EXPECT_EQ(user->getRecentAccounts(), (Pairs{{"b", "pb-new"}, {"c", ""}}));
}

TEST_F(UserDataTest, RecentAccountsThatAreNotAListReadAsNone)
{
    // An object in place of a list, text that is not JSON, a list with entries of the wrong kind,
    // and a list whose texts were never sealed.
    for (const char* text : {"{\"a\":\"b\"}", "not json", "[1, \"x\", {}]", "[{\"bm90IHNlYWxlZA==\":\"x\"}]"}) {
        engine::Data data;
        data.copy(reinterpret_cast<const unsigned char*>(text), ptrdiff_t(strlen(text)));
        engine::UserDefault::getInstance()->setDataForKey("RECENT_ACCOUNT", data);
        user->loadRecentAccounts();
        EXPECT_TRUE(user->getRecentAccounts().empty()) << text;
    }
}

TEST_F(UserDataTest, RemovingTheCurrentAccountFromTheRecentListForgetsItsStoredPair)
{
    user->saveAccount("erin", "pw-erin", true);
    user->saveAccount("frank", "pw-frank", true);
    user->setAccount("erin");
    user->setPassword("pw-erin");

    // frank was saved last and stands at 0, so position 1 is erin, who is also the account in use.
    // Removing her must therefore empty the pair in use and the stored pair too.
    user->removeRecentAt(1);
    EXPECT_EQ(user->getRecentAccounts(), (Pairs{{"frank", "pw-frank"}}));
    EXPECT_EQ(user->getAccount(), "");
    std::string account = "stale", password = "stale";
    user->readSavedAccount(account, password);
    EXPECT_EQ(account, "");
    EXPECT_EQ(password, "");
}

TEST_F(UserDataTest, ClearAccountEmptiesOnlyThePairInUse)
{
    user->saveAccount("gina", "pw-gina", true);
    user->saveFastAccount("guest-1", "pw-guest");
    ASSERT_TRUE(user->loadAccount()); // the visitor pair

    // The visitor is in use, so the visitor pair goes and the member pair stays readable.
    user->clearAccount();
    EXPECT_FALSE(user->loadFastAccount());
    std::string account, password;
    user->readSavedAccount(account, password);
    EXPECT_EQ(account, "gina");
    EXPECT_EQ(password, "pw-gina");

    user->saveAccount("gina", "pw-gina", true);
    ASSERT_TRUE(user->loadAccount());
    // Now the member is in use. The stored pair is emptied, but the recent list keeps the name and
    // drops just the password.
    user->clearAccount();
    user->readSavedAccount(account, password);
    EXPECT_EQ(account, "");
    EXPECT_EQ(user->getRecentAccounts(), (Pairs{{"gina", ""}}));
}

TEST_F(UserDataTest, UserFolderFollowsTheIdOrTheGuestNumber)
{
    user->setGuestNumber(7);
    user->setUserId(0);
    // Without a user id the folder comes from the guest number: 7 gives "g_7".
    EXPECT_EQ(user->getUserDir(), "g_7");
    // The largest 64-bit id; a signed or narrower conversion would give another folder name.
    user->setUserId(18446744073709551615ull);
    EXPECT_EQ(user->getUserDir(), "18446744073709551615");

    user->setToken("t");
    user->setAvatar("a");
    user->setLoginType(1);
    user->resetUser();
    EXPECT_EQ(user->getUserId(), 0u);
    // Empty and not "g_7", although the id is 0 again: the reset does not fall back to the guest
    // number.
    EXPECT_EQ(user->getUserDir(), "");
    EXPECT_EQ(user->getLoginType(), 0);
    // The word "null" as text, not an empty string.
    EXPECT_EQ(user->getProfileText1(), "null");
    EXPECT_EQ(user->getProfileText3(), "null");
    EXPECT_EQ(user->getToken(), "");
    EXPECT_EQ(user->getAvatar(), "");
}

TEST_F(UserDataTest, SettingsAddressOfTheUser)
{
    user->setUserId(1234);
    loadConfigRecords({{"settingUrl", "https://settings.example/userSetting/"}});
    // The id and a closing slash are added to the configured address.
    EXPECT_EQ(user->getSettingUrl(), "https://settings.example/userSetting/1234/");
    loadConfigRecords({});
    const std::string builtIn = user->getSettingUrl();
    // Without a configured address a built-in one is used. Its path alone is checked, so its host
    // may change without breaking the test.
    EXPECT_NE(builtIn.find("/userSetting/1234/"), std::string::npos) << builtIn;
}

} // namespace
