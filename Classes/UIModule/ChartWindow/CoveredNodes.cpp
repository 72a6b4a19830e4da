/*
 * Hides nodes that are showing and takes a reference to each, which uncover, forget or the
 * destructor gives back.
 */
#include "Classes/UIModule/ChartWindow/CoveredNodes.h"

#include "engine/scene/Node.h"

#include <algorithm>

CoveredNodes::~CoveredNodes()
{
    for (engine::Node* node : m_nodes)
        node->release();
}

void CoveredNodes::cover(engine::Node* node)
{
    if (node == nullptr || !node->isVisible())
        return;
    node->setVisible(false);
    node->retain();
    m_nodes.push_back(node);
}

void CoveredNodes::uncover()
{
    // The list is emptied before a node is shown, so a cover or forget reached from within
    // setVisible would work on the fresh m_nodes and not upset this loop.
    std::vector<engine::Node*> nodes;
    nodes.swap(m_nodes);
    for (engine::Node* node : nodes) {
        node->setVisible(true);
        node->release();
    }
}

void CoveredNodes::forget(const engine::Node* node)
{
    const auto found = std::find(m_nodes.begin(), m_nodes.end(), node);
    if (found == m_nodes.end())
        return;
    (*found)->release();
    m_nodes.erase(found);
}

bool CoveredNodes::holds(const engine::Node* node) const
{
    return std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end();
}
