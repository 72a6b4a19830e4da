/*
 * Drives the user-data client through a fake poster that holds each request until the test answers
 * or fails it, so lost, refused and malformed replies can be played step by step. A reply changes
 * the settings and favourites singletons or reaches the drawing, scene and notice fakes, where the
 * cases look for it. Retries run on time passed in by hand through update, not on a real clock.
 * The singletons outlive a case, so the fixture resets them before each one.
 */
#include "Classes/Common/Base64.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/FavoriteRecords.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SettingItem.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/UserDataPoster.h"
#include "Classes/NetModule/UserDataViews.h"
#include "GatewayFixture.h"
#include "netcore/MsgPacket.h"
#include "support/MessageFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A user-data service that answers when the test says so.
class FakePoster : public UserDataPoster {
public:
    // Holds the reply callback beside what was sent, so an answer given later still reaches the
    // request it belongs to.
    struct Post {
        std::string name;
        std::string body;
        std::string tag;
        Reply reply;
    };

    // Only records the request. No reply is made from inside the call, so the client always gets
    // control back with the request still on its way.
    void post(const std::string& name, const std::string& body, const std::string& tag, const Reply& reply) override
    {
        posts.push_back({name, body, tag, reply});
    }

    // Answers the oldest unanswered post.
    void answer(const std::string& reply)
    {
        // take() returns a copy and moves m_answered on before the callback runs. The callback may
        // post again at once, which can move the vector's elements; a reference into it would then
        // dangle.
        Post post = take();
        post.reply(true, reply);
    }
    void fail()
    {
        Post post = take();
        // A request that got no reply: the flag is false and there is no text to read.
        post.reply(false, std::string());
    }
    // Posts are not removed when answered, so posts.size() counts everything sent so far and this
    // only what is still open. After one failure and its retry these are 2 and 1.
    size_t waiting() const { return posts.size() - m_answered; }
    // at() throws when nothing is waiting, so a check on a request that was not sent fails instead
    // of reading past the end.
    const Post& next() const { return posts.at(m_answered); }

    std::vector<Post> posts;

private:
    Post take()
    {
        // Puts a readable message into the test output before at() throws on the next line.
        EXPECT_LT(m_answered, posts.size()) << "no request waits";
        return posts.at(m_answered++);
    }
    size_t m_answered = 0;
};

// Writes each callback down as one line of text, so a case can compare the kind, order and
// arguments of all calls with a single vector.
class FakeDrawings : public DrawingReplies {
public:
    void onDrawingUploadReply(int result, uint64_t version, const std::string& code, uint32_t period) override
    {
        calls.push_back("upload " + line(result, version, code, period));
    }
    void onDrawingModifyReply(int result, uint64_t version, const std::string& code, uint32_t period) override
    {
        calls.push_back("modify " + line(result, version, code, period));
    }
    void onDrawingDeleteReply(int result, uint64_t version, const std::string& code, uint32_t period) override
    {
        calls.push_back("delete " + line(result, version, code, period));
    }
    void onDrawingServerReply(int kind, const std::string& code, uint32_t first, uint32_t second,
                              const std::map<uint64_t, std::string>& drawings) override
    {
        std::string text = "server " + std::to_string(kind) + " " + code + " " + std::to_string(first) + " " +
                           std::to_string(second);
        // A map runs through its keys in ascending order, so the line lists the drawings by id
        // whatever order the reply had.
        for (const auto& [id, drawing] : drawings)
            text += " " + std::to_string(id) + "=" + drawing;
        calls.push_back(text);
    }
    static std::string line(int result, uint64_t version, const std::string& code, uint32_t period)
    {
        return std::to_string(result) + " " + std::to_string(version) + " " + code + " " + std::to_string(period);
    }
    std::vector<std::string> calls;
};

