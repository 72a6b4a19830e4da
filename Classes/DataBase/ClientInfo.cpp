/*
 * Holds the texts that describe this client in one process-wide object, which the setters
 * overwrite and the getters read. The platform, application and version texts are built from one
 * another at each call, so a change to the platform name or build number shows in every text made
 * from it.
 */
#include "Classes/DataBase/ClientInfo.h"

#include "Classes/Common/BuiltInKeys.h"
#include "Classes/Common/GetSysInfo.h"
#include "Classes/Common/GlobalTables.h"
#include "os/MachineIdentity.h"
#include "os/SystemFacts.h"

#include <ctime>

namespace {

struct ClientTexts {
    std::string deviceName = BuiltInKeys::deviceKey();
    std::string installSource = Quorvan::UnknownText;
    std::string deviceType = Quorvan::UnknownText;
    std::string systemVersion = Quorvan::UnknownText;
    std::string screenSize = Quorvan::UnknownText;
};

// The object is created on the first call, so its defaults are read then and not at program load.
ClientTexts& texts()
{
    static ClientTexts values;
    return values;
}

} // namespace

const std::string& getDeviceName()
{
    // This refers to the held text itself, so a later set changes what a kept reference shows.
    return texts().deviceName;
}
void setDeviceName(const std::string& name)
{
    texts().deviceName = name;
}
const std::string& getInstallSource()
{
    return texts().installSource;
}
void setInstallSource(const std::string& text)
{
    texts().installSource = text;
}
const std::string& getDeviceType()
{
    return texts().deviceType;
}
void setDeviceType(const std::string& text)
{
    texts().deviceType = text;
}
const std::string& getSystemVersion()
{
    return texts().systemVersion;
}
void setSystemVersion(const std::string& text)
{
    texts().systemVersion = text;
}
const std::string& getScreenSize()
{
    return texts().screenSize;
}
void setScreenSize(const std::string& text)
{
    texts().screenSize = text;
}

std::string getComputerName()
{
    std::string name = os::computerName();
    // The fallback changes with the clock, so two calls a second apart give different names.
    return name.empty() ? "(unknown)." + std::to_string(time(nullptr)) : name;
}

std::string getPlatformName()
{
    return "win";
}

std::string getAppName()
{
    return "Quorvan_" + getPlatformName();
}

int getAppVersionCode()
{
    return 1117;
}

std::string getAppVersionText()
{
    return getAppName() + getAppVersionCodeText() + "20200427";
}

std::string getAppVersionCodeText() { return "(" + std::to_string(getAppVersionCode()) + ")"; }

std::string getMachineId() { return GetSysInfo::getMacAddress(); }

const std::string& getMachineKey()
{
    // Read once, on the first call, and kept until the program ends, even when it is empty.
    static const std::string key = os::machineId();
    return key;
}
