#pragma once

#include "engine/core/Ref.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

// A sequence of Ref pointers that owns one reference to each element: an
// object is retained when it is stored and released when it is removed,
// replaced, cleared or when the vector goes away. Iterators give the raw
// pointers; reordering through them (sorting) keeps the counts right, storing
// new pointers through them does not.
template <class T>
class Vector {
    static_assert(std::is_convertible<T, Ref*>::value, "Vector holds pointers to Ref objects");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    explicit Vector(size_t capacity) { m_data.reserve(capacity); }
    Vector(const Vector& other) : m_data(other.m_data) { retainAll(); }
    Vector(Vector&& other) noexcept : m_data(std::move(other.m_data)) { other.m_data.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }

    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other) {
            clear();
            m_data.swap(other.m_data);
        }
        return *this;
    }

    iterator begin() { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }

    void reserve(size_t capacity) { m_data.reserve(capacity); }
    size_t capacity() const { return m_data.capacity(); }
    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }

    T at(size_t index) const { return m_data.at(index); }
    T front() const { return m_data.front(); }
    T back() const { return m_data.back(); }

    // Index of the first occurrence, -1 when absent.
    ptrdiff_t getIndex(const T object) const
    {
        for (size_t i = 0; i < m_data.size(); ++i) {
            if (m_data[i] == object)
                return ptrdiff_t(i);
        }
        return -1;
    }
    bool contains(const T object) const { return getIndex(object) != -1; }

    void pushBack(T object)
    {
        m_data.push_back(object);
        object->retain();
    }

    void pushBack(const Vector& other)
    {
        m_data.reserve(m_data.size() + other.m_data.size());
        for (T object : other.m_data)
            pushBack(object);
    }

    // Inserts before the element at the index (at size() it appends).
    void insert(size_t index, T object)
    {
        m_data.insert(m_data.begin() + ptrdiff_t(index), object);
        object->retain();
    }

    void popBack()
    {
        T last = m_data.back();
        m_data.pop_back();
        last->release();
    }

    // Removes the first occurrence, or every occurrence.
    void eraseObject(T object, bool removeAll = false)
    {
        for (size_t i = 0; i < m_data.size();) {
            if (m_data[i] == object) {
                erase(i);
                if (!removeAll)
                    return;
            } else {
                ++i;
            }
        }
    }

    // Returns the position after the removed element.
    iterator erase(iterator position)
    {
        T object = *position;
        iterator next = m_data.erase(position);
        object->release();
        return next;
    }

    iterator erase(size_t index) { return erase(m_data.begin() + ptrdiff_t(index)); }

    // Releases every element and empties the vector.
    void clear()
    {
        // An element's destructor may reach back into this vector.
        std::vector<T> releasing;
        releasing.swap(m_data);
        for (T object : releasing)
            object->release();
        if (m_data.empty()) {
            releasing.clear();
            m_data.swap(releasing);
        }
    }

    // Stores the object at the index in place of the element there.
    void replace(size_t index, T object)
    {
        object->retain();
        T old = m_data[index];
        m_data[index] = object;
        old->release();
    }

    void swap(Vector& other) noexcept { m_data.swap(other.m_data); }

private:
    void retainAll()
    {
        for (T object : m_data)
            object->retain();
    }

    std::vector<T> m_data;
};

}  // namespace engine