std::string base64(const std::string& bytes)
{
    return Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Eight different bytes, so a swapped byte order or a shortened id shows up in the bodies compared
// below.
constexpr uint64_t kUser = 0x0102030405060708ULL;

class UserDataNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserData::getInstance()->setUserId(kUser);
        UserData::getInstance()->setLoginType(0);
        settings->initItems();
        settings->updateSettingCallback(0, 0);
        // The change set is shared by the whole program. It has to start out empty, because the
        // cases compare it exactly.
        cleanSettingChange();
        // Neither store keeps a requests object from elsewhere, so the posts counted in a case
        // come from its own calls on net.
        settings->setRequests(nullptr);
        store->clearLists();
        store->setRequests(nullptr);
        net.setDrawings(&drawings);
        // The flag sits in a singleton and decides whether an answered change set ends the
        // program, so each case starts with it off.
        CHandleMsg::getInstance()->setExitPending(false);
    }

    void TearDown() override
    {
        CHandleMsg::destroyInstance();
        engine::Director::destroyInstance();
    }

    // What reached the main scene's neighbours, in order: the download
    // time-out ("arm", "cancel", "skip"), "ready", "finish", "shutdown 1"
    // and toasts ("toast <key> <seconds>").
    std::vector<std::string> sceneCalls() const
    {
        // The fakes keep separate lists, so the order between them is not known. This puts the
        // groups in a fixed order: settings calls, ready, finish, shutdown, toasts. An expected
        // list therefore proves order only within a group.
        std::vector<std::string> calls;
        // Held back so that "finish" comes after "ready"; several finishes show as one.
        bool finished = false;
        for (const std::string& call : fakes.settings.calls) {
            if (call == "finish")
                finished = true;
            else
                calls.push_back(call);
        }
        for (const std::string& call : fakes.scene.calls) {
            if (call == "setUserSettingsReady 1")
                calls.push_back("ready");
        }
        if (finished)
            calls.push_back("finish");
        for (const std::string& call : fakes.scene.calls) {
            // A search that may only match at position 0, which tests how the text begins.
            if (call.rfind("shutdown", 0) == 0)
                calls.push_back(call);
        }
        // Seconds are cut to three characters: 2 becomes "2.000000" and then "2.0".
        for (const Toast& toast : fakes.notices.toasts)
            calls.push_back("toast " + toast.text + " " + std::to_string(toast.seconds).substr(0, 3));
        return calls;
    }

    void setExitPending(bool pending) { CHandleMsg::getInstance()->setExitPending(pending); }

    // Moves the retries' clock on in steps of a tenth of a second.
    void wait(float seconds)
    {
        // The thousandth absorbs rounding in the running sum, which could otherwise add a step:
        // wait(2.1f) makes 21 updates.
        for (float t = 0; t < seconds - 0.001f; t += 0.1f)
            net.update(0.1f);
    }

    // Unpacks a setting-change body in the order user, version, JSON text. The user is checked
    // here; the version is read only to reach the text behind it.
    std::string changeSetOf(const std::string& body)
    {
        MsgPacket packet;
        packet.setBounded(false);
        packet.loadBytes(body.data(), uint32_t(body.size()));
        uint64_t user = 0;
        uint64_t version = 0;
        std::string text;
        packet.readUInt64(user).readUInt64(version).readString(text);
        EXPECT_EQ(user, kUser);
        return text;
    }

    NetFakes fakes;
    FakePoster poster;
    // Declared after poster, whose address it takes, so the poster is built first and destroyed
    // last.
    UserDataNet net{&poster};
    FakeDrawings drawings;
    SettingData* settings = SettingData::getInstance();
    FavoritesData* store = FavoritesData::getInstance();
};

// ---- all-download ----

TEST_F(UserDataNetTest, AllDownloadAppliesTheSettingsAndOnlyTheListsItHolds)
{
    // Gives the store a group that the first document, which holds only settings, must leave
    // alone.
    store->newGroup("kept");
    net.requestAllDownload();
    ASSERT_EQ(poster.posts.size(), 1u);
    EXPECT_EQ(poster.next().name, "all-download");
    EXPECT_EQ(poster.next().body, Fields().u64(kUser).str());

    const std::string document = R"({"setting": {"version": 9, "skin": 1}})";
    poster.answer(Fields().u16(1).text(document).str());
    EXPECT_EQ(settings->getVersion(), 9);
    EXPECT_EQ(settings->skin.get(), 1);
    EXPECT_EQ(store->getGroupNames(), std::vector<std::string>{"kept"}) << "no list came";
    EXPECT_EQ(sceneCalls(), (std::vector<std::string>{"cancel", "ready", "finish"}));

    net.requestAllDownload();
    // Key 6 holds the groups, and their records give the positions. In the text b comes first with
    // position 1, but a has 0, so the names become a, b and "kept" is replaced. There is no
    // "setting" member, so the version stays 9.
    poster.answer(Fields().u16(1).text(R"({"6": {"b": ")" + base64(positionRecord(1)) + R"(", "a": ")" +
                                       base64(positionRecord(0)) + R"("}})")
                      .str());
    EXPECT_EQ(store->getGroupNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(settings->getVersion(), 9);
}

