/*
 * Reads JSON text with rapidjson behind a limit on nesting. parseJson first scans the raw
 * characters with withinDepth, since the limit has to be enforced before the recursive parse
 * starts, and jsonInt and jsonText then fetch single members from the parsed document, giving 0 or
 * an empty text instead of an error.
 */
#include "Classes/Common/JsonParse.h"

#include "Classes/DebugModule/ILogManager.h"

#include <rapidjson/document.h>

#include <cmath>

namespace {

// Whether no array or object opens deeper than the bound; brackets inside
// strings do not count.
bool withinDepth(const char* text, size_t length)
{
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote doesn't end the string and an
            // escaped backslash doesn't hide the closing quote.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 64th open bracket still passes, the 65th is refused.
            if (++depth > kMaxJsonDepth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The check on depth keeps a stray closing bracket from wrapping the unsigned count;
            // mismatched brackets are left for the parser to report.
            --depth;
        }
    }
    return true;
}

}  // namespace

bool parseJson(rapidjson::Document& document, const char* text, size_t length)
{
    if (text == nullptr) {
        document.SetNull();
        return false;
    }
    if (!withinDepth(text, length)) {
        APPLOG(applog::LOG_LEVEL_WARN, "JSON text refused: it nests deeper than %d levels", int(kMaxJsonDepth));
        document.SetNull();
        return false;
    }
    return !document.Parse(text, length).HasParseError();
}

int jsonInt(const rapidjson::Value& object, const char* name)
{
    // FindMember may only be called on an object.
    if (!object.IsObject())
        return 0;
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsNumber())
        return 0;
    // Cut first, then checked, because converting a double outside the int range is undefined:
    // -3.7 gives -3, 2147483647.9 still gives 2147483647, and 2147483648 gives 0.
    const double value = std::trunc(member->value.GetDouble());
    return value >= -2147483648.0 && value <= 2147483647.0 ? int(value) : 0;
}

std::string jsonText(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject())
        return std::string();
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString())
        return std::string();
    // Passing the length keeps text after an embedded null character.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}
