#pragma once

namespace engine {

// Where the engine log offers every line besides the standard error: the
// developer console, which lives above the engine core, keeps them while its
// forwarding is on. Any thread may call it.
class DebugStringSink {
public:
    virtual void queueDebugString(const char* text) = 0;

protected:
    ~DebugStringSink() = default;
};

}  // namespace engine