TEST_F(UserDataNetTest, AllDownloadSkipsRecordsThatAreNotBase64)
{
    net.requestAllDownload();
    // b holds a character outside the Base64 alphabet and c is a number, so both are dropped. The
    // other two still count: d has position 0 and a has 1, which gives d, a.
    poster.answer(Fields().u16(1).text(R"({"6": {"a": ")" + base64(positionRecord(1)) +
                                       R"(", "b": "AAAA*AA=", "c": 12, "d": ")" + base64(positionRecord(0)) + R"("}})")
                      .str());
    EXPECT_EQ(store->getGroupNames(), (std::vector<std::string>{"d", "a"}));
}

TEST_F(UserDataNetTest, AFailingAllDownloadIsRetriedWithGrowingWaitsThenGivenUp)
{
    net.requestAllDownload();
    // The pauses between five attempts. Each is tested from both sides: for 2 seconds, nothing has
    // been sent after 1.5 and the retry is there after 2.1.
    const float waits[] = {2, 4, 8, 16};
    for (float w : waits) {
        poster.fail();
        wait(w - 0.5f);
        EXPECT_EQ(poster.waiting(), 0u) << "too early after a wait of " << w;
        wait(0.6f);
        ASSERT_EQ(poster.waiting(), 1u) << "again after " << w;
    }
    poster.fail();
    // Far longer than a fifth pause of 32 seconds would be if the doubling went on, so a sixth
    // attempt would show in the count below.
    wait(120);
    EXPECT_EQ(poster.posts.size(), 5u);
    // Each failure cancels the download time-out; only the fifth also skips the download.
    EXPECT_EQ(sceneCalls(), (std::vector<std::string>{"cancel", "cancel", "cancel", "cancel", "cancel", "skip"}));
}

TEST_F(UserDataNetTest, ARefusedOrUnreadableAllDownload)
{
    // A refusal: the connect sequence goes on with the local settings.
    net.requestAllDownload();
    poster.answer(Fields().u16(3).text("").str());
    EXPECT_EQ(sceneCalls(), (std::vector<std::string>{"cancel", "skip", "toast errorUserID 2.0"}));
    wait(60);
    EXPECT_EQ(poster.posts.size(), 1u) << "a refusal is an answer";

    net.requestAllDownload();
    // A reply that arrives but cannot be parsed is treated like a lost one. The next attempt comes
    // after 2 seconds and the one after it after 4, so the pauses grow here too.
    poster.answer(Fields().u16(1).text("{not json").str());
    wait(2.1f);
    EXPECT_EQ(poster.posts.size(), 3u) << "a document that does not read is asked for again";
    // Ends after the result, where the document should follow.
    poster.answer(Fields().u16(1).str());
    wait(4.1f);
    EXPECT_EQ(poster.posts.size(), 4u) << "so is a reply cut short";
}

// ---- settings ----

TEST_F(UserDataNetTest, SettingUploadSendsTheDocumentWithoutVersion)
{
    // The 4 must not appear in the upload, whose expected body is built from the text without a
    // version. The version in the answer, 11, then takes its place.
    settings->setVersion(4);
    net.requestSettingUpload();
    ASSERT_EQ(poster.posts.size(), 1u);
    EXPECT_EQ(poster.next().name, "setting-upload");
    EXPECT_EQ(poster.next().body, Fields().u64(kUser).text(settings->toJsonText(false)).str());
    poster.answer(Fields().u16(1).u64(11).str());
    EXPECT_EQ(settings->getVersion(), 11);
}

