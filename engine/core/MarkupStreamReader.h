#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class SAXDelegator;

// The in-place back end of SAXParser: reads markup from the start and hands
// each element start (once its tag is complete), text and element end to the
// delegator as soon as it is read, so that markup rejected part-way still
// delivers what came before the fault. Declarations, processing
// instructions, comments and document types give no event; CDATA is text;
// white space alone between tags is dropped; the five named entities and
// numeric character references are replaced in texts and attribute values.
// Closing tags are not compared with their opening ones.
class MarkupStreamReader {
public:
    MarkupStreamReader(void* context, SAXDelegator* delegator) : m_context(context), m_delegator(delegator) {}

    // False at the first fault (after the events before it).
    bool read(const char* text, size_t length);

private:
    bool element();
    bool contents(const std::string& name);
    bool skipSpecial();
    void text(const char* begin, const char* end);
    bool attributeValue(std::string* value);
    void decode(const char* begin, const char* end, std::string* out) const;
    void skipSpace();
    bool at(const char* literal) const;
    bool skipPast(const char* literal);

    void* m_context;
    SAXDelegator* m_delegator;
    const char* m_position = nullptr;
    const char* m_end = nullptr;
    int m_depth = 0;
    std::string m_text;
    std::vector<std::string> m_attributeTexts;
    std::vector<const char*> m_attributes;
};

}  // namespace engine
