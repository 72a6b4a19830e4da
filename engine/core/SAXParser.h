#pragma once

#include <cstddef>
#include <string>

namespace engine {

class SAXDelegator;

// Feeds the events of an XML text to a delegator.
class SAXParser {
public:
    void setDelegator(SAXDelegator* delegator) { m_delegator = delegator; }

    // Reads the whole file and parses it; false when it is empty or unreadable.
    bool parse(const std::string& filename);
    // Parses the whole document first, then walks it; what a malformed text
    // still yields is delivered. True when the walk completed.
    bool parse(const char* xmlData, size_t dataLength);
    // The fast parser, for markup made in memory: events arrive as the text
    // is read; false when it rejects the markup, after the events that came
    // before the fault. The caller's bytes are neither changed nor read past
    // the length.
    bool parseIntrusive(const char* xmlData, size_t dataLength);

private:
    SAXDelegator* m_delegator = nullptr;
};

}  // namespace engine
