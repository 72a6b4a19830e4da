// Gateway frames and messages as a client receives them: the byte stream is
// cut into frames, every body is unscrambled with a link key and read as a
// message with 16-bit and with 32-bit command ids, then field by field.
#include "netcore/MsgPacket.h"
#include "netcore/Scramble.h"
#include "netcore/recv_block.h"
#include "netcore/unpacker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void readFields(MsgPacket& packet, uint8_t order)
{
    // The handlers read typed fields until a read fails.
    for (int i = 0; i < 64 && !packet.readFailed(); ++i) {
        switch ((order + i) % 6) {
        case 0: { uint8_t v; packet.readUInt8(v); break; }
        case 1: { uint16_t v; packet.readUInt16(v); break; }
        case 2: { uint32_t v; packet.readUInt32(v); break; }
        case 3: { uint64_t v; packet.readUInt64(v); break; }
        case 4: { double v; packet.readDouble(v); break; }
        default: { std::string v; packet.readString(v); break; }
        }
    }
    packet.peekUInt32(int32_t(order) - 4);
    packet.peekUInt64(order);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static sockfw::ext::unpacker* frames = new sockfw::ext::unpacker();
    frames->reset();
    const std::string key = "3141592653";
    // Arrives in pieces of varying size, as reads from a socket do.
    size_t offset = 0;
    uint8_t piece = size ? data[0] : 1;
    bool ok = true;
    sockfw::recv_block block;
    while (ok && offset < size) {
        const size_t take = std::min({size - offset, frames->roomSize(), size_t(piece % 97) + 1});
        std::memcpy(frames->room(), data + offset, take);
        offset += take;
        piece = uint8_t(piece * 31 + 7);
        size_t idleFrames = 0;
        block.clear();
        ok = frames->parse(take, block, idleFrames);
        for (const sockfw::recv_block::body& body : block.bodies) {
            uint8_t* bytes = block.bodyData(body);
            xorBuffer(bytes, body.size, key);
            MsgPacket packet;
            if (packet.parseCmd16(bytes, body.size))
                readFields(packet, body.size ? bytes[0] : 0);
            MsgPacket wide;
            if (wide.parseCmd32(bytes, body.size))
                readFields(wide, body.size > 1 ? bytes[1] : 0);
            MsgPacket copy(wide);
            copy.xorWithKey(key);
        }
    }
    return 0;
}
