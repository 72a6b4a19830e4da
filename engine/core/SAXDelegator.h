#pragma once

#include <cstddef>

namespace engine {

// Receives the events of an XML parse. The context is the SAXParser driving
// it. Attributes come as names and values alternating, ended by a null entry.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, size_t len) = 0;
};

}  // namespace engine
