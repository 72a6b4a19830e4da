#pragma once

#include "Classes/Actions/EXDelayCall.h"

#include <type_traits>

// After its duration, calls a member with a stored integer on a receiver of
// its own (not the node it runs on). The receiver is retained until the call
// is made or the action goes, so a long delay never calls a freed object.
class EXDelayFuncI : public EXDelayCall {
public:
    // Null when the receiver or the member is null.
    template <class T>
    static EXDelayFuncI* create(float duration, T* receiver, void (T::*member)(int), int argument)
    {
        static_assert(std::is_base_of<engine::Ref, T>::value, "the receiver must be reference counted");
        if (!receiver || !member)
            return nullptr;
        return createWithCall<EXDelayFuncI>(
            duration, [member, argument](engine::Ref* callee) { (static_cast<T*>(callee)->*member)(argument); },
            receiver);
    }

private:
    friend class EXDelayCall;
    EXDelayFuncI() = default;
};
