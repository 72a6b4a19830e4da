/*
 * Turns an XML reply into article records kept by request key. readRequestXml parses the text and
 * hands the root to parseXmlData, which fills one TcPoint per article through readHeader and
 * readStory and moves it into the map. The element helpers accept null and pass it on, so a
 * missing branch leaves empty texts and zeros instead of failing. The records copy their text
 * because the XML document lives only as long as readRequestXml.
 */
#include "Classes/DataBase/TcPointData.h"

#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DebugModule/ILogManager.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <vector>

using tinyxml2::XMLElement;

namespace {

std::string textOf(const XMLElement* element)
{
    // GetText returns null for an element without text, and a std::string must not be built from
    // null.
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

std::string childText(const XMLElement* parent, const char* name)
{
    return parent != nullptr ? textOf(parent->FirstChildElement(name)) : std::string();
}

// Text without a leading number gives 0, so a missing level cannot be told from a level of 0;
// "1.25abc" gives 1.25.
float childFloat(const XMLElement* parent, const char* name)
{
    return std::strtof(childText(parent, name).c_str(), nullptr);
}

const XMLElement* child(const XMLElement* parent, const char* name)
{
    return parent != nullptr ? parent->FirstChildElement(name) : nullptr;
}

// The next element of whatever name, which lets readHeader take the codes and watch values by
// position.
const XMLElement* nextSibling(const XMLElement* element)
{
    return element != nullptr ? element->NextSiblingElement() : nullptr;
}

void readHeader(const XMLElement* header, TcPoint& point)
{
    point.date = childText(header, "date");
    point.hour = childText(header, "hour");
    point.author = childText(header, "author");
    point.media = childText(header, "media");
    // Only the first code is found by name; the second and third are the two elements after it, so
    // the reading relies on the three standing together.
    const XMLElement* code = child(header, "code");
    const XMLElement* secondCode = nextSibling(code);
    point.code1 = textOf(code);
    point.code2 = textOf(secondCode);
    point.code3 = textOf(nextSibling(secondCode));
    point.country = childText(header, "country");
    point.name = childText(header, "name");
    point.product = childText(header, "product");
    point.term = childText(header, "term");

    const XMLElement* option = child(header, "option");
    const XMLElement* watch = child(option, "watch");
    // The pointers are walked in step with the sibling elements. When the siblings run out, watch
    // stays null and the remaining values become 0.
    for (int32_t* value : {&point.watch1, &point.watch2, &point.watch3, &point.watch4}) {
        *value = int32_t(std::strtol(textOf(watch).c_str(), nullptr, 10));
        watch = nextSibling(watch);
    }
    const XMLElement* levels = child(option, "chartlevels");
    point.resistance3 = childFloat(levels, "resistance3");
    point.resistance2 = childFloat(levels, "resistance2");
    point.resistance1 = childFloat(levels, "resistance1");
    point.support1 = childFloat(levels, "support1");
    point.support2 = childFloat(levels, "support2");
    point.support3 = childFloat(levels, "support3");
    point.last = childFloat(levels, "last");
    point.pivot = childFloat(levels, "pivot");
}

void readStory(const XMLElement* story, TcPoint& point)
{
    point.keywords = childText(story, "keywords");
    point.title = childText(story, "title");
    point.summary = childText(story, "summary");
    // Paragraphs without text are left out, so an index in the list need not be the paragraph's
    // position in the document.
    for (const XMLElement* paragraph = child(story, "paragraph"); paragraph != nullptr;
         paragraph = paragraph->NextSiblingElement("paragraph")) {
        std::string text = textOf(paragraph);
        if (!text.empty())
            point.paragraphs.push_back(std::move(text));
    }
    // The pieces are joined with nothing between them: "gold/usd" becomes "goldusd".
    std::vector<std::string> words;
    BinaryReader::SplitStringNoEmpty(point.keywords, '/', words);
    for (const std::string& word : words)
        point.keywordsJoined += word;
}

} // namespace

TcPointData* TcPointData::getInstance()
{
    // The instance is never deleted, so the pointer stays valid until the process ends.
    static TcPointData* instance = new TcPointData();
    return instance;
}

bool TcPointData::readRequestXml(const std::string& text, const std::string& key)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        APPLOG(applog::LOG_LEVEL_INFO, "XML_ERROR_EMPTY_DOCUMENT -> xml Structural error ");
        return false;
    }
    return parseXmlData(document.FirstChildElement(), key);
}

bool TcPointData::parseXmlData(const XMLElement* root, const std::string& key)
{
    if (root == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "error xml format");
        return false;
    }
    if (key.empty()) {
        APPLOG(applog::LOG_LEVEL_INFO, "key is empty");
        return false;
    }
    for (const XMLElement* article = root->FirstChildElement("article"); article != nullptr;
         article = article->NextSiblingElement("article")) {
        TcPoint point;
        const char* id = article->Attribute("id");
        const char* status = article->Attribute("status");
        point.id = id != nullptr ? id : "";
        point.status = status != nullptr ? status : "";
        // An article without an analysis is still stored, with only its id and status set.
        if (const XMLElement* analysis = article->FirstChildElement("analysis")) {
            const XMLElement* content = analysis->FirstChildElement("content");
            readHeader(child(content, "header"), point);
            readStory(child(content, "story"), point);
        }
        APPLOG(applog::LOG_LEVEL_INFO, "_strKey = %s", key.c_str());
        // The count must be taken before the assignment below, which creates the entry. Articles
        // of the same reply count too: of two "new" ones under an unseen key, the first is stored
        // with updated false, then replaced by the second with updated true.
        point.updated = point.status == "new" && m_points.count(key) != 0;
        m_points[key] = std::move(point);
    }
    return true;
}

// The pointer leads into the map. It stays valid when other keys are added, but the next article
// under the same key overwrites the record it points to.
const TcPoint* TcPointData::getPoint(const std::string& key) const
{
    auto found = m_points.find(key);
    return found != m_points.end() ? &found->second : nullptr;
}
