#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class GLView;
class RenderCommand;

// The commands of one render queue in five lists, drawn in this order:
// global z below 0, opaque 3D, transparent 3D, global z 0, global z above 0.
// It also keeps the depth and culling state to put back after drawing.
class RenderQueue {
public:
    enum QueueGroup {
        GLOBALZ_NEG = 0,
        OPAQUE_3D = 1,
        TRANSPARENT_3D = 2,
        GLOBALZ_ZERO = 3,
        GLOBALZ_POS = 4,
        QUEUE_COUNT = 5,
    };

    // A z that compares neither below nor above 0 counts as 0.
    void push_back(RenderCommand* command);
    size_t size() const;
    // Transparent 3D by depth, farthest first; the negative and positive
    // lists by global z, smallest first; all stable. The other two keep the
    // order of arrival.
    void sort();
    void clear();

    const std::vector<RenderCommand*>& getSubQueue(QueueGroup group) const { return m_commands[group]; }

    // Reads the depth test, culling and depth-write state from GL.
    void saveRenderState();
    // Sets it again as it was saved, and records it for the view.
    void restoreRenderState(GLView* view);

private:
    std::vector<RenderCommand*> m_commands[QUEUE_COUNT];
    bool m_isCullEnabled = false;
    bool m_isDepthEnabled = false;
    bool m_isDepthWrite = false;
};

}  // namespace engine