TEST_F(UserDataNetTest, ALostChangeSetIsSentAgainWithWhatChangedSince)
{
    settings->skin.set(1);
    net.requestSettingChange(false);
    ASSERT_EQ(poster.posts.size(), 1u);
    EXPECT_EQ(poster.next().tag, "requestUpdateSetting");
    EXPECT_EQ(changeSetOf(poster.next().body), R"({"skin":1})");

    poster.fail();
    // Changed while the retry is waiting. The second body is built anew from the change set and
    // not repeated, so it holds both settings, in alphabetical order.
    settings->lang.set(0);
    wait(2.1f);
    ASSERT_EQ(poster.posts.size(), 2u);
    EXPECT_EQ(changeSetOf(poster.posts[1].body), R"({"lang":0,"skin":1})");
    poster.answer(Fields().u16(1).u64(5).str());
    EXPECT_EQ(settings->getVersion(), 5);
    // Only the successful answer empties the change set; after the failure it still held "skin".
    EXPECT_TRUE(BaseSettingItem::changeSet().empty());
}

TEST_F(UserDataNetTest, TheProgramEndsOnceItsLastChangeSetIsAnswered)
{
    setExitPending(true);
    net.requestSettingChange(false);
    EXPECT_TRUE(poster.posts.empty());
    EXPECT_EQ(fakes.scene.calls, std::vector<std::string>{"shutdown 1"}) << "nothing to send: at once";

    // Cleared so that the next checks see only the calls made for the second change.
    fakes.scene.calls.clear();
    settings->skin.set(1);
    net.requestSettingChange(false);
    EXPECT_TRUE(fakes.scene.calls.empty());
    poster.answer(Fields().u16(1).u64(5).str());
    EXPECT_EQ(fakes.scene.calls, std::vector<std::string>{"shutdown 1"});

    // A lost answer does not hold the exit up.
    fakes.scene.calls.clear();
    settings->skin.set(0);
    net.requestSettingChange(false);
    // With an exit pending, a failed request is not tried again: the shutdown follows at once, and
    // a minute later there are still only the two posts.
    poster.fail();
    EXPECT_EQ(fakes.scene.calls, std::vector<std::string>{"shutdown 1"});
    wait(60);
    EXPECT_EQ(poster.posts.size(), 2u);
}

// A request carries texts of up to 65,535 bytes. Settings longer than that
// are not sent, and say so; the change set stays to be sent once it fits,
// and an exit waiting for it goes on without it, saying so.
TEST_F(UserDataNetTest, SettingsTooLongForARequestStayPendingAndSaySo)
{
    LogCapture capture;
    // Counts in the whole captured log each time, so the numbers add up over the case: the same
    // message gives 1 after the first attempt and 2 after the second.
    auto log = [&capture](const std::string& part) {
        const std::string all = capture.text();
        size_t found = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1))
            ++found;
        return found;
    };
    // One setting of 70,000 characters takes both the change set and the complete document past
    // the limit, so both requests are held back.
    settings->fsStock.set(std::string(70000, 'x'));
    // This flag is kept apart from the setting items. It must survive the request that was not
    // sent, and it shows up as "calenderTips" in the change set sent at the end.
    settings->setTipsChanged(true);
    net.requestSettingChange(false);
    net.requestSettingUpload();
    EXPECT_TRUE(poster.posts.empty());
    EXPECT_EQ(log("setting-change: the settings text of "), 1u);
    EXPECT_EQ(log("setting-upload: the settings text of "), 1u);
    EXPECT_EQ(log("longer than a request carries"), 2u);
    EXPECT_TRUE(settings->isTipsChanged());
    EXPECT_EQ(BaseSettingItem::changeSet().count("fsStock"), 1u);

    // The same change set again fails the same way, not as "no change".
    setExitPending(true);
    net.requestSettingChange(false);
    EXPECT_TRUE(poster.posts.empty());
    EXPECT_EQ(log("setting-change: the settings text of "), 2u);
    EXPECT_EQ(log("the program ends without its changed settings uploaded"), 1u);
    EXPECT_EQ(fakes.scene.calls, std::vector<std::string>{"shutdown 1"});

    setExitPending(false);
    // The short value takes the place of the long one in the pending change set, which now fits
    // into a request.
    settings->fsStock.set("XAUUSD.GOODS");
    net.requestSettingChange(false);
    ASSERT_EQ(poster.posts.size(), 1u);
    const std::string sent = changeSetOf(poster.next().body);
    EXPECT_NE(sent.find(R"("fsStock":"XAUUSD.GOODS")"), std::string::npos) << sent;
    EXPECT_NE(sent.find(R"("calenderTips")"), std::string::npos) << sent;
}

