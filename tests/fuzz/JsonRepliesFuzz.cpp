// JSON as the web services, the gateway and the settings file give it: the
// settings document (read as the file is, and as a downloaded reply), chart
// layout templates, the symbol list (packed as it is downloaded), the hot
// symbols' reply and a broadcast's event message, each through the readers'
// type and range checks.
#include "support/Gzip.h"

#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/LayoutTemplateJson.h"
#include "Classes/DataBase/SearchHistory.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/DataBase/SymbolListParser.h"
#include "Classes/UIModule/PopuPanel/EventMessage.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SettingData* settings = [] {
        SettingData::getInstance()->initItems();
        return SettingData::getInstance();
    }();
    rapidjson::Document document;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<uint8_t> packed = compressed(text);
    SymbolListParser::parse(packed.data(), packed.size());
    SearchHistory::getInstance()->setHotSymbols(text);
    EventMessage::liveTitle(text);
    if (document.Parse(text.data(), text.size()).HasParseError())
        return 0;
    settings->loadSettingFromData(&document);
    if (document.IsObject())
        settings->applyDownloadedSettings(document);
    std::vector<ChartLayoutTemplate> templates;
    parseLayoutTemplates("layouts", &document, templates, size % 2 == 0);
    return 0;
}
