/*
 * Turns PVRTC blocks into RGBA8888 pixels in two passes. The first walks the visible blocks, finds
 * each one's data through Grid::twiddledIndex and keeps its two colours and the modulation weights
 * it stores. The second blends both colour grids up to each output pixel, fills in the weights the
 * blocks left out and mixes the two colours. The passes stay apart because a pixel may need
 * colours or weights from a block that comes later or lies across the wrapped edge.
 */
#include "engine/core/PVRTCDecoder.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Colour {
    int r = 0, g = 0, b = 0, a = 0;
};

uint32_t nextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

// The block grid of a picture: the visible blocks (at least 2 each way) and
// the power-of-two grid they are stored in.
struct Grid {
    // The order of these members matters: they initialise as declared, and blocksX reads
    // blockWidth while storedX reads blocksX.
    int blockWidth, blockHeight;
    int blocksX, blocksY;
    uint32_t storedX, storedY;

    // A 20 x 12 picture at 4 bits has 5 x 3 visible blocks, stored in a grid of 8 x 4.
    Grid(bool twoBitMode, int width, int height)
        : blockWidth(twoBitMode ? 8 : 4), blockHeight(4),
          blocksX(std::max(2, (width + blockWidth - 1) / blockWidth)),
          blocksY(std::max(2, (height + blockHeight - 1) / blockHeight)), storedX(nextPowerOfTwo(uint32_t(blocksX))),
          storedY(nextPowerOfTwo(uint32_t(blocksY)))
    {
    }

    // Blocks lie in Morton order: bits of y and x interleaved (y lowest) up
    // to the smaller dimension, then the remaining bits of the larger one.
    uint32_t twiddledIndex(uint32_t x, uint32_t y) const
    {
        // In a grid of 8 x 4, block x = 5, y = 2 interleaves its two low bit pairs to 2 + 4 = 6;
        // the remaining bit of x adds 1 << 4, giving index 22.
        const uint32_t smaller = std::min(storedX, storedY);
        uint32_t index = 0;
        int shift = 0;
        for (uint32_t bit = 1; bit < smaller; bit <<= 1) {
            if (y & bit)
                index |= 1u << shift;
            ++shift;
            if (x & bit)
                index |= 1u << shift;
            ++shift;
        }
        // In a square grid the loop has used up all the bits, so the rest shifts down to zero and
        // either coordinate would do.
        const uint32_t rest = storedX > storedY ? x : y;
        return index | (rest >> (shift / 2)) << shift;
    }
};

uint32_t readLittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The top bits are repeated in the empty low ones so that both ends of the range stay exact: 31 in
// five bits becomes 248 | 7 = 255, where a shift alone would stop at 248.
int expand3(uint32_t v) { return int((v << 5) | (v << 2) | (v >> 1)); }
int expand4(uint32_t v) { return int(v * 17); }
int expand5(uint32_t v) { return int((v << 3) | (v >> 2)); }

// The colour at modulation 0 (low half of the word, blue one bit shorter)
// and the colour at full modulation (high half). Each is opaque (top bit
// set: 5-5-5 or 5-5-4) or translucent (3-bit alpha, then 4-4-4 or 4-4-3).
Colour lowColour(uint32_t word)
{
    // Blue starts at bit 1 because pvrtcDecompress reads bit 0 as the block's mode flag.
    if (word & 0x8000)
        return Colour{expand5((word >> 10) & 31), expand5((word >> 5) & 31), expand4((word >> 1) & 15), 255};
    return Colour{expand4((word >> 8) & 15), expand4((word >> 4) & 15), expand3((word >> 1) & 7),
                  expand3((word >> 12) & 7)};
}

Colour highColour(uint32_t word)
{
    if (word & 0x80000000u)
        return Colour{expand5((word >> 26) & 31), expand5((word >> 21) & 31), expand5((word >> 16) & 31), 255};
    return Colour{expand4((word >> 24) & 15), expand4((word >> 20) & 15), expand4((word >> 16) & 15),
                  expand3((word >> 28) & 7)};
}

// Modulation of every pixel of the block grid, in eighths of the way from
// the low colour to the high one.
struct Modulation {
    // Stored pixels already have their weight; the other kinds name the neighbours whose weights
    // are averaged in the second pass.
    enum Fill : uint8_t { Stored, Both, Horizontal, Vertical };
    std::vector<uint8_t> weight;
    std::vector<uint8_t> fill;
    std::vector<bool> punchThrough;
};

