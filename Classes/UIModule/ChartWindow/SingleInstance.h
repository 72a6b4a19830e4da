#pragma once

// Keeps the one living object of a class in a class-wide pointer: set by the
// constructor, cleared by the destructor. Main thread only.
template <class Kept>
class SingleInstance {
public:
    static bool isOpen() { return s_instance != nullptr; }
    // The living one, or null.
    static Kept* getInstance() { return s_instance != nullptr ? static_cast<Kept*>(s_instance) : nullptr; }

protected:
    SingleInstance() { s_instance = this; }
    ~SingleInstance()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    static inline SingleInstance* s_instance = nullptr;
};
