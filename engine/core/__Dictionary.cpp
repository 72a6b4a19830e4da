/*
 * Keeps the elements in a list for their order and finds them through a hash index from key to
 * list position, one index for each key kind. Additions pass through store and removals through
 * erase, which keep list, index and reference counts in step. The first object stored settles the
 * key kind, and emptying the dictionary does not unsettle it.
 */
#include "engine/core/__Dictionary.h"

#include "engine/core/DataVisitor.h"
#include "engine/core/__Array.h"
#include "engine/core/__Integer.h"
#include "engine/core/__String.h"

namespace engine {

namespace {

// Two long keys that share their last kMaxKeyLength characters name the same entry.
std::string storedKey(const std::string& key)
{
    if (key.size() <= DictElement::kMaxKeyLength)
        return key;
    return key.substr(key.size() - DictElement::kMaxKeyLength);
}

}  // namespace

__Dictionary::~__Dictionary() { removeAllObjects(); }

__Dictionary* __Dictionary::create()
{
    auto* dictionary = new __Dictionary();
    dictionary->autorelease();
    return dictionary;
}

template <class Key, class Index>
void __Dictionary::store(Ref* object, const Key& key, KeyKind kind, Index& index)
{
    // Returning before the kind is settled means that a null object does not decide it.
    if (!object)
        return;
    if (m_keyKind == KeyKind::UNDECIDED)
        m_keyKind = kind;
    if (m_keyKind != kind)
        return;
    Ref* old = nullptr;
    auto found = index.find(key);
    if (found != index.end()) {
        old = found->second->getObject();
        if (old == object)
            return;
        // The old object goes only once the new entry is in place, so that its
        // destructor finds the dictionary whole.
        old->retain();
        // This drops the dictionary's own reference to the old object; the extra one taken above
        // keeps it alive until the end.
        erase(found->second);
    }
    object->retain();
    // The index can hold list iterators because they stay valid while other elements are added or
    // erased.
    index.emplace(key, m_elements.emplace(m_elements.end(), key, object));
    if (old)
        old->release();
}

void __Dictionary::setObject(Ref* object, const std::string& key)
{
    store(object, storedKey(key), KeyKind::TEXT, m_textIndex);
}

void __Dictionary::setObject(Ref* object, intptr_t key) { store(object, key, KeyKind::INTEGER, m_intIndex); }

Ref* __Dictionary::objectForKey(const std::string& key) const
{
    if (m_keyKind != KeyKind::TEXT)
        return nullptr;
    auto found = m_textIndex.find(storedKey(key));
    return found == m_textIndex.end() ? nullptr : found->second->getObject();
}

Ref* __Dictionary::objectForKey(intptr_t key) const
{
    if (m_keyKind != KeyKind::INTEGER)
        return nullptr;
    auto found = m_intIndex.find(key);
    return found == m_intIndex.end() ? nullptr : found->second->getObject();
}

void __Dictionary::removeObjectForKey(const std::string& key)
{
    if (m_keyKind != KeyKind::TEXT)
        return;
    auto found = m_textIndex.find(storedKey(key));
    if (found != m_textIndex.end())
        erase(found->second);
}

void __Dictionary::removeAllObjects()
{
    // Starts again from the front each time, since releasing an object may run a destructor that
    // changes the dictionary.
    while (!m_elements.empty())
        erase(m_elements.begin());
}

void __Dictionary::erase(Position position)
{
    // The index entry goes before the list element because the key is read from that element. The
    // release comes last, when list and index agree again, as it may run the object's destructor.
    Ref* object = position->getObject();
    if (m_keyKind == KeyKind::TEXT)
        m_textIndex.erase(position->getStrKey());
    else
        m_intIndex.erase(position->getIntKey());
    m_elements.erase(position);
    object->release();
}

__Array* __Dictionary::allKeys() const
{
    if (m_elements.empty())
        return nullptr;
    __Array* keys = __Array::createSized(int(m_elements.size()));
    if (!keys)
        return nullptr;
    for (const DictElement& element : m_elements) {
        if (m_keyKind == KeyKind::TEXT)
            keys->append(__String::create(element.getStrKey()));
        else
            keys->append(__Integer::create(int(element.getIntKey())));
    }
    return keys;
}

__Dictionary* __Dictionary::clone() const
{
    __Dictionary* copy = create();
    for (const DictElement& element : m_elements) {
        auto* clonable = dynamic_cast<const Clonable*>(element.getObject());
        auto* object = clonable ? dynamic_cast<Ref*>(clonable->clone()) : nullptr;
        if (!object)
            continue;
        // The copy's key kind is settled by its first stored clone; when nothing could be cloned
        // it stays undecided.
        if (m_keyKind == KeyKind::TEXT)
            copy->setObject(object, element.getStrKey());
        else
            copy->setObject(object, element.getIntKey());
    }
    return copy;
}

void __Dictionary::acceptVisitor(DataVisitor& visitor) const { visitor.visit(this); }

}  // namespace engine
