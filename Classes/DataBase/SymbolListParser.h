#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct SymbolList;

// Makes a symbol list of the gzip-compressed JSON document. Touches no
// store, so it runs on any thread.
class SymbolListParser {
public:
    // The largest inflated document taken; a larger one is refused whole.
    static constexpr size_t kMaxDocumentBytes = size_t(64) << 20;

    // Inflates the whole document as a stream and parses it. None, with the
    // reason logged, for no bytes, data that is not one complete undamaged
    // gzip stream (a cut or damaged list never gives a shortened one), a
    // document over kMaxDocumentBytes, or text that is not a JSON object.
    static std::unique_ptr<SymbolList> parse(const uint8_t* bytes, size_t length);
};
