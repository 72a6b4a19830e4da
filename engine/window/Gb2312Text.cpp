/*
 * Converts GB2312 text with os::convertEncoding into a caller's buffer, or into a string by way of
 * such a buffer.
 */
#include "engine/window/Gb2312Text.h"

#include "os/TextEncoding.h"

#include <cstring>
#include <vector>

namespace engine {

int gb2312ToUtf8(const char* text, size_t length, char* output, size_t outputSize)
{
    if (!text || !output || outputSize == 0)
        return -1;
    std::string utf8;
    // The + 1 counts the terminating zero: 4 bytes of UTF-8 need an outputSize of 5.
    if (!os::convertEncoding("gb2312", "utf-8", text, length, utf8) || utf8.size() + 1 > outputSize) {
        output[0] = '\0';
        return -1;
    }
    std::memcpy(output, utf8.c_str(), utf8.size() + 1);
    return int(utf8.size());
}

std::string gb2312StringToUtf8(const std::string& text)
{
    // The 2 extra bytes keep the buffer usable for empty text, as an outputSize of 0 is refused.
    std::vector<char> buffer(text.size() * 2 + 2);
    const int length = gb2312ToUtf8(text.data(), text.size(), buffer.data(), buffer.size());
    return length < 0 ? std::string() : std::string(buffer.data(), size_t(length));
}

}  // namespace engine
