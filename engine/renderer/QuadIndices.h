#pragma once

namespace engine {

// Six indices per quad, two triangles over the corners in the quad's order
// (top-left, bottom-left, top-right, bottom-right): 4i, 4i+1, 4i+2, 4i+3,
// 4i+2, 4i+1 for quad i.
inline void fillQuadIndices(unsigned short* indices, int quads)
{
    for (int i = 0; i < quads; ++i) {
        unsigned short* quad = indices + i * 6;
        const auto first = static_cast<unsigned short>(i * 4);
        quad[0] = first;
        quad[1] = static_cast<unsigned short>(first + 1);
        quad[2] = static_cast<unsigned short>(first + 2);
        quad[3] = static_cast<unsigned short>(first + 3);
        quad[4] = static_cast<unsigned short>(first + 2);
        quad[5] = static_cast<unsigned short>(first + 1);
    }
}

}  // namespace engine
