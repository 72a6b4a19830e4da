/*
 * Keeps Ref pointers in a heap block that doubles when it runs short. Appending retains the
 * object; removal gives that reference back unless the caller asks otherwise. Only the slots below
 * num are live, and stale pointers may remain above it. The plain append does not check for room,
 * so ccArrayEnsureExtraCapacity has to succeed before it.
 */
#include "engine/core/ccArray.h"

#include "engine/core/Ref.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine {

ccArray* ccArrayNew(int capacity)
{
    if (capacity <= 0)
        capacity = 7;
    auto* array = static_cast<ccArray*>(malloc(sizeof(ccArray)));
    if (!array)
        return nullptr;
    array->arr = static_cast<Ref**>(calloc(size_t(capacity), sizeof(Ref*)));
    if (!array->arr) {
        free(array);
        return nullptr;
    }
    array->num = 0;
    array->max = capacity;
    return array;
}

void ccArrayFree(ccArray*& array)
{
    if (!array)
        return;
    ccArrayRemoveAllObjects(array);
    free(array->arr);
    free(array);
    array = nullptr;
}

bool ccArrayDoubleCapacity(ccArray* array)
{
    if (array->max > INT_MAX / 2)
        return false;
    int capacity = array->max * 2;
    // When realloc fails the old block stays valid, so arr is replaced only after the check.
    auto* grown = static_cast<Ref**>(realloc(array->arr, size_t(capacity) * sizeof(Ref*)));
    if (!grown)
        return false;
    array->arr = grown;
    array->max = capacity;
    return true;
}

bool ccArrayEnsureExtraCapacity(ccArray* array, int extra)
{
    // With 7 of 7 used and 10 extra, 17 are needed: the capacity goes 7, 14, 28.
    while (array->max < array->num + extra) {
        if (!ccArrayDoubleCapacity(array))
            return false;
    }
    return true;
}

void ccArrayAppendObject(ccArray* array, Ref* object)
{
    object->retain();
    array->arr[array->num++] = object;
}

void ccArrayAppendObjectWithResize(ccArray* array, Ref* object)
{
    if (ccArrayEnsureExtraCapacity(array, 1))
        ccArrayAppendObject(array, object);
}

int ccArrayGetIndexOfObject(const ccArray* array, const Ref* object)
{
    for (int i = 0; i < array->num; ++i) {
        if (array->arr[i] == object)
            return i;
    }
    return -1;
}

bool ccArrayContainsObject(const ccArray* array, const Ref* object)
{
    return ccArrayGetIndexOfObject(array, object) != -1;
}

void ccArrayRemoveObjectAtIndex(ccArray* array, int index, bool releaseObject)
{
    if (index < 0 || index >= array->num)
        return;
    if (releaseObject)
        array->arr[index]->release();
    array->num--;
    // Removing index 1 of 5 leaves num at 4, so 4 - 1 = 3 elements move down.
    int following = array->num - index;
    if (following > 0)
        memmove(&array->arr[index], &array->arr[index + 1], size_t(following) * sizeof(Ref*));
}

void ccArrayRemoveAllObjects(ccArray* array)
{
    // The count drops before the release, so a destructor that looks at the array no longer finds
    // the element.
    while (array->num > 0)
        array->arr[--array->num]->release();
}

}  // namespace engine
