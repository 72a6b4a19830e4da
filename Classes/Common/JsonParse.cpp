#include "Classes/Common/JsonParse.h"

#include "Classes/DebugModule/ILogManager.h"

#include <rapidjson/document.h>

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
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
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
