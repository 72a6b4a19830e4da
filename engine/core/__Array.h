#pragma once

#include "engine/core/Clonable.h"
#include "engine/core/Ref.h"

namespace engine {

class DataVisitor;
struct ccArray;

// The old reference-counted array of objects; it retains what it holds.
class __Array : public Ref, public Clonable {
public:
    ~__Array() override;

    // A new autoreleased array with room for `capacity` objects; null when
    // the memory cannot be had.
    static __Array* createSized(int capacity);

    int count() const;
    // Null outside 0 .. count - 1.
    Ref* getObjectAtIndex(int index) const;
    // Retains the object and appends it, growing when full.
    void append(Ref* object);

    // Clones of the elements that can be cloned, in order; the rest are left out.
    __Array* clone() const override;
    void acceptVisitor(DataVisitor& visitor) const;

private:
    __Array() = default;

    ccArray* m_data = nullptr;
};

}  // namespace engine
