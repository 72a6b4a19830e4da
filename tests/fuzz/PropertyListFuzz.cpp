// Property lists read as a map and as a vector, and the in-place markup
// parser with a delegate that records nothing.
#include "engine/core/DictMaker.h"
#include "engine/core/SAXDelegator.h"
#include "engine/core/SAXParser.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Copies every string it is handed, so each one is read to its terminator or its given length.
struct Ignore : engine::SAXDelegator {
    void startElement(void*, const char* name, const char** atts) override
    {
        // The attribute list carries no count: names and values are walked alike until the null
        // pointer that ends it.
        for (const char** a = atts; *a; ++a)
            length += std::string(*a).size();
        length += std::string(name).size();
    }
    void endElement(void*, const char* name) override { length += std::string(name).size(); }
    void textHandler(void*, const char* text, size_t len) override { length += std::string(text, len).size(); }
    size_t length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    engine::DictMaker maps;
    maps.readMapFromData(text, int(size));
    // An odd first byte adds the vector read: a tab (0x09) takes it, '<' (0x3C) does not. The size
    // is tested first, as empty input has no first byte.
    if (size && (data[0] & 1)) {
        // Vectors are read from files only.
        static const std::string path = "/tmp/quorvan-fuzz-" + std::to_string(getpid()) + ".plist";
        if (FILE* file = fopen(path.c_str(), "wb")) {
            fwrite(data, 1, size, file);
            fclose(file);
            engine::DictMaker vectors;
            vectors.readVectorFromFile(path);
        }
    }

    // The parser works inside the buffer it gets, so it is given a copy, with a terminator that
    // the size passed does not count.
    std::vector<char> buffer(text, text + size);
    buffer.push_back('\0');
    Ignore ignore;
    engine::SAXParser parser;
    parser.setDelegator(&ignore);
    parser.parseIntrusive(buffer.data(), size);
    return 0;
}
