#pragma once

#include <functional>

namespace engine {

struct VertexAttrib;

// The source a program state gives one vertex attribute: client memory
// described for glVertexAttribPointer, or a callback. A new record is off
// and applies nothing.
class VertexAttribValue {
public:
    using Callback = std::function<void(VertexAttrib*)>;

    VertexAttribValue() = default;
    explicit VertexAttribValue(VertexAttrib* attribute) : m_attribute(attribute) {}

    void apply();

    // Each switches the attribute on.
    void setPointer(int size, unsigned int type, bool normalized, int stride, const void* pointer);
    void setCallback(const Callback& callback);

    bool isEnabled() const { return m_enabled; }
    VertexAttrib* getAttribute() const { return m_attribute; }
    void setAttribute(VertexAttrib* attribute) { m_attribute = attribute; }

private:
    struct Pointer {
        int size = 0;
        unsigned int type = 0;
        bool normalized = false;
        int stride = 0;
        const void* data = nullptr;
    };

    VertexAttrib* m_attribute = nullptr;
    bool m_useCallback = false;
    bool m_enabled = false;
    Pointer m_pointer;
    Callback m_callback;
};

}  // namespace engine
