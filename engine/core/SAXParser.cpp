/*
 * Delivers XML to a SAXDelegator in one of two ways. The parse overloads build a tinyxml2 document
 * and walk it with a visitor that turns nodes into start, end and text events; parseIntrusive
 * gives the text to MarkupStreamReader instead. The delegator must be set before parsing, since
 * the visitor calls it without a check.
 */
#include "engine/core/SAXParser.h"

#include "engine/core/FileUtils.h"
#include "engine/core/MarkupStreamReader.h"
#include "engine/core/SAXDelegator.h"

#include <tinyxml2.h>

#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Walks a tinyxml2 document and hands each element and text to the delegator.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    XmlSaxHander(SAXParser* parser, SAXDelegator* delegator) : m_parser(parser), m_delegator(delegator) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override
    {
        // The pointers refer to strings of the document, which is gone once parse returns, so a
        // delegator that keeps a name or value has to copy it.
        std::vector<const char*> attributes;
        for (; attribute; attribute = attribute->Next()) {
            attributes.push_back(attribute->Name());
            attributes.push_back(attribute->Value());
        }
        // Added even without attributes, so the delegator then gets a list holding just the null
        // entry.
        attributes.push_back(nullptr);
        m_delegator->startElement(m_parser, element.Value(), attributes.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override
    {
        m_delegator->endElement(m_parser, element.Value());
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override
    {
        m_delegator->textHandler(m_parser, text.Value(), strlen(text.Value()));
        return true;
    }

private:
    SAXParser* m_parser;
    SAXDelegator* m_delegator;
};

}  // namespace

bool SAXParser::parse(const std::string& filename)
{
    // Stays alive until the inner parse returns, since that gets only a pointer to the bytes.
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    if (data.isNull())
        return false;
    return parse(reinterpret_cast<const char*>(data.getBytes()), size_t(data.getSize()));
}

bool SAXParser::parse(const char* xmlData, size_t dataLength)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(xmlData, dataLength);
    XmlSaxHander handler(this, m_delegator);
    return document.Accept(&handler);
}

bool SAXParser::parseIntrusive(const char* xmlData, size_t dataLength)
{
    return MarkupStreamReader(this, m_delegator).read(xmlData, dataLength);
}

}  // namespace engine
