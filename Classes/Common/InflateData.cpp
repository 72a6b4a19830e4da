#include "Classes/Common/InflateData.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace {

// zlib window bits for a 32 KiB window with a gzip header.
constexpr int kGzipWindowBits = 31;

// zlib counts in unsigned int; longer buffers are handed over in pieces.
uInt piece(size_t remaining) { return uInt(std::min<size_t>(remaining, UINT_MAX)); }

}  // namespace

InflateOutcome InflateGzip(const uint8_t* data, size_t length, uint8_t* output, size_t capacity, size_t& produced)
{
    produced = 0;
    if (data == nullptr || length == 0 || (output == nullptr && capacity != 0))
        return InflateOutcome::Failed;
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return InflateOutcome::Failed;
    size_t consumed = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_in = const_cast<Bytef*>(data + consumed);
        stream.avail_in = piece(length - consumed);
        stream.next_out = output + produced;
        stream.avail_out = piece(capacity - produced);
        uInt inBefore = stream.avail_in;
        uInt outBefore = stream.avail_out;
        status = inflate(&stream, Z_NO_FLUSH);
        consumed += inBefore - stream.avail_in;
        produced += outBefore - stream.avail_out;
    }
    inflateEnd(&stream);
    if (status == Z_STREAM_END)
        return InflateOutcome::Complete;
    // No progress with room left means the input ran out before the end.
    if (status == Z_BUF_ERROR && produced == capacity)
        return InflateOutcome::BufferFull;
    return InflateOutcome::Failed;
}

int InflateData(const uint8_t* data, size_t length, uint8_t* output, size_t& outputLength)
{
    size_t produced = 0;
    InflateOutcome outcome = InflateGzip(data, length, output, outputLength, produced);
    outputLength = produced;
    return outcome == InflateOutcome::Complete ? 0 : -1;
}
