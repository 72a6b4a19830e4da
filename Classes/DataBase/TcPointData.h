#pragma once

#include "Classes/DataBase/TcPoint.h"

#include <string>
#include <unordered_map>

namespace tinyxml2 {
class XMLElement;
}

// The latest analysis article of the technical-analysis feed per request key.
// The indicator sends the request itself and hands the reply here. Main
// thread only.
class TcPointData {
public:
    TcPointData() = default;
    virtual ~TcPointData() = default;

    // The process's store, made on first use.
    static TcPointData* getInstance();

    // Parses the reply as XML and stores its articles under the key; false
    // (and a log line) when it is no XML document.
    bool readRequestXml(const std::string& text, const std::string& key);
    // Stores every "article" child of the root under the key, in document
    // order, so the last one stays. False for a null root or an empty key;
    // true otherwise, also without any article.
    bool parseXmlData(const tinyxml2::XMLElement* root, const std::string& key);

    // The record of the key, null when none.
    const TcPoint* getPoint(const std::string& key) const;

private:
    std::unordered_map<std::string, TcPoint> m_points;
};
