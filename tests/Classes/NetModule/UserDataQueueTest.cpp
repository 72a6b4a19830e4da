/*
 * Drives UserDataQueue against a poster that stores every post together with its reply callback,
 * so a test decides when a request is answered and how. Requests built by request() succeed only
 * when a reply arrives and reads "ok"; any other answer counts as a failure and leads to a retry.
 * Time passes only through advance(), which makes the waits between retries exact. The tests judge
 * the queue by the bodies posted, in order, and by pending(), which counts the request on its way
 * as well as those waiting.
 */
#include "Classes/NetModule/UserDataPoster.h"
#include "Classes/NetModule/UserDataQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps each post until the test answers it.
class HeldPoster : public UserDataPoster {
public:
    struct Post {
        std::string name;
        std::string body;
        Reply reply;
    };
    void post(const std::string& name, const std::string& body, const std::string&, const Reply& reply) override
    {
        posts.push_back({name, body, reply});
    }
    // Answers the oldest unanswered post.
    void answer(bool received, const std::string& body = "ok")
    {
        // A failed ASSERT leaves only this method, not the calling test, but it does keep the
        // index below within the posts.
        ASSERT_LT(answered, posts.size());
        // The callback is copied and the index advanced before the call, because a reply can make
        // the queue post again at once; that grows posts and may move its elements.
        Reply reply = posts[answered++].reply;
        reply(received, body);
    }
    std::vector<std::string> bodies() const
    {
        std::vector<std::string> all;
        for (const Post& post : posts)
            all.push_back(post.body);
        return all;
    }
    std::vector<Post> posts;
    size_t answered = 0;
};

UserDataQueue::Request request(const std::string& channel, const std::string& body, const std::string& key = "",
                               bool whole = false)
{
    UserDataQueue::Request made;
    made.channel = channel;
    made.key = key;
    made.wholeChannel = whole;
    made.name = "favorite-add";
    made.body = body;
    // The return value tells the queue whether the request succeeded. The pointer is checked
    // because a request can end without any reply text.
    made.handle = [](const std::string* reply) { return reply != nullptr && *reply == "ok"; };
    return made;
}

void advance(UserDataQueue& queue, float seconds)
{
    // Quarter seconds add up exactly in a float, and the small margin prevents an extra step: 1.75
    // gives seven updates. Other durations are rounded up to the next quarter.
    for (float t = 0; t < seconds - 0.001f; t += 0.25f)
        queue.update(0.25f);
}