// The argument true picks the variant used while data is cleared, recognisable by its tag. Its
// reply brings version 5, yet the version stays 0, and no shutdown follows although an exit is
// pending.
TEST_F(UserDataNetTest, TheAnswerToAChangeWhileClearingDataIsNotRead)
{
    setExitPending(true);
    settings->skin.set(1);
    net.requestSettingChange(true);
    ASSERT_EQ(poster.posts.size(), 1u);
    EXPECT_EQ(poster.next().tag, "requestUpdateSettingByClearData");
    poster.answer(Fields().u16(1).u64(5).str());
    EXPECT_TRUE(fakes.scene.calls.empty()) << "the program does not end through this path";
    EXPECT_EQ(settings->getVersion(), 0);
}

// ---- drawings ----

TEST_F(UserDataNetTest, DrawingRequestsCarryTheChartAndGoInOrder)
{
    // Both requests are made before any answer. One drawing request is on its way at a time, so
    // the delete is posted from inside the answer to the upload, with no update between them.
    net.requestDrawingUpload("XAUUSD.GOODS", 5, 2, "drawings");
    net.requestDrawingDelete(0, "XAUUSD.GOODS", 5);
    ASSERT_EQ(poster.posts.size(), 1u) << "the delete waits for the upload";
    EXPECT_EQ(poster.next().name, "drawing-upload");
    EXPECT_EQ(poster.next().body, Fields().u64(kUser).text("XAUUSD.GOODS").u32(5).u32(2).bytes("drawings").str());
    poster.answer(Fields().u16(1).u64(70).text("XAUUSD.GOODS").u32(5).str());

    ASSERT_EQ(poster.posts.size(), 2u);
    EXPECT_EQ(poster.next().name, "drawing-delete");
    EXPECT_EQ(poster.next().body, Fields().u64(kUser).u64(0).text("XAUUSD.GOODS").u32(5).str());
    poster.answer(Fields().u16(1).u64(71).text("XAUUSD.GOODS").u32(5).str());

    net.requestDrawingModify("EURUSD.FXCM", 1, 1, "m");
    EXPECT_EQ(poster.next().body, Fields().u64(kUser).text("EURUSD.FXCM").u32(1).u32(1).bytes("m").str());
    // Result 0 is passed to the drawing fake as it is, together with its version, and not held
    // back.
    poster.answer(Fields().u16(0).u64(3).text("EURUSD.FXCM").u32(1).str());
    EXPECT_EQ(drawings.calls, (std::vector<std::string>{"upload 1 70 XAUUSD.GOODS 5", "delete 1 71 XAUUSD.GOODS 5",
                                                        "modify 0 3 EURUSD.FXCM 1"}));
}

TEST_F(UserDataNetTest, DownloadedDrawingsAreReadByTheirWholeLengthsAsFarAsTheReplyGoes)
{
    net.requestDrawingDownload("XAUUSD.GOODS", 5, 33);
    EXPECT_EQ(poster.next().body, Fields().u64(kUser).text("XAUUSD.GOODS").u32(5).u64(33).str());
    // The second entry is longer than 16 bits can say; the third runs past
    // the end.
    const std::string longEntry(0x10002, 'x');
    // Each entry is an id, a 32-bit length and that many bytes. Cut to 16 bits, 0x10002 would be
    // 2, and reading would go on in the middle of the second entry. The third claims 50 bytes but
    // has five, so it is left out and the two before it are still delivered.
    poster.answer(Fields()
                      .u16(2)
                      .text("XAUUSD.GOODS")
                      .u32(7)
                      .u32(8)
                      .u32(4)
                      .u64(1)
                      .u32(3)
                      .bytes("one")
                      .u64(2)
                      .u32(0x10002)
                      .bytes(longEntry)
                      .u64(3)
                      .u32(50)
                      .bytes("three")
                      .str());
    EXPECT_EQ(drawings.calls, std::vector<std::string>{"server 2 XAUUSD.GOODS 7 8 1=one 2=" + longEntry});
}

TEST_F(UserDataNetTest, ALostDrawingReplyIsSentAgain)
{
    net.requestDrawingUpload("XAUUSD.GOODS", 5, 1, "d");
    poster.fail();
    wait(2.1f);
    ASSERT_EQ(poster.posts.size(), 2u);
    // A drawing request is repeated byte for byte, unlike a settings change, which is rebuilt for
    // each attempt.
    EXPECT_EQ(poster.posts[1].body, poster.posts[0].body);
}

