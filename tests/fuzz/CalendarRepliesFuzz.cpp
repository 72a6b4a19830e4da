// The replies of the economic-calendar and news-flash services as their
// readers take them. The first byte picks the reply, the rest is its body:
// 0 releases, 1 events, 2 holidays (through the calendar client's handlers
// into the calendar store), 3 a news page or a live item (every element
// through the release fields, the picture reader, the tag stripping and the
// time reader of the news page).
#include "FuzzHome.h"

#include "Classes/Common/JsonParse.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/News/NewsPanel.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Handler = void (CalendarNet::*)(CalendarNet::HttpClient*, CalendarNet::HttpResponse*);

// The handler with the body, as the reply to the latest request of its kind
// (no request went out: the latest day is still "").
void calendarReply(Handler handler, const std::string& body)
{
    auto* request = new engine::network::HttpRequest();
    request->setTag("");
    auto* response = new engine::network::HttpResponse(request, nullptr);
    response->setSucceed(true);
    response->setResponseCode(200);
    response->setResponseData(std::vector<char>(body.begin(), body.end()));
    (CalendarNet::getInstance()->*handler)(nullptr, response);
    response->release();
    request->release();
    CalendarData::getInstance()->clearDays();
}

void newsElement(const rapidjson::Value& item)
{
    if (!item.IsObject())
        return;
    auto data = item.FindMember("data");
    const rapidjson::Value& release = data != item.MemberEnd() && data->value.IsObject() ? data->value : item;
    std::vector<std::string> fields;
    NewsPanel::makeDataFields(release, jsonInt(item, "type"), jsonInt(item, "important"), jsonText(item, "time"),
                              jsonText(item, "id"), fields);
    if (fields.size() != 16)
        std::abort();
    const std::string content = jsonText(release, "content");
    std::string image, link;
    NewsPanel::parseImgContent(content, image, link);
    if (ReplaceBrTags(content).size() > content.size())
        std::abort();
    NewsPanel::parseNewsTime(jsonText(item, "time"));
}

void newsReply(const std::string& body)
{
    rapidjson::Document json;
    if (!parseJson(json, body.data(), body.size()) || !json.IsObject())
        return;
    newsElement(json);
    auto data = json.FindMember("data");
    if (data != json.MemberEnd() && data->value.IsArray())
        for (const rapidjson::Value& item : data->value.GetArray())
            newsElement(item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        fuzzHome();
        return true;
    }();
    if (!ready || size == 0)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: calendarReply(&CalendarNet::onRiliDataCallback, body); break;
    case 1: calendarReply(&CalendarNet::onRiliEventCallback, body); break;
    case 2: calendarReply(&CalendarNet::onHolidayRiliCallback, body); break;
    default: newsReply(body); break;
    }
    return 0;
}
