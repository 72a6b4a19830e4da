#include "Classes/Quorvan.h"

#include "Classes/Common/BuiltInKeys.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/GetSysInfo.h"
#include "Classes/Common/UIScale.h"
#include "Classes/CrashHandler/CrashHandler.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CTradingPeriod.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/UserServices.h"
#include "Classes/ResourcesMgr.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Quorvan {

namespace {

constexpr int kHttpClients = 3;
constexpr int kConnectTimeoutSeconds = 10;
constexpr int kTransferTimeoutSeconds = 30;

std::unique_ptr<CCmdPacket> openPackEntry(const std::string& name, uint8_t key)
{
    return ResourcesMgr::getInstance()->openExtenPacket(name, key);
}

// One step of the configuration: what it loads, as the log names it when it
// fails, and the box that then tells the user, unless the step shows its own
// (the databases name themselves).
struct ConfigStep {
    const char* name;
    bool (*load)();
    void (*tellUser)();
};

void packFailed() { BinaryReader::ShowLoadResError(ResourcesMgr::kPackName); }
void configFailed() { engine::messageBox("init config failed!!!", "Quorvan"); }

// The pack, every database the program needs in the order they load, then
// the pool of HTTP clients; the first that fails stops the start.
const ConfigStep kConfigSteps[] = {
    {"the resource pack res.ext", [] { return ResourcesMgr::getInstance()->loadExtenData(); }, packFailed},
    {DataBaseFiles::kLanguage, [] { return LanguageDataBase::init(DataBaseFiles::kLanguage, true); }, nullptr},
    {DataBaseFiles::kConfig, [] { return ConfigDataBase::init(DataBaseFiles::kConfig); }, nullptr},
    {DataBaseFiles::kSkinColor, [] { return SkinDataBase::getInstance()->init(DataBaseFiles::kSkinColor); },
     nullptr},
    {DataBaseFiles::kTradingPeriods,
     [] { return CTradingPeriod::getInstance()->initDaylightTable(DataBaseFiles::kTradingPeriods); }, nullptr},
    {DataBaseFiles::kTcCode, [] { return TC_Code::init(DataBaseFiles::kTcCode); }, nullptr},
    {"the pool of HTTP clients", [] { return NetClient::init(kHttpClients); }, configFailed},
};

// The crash-upload addresses as the configuration has them once the
// overrides are applied.
void passUploadAddresses()
{
    std::vector<std::string> uploadAddresses;
    BinaryReader::SplitStringNoEmpty(ConfigDataBase::getString("uploaddmp", ""), '|', uploadAddresses);
    setCrashUploadAddresses(uploadAddresses);
}

}  // namespace

bool InitDirector()
{
    // Missing only when the writable folder cannot take the settings file:
    // the store has logged why.
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    if (defaults == nullptr)
        return false;
    const int stored = defaults->getIntegerForKey("winNewScale", 0);
    if (stored == 2) {
        UIScale = 2.0f;
        ChartScale = 1.25f;
    } else {
        UIScale = stored == 1 ? 1.5f : 1.0f;
        ChartScale = 1.0f;
    }
    defaults->setIntegerForKey("winScale", stored);
    defaults->flush();

    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    APPLOG(applog::LOG_LEVEL_INFO, "init director, scale: %f, width: %f, height: %f",
           double(std::min(window.width / 640.0f, window.height / 960.0f)), double(window.width),
           double(window.height));
    return true;
}

bool InitConfig()
{
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    applog::ILogManager* logger = applog::getLogManager();
    logger->initMainLogger((writable + "log/").c_str(), applog::LOG_LEVEL_INFO);
    unified_out::setLogLevel(applog::LOG_LEVEL_ERROR);
    logger->setAllOutputs(false, true);

    InstallCrashHandler(getAppVersionText().c_str());
    UserData::getInstance()->setUserIdListener(setCrashUserId);

    const GetSysInfo system;
    setDeviceName(getComputerName());
    setInstallSource("homepage");
    setDeviceType("PC");
    setSystemVersion(system.osName());

    DataBasePack::setOpener(openPackEntry);
    for (const ConfigStep& step : kConfigSteps) {
        if (!step.load()) {
            APPLOG(applog::LOG_LEVEL_ERROR, "************ init config failed! ************");
            APPLOG(applog::LOG_LEVEL_ERROR, "init config failed at: %s", step.name);
            if (step.tellUser != nullptr)
                step.tellUser();
            return false;
        }
    }

    ConfigDataBase::initExconfig(writable + DataBaseFiles::kExconfig);
    passUploadAddresses();
    // The configuration may replace the built-in keys; no file that they
    // scramble has been read yet.
    BuiltInKeys::setScramblerKey(ConfigDataBase::getString(BuiltInKeys::ScramblerKeySetting, ""));
    BuiltInKeys::setDeviceKey(ConfigDataBase::getString(BuiltInKeys::DeviceKeySetting, ""));
    BuiltInKeys::setSideChannelKey(ConfigDataBase::getString(BuiltInKeys::SideChannelKeySetting, ""));
    // The settings were made before the configuration was there: their
    // chart layout takes the configuration's default symbols now.
    SettingData::getInstance()->resetToDefaultLayout();

    engine::network::HttpClient::setTimeoutForConnect(kConnectTimeoutSeconds);
    engine::network::HttpClient::setTimeoutForRead(kTransferTimeoutSeconds);

    APPLOG(applog::LOG_LEVEL_INFO, "============ init config success! ============");
    return true;
}

void InitServices()
{
    registerUserServices();
    CHandleTransactionMsg::getInstance();
    BusinessManager::getInstance();
    SettingData::getInstance()->setRiseColors(StockData::getInstance());
}

}  // namespace Quorvan
