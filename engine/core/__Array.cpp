/*
 * Puts a ccArray inside a reference-counted object. createSized is the only maker of arrays and
 * returns none without its storage, which is why the other methods use m_data without a null
 * check.
 */
#include "engine/core/__Array.h"

#include "engine/core/DataVisitor.h"
#include "engine/core/ccArray.h"

namespace engine {

__Array::~__Array() { ccArrayFree(m_data); }

__Array* __Array::createSized(int capacity)
{
    auto* array = new __Array();
    array->m_data = ccArrayNew(capacity);
    // Not autoreleased yet, so the object is deleted directly.
    if (!array->m_data) {
        delete array;
        return nullptr;
    }
    array->autorelease();
    return array;
}

int __Array::count() const { return m_data->num; }

Ref* __Array::getObjectAtIndex(int index) const
{
    return index >= 0 && index < m_data->num ? m_data->arr[index] : nullptr;
}

void __Array::append(Ref* object) { ccArrayAppendObjectWithResize(m_data, object); }

__Array* __Array::clone() const
{
    __Array* copy = createSized(m_data->num > 0 ? m_data->num : 1);
    if (!copy)
        return nullptr;
    // Stops at the first null element, while elements that cannot be cloned are skipped; a clone's
    // index can therefore be lower than its original's.
    for (int i = 0; i < m_data->num && m_data->arr[i]; ++i) {
        auto* clonable = dynamic_cast<const Clonable*>(m_data->arr[i]);
        if (!clonable)
            continue;
        if (auto* element = dynamic_cast<Ref*>(clonable->clone()))
            copy->append(element);
    }
    return copy;
}

void __Array::acceptVisitor(DataVisitor& visitor) const { visitor.visit(this); }

}  // namespace engine
