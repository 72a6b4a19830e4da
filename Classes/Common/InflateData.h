#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// How inflating into a buffer of fixed size ended.
enum class InflateOutcome {
    Complete,    // the whole stream, checksum included, is in the buffer
    BufferFull,  // the stream goes on past the end of the buffer
    Failed,      // not gzip data, damaged, or cut short
};

// Inflates gzip data (gzip only, no zlib or raw streams) into the buffer;
// produced is the number of bytes written.
InflateOutcome InflateGzip(const uint8_t* data, size_t length, uint8_t* output, size_t capacity, size_t& produced);

// Inflates gzip data as a stream into a buffer that grows as the content
// comes, to at most `limit` bytes: Complete with the whole content in output
// (produced bytes of it); BufferFull when the content goes past the limit
// (nothing beyond the limit is ever allocated); Failed for damaged, cut-short
// or non-gzip data, or when the memory runs out.
InflateOutcome InflateGzipGrowing(const uint8_t* data, size_t length, size_t limit,
                                  std::unique_ptr<uint8_t[]>& output, size_t& produced);

// Inflates gzip data into the caller's buffer of outputLength bytes and sets
// outputLength to the bytes produced. 0 when the whole stream fitted; -1 when
// the data is not a complete, undamaged gzip stream or its content does not
// fit the buffer (nothing is ever cut off silently).
int InflateData(const uint8_t* data, size_t length, uint8_t* output, size_t& outputLength);
