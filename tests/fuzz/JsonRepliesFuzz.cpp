// JSON as the web services and the settings file give it: the settings
// document (read as the file is, and as a downloaded reply) and chart layout
// templates, each through the readers' type and range checks.
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/LayoutTemplateJson.h"
#include "Classes/DataBase/SettingData.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SettingData* settings = [] {
        SettingData::getInstance()->initItems();
        return SettingData::getInstance();
    }();
    rapidjson::Document document;
    if (document.Parse(reinterpret_cast<const char*>(data), size).HasParseError())
        return 0;
    settings->loadSettingFromData(&document);
    if (document.IsObject())
        settings->applyDownloadedSettings(document);
    std::vector<ChartLayoutTemplate> templates;
    parseLayoutTemplates("layouts", &document, templates, size % 2 == 0);
    return 0;
}
