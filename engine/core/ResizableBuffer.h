#pragma once

#include "engine/core/Data.h"

#include <cstdlib>
#include <string>

namespace engine {

// Where FileUtils::getContents puts a file's bytes.
class ResizableBuffer {
public:
    virtual ~ResizableBuffer() = default;
    virtual void resize(size_t size) = 0;
    // The first byte, or null while there is none.
    virtual void* buffer() const = 0;
};

template <typename T>
class ResizableBufferAdapter;

template <>
class ResizableBufferAdapter<std::string> : public ResizableBuffer {
public:
    explicit ResizableBufferAdapter(std::string* text) : m_text(text) {}
    // New characters are zero.
    void resize(size_t size) override { m_text->resize(size); }
    void* buffer() const override { return m_text->empty() ? nullptr : &(*m_text)[0]; }

private:
    std::string* m_text;
};

template <>
class ResizableBufferAdapter<Data> : public ResizableBuffer {
public:
    explicit ResizableBufferAdapter(Data* data) : m_data(data) {}
    // Exactly `size` bytes afterwards, so that a short read leaves no bytes
    // that were never read; the Data is emptied when memory runs out.
    void resize(size_t size) override
    {
        if (size == 0) {
            m_data->clear();
            return;
        }
        void* bytes = realloc(m_data->getBytes(), size);
        if (!bytes) {
            m_data->clear();
            return;
        }
        m_data->fastSet(static_cast<unsigned char*>(bytes), ptrdiff_t(size));
    }
    void* buffer() const override { return m_data->getBytes(); }

private:
    Data* m_data;
};

}  // namespace engine
