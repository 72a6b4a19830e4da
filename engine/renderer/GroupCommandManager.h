#pragma once

#include "engine/core/Ref.h"

#include <unordered_map>
#include <vector>

namespace engine {

class Renderer;

// Hands out the render-queue ids of one renderer to group commands. Ids
// given back are handed out again, the last one first.
class GroupCommandManager : public Ref {
public:
    explicit GroupCommandManager(Renderer* renderer) : m_renderer(renderer) {}

    // A reused id, or a new queue of the renderer; -1 once the renderer is
    // gone.
    int getGroupID();
    void releaseGroupID(int groupID);

    // The owning renderer is being destroyed.
    void forgetRenderer() { m_renderer = nullptr; }

private:
    Renderer* m_renderer;
    std::unordered_map<int, bool> m_groupMapping;
    std::vector<int> m_unusedIDs;
};

}  // namespace engine
