/*
 * Builds a property list as a tinyxml2 tree and prints it to a string. plistText makes the
 * document and its root, and a callback supplies the content. The map and vector builders recurse
 * through plistElementForValue, which picks the element for each value's type. Every node comes
 * from the one XMLDocument handed down, which owns it, so the printing has to happen before
 * plistText returns.
 */
#include "engine/core/PlistWriter.h"

#include <tinyxml2.h>

namespace engine {

namespace {

// The document-type line, written as an element with this whole text as its
// name, which prints as "<!DOCTYPE ... />".
const char* const kDocumentType =
    "!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

// Declared ahead because the container builders and this function call each other.
tinyxml2::XMLElement* plistElementForValue(const Value& value, tinyxml2::XMLDocument& doc);

tinyxml2::XMLElement* plistElementForMap(const ValueMap& dict, tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLElement* element = doc.NewElement("dict");
    for (const auto& entry : dict) {
        tinyxml2::XMLElement* key = doc.NewElement("key");
        key->InsertEndChild(doc.NewText(entry.first.c_str()));
        element->InsertEndChild(key);
        if (tinyxml2::XMLElement* value = plistElementForValue(entry.second, doc))
            element->InsertEndChild(value);
    }
    return element;
}

tinyxml2::XMLElement* plistElementForVector(const ValueVector& array, tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLElement* element = doc.NewElement("array");
    for (const Value& entry : array) {
        if (tinyxml2::XMLElement* value = plistElementForValue(entry, doc))
            element->InsertEndChild(value);
    }
    return element;
}

// The text goes in as a C string, so it ends at the first zero byte; tinyxml2 escapes characters
// such as < and & when printing.
tinyxml2::XMLElement* textElement(const char* name, const std::string& text, tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLElement* element = doc.NewElement(name);
    element->InsertEndChild(doc.NewText(text.c_str()));
    return element;
}

tinyxml2::XMLElement* plistElementForValue(const Value& value, tinyxml2::XMLDocument& doc)
{
    switch (value.getType()) {
    case Value::Type::INTEGER:
        return textElement("integer", value.asString(), doc);
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
        return textElement("real", value.asString(), doc);
    case Value::Type::BOOLEAN:
        // A boolean has no text: the element's name is its value.
        return doc.NewElement(value.asBool() ? "true" : "false");
    case Value::Type::STRING:
        return textElement("string", value.asString(), doc);
    case Value::Type::VECTOR:
        return plistElementForVector(value.asValueVector(), doc);
    case Value::Type::MAP:
        return plistElementForMap(value.asValueMap(), doc);
    default:
        // Null tells the container builders to insert no element.
        return nullptr;
    }
}

// The whole document around the element that `build` makes.
template <typename Build>
std::string plistText(Build build)
{
    tinyxml2::XMLDocument doc;
    // Children print in the order of insertion, so the declaration and document type must go in
    // before the root.
    doc.InsertEndChild(doc.NewDeclaration());
    doc.InsertEndChild(doc.NewElement(kDocumentType));
    tinyxml2::XMLElement* root = doc.NewElement("plist");
    root->SetAttribute("version", "1.0");
    root->InsertEndChild(build(doc));
    doc.InsertEndChild(root);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which must not end up in the string.
    return std::string(printer.CStr(), size_t(printer.CStrSize() - 1));
}

}  // namespace

std::string plistTextForMap(const ValueMap& dict)
{
    return plistText([&dict](tinyxml2::XMLDocument& doc) { return plistElementForMap(dict, doc); });
}

std::string plistTextForVector(const ValueVector& array)
{
    return plistText([&array](tinyxml2::XMLDocument& doc) { return plistElementForVector(array, doc); });
}

}  // namespace engine
