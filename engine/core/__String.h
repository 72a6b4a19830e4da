#pragma once

#include "engine/core/Clonable.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {

// A reference-counted text, the key type of the old dictionary's key lists.
class __String : public Ref, public Clonable {
public:
    explicit __String(const char* text);
    explicit __String(const std::string& text);

    // A new autoreleased string.
    static __String* create(const std::string& text);

    const char* getCString() const { return m_string.c_str(); }
    const std::string& getString() const { return m_string; }
    // True when the object is a __String with the same text.
    bool isEqual(const Ref* object) const;

    __String* clone() const override;

private:
    std::string m_string;
};

}  // namespace engine
