/*
 * Builds the version text from the application name, build number and build date, cut at 127 bytes
 * if it is longer.
 */
#include "Classes/AppVersion.h"

#include "Classes/DataBase/ClientInfo.h"

#include <cstdio>

namespace {

constexpr int kBuildNumber = 1117;
constexpr const char* kBuildDate = "20200427";

}  // namespace

int getAppVersionCode()
{
    return kBuildNumber;
}

std::string getAppVersionText()
{
    char text[128];
    std::snprintf(text, sizeof text, "%s(%d)%s", getAppName().c_str(), getAppVersionCode(), kBuildDate);
    return text;
}
