#pragma once

#include "engine/scene/CallFunc.h"

namespace engine {

class Node;

// A member function of a reference-counted object taking the node.
using SEL_CallFuncN = void (Ref::*)(Node*);

// Calls back once with the node it runs on: a member function of a retained
// object, or a callable.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& callable);
    // The object is retained while the action lives. Null when the object or
    // the member is null.
    template <class T>
    static CallFuncN* create(T* selectorTarget, void (T::*member)(Node*))
    {
        static_assert(std::is_base_of<Ref, T>::value, "the object must be reference counted");
        if (!member)
            return nullptr;
        return createWithSelector(selectorTarget, static_cast<SEL_CallFuncN>(member));
    }

    void execute() override;
    CallFuncN* clone() const override;

protected:
    // Makes its actions through CallFunc::createCalling.
    friend class CallFunc;

    CallFuncN() = default;

    static CallFuncN* createWithSelector(Ref* selectorTarget, SEL_CallFuncN member);

    SEL_CallFuncN m_callFuncN = nullptr;
    std::function<void(Node*)> m_functionN;
};

}  // namespace engine
