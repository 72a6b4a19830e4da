/*
 * Wraps text as a reference-counted object that is compared by content.
 */
#include "engine/core/__String.h"

namespace engine {

// std::string cannot be built from a null pointer, so null becomes empty text.
__String::__String(const char* text) : m_string(text ? text : "") {}

__String::__String(const std::string& text) : m_string(text) {}

__String* __String::create(const std::string& text)
{
    auto* object = new __String(text);
    object->autorelease();
    return object;
}

bool __String::isEqual(const Ref* object) const
{
    // A null object or one of another type fails the cast and counts as unequal.
    auto* other = dynamic_cast<const __String*>(object);
    return other && other->m_string == m_string;
}

__String* __String::clone() const { return create(m_string); }

}  // namespace engine
