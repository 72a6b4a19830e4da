#pragma once

#include <cstddef>
#include <cstdint>

// A text in a fixed buffer, built without allocating and without locks, so
// that a signal handler may use it. What does not fit is cut.
class CrashText {
public:
    static constexpr size_t kCapacity = 8192;

    CrashText& add(const char* text);
    // Decimal digits, zero-padded to width.
    CrashText& addDecimal(uint64_t value, int width = 0);
    // "0x" and 16 hexadecimal digits.
    CrashText& addHex(uint64_t value);
    void clear();

    const char* c_str() const { return m_text; }
    size_t size() const { return m_size; }
    bool full() const { return m_size == kCapacity; }

private:
    CrashText& addChar(char c);

    char m_text[kCapacity + 1] = {};
    size_t m_size = 0;
};
