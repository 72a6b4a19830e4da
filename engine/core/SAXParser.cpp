#include "engine/core/SAXParser.h"

#include "engine/core/FileUtils.h"
#include "engine/core/SAXDelegator.h"

#include <rapidxml/rapidxml.hpp>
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
        std::vector<const char*> attributes;
        for (; attribute; attribute = attribute->Next()) {
            attributes.push_back(attribute->Name());
            attributes.push_back(attribute->Value());
        }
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

// Hands the elements and texts below a rapidxml node to the delegator, in
// document order.
class RapidXmlSaxHander {
public:
    RapidXmlSaxHander(SAXParser* parser, SAXDelegator* delegator) : m_parser(parser), m_delegator(delegator)
    {
        m_attributes.reserve(64);
    }

    void walkChildren(const rapidxml::xml_node<>& parent)
    {
        for (const rapidxml::xml_node<>* node = parent.first_node(); node; node = node->next_sibling()) {
            switch (node->type()) {
            case rapidxml::node_element:
                element(*node);
                break;
            case rapidxml::node_data:
            case rapidxml::node_cdata:
                m_delegator->textHandler(m_parser, node->value(), node->value_size());
                break;
            default:
                break;
            }
        }
    }

private:
    void element(const rapidxml::xml_node<>& node)
    {
        m_attributes.clear();
        for (const rapidxml::xml_attribute<>* attribute = node.first_attribute(); attribute;
             attribute = attribute->next_attribute()) {
            m_attributes.push_back(attribute->name());
            m_attributes.push_back(attribute->value());
        }
        m_attributes.push_back(nullptr);
        m_delegator->startElement(m_parser, node.name(), m_attributes.data());
        walkChildren(node);
        m_delegator->endElement(m_parser, node.name());
    }

    SAXParser* m_parser;
    SAXDelegator* m_delegator;
    std::vector<const char*> m_attributes;
};

}  // namespace

bool SAXParser::parse(const std::string& filename)
{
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
    // The parser needs a zero after the text and writes into what it parses:
    // it works on a copy, so it neither reads past nor changes the caller's bytes.
    std::vector<char> text(xmlData, xmlData + dataLength);
    text.push_back('\0');
    auto document = std::make_unique<rapidxml::xml_document<>>();
    try {
        document->parse<0>(text.data());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    RapidXmlSaxHander handler(this, m_delegator);
    handler.walkChildren(*document);
    return true;
}

}  // namespace engine
