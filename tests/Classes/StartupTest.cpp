#include "Classes/Quorvan.h"

#include "Classes/Common/BuiltInKeys.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/GetSysInfo.h"
#include "Classes/CrashHandler/CrashHandler.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/ResourcesMgr.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/network/HttpClient.h"
#include "os/SystemFacts.h"
#include "peers/market/SideChannelBody.h"
#include "support/PackFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct ScaleCase {
    int stored;
    float interfaceScale;
    float chartScale;
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << "winNewScale " << c.stored; }

class InterfaceScale : public testing::TestWithParam<ScaleCase> {
protected:
    // The scales the start-up set go back: the next case's sheets and
    // layouts would follow them.
    void TearDown() override
    {
        Quorvan::UIScale = m_interfaceScale;
        Quorvan::ChartScale = m_chartScale;
    }

private:
    const float m_interfaceScale = Quorvan::UIScale;
    const float m_chartScale = Quorvan::ChartScale;
};

TEST_P(InterfaceScale, FollowsTheStoredChoice)
{
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setIntegerForKey("winNewScale", GetParam().stored);
    defaults->setIntegerForKey("winScale", 12345);

    EXPECT_TRUE(Quorvan::InitDirector());
    EXPECT_EQ(Quorvan::UIScale, GetParam().interfaceScale);
    EXPECT_EQ(Quorvan::ChartScale, GetParam().chartScale);
    // The stored value goes to "winScale" unchanged, and on disk.
    EXPECT_EQ(defaults->getIntegerForKey("winScale", 0), GetParam().stored);
    EXPECT_NE(readWholeFile(engine::UserDefault::getXMLFilePath())
                  .find("<winScale>" + std::to_string(GetParam().stored) + "</winScale>"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterfaceScale,
                         testing::Values(ScaleCase{2, 2.0f, 1.25f}, ScaleCase{1, 1.5f, 1.0f}, ScaleCase{0, 1.0f, 1.0f},
                                         ScaleCase{7, 1.0f, 1.0f}, ScaleCase{-1, 1.0f, 1.0f}));

// The start-up's configuration. It starts the pool of HTTP clients, which
// goes with the test: a pool left running keeps the trust settings of its
// start and serves the next test's requests with them.
class InitConfig : public testing::Test {
protected:
    // A user an earlier case signed in would be the crash reports' user.
    void SetUp() override { UserData::getInstance()->resetUser(); }
    void TearDown() override { NetClient::release(); }
};

// The configuration loads from the built pack: the databases, the client
// texts, the shared HTTP time limits, and the logger writes its lines.
TEST_F(InitConfig, LoadsEverythingFromThePack)
{
    engine::FileUtils::getInstance()->addSearchPath(packFolder());
    engine::network::HttpClient::setTimeoutForConnect(1);
    engine::network::HttpClient::setTimeoutForRead(1);

    ASSERT_TRUE(Quorvan::InitConfig());

    EXPECT_NE(LanguageDataBase::getText("quorvan"), "null");
    EXPECT_EQ(TC_Code::getCode("XAUUSD.GOODS"), "XAU");
    EXPECT_EQ(getDeviceName(), os::computerName());
    EXPECT_EQ(getInstallSource(), "homepage");
    EXPECT_EQ(getDeviceType(), "PC");
    EXPECT_EQ(getSystemVersion(), GetSysInfo().osName());
    EXPECT_EQ(NetClient::clients().size(), 3u);
    EXPECT_EQ(engine::network::HttpClient::getTimeoutForConnect(), 10);
    EXPECT_EQ(engine::network::HttpClient::getTimeoutForRead(), 30);

    std::string log;
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath() + "log/";
    for (const auto& file : std::filesystem::directory_iterator(folder))
        log += readWholeFile(file.path().string());
    EXPECT_NE(log.find("============ init config success! ============"), std::string::npos) << log;
}

// Writes the overrides file of the writable folder with the keys and values;
// the folder.
std::string writeOverrides(const std::vector<std::pair<std::string, std::string>>& values)
{
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    std::filesystem::create_directories(writable);
    CCmdPacket overrides;
    overrides.initEmpty();
    overrides.writeUInt16(uint16_t(values.size()));
    for (const auto& value : values) {
        overrides.writeString16(value.first);
        overrides.writeString16(value.second);
    }
    std::string bytes(reinterpret_cast<const char*>(overrides.getData()), size_t(overrides.getLength()));
    for (char& byte : bytes)
        byte = char(byte ^ DataBaseFiles::kXorKey);
    writeWholeFile(writable + DataBaseFiles::kExconfig, bytes);
    return writable;
}

// The crash handler uploads to the addresses of the overrides file, which
// the start-up reads after the pack's configuration, and names the user
// signed in at the time.
TEST_F(InitConfig, CrashReportsTakeTheOverridesAndTheSignedInUser)
{
    engine::FileUtils::getInstance()->addSearchPath(packFolder());
    const std::string writable = writeOverrides({{"uploaddmp", "https://a.example/dumps/|https://b.example/dumps/"}});

    ASSERT_TRUE(Quorvan::InitConfig());
    EXPECT_EQ(crashUploadAddresses(),
              (std::vector<std::string>{"https://a.example/dumps/", "https://b.example/dumps/"}));
    UserData* user = UserData::getInstance();
    EXPECT_EQ(crashUserId(), 0u);
    user->setUserId(4321);
    EXPECT_EQ(crashUserId(), 4321u);
    user->resetUser();
    EXPECT_EQ(crashUserId(), 0u);
    std::filesystem::remove(writable + DataBaseFiles::kExconfig);
}

// The keys that scramble the user's files are settings: the configuration
// replaces them, and without a value there the built-in ones stay. The bank
// side channels' key comes from the configuration alone: the shipped one
// carries the local bank service's, "exconfig.xc" replaces it.
TEST_F(InitConfig, TheConfigurationMayReplaceTheBuiltInKeys)
{
    engine::FileUtils::getInstance()->addSearchPath(packFolder());
    const std::string scrambler = BuiltInKeys::scramblerKey();
    const std::string device = BuiltInKeys::deviceKey();
    const std::string sideChannel = BuiltInKeys::sideChannelKey();
    BuiltInKeys::setSideChannelKey("");
    ASSERT_TRUE(Quorvan::InitConfig());
    EXPECT_EQ(BuiltInKeys::scramblerKey(), scrambler);
    EXPECT_EQ(BuiltInKeys::deviceKey(), device);
    EXPECT_EQ(BuiltInKeys::sideChannelKey(), peers::SideChannelBody::kKey);

    const std::string writable = writeOverrides({{BuiltInKeys::ScramblerKeySetting, "configured scrambler"},
                                                 {BuiltInKeys::DeviceKeySetting, "configured device"},
                                                 {BuiltInKeys::SideChannelKeySetting, "configured1side2"}});
    ASSERT_TRUE(Quorvan::InitConfig());
    EXPECT_EQ(BuiltInKeys::scramblerKey(), "configured scrambler");
    EXPECT_EQ(BuiltInKeys::deviceKey(), "configured device");
    EXPECT_EQ(BuiltInKeys::sideChannelKey(), "configured1side2");
    std::filesystem::remove(writable + DataBaseFiles::kExconfig);
    BuiltInKeys::setScramblerKey(scrambler);
    BuiltInKeys::setDeviceKey(device);
    BuiltInKeys::setSideChannelKey(sideChannel);
}

// The services' start. The trade link it makes pumps on the scheduler of
// this case's Director: it goes with the case, before that Director does.
class InitServices : public testing::Test {
protected:
    void TearDown() override
    {
        CHandleTransactionMsg::destroyInstance();
        SettingData::getInstance()->setRiseColors(nullptr);
    }
};

// After the configuration the sign-in finds its trade gateway, its reports
// and the user-data requests, the bank messages their account, and the
// settings reach the symbol store's colours of rises and falls.
TEST_F(InitServices, PutsWhatTheSignInAndTheStoresLookFor)
{
    Quorvan::InitServices();

    EXPECT_EQ(NetNeighbours::trade(), CHandleTransactionMsg::getInstance());
    EXPECT_EQ(NetNeighbours::userData(), UserDataNet::getInstance());
    EXPECT_EQ(NetNeighbours::reporter(), SessionMgr::getInstance());
    EXPECT_EQ(TradeNeighbours::bank(), BusinessManager::getInstance());

    SettingData* settings = SettingData::getInstance();
    // An earlier case may have saved the settings.
    std::filesystem::remove(SettingData::getSettingFilePath());
    for (const bool inverted : {true, false}) {
        settings->inverColor.set(inverted);
        settings->loadSetting();  // no settings file: the present value goes out
        EXPECT_EQ(StockInfo::getRiseColorMode(), inverted ? 1 : 0);
    }
}

struct SoundCase {
    const char* name;
    bool switchOn;
    bool withPath;
    bool plays;
};
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class SoundSwitch : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundSwitch, DecidesWhetherASoundPlays)
{
    engine::FileUtils::getInstance()->addSearchPath(packFolder());
    ASSERT_TRUE(ResourcesMgr::getInstance()->loadExtenData());
    // In the test program's home, which outlives the sound's decoding.
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "click.mp3";
    ASSERT_TRUE(ResourcesMgr::getInstance()->saveExtenFile("res/audio/click.mp3", path));
    SettingData::getInstance()->sound.set(GetParam().switchOn);

    const int id = playEffectIfEnabled(GetParam().withPath ? path.c_str() : nullptr);
    if (GetParam().plays)
        EXPECT_NE(id, engine::experimental::AudioEngine::INVALID_AUDIO_ID);
    else
        EXPECT_EQ(id, engine::experimental::AudioEngine::INVALID_AUDIO_ID);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundSwitch,
                         testing::Values(SoundCase{"on", true, true, true}, SoundCase{"off", false, true, false},
                                         SoundCase{"noPath", true, false, false}),
                         [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace
