#pragma once

#include <cstdint>
#include <string>

class Data;

// Where a whole-file read puts the file's bytes.
class ResizableBuffer {
public:
    virtual ~ResizableBuffer() = default;
    // Makes the destination hold exactly `size` bytes. False when it could
    // not grow to that size; it then keeps what it held.
    virtual bool resize(uint32_t size) = 0;
    // The destination's first byte.
    virtual unsigned char* buffer() = 0;
};

// Fills an object it does not own.
template <class T>
class ResizableBufferAdapter;

// A string gets length `size`, added bytes 0; its buffer is null while it is
// empty.
template <>
class ResizableBufferAdapter<std::string> : public ResizableBuffer {
public:
    explicit ResizableBufferAdapter(std::string* text) : m_text(text) {}
    bool resize(uint32_t size) override;
    unsigned char* buffer() override;

private:
    std::string* m_text;
};

// A data block grows with its contents kept, or is cut.
template <>
class ResizableBufferAdapter<Data> : public ResizableBuffer {
public:
    explicit ResizableBufferAdapter(Data* data) : m_data(data) {}
    bool resize(uint32_t size) override;
    unsigned char* buffer() override;

private:
    Data* m_data;
};
