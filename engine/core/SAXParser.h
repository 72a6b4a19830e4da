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
    // The fast parser, for markup made in memory. The whole text is checked
    // before any event: false, with no events, when it rejects the markup.
    bool parseIntrusive(const char* xmlData, size_t dataLength);

private:
    SAXDelegator* m_delegator = nullptr;
};

}  // namespace engine
