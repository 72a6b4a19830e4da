#pragma once

#include "engine/core/Clonable.h"
#include "engine/core/Ref.h"

namespace engine {

// A reference-counted int, the key type of integer-keyed dictionaries.
class __Integer : public Ref, public Clonable {
public:
    explicit __Integer(int value) : m_value(value) {}

    // A new autoreleased integer.
    static __Integer* create(int value);

    int getValue() const { return m_value; }

    __Integer* clone() const override { return create(m_value); }

private:
    int m_value;
};

}  // namespace engine
