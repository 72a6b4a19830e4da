#pragma once

#include <cstddef>
#include <cstdint>

// XORs every byte of the buffer with one key byte, in place; applying it twice
// restores the bytes. Always true.
bool XorBytes(uint8_t* buffer, size_t count, uint8_t keyByte);
