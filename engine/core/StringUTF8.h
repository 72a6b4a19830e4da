#pragma once

#include <string>
#include <vector>

namespace engine {
namespace StringUtils {

// A text held as a list of characters (each the string of its UTF-8 bytes),
// for editing by character position. Text that is not legal UTF-8 gives an
// empty list.
class StringUTF8 {
public:
    StringUTF8() = default;
    explicit StringUTF8(const std::string& text) { replace(text); }

    void replace(const std::string& text);

    size_t length() const { return m_chars.size(); }
    // The bytes of the character at the position; "" at or past the end.
    std::string charAt(size_t position) const;
    // Inserts before the position (at length() it appends); false, with
    // nothing changed, past the end.
    bool insert(size_t position, const std::string& text);
    bool insert(size_t position, const StringUTF8& text);
    // False at or past the end.
    bool deleteChar(size_t position);
    // All characters joined.
    std::string getAsCharSequence() const;

private:
    std::vector<std::string> m_chars;
};

}  // namespace StringUtils
}  // namespace engine
