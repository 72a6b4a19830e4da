#pragma once

#include <cstdint>

namespace engine {

// Which content a GL texture name holds: a number that changes whenever the
// engine puts new pixels into the texture (its upload, an update of a part
// of it) or changes how it is sampled. Frames compare these numbers, never
// the pixels. A name the engine never filled has version 0. Main thread only.
class TextureVersions {
public:
    // The texture of that name holds something new.
    static void changed(unsigned int name);
    // The name was given back to GL.
    static void forget(unsigned int name);
    static uint64_t of(unsigned int name);
};

}  // namespace engine
