/*
 * Builds text in a fixed array without allocating; both number formats and plain text go through
 * addChar, which drops what exceeds the capacity and keeps the text zero-terminated.
 */
#include "Classes/CrashHandler/CrashText.h"

CrashText& CrashText::addChar(char c)
{
    if (m_size < kCapacity) {
        m_text[m_size++] = c;
        m_text[m_size] = '\0';
    }
    return *this;
}

CrashText& CrashText::add(const char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        addChar(*text);
    return *this;
}

CrashText& CrashText::addDecimal(uint64_t value, int width)
{
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Digits come out lowest first,
    // so 305 is stored as 5, 0, 3 and added backwards.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i)
        addChar('0');
    while (count > 0)
        addChar(digits[--count]);
    return *this;
}

CrashText& CrashText::addHex(uint64_t value)
{
    add("0x");
    for (int shift = 60; shift >= 0; shift -= 4)
        addChar("0123456789abcdef"[(value >> shift) & 0xF]);
    return *this;
}

void CrashText::clear()
{
    m_size = 0;
    m_text[0] = '\0';
}
