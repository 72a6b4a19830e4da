#pragma once

#include "engine/scene/ActionInstant.h"

namespace engine {

// Takes its node out of its parent; with cleanup the node's actions and
// scheduled callbacks stop as well.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);

    void update(float time) override;
    RemoveSelf* reverse() const override { return create(m_isNeedCleanUp); }
    RemoveSelf* clone() const override { return create(m_isNeedCleanUp); }

protected:
    RemoveSelf() = default;

    bool m_isNeedCleanUp = true;
};

}  // namespace engine
