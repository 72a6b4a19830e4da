#pragma once

#include <cstdint>

// Pieces that the decoders of the 4 x 4 block formats (S3TC, ATC) share.
// Pixels of a block are numbered row by row: index 4 x y + x.
namespace engine::texel {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// How a block stores alpha: not at all (8-byte blocks of colour only), as
// 4-bit values, or as 3-bit indices between two end points. Blocks with
// alpha hold 8 bytes of it before 8 bytes of colour.
enum class AlphaKind { None, Explicit, Interpolated };

// Decodes the 8 colour bytes of one block.
using ColourDecoder = void (*)(const uint8_t* block, Rgba pixels[16]);

// Walks the blocks of a picture left to right, top to bottom, and writes
// width x height RGBA8888 pixels; edge blocks are clipped to the picture.
void decodeBlocks(const uint8_t* in, uint8_t* out, int width, int height, AlphaKind alphaKind,
                  ColourDecoder decodeColours);

// A 5-6-5 colour word expanded to bytes (red and blue shifted up by 3,
// green by 2 with its top bits repeated), opaque.
Rgba expand565(uint16_t word);
// The opaque colour a third of the way from `a` to `b`: ((2 a + b) x 21) >> 6
// for each of red, green and blue.
Rgba twoThirds(const Rgba& a, const Rgba& b);

uint16_t readLittleEndian16(const uint8_t* p);
uint32_t readLittleEndian32(const uint8_t* p);

}  // namespace engine::texel
