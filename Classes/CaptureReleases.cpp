/*
 * Turns the text of a data reply into a list of releases, and each release's figures into a small
 * direction number. parse checks the reply's own status, then reads each item through textOf and
 * stampOf and hands the texts to releaseState. A field that is missing, null or of an unexpected
 * type becomes an empty text or a zero stamp, so one odd item does not fail the whole reply. parse
 * does not call verdictValue, which combines such a state with the prices of a bar. Nothing is
 * kept between calls.
 */
#include "Classes/CaptureReleases.h"

#include "Classes/Common/JsonParse.h"
#include "Classes/DebugModule/ILogManager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace CaptureReleases {

namespace {

double rounded(const std::string& text)
{
    // strtod reads the leading number and ignores the rest, so "3.5%" gives 3.5 and an empty text
    // 0. For example 0.30004 becomes floor(3000.9) / 10000 = 0.3.
    return std::floor(std::strtod(text.c_str(), nullptr) * 10000 + 0.5) / 10000;
}

// A member as text: strings as they are, numbers written out, anything
// else (or no member) empty.
std::string textOf(const rapidjson::Value& item, const char* key)
{
    const auto member = item.FindMember(key);
    if (member == item.MemberEnd())
        return {};
    const rapidjson::Value& value = member->value;
    if (value.IsString())
        return std::string(value.GetString(), value.GetStringLength());
    if (value.IsNumber()) {
        char text[32];
        // Fifteen significant digits keep 0.3 as "0.3"; seventeen would bring out its binary
        // remainder.
        std::snprintf(text, sizeof text, "%.15g", value.GetDouble());
        return text;
    }
    return {};
}

uint32_t stampOf(const rapidjson::Value& item)
{
    const auto member = item.FindMember("pub_time_unix");
    if (member == item.MemberEnd())
        return 0;
    if (member->value.IsNumber()) {
        const double stamp = member->value.GetDouble();
        // The range is tested before the cast because converting a double that does not fit
        // uint32_t is undefined; NaN fails the test too and gives 0.
        return stamp > 0 && stamp < 4294967296.0 ? uint32_t(stamp) : 0;
    }
    return member->value.IsString() ? uint32_t(std::strtoul(member->value.GetString(), nullptr, 10)) : 0;
}

}  // namespace

bool isReversed(const std::string& code)
{
    for (const char* name : {"DXY", "USDJPY", "USDCHF"}) {
        if (code.find(name) != std::string::npos)
            return true;
    }
    return false;
}

int releaseState(const std::string& actual, const std::string& consensus, const std::string& previous,
                 bool reversed)
{
    if (actual.empty())
        return 0;
    const double value = rounded(actual);
    // With neither consensus nor previous the actual is compared with itself, which gives 3.
    const double expected = rounded(!consensus.empty() ? consensus : !previous.empty() ? previous : actual);
    const int state = value > expected ? 2 : value < expected ? 1 : 3;
    // 3 - state exchanges 1 and 2: an actual of 0.2 against 0.3 gives 1, and 2 when reversed.
    return reversed && state != 3 ? 3 - state : state;
}

int verdictValue(double open, double close, int state)
{
    if (close > open)
        return state == 1 || state == 2 ? state : 0;
    if (close < open)
        return state == 1 ? 2 : state == 2 ? 1 : 0;
    return 0;
}

bool parse(const std::string& body, const std::string& code, std::vector<CaptureRecord>& releases,
           std::string& error)
{
    rapidjson::Document json;
    if (!parseJson(json, body.data(), body.size()) || !json.IsObject()) {
        const char* reason = json.HasParseError() ? rapidjson::GetParseError_En(json.GetParseError()) : "not an object";
        APPLOG(applog::LOG_LEVEL_ERROR, "parse data failed:%s", reason);
        error = std::string("parse data failed:") + reason;
        return false;
    }
    const auto status = json.FindMember("status");
    const auto message = json.FindMember("message");
    // IsInt refuses a status sent as the text "200", and each member is tested for presence before
    // it is read.
    const bool ok = status != json.MemberEnd() && status->value.IsInt() && status->value.GetInt() == 200 &&
                    message != json.MemberEnd() && message->value.IsString() &&
                    std::string(message->value.GetString()) == "OK";
    if (!ok) {
        APPLOG(applog::LOG_LEVEL_ERROR, "request non-farm data failed.");
        error = "request non-farm data failed.";
        return false;
    }
    const bool reversed = isReversed(code);
    if (reversed)
        APPLOG(applog::LOG_LEVEL_INFO, "************* Contrary to influence:%s", code.c_str());
    // Emptied only after the checks, so a refused reply leaves the caller's list as it was.
    releases.clear();
    const auto data = json.FindMember("data");
    if (data != json.MemberEnd() && data->value.IsArray()) {
        for (const rapidjson::Value& item : data->value.GetArray()) {
            if (releases.size() >= kMaxReleases)
                break;
            if (!item.IsObject())
                continue;
            CaptureRecord release;
            release.stamp = stampOf(item);
            const std::string actual = textOf(item, "actual");
            const std::string consensus = textOf(item, "consensus");
            const std::string previous = textOf(item, "previous");
            release.state = releaseState(actual, consensus, previous, reversed);
            if (!actual.empty()) {
                const std::string when = textOf(item, "pub_time");
                const std::string name = textOf(item, "name");
                const bool swapped = reversed && release.state != 3;
                // The plain format begins with an extra %s that takes the empty string, so both
                // formats fit the same arguments.
                APPLOG(applog::LOG_LEVEL_INFO,
                       swapped ? "***Contrary to influence:%s, %s,%s,[%d],%g,%g,%g" : "%s%s,%s,[%d],%g,%g,%g",
                       swapped ? code.c_str() : "", when.c_str(), name.c_str(), release.state, rounded(actual),
                       rounded(consensus), rounded(previous));
            }
            // Items without an actual value are kept as well, with state 0.
            releases.push_back(release);
        }
    }
    APPLOG(applog::LOG_LEVEL_INFO, "parse non-farm data:%d", int(releases.size()));
    return true;
}

}  // namespace CaptureReleases
