#pragma once

#include <vector>

namespace engine {
class Node;
}

// The nodes hidden while something stands over them, shown again once it
// has gone. Each is held while hidden, so that one taken off its parent
// meanwhile is no dangling pointer. An owner that decides a node's
// visibility anew forgets it first: the node is then its owner's again and
// uncover leaves it as it is. Main thread only.
class CoveredNodes {
public:
    CoveredNodes() = default;
    ~CoveredNodes();
    CoveredNodes(const CoveredNodes&) = delete;
    CoveredNodes& operator=(const CoveredNodes&) = delete;

    // Hides the shown node; nothing for a hidden or null one.
    void cover(engine::Node* node);
    // Shows every node it hid again.
    void uncover();
    // Lets the node go without showing it.
    void forget(const engine::Node* node);
    bool holds(const engine::Node* node) const;

private:
    std::vector<engine::Node*> m_nodes;
};
