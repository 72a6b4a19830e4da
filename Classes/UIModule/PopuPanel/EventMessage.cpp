/*
 * Takes the title out of a broadcast's JSON message, and gives an empty string for anything it
 * cannot use.
 */
#include "Classes/UIModule/PopuPanel/EventMessage.h"

#include "Classes/DebugModule/ILogManager.h"

#include <rapidjson/document.h>

std::string EventMessage::liveTitle(const std::string& json)
{
    rapidjson::Document document;
    // Iterative: however deep the nesting, the parse takes no stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        APPLOG(applog::LOG_LEVEL_WARN, "json Parse failed!!!");
        return std::string();
    }
    // Valid JSON may still be an array or a bare number, and FindMember may be called on an object
    // only.
    if (!document.IsObject())
        return std::string();
    const auto title = document.FindMember("title");
    const auto live = document.FindMember("is_live");
    // A number read as an integer: 1 whatever its fraction.
    const bool isLive = live != document.MemberEnd() && live->value.IsNumber() && live->value.GetDouble() >= 1 &&
                        live->value.GetDouble() < 2;
    // is_live 1.5 passes, while 2, true or "1" gives an empty title.
    if (!isLive || title == document.MemberEnd() || !title->value.IsString())
        return std::string();
    return std::string(title->value.GetString(), title->value.GetStringLength());
}
