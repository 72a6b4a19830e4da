/*
 * Checks the reference-counted dictionary, array, string and integer classes: what they retain and
 * release, the order of keys, cloning and visiting. Containers retain what is put in and release
 * it on removal, which the tests observe through reference counts and the death log of RefProbe.
 * Objects from create() belong to the autorelease pool, so they live through a test body and go
 * when the pool is cleared in TearDown. A dictionary takes either text or integer keys, settled by
 * the first key stored.
 */
#include "engine/core/DataVisitor.h"
#include "engine/core/RefProbe.h"
#include "engine/core/__Array.h"
#include "engine/core/__Dictionary.h"
#include "engine/core/__Integer.h"
#include "engine/core/__String.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class OldContainers : public ::testing::Test {
protected:
    void TearDown() override { clearPool(); }
};

std::vector<std::string> keysInOrder(const __Dictionary* dictionary)
{
    std::vector<std::string> keys;
    // Iteration follows insertion order, which is what lets the tests compare the result with a
    // plain list.
    for (const DictElement& element : *dictionary)
        keys.push_back(element.getStrKey());
    return keys;
}

TEST_F(OldContainers, DictionaryStoresRetainsAndReleases)
{
    std::vector<std::string> deaths;
    auto* probe = new RefProbe(&deaths, "probe");
    __Dictionary* dictionary = __Dictionary::create();
    dictionary->setObject(probe, "a");
    // One reference is the test's own from new, the other the dictionary's.
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    EXPECT_EQ(dictionary->objectForKey("a"), probe);
    EXPECT_EQ(dictionary->objectForKey("b"), nullptr);
    EXPECT_EQ(dictionary->count(), 1u);

    dictionary->removeObjectForKey("a");
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_EQ(dictionary->count(), 0u);
    // Removing a key that is already gone must change nothing; a second release here would destroy
    // the probe too early.
    dictionary->removeObjectForKey("a");

    dictionary->setObject(probe, "b");
    // Gives up the test's own reference, leaving the dictionary as sole owner, so that
    // removeAllObjects is what destroys the probe.
    probe->release();
    EXPECT_TRUE(deaths.empty());
    dictionary->removeAllObjects();
    EXPECT_EQ(deaths, std::vector<std::string>{"probe"});
}

