#pragma once

// The one living object of a class of which at most one lives at a time
// (a popup that opens once): the object holds a LivingInstance made with
// its own `this`, and `get` gives it while it lives, null once it is gone
// or before it was made. A newer object takes the place of an older one;
// the older one's end then leaves the newer in place. Main thread only.
template <class Object>
class LivingInstance {
public:
    explicit LivingInstance(Object* object) : m_object(object) { s_living = object; }
    ~LivingInstance()
    {
        if (s_living == m_object)
            s_living = nullptr;
    }
    LivingInstance(const LivingInstance&) = delete;
    LivingInstance& operator=(const LivingInstance&) = delete;

    static Object* get() { return s_living; }

private:
    Object* m_object;
    static inline Object* s_living = nullptr;
};
