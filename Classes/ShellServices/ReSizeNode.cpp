#include "Classes/ShellServices/ReSizeNode.h"

#include "engine/core/DirectorServices.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

std::vector<ReSizeNode*>& registered()
{
    static std::vector<ReSizeNode*> nodes;
    return nodes;
}

// The index of the node being told, while a pass runs (one past it after
// the call returns); nodes that leave before it move it back.
size_t s_next = 0;
bool s_passRunning = false;

}  // namespace

ReSizeNode::ReSizeNode()
{
    registered().push_back(this);
}

ReSizeNode::~ReSizeNode()
{
    std::vector<ReSizeNode*>& nodes = registered();
    auto found = std::find(nodes.begin(), nodes.end(), this);
    if (found == nodes.end())
        return;
    if (s_passRunning && size_t(found - nodes.begin()) < s_next)
        --s_next;
    nodes.erase(found);
}

void ReSizeNode::notifyAll()
{
    engine::DirectorServices* director = engine::getDirectorServices();
    if (director == nullptr)
        return;
    const engine::Size size = director->getWinSizeForView(nullptr);
    notifyAll(size.width, size.height);
}

void ReSizeNode::notifyAll(float width, float height)
{
    // A node that resizes another window's content could start a pass of
    // its own; that one then tells everyone and this one ends with it.
    const bool outer = !s_passRunning;
    s_passRunning = true;
    s_next = 0;
    std::vector<ReSizeNode*>& nodes = registered();
    while (s_next < nodes.size()) {
        ReSizeNode* node = nodes[s_next++];
        node->onWindowResized(width, height);
    }
    if (outer)
        s_passRunning = false;
}
