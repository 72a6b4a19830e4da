/*
 * Exercises the configuration store from loading a table to applying an overrides file on top of
 * it. Most tests convert a source text to database bytes and load them. Others write the records
 * by hand, a 16-bit count followed by key and value texts, where the converter would refuse or
 * change the input. The store is static and keeps its contents between tests, so tests load their
 * own table before looking values up. The overrides path differs from loading: it merges into the
 * table, refuses some records one by one, and does not renew the held login addresses.
 */
#include "Classes/DataBase/ConfigDataBase.h"

#include "Classes/DataBase/DataBaseFiles.h"
#include "DataBaseTestSupport.h"
#include "engine/core/FileUtils.h"
#include "tools/xcgen/ConfigSource.h"

#include <gtest/gtest.h>

#include <set>

namespace {

bool loadConfigText(const std::string& text)
{
    // The temporary stream owns a copy of the bytes and lives until the end of the full
    // expression, so it is still valid while loadConfig reads it.
    return ConfigDataBase::loadConfig(*streamOf(databaseOf(XcKind::Config, text)));
}

// The overrides file as it lies in the writable folder: scrambled with the
// databases' key.
std::string scrambledExconfig(const std::string& text)
{
    // XOR with one key byte is its own inverse, so the same loop that would unscramble a file
    // produces the scrambled form here.
    Bytes bytes = databaseOf(XcKind::Config, text);
    for (uint8_t& byte : bytes)
        byte ^= DataBaseFiles::kXorKey;
    return std::string(bytes.begin(), bytes.end());
}

class ConfigDataBaseTest : public testing::Test {
protected:
    // FileUtils is a singleton, so the instance a test used is dropped rather than carried into
    // the next one.
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    TempFolder temp;
};

TEST_F(ConfigDataBaseTest, ValuesAsStoredAndTheLaterOfTwoRecords)
{
    // The source refuses a key given twice, so the records are written by hand.
    CCmdPacket packet;
    // The count of 3 stands for pairs, hence the six texts below. Reading starts at the packet's
    // current position, so it has to be rewound before loading.
    packet.initEmpty();
    packet.writeUInt16(3);
    for (const char* text : {"stockList", "first", "contractUrl", "", "stockList", "second"})
        packet.writeString16(text);
    packet.seek(0);
    ASSERT_TRUE(ConfigDataBase::loadConfig(packet));

    // The later record wins for a repeated key. A stored empty value is a value, so the default is
    // not used for it, and keys are compared with their case.
    EXPECT_EQ(ConfigDataBase::getString("stockList", "default"), "second");
    EXPECT_EQ(ConfigDataBase::getString("contractUrl", "%s/%s"), "");
    EXPECT_EQ(ConfigDataBase::getString("StockList", "default"), "default");
}

TEST_F(ConfigDataBaseTest, GetBoolReadsADecimalInteger)
{
    // Only the leading integer counts, and a result other than zero is true: "5x" reads as 5 and
    // gives true, while "x5" has no leading digits, reads as 0 and gives false.
    const std::pair<const char*, bool> values[] = {
        {"1", true},  {"-3", true},  {" 2", true}, {"5x", true},  {"+7", true},
        {"0", false}, {"ab", false}, {"", false},  {"-0", false}, {"x5", false},
    };
    // Leading blanks of a value are trimmed by the source, so the records are
    // written by hand to keep them.
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(uint16_t(std::size(values)));
    for (size_t i = 0; i < std::size(values); ++i) {
        packet.writeString16("k" + std::to_string(i));
        packet.writeString16(values[i].first);
    }
    packet.seek(0);
    ASSERT_TRUE(ConfigDataBase::loadConfig(packet));
    for (size_t i = 0; i < std::size(values); ++i) {
        // The default handed in is the opposite of the expected result, so a lookup that fell back
        // on the default would fail here.
        EXPECT_EQ(ConfigDataBase::getBool("k" + std::to_string(i), !values[i].second), values[i].second)
            << "\"" << values[i].first << "\"";
    }
    EXPECT_TRUE(ConfigDataBase::getBool("absent", true));
    EXPECT_FALSE(ConfigDataBase::getBool("absent", false));
}

TEST_F(ConfigDataBaseTest, LoadingDerivesTheHeldAddresses)
{
    // The upload entry is a list divided by bars. Its empty pieces must not become addresses: the
    // value below holds two, despite the doubled bar and the bars at its ends.
    ASSERT_TRUE(loadConfigText("historyKlineOss = https://h/\n"
                               "loginServerUrl = https://login/\n"
                               "loginUserDataUrl = https://data/\n"
                               "uploaddmp = |https://a/||https://b/|\n"));
    EXPECT_EQ(ConfigDataBase::getHistoryFileOss(), "https://h/");
    EXPECT_EQ(ConfigDataBase::getLoginUrl(), "https://login/");
    EXPECT_EQ(ConfigDataBase::getUserDataUrl(), "https://data/");
    // The getter picks among the listed addresses from call to call. If both are equally likely,
    // the chance that 100 calls return just one of them is 2 to the power of -99.
    std::set<std::string> chosen;
    for (int i = 0; i < 100; ++i)
        chosen.insert(ConfigDataBase::getUploadDmpUrl());
    EXPECT_EQ(chosen, (std::set<std::string>{"https://a/", "https://b/"}));

    // A table without them: the login addresses and the upload list empty
    // out, the history base keeps what it had.
    AppLogCapture log;
    ASSERT_TRUE(loadConfigText("stockList = x\n"));
    EXPECT_EQ(ConfigDataBase::getHistoryFileOss(), "https://h/");
    EXPECT_EQ(ConfigDataBase::getLoginUrl(), "");
    EXPECT_EQ(ConfigDataBase::getUserDataUrl(), "");
    EXPECT_EQ(ConfigDataBase::getUploadDmpUrl(), "");
    // One log line is expected for the load and the lookup together.
    EXPECT_EQ(countOf(log.text(), "error load upload dmg url!!!!"), 1);
}

TEST_F(ConfigDataBaseTest, SettersIgnoreEmptyAddresses)
{
    // Starts from known addresses, so that an empty string getting through a setter would show as
    // a lost value.
    ASSERT_TRUE(loadConfigText("historyKlineOss = https://h/\nloginServerUrl = https://login/\n"
                               "loginUserDataUrl = https://data/\n"));
    for (auto setter : {ConfigDataBase::setHistoryFileOss, ConfigDataBase::setLoginUrl, ConfigDataBase::setUserDataUrl,
                        ConfigDataBase::setIpv6Url})
        setter("");
    EXPECT_EQ(ConfigDataBase::getHistoryFileOss(), "https://h/");
    EXPECT_EQ(ConfigDataBase::getLoginUrl(), "https://login/");
    EXPECT_EQ(ConfigDataBase::getUserDataUrl(), "https://data/");
    // This test has not set the IPv6 address at this point, so the check needs one to be present
    // already, and the empty string must not have wiped it.
    EXPECT_FALSE(ConfigDataBase::getIpv6Url().empty());

    ConfigDataBase::setHistoryFileOss("https://oss/");
    ConfigDataBase::setLoginUrl("https://login2/");
    ConfigDataBase::setUserDataUrl("https://data2/");
    ConfigDataBase::setIpv6Url("ipv6.host");
    EXPECT_EQ(ConfigDataBase::getHistoryFileOss(), "https://oss/");
    EXPECT_EQ(ConfigDataBase::getLoginUrl(), "https://login2/");
    EXPECT_EQ(ConfigDataBase::getUserDataUrl(), "https://data2/");
    EXPECT_EQ(ConfigDataBase::getIpv6Url(), "ipv6.host");
}

TEST_F(ConfigDataBaseTest, ExconfigOverridesValuesButNotTheHeldLoginAddresses)
{
    // The overrides file is merged over this table: checkUpdate changes, showAD is new and
    // stockList, which the file leaves out, stays.
    ASSERT_TRUE(loadConfigText("historyKlineOss = https://h/\nloginServerUrl = https://login/\n"
                               "checkUpdate = 1\nstockList = https://list\n"));
    const std::string path = temp.write("exconfig.xc", scrambledExconfig("historyKlineOss = https://h2/\n"
                                                                         "loginServerUrl = https://other/\n"
                                                                         "checkUpdate = 0\n"
                                                                         "showAD = 1\n"));
    ASSERT_TRUE(ConfigDataBase::initExconfig(path));
    // The lookup by key sees the override, but the login address derived when the table was loaded
    // stays in force. The history base does follow the override.
    EXPECT_EQ(ConfigDataBase::getString("loginServerUrl", ""), "https://other/");
    EXPECT_EQ(ConfigDataBase::getLoginUrl(), "https://login/");
    EXPECT_EQ(ConfigDataBase::getHistoryFileOss(), "https://h2/");
    EXPECT_FALSE(ConfigDataBase::getBool("checkUpdate", true));
    EXPECT_TRUE(ConfigDataBase::getBool("showAD", false));
    EXPECT_EQ(ConfigDataBase::getString("stockList", ""), "https://list");
}

TEST_F(ConfigDataBaseTest, ExconfigMayNotRedirectTheUpdater)
{
    // The update address is the protected key. Its record is skipped and logged, while the other
    // record of the same file is still applied and the call succeeds.
    ASSERT_TRUE(loadConfigText("winVerUrl = https://127.0.0.1/ver3000/win32ver.file\n"));
    AppLogCapture log;
    const std::string path = temp.write("exconfig.xc", scrambledExconfig("winVerUrl = https://elsewhere/evil.file\n"
                                                                         "stockList = https://list\n"));
    ASSERT_TRUE(ConfigDataBase::initExconfig(path));
    EXPECT_EQ(ConfigDataBase::getString(ConfigDataBase::kUpdateCheckKey, ""),
              "https://127.0.0.1/ver3000/win32ver.file");
    EXPECT_EQ(ConfigDataBase::getString("stockList", ""), "https://list");
    EXPECT_EQ(countOf(log.text(), "exconfig may not change winVerUrl, ignored"), 1);
}

// A garbled override must not become binary bytes in a setting: a value
// (or key) that is not UTF-8 text is refused with a line in the log, and
// the value before it stays.
TEST_F(ConfigDataBaseTest, ExconfigRefusesWhatIsNotText)
{
    // One value for each way to fail: bytes that UTF-8 does not use, a lead byte without its
    // continuation, an overlong form, an encoded surrogate and three control characters. The value
    // with a NUL gives its length of 5, as a plain literal would end at the NUL. "def" is a
    // literal of its own because the \x01 escape would otherwise swallow those hex digits.
    const std::pair<const char*, std::string> refused[] = {
        {"invalidBytes", "\xff\xfe"},         {"cutSequence", "https://h\xc3"},
        {"overlong", "\xc0\xaf"},            {"surrogate", "\xed\xa0\x80"},
        {"controlCharacter", "abc\x01" "def"}, {"nul", std::string("ab\0cd", 5)},
        {"delete", "a\x7f"},
    };
    // A tab passes although it is a control character, and an empty value is a valid override.
    const std::pair<const char*, std::string> accepted[] = {
        {"chinese", "\xe5\x9b\xbd\xe5\x86\x85"}, {"tab", "a\tb"}, {"empty", ""}};
    // Every key gets a value beforehand, so a refused override can be told from a key that was not
    // there.
    std::string builtIn;
    for (const auto& [key, value] : refused)
        builtIn += std::string(key) + " = built-in\n";
    for (const auto& [key, value] : accepted)
        builtIn += std::string(key) + " = built-in\n";
    ASSERT_TRUE(loadConfigText(builtIn));

    // The source would refuse such values, so the records are written by hand.
    CCmdPacket packet;
    packet.initEmpty();
    // The extra one is the record with the unreadable key, written last.
    packet.writeUInt16(uint16_t(std::size(refused) + std::size(accepted) + 1));
    for (const auto& [key, value] : refused) {
        packet.writeString16(key);
        packet.writeString16(value);
    }
    for (const auto& [key, value] : accepted) {
        packet.writeString16(key);
        packet.writeString16(value);
    }
    packet.writeString16("bad\xffkey");
    packet.writeString16("value");
    packet.seek(0);
    AppLogCapture log;
    // Refused records do not make the whole call fail.
    ASSERT_TRUE(ConfigDataBase::applyExconfig(packet));

    for (const auto& [key, value] : refused) {
        EXPECT_EQ(ConfigDataBase::getString(key, ""), "built-in") << key;
        EXPECT_EQ(countOf(log.text(), std::string("exconfig value of ") + key + " is not UTF-8 text, ignored"), 1)
            << key;
    }
    for (const auto& [key, value] : accepted)
        EXPECT_EQ(ConfigDataBase::getString(key, ""), value) << key;
    EXPECT_EQ(ConfigDataBase::getString("bad\xffkey", "absent"), "absent");
    EXPECT_EQ(countOf(log.text(), "exconfig key is not UTF-8 text, ignored"), 1);
}

TEST_F(ConfigDataBaseTest, UnreadableOrDamagedExconfigChangesNothing)
{
    ASSERT_TRUE(loadConfigText("stockList = https://list\n"));
    // The first case is a file that does not exist, the second one that exists but holds no bytes.
    EXPECT_FALSE(ConfigDataBase::initExconfig(temp.path("exconfig.xc")));
    temp.write("empty.xc", "");
    EXPECT_FALSE(ConfigDataBase::initExconfig(temp.path("empty.xc")));
    const std::string good = scrambledExconfig("stockList = https://other\n");
    // Without its last byte, the final value's length reaches one past the end of the data.
    temp.write("cut.xc", good.substr(0, good.size() - 1));
    EXPECT_FALSE(ConfigDataBase::initExconfig(temp.path("cut.xc")));
    // Unscrambled bytes read as nonsense lengths.
    Bytes plain = databaseOf(XcKind::Config, "stockList = https://other\n");
    temp.write("plain.xc", std::string(plain.begin(), plain.end()));
    EXPECT_FALSE(ConfigDataBase::initExconfig(temp.path("plain.xc")));
    EXPECT_EQ(ConfigDataBase::getString("stockList", ""), "https://list");
}

TEST_F(ConfigDataBaseTest, DamagedTablesAreRefusedWhole)
{
    ASSERT_TRUE(loadConfigText("stockList = https://list\nloginServerUrl = https://login/\n"));
    // Both values differ from the loaded ones, and the login address is empty. A reader that
    // stored records before finding the damage would therefore show up in the table or in the held
    // address.
    const Bytes good = databaseOf(XcKind::Config, "stockList = https://changed\nloginServerUrl = \n");
    // The copies include every shorter prefix, down to no bytes at all. Both ways in must refuse
    // them without changing a single value.
    for (const Bytes& damaged : damagedCopies(good)) {
        EXPECT_FALSE(ConfigDataBase::loadConfig(*streamOf(damaged))) << damaged.size();
        EXPECT_FALSE(ConfigDataBase::applyExconfig(*streamOf(damaged))) << damaged.size();
    }
    EXPECT_EQ(ConfigDataBase::getString("stockList", ""), "https://list");
    EXPECT_EQ(ConfigDataBase::getLoginUrl(), "https://login/");
}

TEST_F(ConfigDataBaseTest, RealConfigurationPointsOnlyAtTheLocalPeers)
{
    // The shipped source is read twice: once through the converter into the store, and once by the
    // parser, which gives access to the port variables.
    const std::string text = realSource("config.txt");
    ASSERT_TRUE(loadConfigText(text));
    ConfigSource source;
    std::string error;
    ASSERT_TRUE(parseConfigSource(text, source, error)) << error;
    // Ports up to 1024 are refused, which keeps the local peers clear of the privileged range.
    for (const char* port : {"webPort", "quoteGatewayPort", "tradeGatewayPort"})
        EXPECT_GT(std::stoi(source.variable(port)), 1024) << port;

    // The slash closes the port number, so an address whose longer port merely begins with the
    // same digits does not pass as a match.
    const std::string web = "https://127.0.0.1:" + source.variable("webPort") + "/";
    for (const auto& entry : source.entries) {
        // An address anywhere in a value is enough to require the prefix at the value's start, so
        // an entry with other text in front of its address fails.
        if (entry.second.find("://") != std::string::npos) {
            EXPECT_EQ(entry.second.compare(0, web.size(), web), 0) << entry.first << " = " << entry.second;
        }
    }
    EXPECT_EQ(ConfigDataBase::getLoginUrl(), web + "account/");
    EXPECT_EQ(ConfigDataBase::getString("winVerUrl", ""), web + "ver3000/win32ver.file");
    EXPECT_TRUE(ConfigDataBase::getBool("checkUpdate", false));
    EXPECT_EQ(ConfigDataBase::getUploadDmpUrl(), web + "crash/upload");
}

} // namespace
