// JSON as the web services, the gateway and the settings file give it: the
// settings document (read as the file is, and as a downloaded reply), chart
// layout templates, the symbol list (packed as it is downloaded), the hot
// symbols' reply, a broadcast's event message and an indicator's releases, each through the readers'
// type and range checks. Replies are far longer than the fuzzer's usual
// inputs: they may grow to a MiB.
#include "support/Gzip.h"

#include "Classes/CaptureReleases.h"
#include "Classes/Common/JsonParse.h"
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

// The input length the fuzzer may reach, unless its command line says
// otherwise (a later -max_len wins).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> arguments;
    static char maxLength[] = "-max_len=1048576";
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), maxLength);
    arguments.push_back(nullptr);
    *argc = int(arguments.size() - 1);
    *argv = arguments.data();
    return 0;
}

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
    std::vector<CaptureRecord> releases;
    std::string error;
    CaptureReleases::parse(text, "USDJPY.FXCM", releases, error);
    if (!parseJson(document, text.data(), text.size()))
        return 0;
    settings->loadSettingFromData(&document);
    if (document.IsObject())
        settings->applyDownloadedSettings(document);
    std::vector<ChartLayoutTemplate> templates;
    parseLayoutTemplates("layouts", &document, templates, size % 2 == 0);
    return 0;
}
