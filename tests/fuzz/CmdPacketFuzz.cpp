// The record stream of the pack and the databases: every read over damaged
// bytes, in an order the input chooses.
#include "Classes/Common/CCmdPacket.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t order = data[0];
    // The copy is exactly as long as the content, so a read past the end leaves the block and a
    // memory checker can notice it.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size - 1]);
    std::memcpy(bytes.get(), data + 1, size - 1);
    CCmdPacket stream;
    stream.initWithBuffer(bytes.get(), int32_t(size - 1), false);
    // Setting the lowest bit keeps the key from being zero. The second call uses the same key, as
    // XOR undoes itself.
    stream.xorAll(uint8_t(order | 1));
    stream.xorAll(uint8_t(order | 1));
    uint8_t scratch[64];
    for (int i = 0; i < 256 && !stream.readFailed(); ++i) {
        // Adding 7 modulo 8 steps back by one, so eight rounds reach all eight reads: from 0 the
        // order is 0, 7, 6 and so on.
        switch ((order + i * 7) % 8) {
        case 0: stream.readUInt8(); break;
        case 1: stream.readUInt16(); break;
        case 2: stream.readUInt32(); break;
        case 3: stream.readFloat(); break;
        case 4: stream.readString8(); break;
        case 5: stream.readString16(); break;
        case 6: stream.readStringVar(); break;
        // The length is at most 63, so it fits into scratch.
        default: stream.readBytes(scratch, int32_t(order % sizeof(scratch))); break;
        }
    }
    // The target runs from -16 to 239, which covers places before the start and, for short inputs,
    // past the end.
    stream.seek(int32_t(order) - 16);
    return 0;
}
