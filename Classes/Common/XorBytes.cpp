/*
 * XORs a buffer in place; a null buffer is skipped.
 */
#include "Classes/Common/XorBytes.h"

bool XorBytes(uint8_t* buffer, size_t count, uint8_t keyByte)
{
    for (size_t i = 0; buffer != nullptr && i < count; ++i)
        buffer[i] ^= keyByte;
    return true;
}
