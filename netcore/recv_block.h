#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sockfw {

// The frame bodies that one read brought: the read's buffer itself, handed
// from the reading side to the dispatch whole (no body is copied), and the
// place of every body in it, in arrival order. Blocks are recycled.
struct recv_block {
    struct body {
        // Made in place: a body built aside and copied in stalls the cut of
        // every frame on the copy.
        body(uint32_t offset, uint32_t size) : offset(offset), size(size) {}

        uint32_t offset;
        uint32_t size;
    };

    std::vector<uint8_t> bytes;
    std::vector<body> bodies;
    // The sum of the bodies' sizes: what the block adds to the receive buffer.
    size_t bodyBytes = 0;

    uint8_t* bodyData(const body& b) { return bytes.data() + b.offset; }
    void clear()
    {
        bodies.clear();
        bodyBytes = 0;
    }
};

}  // namespace sockfw
