#pragma once

namespace engine {

class Ref;

// A plain growable array of retained Ref pointers, used by the scheduler's
// timer lists and the actions. Not an object itself.
struct ccArray {
    int num;       // elements stored
    int max;       // capacity
    Ref** arr;     // `max` slots
};

// A new empty array with room for `capacity` elements (7 when 0), its slots
// zero-filled; null when the memory cannot be had.
ccArray* ccArrayNew(int capacity);
// Frees the array and releases its elements; clears the caller's pointer.
// A null array is ignored.
void ccArrayFree(ccArray*& array);

// Double the capacity; false, with the array unchanged, when it cannot grow.
bool ccArrayDoubleCapacity(ccArray* array);
// Doubles the capacity until `extra` more elements fit.
bool ccArrayEnsureExtraCapacity(ccArray* array, int extra);

// Retains the object and stores it at the end; the caller guarantees room.
void ccArrayAppendObject(ccArray* array, Ref* object);
// Makes room for one more first; nothing is appended when it cannot grow.
void ccArrayAppendObjectWithResize(ccArray* array, Ref* object);

// Index of the first element equal to the pointer, -1 when absent.
int ccArrayGetIndexOfObject(const ccArray* array, const Ref* object);
bool ccArrayContainsObject(const ccArray* array, const Ref* object);

// Releases the element (when asked) and moves the later ones down by one.
// An index outside the array is ignored.
void ccArrayRemoveObjectAtIndex(ccArray* array, int index, bool releaseObject = true);
// Releases the elements from the last to the first; the count ends at 0.
void ccArrayRemoveAllObjects(ccArray* array);

}  // namespace engine
