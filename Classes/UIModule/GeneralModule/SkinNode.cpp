#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<SkinNode*>& skinNodes()
{
    static std::vector<SkinNode*> nodes;
    return nodes;
}

}  // namespace

SkinNode::SkinNode()
{
    skinNodes().push_back(this);
}

SkinNode::~SkinNode()
{
    std::vector<SkinNode*>& nodes = skinNodes();
    const auto found = std::find(nodes.begin(), nodes.end(), this);
    if (found != nodes.end())
        nodes.erase(found);
}

void SkinNode::applySkinToAll()
{
    const std::vector<SkinNode*>& nodes = skinNodes();
    // Walk down from the end; an object that goes during a call shortens
    // the list, so the index is checked against its size at every step.
    for (size_t index = nodes.size(); index > 0; --index) {
        if (index - 1 < nodes.size())
            nodes[index - 1]->applySkin();
    }
}