TEST(UserDataQueueTest, OneRequestPerChannelIsOnItsWayAtATime)
{
    HeldPoster poster;
    UserDataQueue queue(&poster);
    queue.submit(request("a", "a1"));
    queue.submit(request("a", "a2"));
    queue.submit(request("b", "b1"));
    EXPECT_EQ(poster.bodies(), (std::vector<std::string>{"a1", "b1"}));
    // Answers a1, the oldest post. The queue sends a2 from within that reply, without an update in
    // between; the next two answers then go to b1 and a2.
    poster.answer(true);
    EXPECT_EQ(poster.bodies(), (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(queue.pending("a"), 1u);
    poster.answer(true);
    poster.answer(true);
    EXPECT_EQ(queue.pending("a"), 0u);
    EXPECT_EQ(queue.pending("b"), 0u);
}

TEST(UserDataQueueTest, ANewerRequestReplacesWaitingOnesButNotTheOneOnItsWay)
{
    HeldPoster poster;
    UserDataQueue queue(&poster);
    queue.submit(request("a", "x1", "x"));
    queue.submit(request("a", "x2", "x"));
    queue.submit(request("a", "y1", "y"));
    // Replaces x2, which has the same key and still waits. x1 has that key too but is already
    // posted, so it stays, and y1 has another key.
    queue.submit(request("a", "x3", "x"));
    EXPECT_EQ(queue.pending("a"), 3u) << "x1 on its way, y1 and x3 waiting";
    // A whole-channel request displaces y1 and x3 whatever their keys, leaving x1 on its way and
    // this one waiting.
    queue.submit(request("a", "all", "", true));
    EXPECT_EQ(queue.pending("a"), 2u);
    poster.answer(true);
    EXPECT_EQ(poster.bodies(), (std::vector<std::string>{"x1", "all"}));
}

// A clear drops what waits and what is on its way: the channel takes a new
// request at once, and the late reply to the old one is not taken for the
// new one's.
TEST(UserDataQueueTest, AClearFreesEveryChannelAndIgnoresLateReplies)
{
    HeldPoster poster;
    UserDataQueue queue(&poster);
    int handled = 0;
    UserDataQueue::Request old = request("a", "old");
    old.handle = [&handled](const std::string*) {
        ++handled;
        return true;
    };
    queue.submit(old);
    queue.submit(request("a", "waiting"));
    queue.clear();
    EXPECT_EQ(queue.pending("a"), 0u);
    queue.submit(request("a", "new"));
    EXPECT_EQ(poster.bodies(), (std::vector<std::string>{"old", "new"}));
    // The poster still holds the callback of "old" as its oldest post, so this is the late reply;
    // the next answer belongs to "new".
    poster.answer(true);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(queue.pending("a"), 1u) << "the new request waits for its own reply";
    poster.answer(true);
    EXPECT_EQ(queue.pending("a"), 0u);
}

TEST(UserDataQueueTest, FailuresWaitLongerEachTimeUpToTheCap)
{
    HeldPoster poster;
    UserDataQueue queue(&poster);
    bool gaveUp = false;
    UserDataQueue::Request failing = request("a", "a1");
    failing.giveUp = [&] { gaveUp = true; };
    queue.submit(failing);
    queue.submit(request("a", "a2"));
    poster.answer(false);
    // The first wait is two seconds: nothing is posted after 1.75, and the retry goes with the
    // last quarter.
    advance(queue, 1.75f);
    EXPECT_EQ(poster.posts.size(), 1u);
    advance(queue, 0.25f);
    ASSERT_EQ(poster.posts.size(), 2u);
    // This reply does arrive, but its handler rejects the text, so it counts as the second failure
    // and the third post follows within four seconds.
    poster.answer(true, "refused");
    advance(queue, 4);
    ASSERT_EQ(poster.posts.size(), 3u);
    // Covers the third and fourth failures; sixty seconds is enough for either wait.
    for (int i = 0; i < 2; ++i) {
        poster.answer(false);
        advance(queue, 60);
    }
    EXPECT_FALSE(gaveUp);
    poster.answer(false);
    EXPECT_TRUE(gaveUp) << "the fifth failure is the last";
    // Five attempts of a1, then a2 with no time advanced: giving up frees the channel at once.
    EXPECT_EQ(poster.bodies(), (std::vector<std::string>{"a1", "a1", "a1", "a1", "a1", "a2"}));
}

TEST(UserDataQueueTest, ARetryBuildsItsBodyAgainAndGoesWhenNothingIsLeft)
{
    HeldPoster poster;
    UserDataQueue queue(&poster);
    std::vector<std::string> bodies = {"second", ""};
    UserDataQueue::Request changing = request("s", "first");
    // The first post uses the body as submitted; only retries call this. The list holds two
    // entries, so a third call would read an empty vector.
    changing.rebuild = [&] {
        std::string body = bodies.front();
        bodies.erase(bodies.begin());
        return body;
    };
    queue.submit(changing);
    queue.submit(request("s", "next"));
    poster.answer(false);
    advance(queue, 2);
    poster.answer(false);
    // The second rebuild returns an empty body, which ends the request without a post and lets
    // "next" go.
    advance(queue, 4);
    EXPECT_EQ(poster.bodies(), (std::vector<std::string>{"first", "second", "next"}));
}

TEST(UserDataQueueTest, RequestsMadeWhileAReplyIsReadQueueBehindIt)
{
    HeldPoster poster;
    UserDataQueue queue(&poster);
    UserDataQueue::Request first = request("a", "a1");
    first.handle = [&](const std::string*) {
        // a1 still occupies the channel while its handler runs, so a2 is queued and posted once
        // the handler has accepted the reply.
        queue.submit(request("a", "a2"));
        return true;
    };
    queue.submit(first);
    poster.answer(true);
    EXPECT_EQ(poster.bodies(), (std::vector<std::string>{"a1", "a2"}));
}

TEST(UserDataQueueTest, WithoutAServiceRequestsFailAndAreGivenUp)
{
    UserDataQueue queue;
    int gaveUp = 0;
    UserDataQueue::Request lonely = request("a", "a1");
    lonely.giveUp = [&] { ++gaveUp; };
    queue.submit(lonely);
    // Longer than all the waits before the fifth failure: at most 2 + 4 + 60 + 60 seconds, as the
    // test of the waits shows. Counting the calls also proves that giving up happens just once.
    advance(queue, 200);
    EXPECT_EQ(gaveUp, 1);
    EXPECT_EQ(queue.pending("a"), 0u);
}

}  // namespace