TEST_F(OldContainers, DictionaryReplacementMovesTheKeyToTheEnd)
{
    __Dictionary* dictionary = __Dictionary::create();
    __String* one = __String::create("1");
    __String* two = __String::create("2");
    dictionary->setObject(one, "a");
    dictionary->setObject(one, "b");
    dictionary->setObject(one, "c");

    // Setting the object a key already holds keeps the key's place. Setting a different one, as
    // below, removes the entry and appends a new one, so "a" moves behind "c".
    dictionary->setObject(one, "a");
    EXPECT_EQ(keysInOrder(dictionary), (std::vector<std::string>{"a", "b", "c"}));

    dictionary->setObject(two, "a");
    EXPECT_EQ(keysInOrder(dictionary), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(dictionary->objectForKey("a"), two);
    EXPECT_EQ(one->getReferenceCount(), 3u);  // the pool's and two keys
}

TEST_F(OldContainers, DictionaryKeysCompareByteForByteAndLongKeysKeepTheirEnd)
{
    __Dictionary* dictionary = __Dictionary::create();
    __String* object = __String::create("x");
    // The explicit length 3 is needed because a string built from the bare literal would stop at
    // the zero byte and become "a".
    dictionary->setObject(object, std::string("a\0b", 3));
    EXPECT_EQ(dictionary->objectForKey("a"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(std::string("a\0b", 3)), object);

    // Longer keys are cut to their last kMaxKeyLength bytes, on storing and on lookup. "head" is
    // dropped, so the long key and its tail name the same entry.
    const std::string tail(DictElement::kMaxKeyLength, 't');
    dictionary->setObject(object, "head" + tail);
    EXPECT_EQ(dictionary->objectForKey("head" + tail), object);
    EXPECT_EQ(dictionary->objectForKey(tail), object);
    EXPECT_EQ(keysInOrder(dictionary).back(), tail);
}

TEST_F(OldContainers, DictionaryAllKeys)
{
    __Dictionary* dictionary = __Dictionary::create();
    // An empty dictionary gives a null pointer, not an empty array, so callers have to check
    // before using it.
    EXPECT_EQ(dictionary->allKeys(), nullptr);
    __Integer* value = __Integer::create(1);
    for (const char* key : {"z", "y", "x"})
        dictionary->setObject(value, key);
    __Array* keys = dictionary->allKeys();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->count(), 3);
    std::vector<std::string> texts;
    for (int i = 0; i < keys->count(); ++i)
        texts.push_back(static_cast<__String*>(keys->getObjectAtIndex(i))->getString());
    // The keys come in the order they were set, not sorted.
    EXPECT_EQ(texts, (std::vector<std::string>{"z", "y", "x"}));
    // An index just past the end yields null.
    EXPECT_EQ(keys->getObjectAtIndex(3), nullptr);
}

TEST_F(OldContainers, DictionaryWithIntegerKeys)
{
    __Dictionary* dictionary = __Dictionary::create();
    __String* object = __String::create("v");
    // The cast selects the integer-key overload.
    dictionary->setObject(object, intptr_t(10));
    dictionary->setObject(object, intptr_t(-3));
    EXPECT_EQ(dictionary->objectForKey(intptr_t(10)), object);
    EXPECT_EQ(dictionary->objectForKey(intptr_t(11)), nullptr);
    // The first key decided the kind: text keys are refused.
    dictionary->setObject(object, "text");
    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_EQ(dictionary->objectForKey("text"), nullptr);

    __Array* keys = dictionary->allKeys();
    ASSERT_EQ(keys->count(), 2);
    // Integer keys are returned as __Integer objects, so the caller must know the dictionary's
    // kind before casting.
    EXPECT_EQ(static_cast<__Integer*>(keys->getObjectAtIndex(0))->getValue(), 10);
    EXPECT_EQ(static_cast<__Integer*>(keys->getObjectAtIndex(1))->getValue(), -3);
}

TEST_F(OldContainers, UndecidedDictionaryFindsNothing)
{
    __Dictionary* dictionary = __Dictionary::create();
    EXPECT_EQ(dictionary->objectForKey("a"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(intptr_t(0)), nullptr);
    dictionary->removeObjectForKey("a");
    // A null object is not stored, so the count stays 0.
    dictionary->setObject(nullptr, "a");
    EXPECT_EQ(dictionary->count(), 0u);
}

TEST_F(OldContainers, DictionaryCloneCopiesWhatCanBeCloned)
{
    __Dictionary* dictionary = __Dictionary::create();
    // Lives on the stack with its own count of 1, so the containers' releases must never bring it
    // to zero.
    RefProbe probe(nullptr, "not clonable");
    dictionary->setObject(__String::create("one"), "a");
    dictionary->setObject(&probe, "b");
    dictionary->setObject(__Integer::create(2), "c");

    __Dictionary* copy = dictionary->clone();
    // The probe cannot be cloned, so its key "b" is left out of the copy without failing the rest.
    EXPECT_EQ(keysInOrder(copy), (std::vector<std::string>{"a", "c"}));
    auto* text = static_cast<__String*>(copy->objectForKey("a"));
    EXPECT_NE(text, dictionary->objectForKey("a"));
    EXPECT_TRUE(text->isEqual(dictionary->objectForKey("a")));
    EXPECT_EQ(static_cast<__Integer*>(copy->objectForKey("c"))->getValue(), 2);
    // The dictionary lives until TearDown, which runs after the probe has left scope, so it has to
    // let go of the probe here.
    dictionary->removeAllObjects();
    EXPECT_EQ(probe.getReferenceCount(), 1u);
}

TEST_F(OldContainers, ArrayAppendCloneAndEquality)
{
    __Array* array = __Array::createSized(0);
    RefProbe probe(nullptr, "not clonable");
    array->append(__String::create("a"));
    array->append(&probe);
    array->append(__String::create("b"));
    EXPECT_EQ(probe.getReferenceCount(), 2u);

    __Array* copy = array->clone();
    ASSERT_EQ(copy->count(), 2);
    EXPECT_TRUE(static_cast<__String*>(copy->getObjectAtIndex(0))->isEqual(array->getObjectAtIndex(0)));
    // The skipped probe closes the gap: index 1 of the copy matches index 2 of the original.
    EXPECT_TRUE(static_cast<__String*>(copy->getObjectAtIndex(1))->isEqual(array->getObjectAtIndex(2)));
    EXPECT_FALSE(static_cast<__String*>(copy->getObjectAtIndex(0))->isEqual(copy->getObjectAtIndex(1)));
    EXPECT_FALSE(static_cast<__String*>(copy->getObjectAtIndex(0))->isEqual(&probe));
    // Destroys the array while the probe still exists; its count falling back to 1 shows that the
    // array released it and that the clone held no reference.
    clearPool();
    EXPECT_EQ(probe.getReferenceCount(), 1u);
}

TEST_F(OldContainers, ContainersHandThemselvesToAVisitor)
{
    // Each container calls the visit overload for its own type, so recording the pointers shows
    // that the right one was reached with the object itself.
    struct Recorder : DataVisitor {
        void visit(const __Array* array) override { seen.push_back(array); }
        void visit(const __Dictionary* dictionary) override { seen.push_back(dictionary); }
        std::vector<const Ref*> seen;
    } recorder;
    __Array* array = __Array::createSized(1);
    __Dictionary* dictionary = __Dictionary::create();
    array->acceptVisitor(recorder);
    dictionary->acceptVisitor(recorder);
    EXPECT_EQ(recorder.seen, (std::vector<const Ref*>{array, dictionary}));
}

}  // namespace
