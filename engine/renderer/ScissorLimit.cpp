#include "engine/renderer/ScissorLimit.h"

namespace engine {

namespace {

struct Limit {
    bool set = false;
    PixelBox box;
};

Limit s_limit;

}  // namespace

void ScissorLimit::set(const PixelBox& box)
{
    s_limit.set = true;
    s_limit.box = box;
}

void ScissorLimit::lift()
{
    s_limit.set = false;
}

PixelBox ScissorLimit::apply(const PixelBox& box)
{
    if (!s_limit.set)
        return box;
    PixelBox cut = box.clippedTo(s_limit.box);
    // An empty box stays empty where GL can take it.
    if (cut.x1 < cut.x0)
        cut.x1 = cut.x0;
    if (cut.y1 < cut.y0)
        cut.y1 = cut.y0;
    return cut;
}

}  // namespace engine
