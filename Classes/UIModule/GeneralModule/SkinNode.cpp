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
    // The objects of the moment, walked from the last made; each is asked
    // whether it still lives, as a call may destroy others (or make new ones,
    // which are left for the next change).
    const std::vector<SkinNode*> walk = skinNodes();
    const std::vector<SkinNode*>& live = skinNodes();
    for (auto node = walk.rbegin(); node != walk.rend(); ++node) {
        if (std::find(live.begin(), live.end(), *node) != live.end())
            (*node)->applySkin();
    }
}
