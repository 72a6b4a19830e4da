#pragma once

namespace engine {

// A GL blend function: source and destination factors (GL enums).
struct BlendFunc {
    unsigned int src;
    unsigned int dst;

    bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    bool operator!=(const BlendFunc& other) const { return !(*this == other); }
};

}  // namespace engine
