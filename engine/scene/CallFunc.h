#pragma once

#include "engine/scene/ActionInstant.h"

#include <functional>
#include <type_traits>

namespace engine {

// A member function without arguments of a reference-counted object.
using SEL_CallFunc = void (Ref::*)();

// Calls back once, in the frame after it is run: a member function of a
// retained object, or a callable.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& callable);
    // The object is retained while the action lives. Null when the object or
    // the member is null.
    template <class T>
    static CallFunc* create(T* selectorTarget, void (T::*member)())
    {
        static_assert(std::is_base_of<Ref, T>::value, "the object must be reference counted");
        if (!member)
            return nullptr;
        return createWithSelector(selectorTarget, static_cast<SEL_CallFunc>(member));
    }

    ~CallFunc() override;

    // The member on its object when one is set, else the callable.
    virtual void execute();

    void update(float time) override;
    CallFunc* reverse() const override { return clone(); }
    CallFunc* clone() const override;

protected:
    CallFunc() = default;

    static CallFunc* createWithSelector(Ref* selectorTarget, SEL_CallFunc member);
    // A new action of the kind that calls the member, kept in the field, on
    // the retained object; null when the object or the member is null.
    template <class Action, class Member>
    static Action* createCalling(Ref* selectorTarget, Member member, Member Action::*field)
    {
        if (!selectorTarget || !member)
            return nullptr;
        auto* action = new Action();
        action->initWithTarget(selectorTarget);
        action->*field = member;
        action->autorelease();
        return action;
    }
    // Retains the new object and releases the one held before.
    void initWithTarget(Ref* selectorTarget);

    Ref* m_selectorTarget = nullptr;
    SEL_CallFunc m_callFunc = nullptr;
    std::function<void()> m_function;
};

}  // namespace engine
