#include "Classes/DataBase/BinaryReader.h"

#include "Classes/Common/BuiltInKeys.h"
#include "netcore/MsgPacket.h"

#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

const std::string& keyOrDefault(const std::string& key)
{
    return key.empty() ? BuiltInKeys::scramblerKey() : key;
}

std::string convertText(const char* from, const char* to, const std::string& text)
{
    std::vector<char> output(2 * text.size() + 2);
    if (BinaryReader::CodeConvert(from, to, text.data(), text.size(), output.data(), output.size()) != 0)
        return std::string();
    return std::string(output.data());
}

}  // namespace

void BinaryReader::XorWithKey(uint8_t* buffer, uint32_t count, const std::string& key)
{
    xorBuffer(buffer, count, keyOrDefault(key));
}

void BinaryReader::XorDataWithKey(uint8_t* bytes, uint32_t count, const std::string& key)
{
    std::string shifted = keyOrDefault(key);
    for (char& c : shifted)
        c = char(int8_t(c) >> 2);
    xorBuffer(bytes, count, shifted);
}

int BinaryReader::CodeConvert(const char* from, const char* to, const char* input, size_t inputLength,
                              char* output, size_t outputSize)
{
    if (output == nullptr || outputSize == 0)
        return -1;
    memset(output, 0, outputSize);
    iconv_t converter = iconv_open(to, from);
    if (converter == iconv_t(-1))
        return -1;
    char* in = const_cast<char*>(input);
    size_t inLeft = input != nullptr ? inputLength : 0;
    char* out = output;
    size_t outLeft = outputSize - 1;
    bool done = iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                iconv(converter, nullptr, nullptr, &out, &outLeft) != size_t(-1);
    iconv_close(converter);
    return done ? 0 : -1;
}

std::string BinaryReader::Gb2312ToUtf8(const std::string& text) { return convertText("gb2312", "utf-8", text); }

std::string BinaryReader::Utf8ToGb2312(const std::string& text) { return convertText("utf-8", "gb2312", text); }
