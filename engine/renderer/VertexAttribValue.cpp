/*
 * Hands one vertex attribute its source when apply runs; the last setter called decides between
 * the stored pointer description and the callback. The define must precede the GL header so that
 * glVertexAttribPointer is declared.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/VertexAttribValue.h"

#include "engine/renderer/GLProgram.h"

#include <GL/gl.h>

namespace engine {

void VertexAttribValue::apply()
{
    if (!m_enabled || !m_attribute)
        return;
    if (m_useCallback) {
        m_callback(m_attribute);
        return;
    }
    glVertexAttribPointer(m_attribute->index, m_pointer.size, m_pointer.type, m_pointer.normalized ? GL_TRUE : GL_FALSE,
                          m_pointer.stride, m_pointer.data);
}

void VertexAttribValue::setPointer(int size, unsigned int type, bool normalized, int stride, const void* pointer)
{
    m_pointer = {size, type, normalized, stride, pointer};
    m_useCallback = false;
    m_enabled = true;
}

void VertexAttribValue::setCallback(const Callback& callback)
{
    m_callback = callback;
    m_useCallback = true;
    // An empty callback switches the attribute off, so apply does not call an empty function.
    m_enabled = bool(callback);
}

}  // namespace engine