// Also used for 4-bit blocks whose mode flag is clear, despite the name.
constexpr uint8_t kTwoBitWeights[4] = {0, 3, 5, 8};
// Values 1 and 2 both mix the colours half and half, but value 2 also makes the pixel fully
// transparent.
constexpr uint8_t kPunchThroughWeights[4] = {0, 4, 4, 8};

}  // namespace

uint64_t pvrtcDataSize(bool twoBitMode, int width, int height)
{
    const Grid grid(twoBitMode, width, height);
    // Each block takes 8 bytes. Even a 1 x 1 picture needs 2 x 2 blocks, so 32 bytes.
    return uint64_t(grid.storedX) * grid.storedY * 8;
}

uint64_t pvrtcDecompress(const uint8_t* compressedData, bool twoBitMode, int width, int height,
                         uint8_t* outResultImage)
{
    const Grid grid(twoBitMode, width, height);
    // The work buffers cover whole blocks, not just the picture, because pixels at its edge may
    // take weights from beyond its width or height.
    const int gridWidth = grid.blocksX * grid.blockWidth;
    const int gridHeight = grid.blocksY * grid.blockHeight;
    const size_t gridPixels = size_t(gridWidth) * size_t(gridHeight);

    std::vector<Colour> low(size_t(grid.blocksX) * size_t(grid.blocksY));
    std::vector<Colour> high(low.size());
    Modulation modulation{std::vector<uint8_t>(gridPixels), std::vector<uint8_t>(gridPixels, Modulation::Stored),
                          std::vector<bool>(gridPixels)};

    for (int by = 0; by < grid.blocksY; ++by) {
        for (int bx = 0; bx < grid.blocksX; ++bx) {
            const uint8_t* block = compressedData + size_t(grid.twiddledIndex(uint32_t(bx), uint32_t(by))) * 8;
            uint32_t bits = readLittleEndian32(block);
            const uint32_t colours = readLittleEndian32(block + 4);
            const bool modeFlag = colours & 1;
            low[size_t(by) * grid.blocksX + bx] = lowColour(colours);
            high[size_t(by) * grid.blocksX + bx] = highColour(colours);

            uint8_t fill = Modulation::Stored;
            if (twoBitMode && modeFlag) {
                // Two flags hide in the low bits of two stored values; their
                // high bits stand in for them.
                fill = Modulation::Both;
                // Bit 0 clear means averaging all four neighbours; set, bit 20 picks the
                // direction. Both flags must be read before the lines that overwrite them. Bit 20
                // is the low bit of stored value 10, so that value then decodes only to 0 or 3,
                // weight 0 or 8.
                if (bits & 1) {
                    fill = (bits & (1u << 20)) ? Modulation::Vertical : Modulation::Horizontal;
                    bits = (bits & (1u << 21)) ? bits | (1u << 20) : bits & ~(1u << 20);
                }
                bits = (bits & 2) ? bits | 1u : bits & ~1u;
            }
            int stored = 0;
            for (int y = 0; y < grid.blockHeight; ++y) {
                for (int x = 0; x < grid.blockWidth; ++x) {
                    const size_t pixel = size_t(by * grid.blockHeight + y) * size_t(gridWidth) +
                                         size_t(bx * grid.blockWidth + x);
                    if (!twoBitMode) {
                        // Two bits a pixel, row by row from the lowest: pixel x = 1, y = 2 takes
                        // bits 18 and 19.
                        const uint32_t value = (bits >> (2 * (y * 4 + x))) & 3;
                        modulation.weight[pixel] = modeFlag ? kPunchThroughWeights[value] : kTwoBitWeights[value];
                        modulation.punchThrough[pixel] = modeFlag && value == 2;
                    } else if (!modeFlag) {
                        modulation.weight[pixel] = ((bits >> (y * 8 + x)) & 1) ? 8 : 0;
                    } else if (((x ^ y) & 1) == 0) {
                        // Only every other pixel, as on a chessboard, has a value here: 16 values
                        // of two bits fill the word, and `stored` counts them in row order.
                        modulation.weight[pixel] = kTwoBitWeights[(bits >> (2 * stored)) & 3];
                        ++stored;
                    } else {
                        modulation.fill[pixel] = fill;
                    }
                }
            }
        }
    }

    // Adding the grid size first makes -1 wrap to the last column or row. The neighbours of a
    // filled pixel always have stored weights: filled pixels have an odd x ^ y, and as block sides
    // are even, those beside them are even in whichever block they lie.
    auto weightAt = [&](int x, int y) {
        x = (x + gridWidth) % gridWidth;
        y = (y + gridHeight) % gridHeight;
        return int(modulation.weight[size_t(y) * size_t(gridWidth) + size_t(x)]);
    };
    auto blockColour = [&](const std::vector<Colour>& colours, int bx, int by) {
        bx = (bx % grid.blocksX + grid.blocksX) % grid.blocksX;
        by = (by % grid.blocksY + grid.blocksY) % grid.blocksY;
        return colours[size_t(by) * grid.blocksX + bx];
    };
    // The block colours are placed at the block centres and blended
    // bilinearly between the four around a pixel, wrapping at the edges.
    auto upscaled = [&](const std::vector<Colour>& colours, int x, int y) {
        const int px = x - grid.blockWidth / 2;
        const int py = y - grid.blockHeight / 2;
        // Division rounds towards zero, so pixels left of the first block centre get -1
        // explicitly. With 4 x 4 blocks, x = 0 gives px = -2, bx = -1 and fx = 2: half the last
        // column, half the first.
        const int bx = px >= 0 ? px / grid.blockWidth : -1;
        const int by = py >= 0 ? py / grid.blockHeight : -1;
        const int fx = px - bx * grid.blockWidth;
        const int fy = py - by * grid.blockHeight;
        // The four weights sum to the block's area, which is the divisor below. In a 4 x 4 block,
        // fx = 1 and fy = 0 give 12, 4, 0 and 0.
        const int weights[4] = {(grid.blockWidth - fx) * (grid.blockHeight - fy), fx * (grid.blockHeight - fy),
                                (grid.blockWidth - fx) * fy, fx * fy};
        const Colour corners[4] = {blockColour(colours, bx, by), blockColour(colours, bx + 1, by),
                                   blockColour(colours, bx, by + 1), blockColour(colours, bx + 1, by + 1)};
        const int total = grid.blockWidth * grid.blockHeight;
        Colour result;
        for (int i = 0; i < 4; ++i) {
            result.r += corners[i].r * weights[i];
            result.g += corners[i].g * weights[i];
            result.b += corners[i].b * weights[i];
            result.a += corners[i].a * weights[i];
        }
        return Colour{(result.r + total / 2) / total, (result.g + total / 2) / total, (result.b + total / 2) / total,
                      (result.a + total / 2) / total};
    };

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t pixel = size_t(y) * size_t(gridWidth) + size_t(x);
            int weight = modulation.weight[pixel];
            switch (modulation.fill[pixel]) {
            case Modulation::Both:
                // Adding 2 rounds the average to the nearest: weights 8, 8, 3 and 0 give 21 / 4 =
                // 5.
                weight = (weightAt(x - 1, y) + weightAt(x + 1, y) + weightAt(x, y - 1) + weightAt(x, y + 1) + 2) / 4;
                break;
            case Modulation::Horizontal:
                weight = (weightAt(x - 1, y) + weightAt(x + 1, y) + 1) / 2;
                break;
            case Modulation::Vertical:
                weight = (weightAt(x, y - 1) + weightAt(x, y + 1) + 1) / 2;
                break;
            default:
                break;
            }
            const Colour a = upscaled(low, x, y);
            const Colour b = upscaled(high, x, y);
            uint8_t* out = outResultImage + (size_t(y) * size_t(width) + size_t(x)) * 4;
            // Weights stay within 0 to 8, so the mix cannot leave the byte range; fractions are
            // dropped. From 0 to 255 at weight 3 gives 765 / 8 = 95.
            out[0] = uint8_t((a.r * (8 - weight) + b.r * weight) / 8);
            out[1] = uint8_t((a.g * (8 - weight) + b.g * weight) / 8);
            out[2] = uint8_t((a.b * (8 - weight) + b.b * weight) / 8);
            out[3] = modulation.punchThrough[pixel] ? 0 : uint8_t((a.a * (8 - weight) + b.a * weight) / 8);
        }
    }
    return uint64_t(grid.storedX) * grid.storedY * 8;
}

}  // namespace engine
