/*
 * Supplies the default description and the default start, which sets owner and target to one node.
 */
#include "engine/scene/Action.h"

#include "engine/core/StringUtils.h"

namespace engine {

std::string Action::getDescription() const
{
    return StringUtils::format("<Action | Tag = %d", m_tag);
}

void Action::startWithTarget(Node* target)
{
    m_owner = target;
    m_target = target;
}

}  // namespace engine
