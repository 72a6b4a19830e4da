/*
 * Decompresses gzip data held in memory with zlib. InflateGzip fills a buffer of fixed size and
 * InflateData reduces its outcome to 0 or -1, while InflateGzipGrowing allocates its own buffer
 * and enlarges it up to a limit. Both loops keep their position in the size_t counters consumed
 * and produced and set zlib's pointers anew from them before each call, which is how buffers
 * longer than zlib's own counters can hold are worked through in pieces.
 */
#include "Classes/Common/InflateData.h"

#include <algorithm>
#include <climits>
#include <new>
#include <zlib.h>

namespace {

// zlib window bits for a 32 KiB window with a gzip header.
constexpr int kGzipWindowBits = 31;

// The smallest buffer a growing inflation starts with.
constexpr size_t kFirstCapacity = 4096;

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
    // Z_OK only means that some progress was made, so the loop goes on until zlib reports the end,
    // an error or no progress. With 10 bytes of content and room for 4, produced reaches 4, and a
    // later round without room gives Z_BUF_ERROR, which becomes BufferFull.
    while (status == Z_OK) {
        // zlib declares its input pointer without const but does not write through it.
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

InflateOutcome InflateGzipGrowing(const uint8_t* data, size_t length, size_t limit,
                                  std::unique_ptr<uint8_t[]>& output, size_t& produced)
{
    output.reset();
    produced = 0;
    if (data == nullptr || length == 0)
        return InflateOutcome::Failed;
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return InflateOutcome::Failed;
    // Most payloads fit twenty times their compressed size.
    size_t capacity = std::min(limit, std::max<size_t>(length * 20, kFirstCapacity));
    // The nothrow form gives null instead of an exception; the status then skips the loop, and the
    // function still passes inflateEnd and returns Failed.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[capacity]);
    size_t consumed = 0;
    int status = buffer ? Z_OK : Z_MEM_ERROR;
    InflateOutcome outcome = InflateOutcome::Failed;
    while (status == Z_OK || status == Z_BUF_ERROR) {
        // Room is made before inflate is called, so a Z_BUF_ERROR from the call further down can
        // only mean missing input.
        if (produced == capacity) {
            if (capacity == limit) {
                // Anything more than the limit would not be kept.
                uint8_t probe;
                // The buffer is full at the limit, so one spare byte finds out whether more
                // content follows. If it gets written, the content is too long, even when the
                // stream ends with that byte; if the stream ends without touching it, the content
                // fitted exactly. Otherwise the outcome stays Failed.
                stream.next_out = &probe;
                stream.avail_out = 1;
                stream.next_in = const_cast<Bytef*>(data + consumed);
                stream.avail_in = piece(length - consumed);
                status = inflate(&stream, Z_NO_FLUSH);
                if (stream.avail_out == 0)
                    outcome = InflateOutcome::BufferFull;
                else if (status == Z_STREAM_END)
                    outcome = InflateOutcome::Complete;
                break;
            }
            // Comparing with half the limit keeps the doubling from overflowing or passing the
            // limit: with a limit of 10000, 4096 grows to 8192 and then to 10000.
            const size_t grown = capacity > limit / 2 ? limit : capacity * 2;
            std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[grown]);
            if (!larger)
                break;
            // The output may move between calls because zlib keeps the window it refers back to in
            // its own state, and next_out is set again below.
            std::copy(buffer.get(), buffer.get() + produced, larger.get());
            buffer = std::move(larger);
            capacity = grown;
        }
        stream.next_in = const_cast<Bytef*>(data + consumed);
        stream.avail_in = piece(length - consumed);
        stream.next_out = buffer.get() + produced;
        stream.avail_out = piece(capacity - produced);
        const uInt inBefore = stream.avail_in;
        const uInt outBefore = stream.avail_out;
        status = inflate(&stream, Z_NO_FLUSH);
        consumed += inBefore - stream.avail_in;
        produced += outBefore - stream.avail_out;
        if (status == Z_STREAM_END) {
            outcome = InflateOutcome::Complete;
            break;
        }
        // No progress although there is room: the input ended too soon.
        if (status == Z_BUF_ERROR && produced < capacity)
            break;
    }
    // Every way out of the loop leads here, so zlib's state is released on failures too.
    inflateEnd(&stream);
    // Partial content is not handed out: unless the outcome is Complete, output stays empty and
    // produced is 0.
    if (outcome == InflateOutcome::Complete)
        output = std::move(buffer);
    else
        produced = 0;
    return outcome;
}

int InflateData(const uint8_t* data, size_t length, uint8_t* output, size_t& outputLength)
{
    size_t produced = 0;
    InflateOutcome outcome = InflateGzip(data, length, output, outputLength, produced);
    // Set on failure too: after -1 it is the number of bytes written before inflating stopped, not
    // the size the content needs.
    outputLength = produced;
    return outcome == InflateOutcome::Complete ? 0 : -1;
}
