#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// The text compressed as a gzip stream (windowBits 31) or, with zlibHeader
// set, as a zlib stream.
inline std::vector<uint8_t> compressed(const std::string& text, bool zlibHeader = false)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, zlibHeader ? 15 : 31, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, uLong(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
