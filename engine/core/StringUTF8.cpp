/*
 * Splits a text into one string for each UTF-8 character, so that edits by position become plain
 * vector operations on the list. Text passed as a string goes through replace first, which does
 * the splitting; joining the list gives the bytes back.
 */
#include "engine/core/StringUTF8.h"

#include "engine/core/StringUtils.h"
#include "engine/core/UTF8Sequence.h"

#include <cstddef>

namespace engine {
namespace StringUtils {

void StringUTF8::replace(const std::string& text)
{
    m_chars.clear();
    // A count of 0 also stands for illegal text, so the loop below meets only whole sequences and
    // its lengths add up exactly to the text's size.
    if (getCharacterCountInUTF8String(text) == 0)
        return;
    for (size_t i = 0; i < text.size();) {
        auto length = size_t(utf8SequenceLength(static_cast<unsigned char>(text[i])));
        m_chars.push_back(text.substr(i, length));
        i += length;
    }
}

std::string StringUTF8::charAt(size_t position) const
{
    return position < m_chars.size() ? m_chars[position] : std::string();
}

bool StringUTF8::insert(size_t position, const std::string& text) { return insert(position, StringUTF8(text)); }

bool StringUTF8::insert(size_t position, const StringUTF8& text)
{
    if (position > m_chars.size())
        return false;
    // Position equal to the list's length is the end iterator, which makes this an append.
    m_chars.insert(m_chars.begin() + std::ptrdiff_t(position), text.m_chars.begin(), text.m_chars.end());
    return true;
}

bool StringUTF8::deleteChar(size_t position)
{
    if (position >= m_chars.size())
        return false;
    m_chars.erase(m_chars.begin() + std::ptrdiff_t(position));
    return true;
}

std::string StringUTF8::getAsCharSequence() const
{
    std::string text;
    for (const std::string& ch : m_chars)
        text += ch;
    return text;
}

}  // namespace StringUtils
}  // namespace engine
