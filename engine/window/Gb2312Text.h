#pragma once

#include <cstddef>
#include <string>

namespace engine {

// GB2312 text (as older Chinese files and peers hold it) in UTF-8. The
// result is written with a terminating zero into the buffer of `outputSize`
// bytes; its length without the zero, or -1 when the text is not GB2312 or
// does not fit whole.
int gb2312ToUtf8(const char* text, size_t length, char* output, size_t outputSize);
// The same into a string, through a buffer of twice the length plus 2
// (enough for any GB2312 text); empty when the text is not GB2312.
std::string gb2312StringToUtf8(const std::string& text);

}  // namespace engine
