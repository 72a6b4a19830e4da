#pragma once

#include "Classes/Actions/EXDelayCall.h"

#include <type_traits>

// After its duration, calls a member without arguments on the node it runs on.
class EXDelayFunc : public EXDelayCall {
public:
    // Null when the member is null.
    template <class T>
    static EXDelayFunc* create(float duration, void (T::*member)())
    {
        static_assert(std::is_base_of<engine::Node, T>::value, "the member must be one of a node's class");
        if (!member)
            return nullptr;
        return createWithCall<EXDelayFunc>(duration, [member](engine::Ref* callee) {
            if (T* target = targetAs<T>(callee))
                (target->*member)();
        });
    }

private:
    friend class EXDelayCall;
    EXDelayFunc() = default;
};
