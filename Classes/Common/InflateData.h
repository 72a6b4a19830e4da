#pragma once

#include <cstddef>
#include <cstdint>

// How inflating into a buffer of fixed size ended.
enum class InflateOutcome {
    Complete,    // the whole stream, checksum included, is in the buffer
    BufferFull,  // the stream goes on past the end of the buffer
    Failed,      // not gzip data, damaged, or cut short
};

// Inflates gzip data (gzip only, no zlib or raw streams) into the buffer;
// produced is the number of bytes written.
InflateOutcome InflateGzip(const uint8_t* data, size_t length, uint8_t* output, size_t capacity, size_t& produced);

// Inflates gzip data into the caller's buffer of outputLength bytes and sets
// outputLength to the bytes produced. 0 when the whole stream fitted; -1 when
// the data is not a complete, undamaged gzip stream or its content does not
// fit the buffer (nothing is ever cut off silently).
int InflateData(const uint8_t* data, size_t length, uint8_t* output, size_t& outputLength);
