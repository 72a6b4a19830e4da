#include "Classes/UIModule/GeneralModule/LanguageNode.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<LanguageNode*>& registered()
{
    static std::vector<LanguageNode*> nodes;
    return nodes;
}

}  // namespace

LanguageNode::LanguageNode()
{
    registered().push_back(this);
}

LanguageNode::~LanguageNode()
{
    std::vector<LanguageNode*>& nodes = registered();
    auto found = std::find(nodes.begin(), nodes.end(), this);
    if (found != nodes.end())
        nodes.erase(found);
}

void LanguageNode::updateAllLanguageNodes()
{
    // The list is read again after each hook: a hook may destroy or make
    // objects. Those made during the walk are not called in it.
    const std::vector<LanguageNode*> snapshot = registered();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const std::vector<LanguageNode*>& now = registered();
        if (std::find(now.begin(), now.end(), *it) != now.end())
            (*it)->onLanguageChanged();
    }
}
