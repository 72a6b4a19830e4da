#pragma once

#include "engine/core/Clonable.h"
#include "engine/core/DictElement.h"
#include "engine/core/Ref.h"

#include <list>
#include <string>
#include <unordered_map>

namespace engine {

class __Array;
class DataVisitor;

// The old reference-counted dictionary: objects under text keys or under
// integer keys (the first key decides which), kept in insertion order. It
// retains what it holds. Text keys longer than DictElement::kMaxKeyLength
// keep their last characters, for storing and for looking up alike.
class __Dictionary : public Ref, public Clonable {
public:
    using const_iterator = std::list<DictElement>::const_iterator;

    ~__Dictionary() override;

    // A new autoreleased empty dictionary.
    static __Dictionary* create();

    // Stores the object under the key. The same object under the same key
    // changes nothing; another object replaces it and moves the key to the
    // end of the order. A null object, or a key of the other kind, is ignored.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, intptr_t key);
    // Null when the key is absent.
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    unsigned int count() const { return unsigned(m_elements.size()); }
    // A new autoreleased array of __String (or __Integer) keys in insertion
    // order; null when the dictionary is empty.
    __Array* allKeys() const;

    const_iterator begin() const { return m_elements.begin(); }
    const_iterator end() const { return m_elements.end(); }

    // Clones of the objects that can be cloned, under the same keys.
    __Dictionary* clone() const override;
    void acceptVisitor(DataVisitor& visitor) const;

private:
    enum class KeyKind { UNDECIDED, TEXT, INTEGER };
    using Position = std::list<DictElement>::iterator;

    __Dictionary() = default;

    template <class Key, class Index>
    void store(Ref* object, const Key& key, KeyKind kind, Index& index);
    void erase(Position position);

    std::list<DictElement> m_elements;
    std::unordered_map<std::string, Position> m_textIndex;
    std::unordered_map<intptr_t, Position> m_intIndex;
    KeyKind m_keyKind = KeyKind::UNDECIDED;
};

}  // namespace engine
