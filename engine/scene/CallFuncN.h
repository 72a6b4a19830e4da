#pragma once

#include "engine/scene/CallFunc.h"

namespace engine {

// Calls back once with the node it runs on.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& callable);

    void execute() override;
    CallFuncN* clone() const override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> m_functionN;
};

}  // namespace engine