// ---- favourites ----

TEST_F(UserDataNetTest, FavouriteRequestsCarryKindKeyAndRecord)
{
    // The record follows the key with a 32-bit length in front, 4 for a position record. The
    // payload of the upload further down goes without a length, as the rest of the body.
    net.requestFavoriteAdd(2, "XAUUSD.GOODS", positionRecord(7));
    EXPECT_EQ(poster.next().name, "favorite-add");
    EXPECT_EQ(poster.next().body,
              Fields().u64(kUser).u8(2).text("XAUUSD.GOODS").u32(4).bytes(positionRecord(7)).str());
    poster.answer(Fields().u16(1).u8(2).text("XAUUSD.GOODS").str());

    net.requestFavoriteDelete(3, "12");
    EXPECT_EQ(poster.next().name, "favorite-delete");
    EXPECT_EQ(poster.next().body, Fields().u64(kUser).u8(3).text("12").str());
    poster.answer(Fields().u16(1).u8(3).text("12").str());

    net.requestFavoriteUpload(1, "");
    EXPECT_EQ(poster.waiting(), 0u) << "an empty payload is not sent";
    net.requestFavoriteUpload(1, "payload");
    EXPECT_EQ(poster.next().name, "favorite-upload");
    EXPECT_EQ(poster.next().body, Fields().u64(kUser).u8(1).bytes("payload").str());
}

TEST_F(UserDataNetTest, AWholeListReplacesTheChangesWaitingBeforeIt)
{
    net.requestFavoriteAdd(2, "A.X", positionRecord(0));
    net.requestFavoriteAdd(2, "B.X", positionRecord(1));
    net.requestFavoriteDelete(2, "B.X");
    // Kind 1 has a queue of its own, so this add goes out at once beside the add of A. In the
    // queue of kind 2, A is on its way and still counts as pending; with the waiting delete of B
    // that makes two.
    net.requestFavoriteAdd(1, "C.X", positionRecord(0));
    // One per kind on its way; the rest wait their turn.
    ASSERT_EQ(poster.posts.size(), 2u);
    EXPECT_EQ(net.queue().pending("favorite:2"), 2u) << "the delete of B replaced its add";
    net.requestFavoriteUpload(2, "all");
    EXPECT_EQ(net.queue().pending("favorite:2"), 2u) << "the upload replaced the delete";

    // Answers the add of A, the oldest post. The add of kind 1 is still open, so the third post
    // can only come from the queue of kind 2.
    poster.answer(Fields().u16(1).u8(2).text("A.X").str());
    ASSERT_EQ(poster.posts.size(), 3u);
    EXPECT_EQ(poster.posts[2].name, "favorite-upload");
}

TEST_F(UserDataNetTest, ARefusedChangeIsSentAgainAndListenersHearOnlyOfSuccess)
{
    std::vector<int> heard;
    const int listener = store->addChangeListener([&](int kind) { heard.push_back(kind); });
    net.requestFavoriteAdd(1, "A.X", positionRecord(0));
    // Result 9 is a refusal. Unlike a refused all-download, a refused favourite change is sent
    // again as if it had been lost.
    poster.answer(Fields().u16(9).u8(1).text("A.X").str());
    EXPECT_TRUE(heard.empty());
    wait(2.1f);
    ASSERT_EQ(poster.posts.size(), 2u);
    poster.answer(Fields().u16(1).u8(1).text("A.X").str());
    EXPECT_EQ(heard, std::vector<int>{1});

    // Refused every time: given up after five attempts, and the next one goes.
    net.requestFavoriteUpload(6, "names");
    net.requestFavoriteAdd(6, "later", positionRecord(0));
    // Each turn refuses one attempt and then lets 31 seconds pass, enough for the next one to be
    // due. The fifth refusal drops the upload, which frees the queue for the add waiting behind
    // it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_EQ(poster.next().name, "favorite-upload") << attempt;
        poster.answer(Fields().u16(2).u8(6).str());
        wait(31);
    }
    EXPECT_EQ(poster.next().name, "favorite-add");
    // Still only the one success from above: none of the five refusals reached the listener.
    EXPECT_EQ(heard, std::vector<int>{1});
    // The listener refers to a local vector, and the store outlives this case.
    store->removeChangeListener(listener);
}

}  // namespace
