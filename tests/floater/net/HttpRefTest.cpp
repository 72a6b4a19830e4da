/*
 * Checks the count that HttpRef keeps, through a subclass whose destructor adds to an int of the
 * test. That int outlives the object, so it can still be read after the last release.
 */
#include "floater/net/HttpRef.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class Counted : public network::HttpRef {
public:
    explicit Counted(int& destroyed) : m_destroyed(destroyed) {}

protected:
    ~Counted() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

TEST(HttpRef, TheLastReleaseDestroysTheObjectOnce)
{
    int destroyed = 0;
    auto* object = new Counted(destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1);
    object->retain();
    object->release();
    EXPECT_EQ(destroyed, 0);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(HttpRef, CountsStayExactUnderThreads)
{
    int destroyed = 0;
    auto* object = new Counted(destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([object] {
            for (int i = 0; i < 10000; ++i) {
                // Each thread pairs its retain with a release while the creator's reference is
                // still held, so no thread can bring the count to 0.
                object->retain();
                object->release();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
