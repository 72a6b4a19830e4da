#pragma once

#include "Classes/Actions/EXDelayCall.h"

#include <type_traits>

// After its duration, calls a member on the node it runs on with a stored flag.
class EXDelayFuncB : public EXDelayCall {
public:
    // Null when the member is null.
    template <class T>
    static EXDelayFuncB* create(float duration, void (T::*member)(bool), bool argument)
    {
        static_assert(std::is_base_of<engine::Node, T>::value, "the member must be one of a node's class");
        if (!member)
            return nullptr;
        return createWithCall<EXDelayFuncB>(duration, [member, argument](engine::Ref* callee) {
            if (T* target = targetAs<T>(callee))
                (target->*member)(argument);
        });
    }

private:
    friend class EXDelayCall;
    EXDelayFuncB() = default;
};
