/*
 * Walks a rapidjson value recursively and appends its text to one string that the whole recursion
 * shares. appendValue picks the form by type and calls itself for array elements and member
 * values, while strings, keys and numbers go to helpers of their own. The value is only read: an
 * object is put in order through a list of pointers to its members.
 */
#include "Classes/Common/SortedJsonText.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

void appendString(std::string& out, const char* text, size_t length)
{
    out += '"';
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, because a plain char may be signed: byte 0xe2 would then be negative, pass the
        // test for control bytes and never equal 0xe2.
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (ch <= 0x1f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
                out += escaped;
            } else if (ch == 0xe2 && i + 2 < length && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                       (static_cast<unsigned char>(text[i + 2]) == 0xa8 ||
                        static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
                // The line and paragraph separators end a line in some readers.
                out += static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
                // With the loop's own step this passes all three bytes of the separator, E2 80 A8
                // or E2 80 A9.
                i += 2;
            } else {
                out += char(ch);
            }
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double number)
{
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // 17 significant digits are enough to read the same double back; 0.1 is written as
    // 0.10000000000000001. The largest double takes 23 characters, so 32 leave room for a sign.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    out += text;
}

// Integers are written whole: as a double, ids past 2^53 would be rounded.
void appendNumber(std::string& out, const rapidjson::Value& value)
{
    char text[32];
    // A number that fits both integer types takes the signed branch; only integers above 2^63 - 1
    // reach the unsigned one.
    if (value.IsInt64())
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value.GetInt64()));
    else if (value.IsUint64())
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value.GetUint64()));
    else
        return appendNumber(out, value.GetDouble());
    out += text;
}

void appendValue(std::string& out, const rapidjson::Value& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType: out += "null"; break;
    case rapidjson::kFalseType: out += "false"; break;
    case rapidjson::kTrueType: out += "true"; break;
    case rapidjson::kNumberType: appendNumber(out, value); break;
    case rapidjson::kStringType: appendString(out, value.GetString(), value.GetStringLength()); break;
    case rapidjson::kArrayType: {
        out += '[';
        bool first = true;
        for (const rapidjson::Value& element : value.GetArray()) {
            if (!first)
                out += ", ";
            first = false;
            appendValue(out, element);
        }
        out += ']';
        break;
    }
    case rapidjson::kObjectType: {
        std::vector<const rapidjson::Value::Member*> members;
        for (const auto& member : value.GetObject())
            members.push_back(&member);
        // Keys compared as bytes; a repeated key keeps its last value, as a
        // map would.
        std::stable_sort(members.begin(), members.end(), [](const auto* a, const auto* b) {
            return std::string(a->name.GetString(), a->name.GetStringLength()) <
                   std::string(b->name.GetString(), b->name.GetStringLength());
        });
        out += '{';
        bool first = true;
        for (size_t i = 0; i < members.size(); ++i) {
            const auto* member = members[i];
            // The stable sort leaves equal keys side by side in document order, so skipping each
            // one that is followed by its equal leaves the last: {"a":1,"a":2} gives {"a": 2}. The
            // skip comes before the comma, so a dropped member leaves no stray separator.
            if (i + 1 < members.size() && members[i + 1]->name == member->name)
                continue;
            if (!first)
                out += ", ";
            first = false;
            appendString(out, member->name.GetString(), member->name.GetStringLength());
            out += ": ";
            appendValue(out, member->value);
        }
        out += '}';
        break;
    }
    }
}

}  // namespace

std::string SortedJsonText(const rapidjson::Value& value)
{
    std::string out;
    appendValue(out, value);
    return out;
}
