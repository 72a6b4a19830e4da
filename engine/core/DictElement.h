#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Ref;

// One entry of the old dictionary: a text or an integer key and the object
// stored under it (retained by the dictionary).
class DictElement {
public:
    // Text keys keep at most this many characters, the last ones.
    static constexpr size_t kMaxKeyLength = 256;

    DictElement(const std::string& key, Ref* object) : m_strKey(key), m_object(object) {}
    DictElement(intptr_t key, Ref* object) : m_intKey(key), m_object(object) {}

    const std::string& getStrKey() const { return m_strKey; }
    intptr_t getIntKey() const { return m_intKey; }
    Ref* getObject() const { return m_object; }

private:
    std::string m_strKey;
    intptr_t m_intKey = 0;
    Ref* m_object;
};

}  // namespace engine
