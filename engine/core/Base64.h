#pragma once

namespace engine {

// Base64 with the standard alphabet, "=" padding and no line breaks. Both
// functions allocate their output with malloc; the caller frees it.

// Encodes `length` bytes into a zero-terminated text; returns the text's
// length, (length + 2) / 3 x 4. `out` is null when no memory can be had or
// the text would not fit the result.
unsigned int base64Encode(const unsigned char* in, unsigned int length, char** out);

// Decodes a text; characters outside the alphabet are skipped and decoding
// stops at the first "=". A trailing partial group without "=" is dropped.
// Returns the byte count. A lone character before "=" is an error: it is
// reported on the standard streams, `out` is null and the result 0.
unsigned int base64Decode(const unsigned char* in, unsigned int length, unsigned char** out);

// The six-bit value of a Base64 alphabet character, -1 for any other byte.
int base64Sextet(unsigned char c);

}  // namespace engine
