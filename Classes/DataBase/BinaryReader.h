#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Shared routines for bytes, files and texts that the stores, panels and the
// start-up use. None keeps state.
class BinaryReader {
public:
    // Byte i ^= key[i mod key length], in place; its own inverse. An empty key
    // selects the built-in scrambler key (BuiltInKeys).
    static void XorWithKey(uint8_t* buffer, uint32_t count, const std::string& key);
    // The same with every key byte shifted right by two as a signed byte (a
    // key byte with its top bit set gives the two top bits set).
    static void XorDataWithKey(uint8_t* bytes, uint32_t count, const std::string& key);

    // Converts between the named code pages ("gb2312", "utf-8", ...). The
    // output is zeroed first and always keeps a zero byte at its end. 0 on
    // success, -1 when the converter cannot be opened, the input is not valid
    // in its code page or the output is too small.
    static int CodeConvert(const char* from, const char* to, const char* input, size_t inputLength,
                           char* output, size_t outputSize);
    // The converted text up to its first zero byte; "" when the conversion fails.
    static std::string Gb2312ToUtf8(const std::string& text);
    static std::string Utf8ToGb2312(const std::string& text);
};
