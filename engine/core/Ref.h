#pragma once

namespace engine {

// Base of almost every engine and application object: an explicit reference
// count plus deferred release through the current autorelease pool. A new
// object has a count of 1. Counts are plain integers: engine objects are
// retained, released and autoreleased on the main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++m_referenceCount; }
    // Deletes the object when the count reaches 0. Releasing more often than
    // retaining is the caller's error and is not checked.
    void release();
    // Hands one release to the current pool, run when that pool is cleared.
    Ref* autorelease();

    unsigned int getReferenceCount() const { return m_referenceCount; }
    // Process-wide serial number; the first object constructed gets 1.
    unsigned int getObjectId() const { return m_objectId; }

    // Owned by a script engine when one is registered; none ever is here, so
    // these keep their zero values.
    int scriptId = 0;
    void* scriptObject = nullptr;
    bool rooted = false;

protected:
    Ref();

private:
    unsigned int m_referenceCount = 1;
    unsigned int m_objectId;
};

// How every create function ends: the new object, autoreleased when its
// initialisation succeeded; else released, which frees it, and null.
template <class T>
T* autoreleasedIf(T* object, bool initialised)
{
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Points the field at the value: the value is retained before what the field
// held is released, so setting the object it already holds keeps it alive.
template <class T>
void replaceRetained(T*& field, T* value)
{
    if (value)
        value->retain();
    if (field)
        field->release();
    field = value;
}

}  // namespace engine
