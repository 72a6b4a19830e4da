/*
 * Drives the image manager against a local web peer and checks its queue, its retries and the
 * files it leaves in the cache. The path of an address decides how the picture server answers, so
 * a test picks a failure by choosing a name. Transfers finish while frames run: tests wait with
 * waitForAnswer() or for an arrival, and let retry delays pass with advance(). They then compare
 * the server's hits, the arrivals noted by the listener and the files in a temporary folder. A
 * test must leave the queue empty, which TearDown() checks. The last test needs no transfer and
 * looks only at cache paths.
 */
#include "Classes/NetModule/InternetImageManager.h"
#include "Classes/NetModule/NetClient.h"
#include "MainThread.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/UserDefault.h"
#include "peers/web/WebPeer.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"
#include "support/WritablePathGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A GIF header and nothing after it: the cache stores GIFs undecoded.
const std::string kGifText = "GIF89a not decoded here";

// The pictures of a picture server, each request counted by path.
class PictureServer {
public:
    // The handler keeps a pointer to this object, so the object has to outlive the server it is
    // added to.
    void addRoutes(httplib::Server& server)
    {
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            // Counted before the answer is chosen, so failed requests count too: /fails-twice.png
            // gets 503 on hits 1 and 2 and a picture on hit 3.
            int hit = count(request.path);
            const std::string& path = request.path;
            if (path == "/fails-twice.png" && hit <= 2) {
                response.status = 503;
                return;
            }
            // The first match decides from here on, so the order of these checks matters for a
            // path that fits several. The fallback is a picture 4 wide, the lite one is 2 wide;
            // tests tell them apart by the width.
            if (path.find("missing") != std::string::npos) {
                response.status = 404;
                return;
            }
            if (path.find("empty") != std::string::npos)
                response.set_content("", "image/png");
            else if (path.find("not-a-picture") != std::string::npos)
                response.set_content("these bytes are no picture", "image/png");
            else if (path.find(".gif") != std::string::npos || path.find(".GIF") != std::string::npos)
                response.set_content(kGifText, "image/gif");
            else if (path.find("/lite") != std::string::npos)
                response.set_content(pngText(2, 1, 0x80), "image/png");
            else
                response.set_content(pngText(4, 3, 0x80), "image/png");
        });
    }

    int hits(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A path that was never asked for gives 0; the lookup adds it to the map, which is why
        // this method is not const.
        return m_hits[path];
    }

private:
    int count(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return ++m_hits[path];
    }

    // The server answers on threads of its own while the test reads the counts.
    std::mutex m_mutex;
    std::map<std::string, int> m_hits;
};

struct Arrival {
    std::string address;
    // Set to -1 by the listener as well when it is called without an image, as for GIFs.
    int width = -1;  // -1: no picture
};

class InternetImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.isRunning());
        engine::FileUtils::getInstance()->setWritablePath(m_folder.path());
        // Named in the environment before NetClient::init(), so the peer's certificate authority
        // is known whenever the pool looks for it. The first test needs this, as it loads over
        // https.
        setenv(NetClient::kCaFileVariable, m_peer.caFile().c_str(), 1);
        NetClient::init(3);
        m_manager = InternetImageManager::getInstance();
        // Registered under this fixture's address, which TearDown() uses to remove it. Only the
        // width is kept, so nothing here holds on to the image after the call.
        InternetImageManager::setListener(this, [this](const std::string& address, engine::Image* image) {
            m_arrivals.push_back({address, image ? image->getWidth() : -1});
        });
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_manager->getQueue().empty()) << "a test left addresses queued";
        // The listener writes to m_arrivals, so it has to go before the fixture does.
        InternetImageManager::setListener(this, nullptr);
        NetClient::release();
        unsetenv(NetClient::kCaFileVariable);
        engine::Director::destroyInstance();
        // The writable folder goes with the test, and the settings store
        // that a case's frames may have opened in it.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // The transfer under way has been answered.
    bool waitForAnswer()
    {
        // The current address is cleared after a success and after a failure alike, so this says
        // only that the transfer ended. With no transfer under way the condition already holds.
        return runFramesUntil([&] { return m_manager->getCurrent().empty(); });
    }

    // Time passes in frames of 0.1 s.
    void advance(float seconds)
    {
        // The margin of half a frame keeps rounding in the sum from adding a frame: 0.8 s gives 8
        // frames, the last one starting at about 0.7 s.
        for (float passed = 0; passed + 0.05f < seconds; passed += 0.1f)
            engine::Director::getInstance()->getScheduler()->update(0.1f);
    }

    std::string address(const std::string& path) { return m_peer.httpAddress(path); }

    // Declared before the peer, whose routes use it: members are destroyed in reverse order, so
    // the peer goes first.
    PictureServer m_server;
    peers::WebPeer m_peer{[this](httplib::Server& server) { m_server.addRoutes(server); }};
    TempFolder m_folder;
    WritablePathGuard m_writablePathGuard;
    InternetImageManager* m_manager = nullptr;
    std::vector<Arrival> m_arrivals;
};

TEST_F(InternetImageManagerTest, ManyAsksForOneAddressMakeOneDownload)
{
    const std::string picture = m_peer.httpsAddress("/news/a.png");
    m_manager->loadImage(picture);
    m_manager->loadImage(picture);
    // Spaces around an address do not make it another one; the queue still holds a single entry.
    m_manager->loadImage("  " + picture + " ");
    EXPECT_EQ(m_manager->getQueue().size(), 1u);
    ASSERT_TRUE(waitForAnswer());

    EXPECT_EQ(m_server.hits("/news/a.png"), 1);
    ASSERT_EQ(m_arrivals.size(), 1u);
    EXPECT_EQ(m_arrivals[0].address, picture);
    EXPECT_EQ(m_arrivals[0].width, 4);
    const std::string cached = getImageCachePath(picture, false);
    EXPECT_EQ(readWholeFile(cached), pngText(4, 3, 0x80));
    // A PNG is stored under the coded extension .0 and not under its own.
    EXPECT_EQ(cached.substr(cached.size() - 2), ".0");
    EXPECT_EQ(m_manager->getAttempt(), 1);
}

TEST_F(InternetImageManagerTest, AddressesGoOneAtATimeInOrder)
{
    // The first address starts inside loadImage(): it is already current before any frame has run,
    // while the other two wait.
    m_manager->loadImage(address("/one.png"));
    m_manager->loadImage(address("/two.jpg.png"));
    m_manager->loadImage(address("/three.png"));
    // Only the first is on its way.
    EXPECT_EQ(m_manager->getCurrent(), address("/one.png"));
    // Waits for all three arrivals, since waitForAnswer() could return after the first transfer.
    ASSERT_TRUE(runFramesUntil([&] { return m_arrivals.size() == 3; }));
    EXPECT_EQ(m_arrivals[0].address, address("/one.png"));
    EXPECT_EQ(m_arrivals[1].address, address("/two.jpg.png"));
    EXPECT_EQ(m_arrivals[2].address, address("/three.png"));
}

TEST_F(InternetImageManagerTest, SmallPicturesGoToTheLiteFolderUnderTheFullAddress)
{
    const std::string picture = address("/pics/b.png");
    // The suffix is part of the request but not of the picture's identity: the server sees
    // /pics/b.png/lite, while the listener and the cache use the address without it.
    m_manager->loadImage(picture + "/lite");
    ASSERT_TRUE(waitForAnswer());

    EXPECT_EQ(m_server.hits("/pics/b.png/lite"), 1);
    ASSERT_EQ(m_arrivals.size(), 1u);
    EXPECT_EQ(m_arrivals[0].address, picture);
    EXPECT_EQ(m_arrivals[0].width, 2);
    const std::string small = getImageCachePath(picture, true);
    EXPECT_NE(small.find("hCache/InternetImageCache/Lite/"), std::string::npos);
    EXPECT_EQ(readWholeFile(small), pngText(2, 1, 0x80));
    // The small picture must not pass for the full one, so nothing may appear at the full
    // picture's path.
    EXPECT_FALSE(std::filesystem::exists(getImageCachePath(picture, false)));
}

TEST_F(InternetImageManagerTest, GifsAreStoredUndecodedAndNotifiedWithoutAPicture)
{
    // The upper-case name checks that the extension is recognised in either case.
    for (const std::string path : {"/anim.gif", "/ANIM2.GIF"}) {
        SCOPED_TRACE(path);
        m_arrivals.clear();
        m_manager->loadImage(address(path));
        ASSERT_TRUE(waitForAnswer());
        ASSERT_EQ(m_arrivals.size(), 1u);
        // The listener is still called, so a widget learns that the file is there, but it gets no
        // image.
        EXPECT_EQ(m_arrivals[0].width, -1);
        const std::string cached = getImageCachePath(address(path), false);
        EXPECT_NE(cached.find("hCache/InternetImageCache/"), std::string::npos);
        EXPECT_EQ(cached.find("Lite"), std::string::npos);
        // The name keeps its extension, which tells the widgets it is a GIF.
        EXPECT_NE(cached.find(path.substr(path.rfind('.'))), std::string::npos);
        EXPECT_EQ(readWholeFile(cached), kGifText);
    }
}

TEST_F(InternetImageManagerTest, AFailedTransferIsTriedAgainSixSecondsLater)
{
    const std::string picture = address("/fails-twice.png");
    m_manager->loadImage(picture);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(m_server.hits("/fails-twice.png"), 1);
    // The number of the attempt to come: one has failed, so the next is the second.
    EXPECT_EQ(m_manager->getAttempt(), 2);

    // 55 frames, half a second short of the retry. The 0.8 s that follow bring the total to 6.3 s,
    // just past it.
    advance(5.5f);
    EXPECT_TRUE(m_manager->getCurrent().empty());
    EXPECT_EQ(m_server.hits("/fails-twice.png"), 1) << "tried again before six seconds";
    // The second attempt starts at six seconds; on a loaded machine it may
    // also have ended within the frames that follow.
    advance(0.8f);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(m_server.hits("/fails-twice.png"), 2);
    EXPECT_TRUE(m_arrivals.empty());

    // The wait starts anew after the second failure, so another full six seconds have to pass.
    advance(6.3f);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(m_server.hits("/fails-twice.png"), 3);
    ASSERT_EQ(m_arrivals.size(), 1u);
    EXPECT_EQ(m_arrivals[0].address, picture);
    // Back to 1 after the success, so the next address gets its full number of attempts.
    EXPECT_EQ(m_manager->getAttempt(), 1);
    EXPECT_TRUE(std::filesystem::exists(getImageCachePath(picture, false)));
}

// Every kind of failure gets three attempts; then the address is dropped,
// only the failure listeners told, and the next one starts at once.
TEST_F(InternetImageManagerTest, ThreeFailuresDropTheAddressAndTheNextStartsAtOnce)
{
    std::vector<std::string> dropped;
    // The listener writes to a local variable, so it is removed at the end of the test, before
    // that variable goes.
    InternetImageManager::setFailureListener(this, [&](const std::string& gone) { dropped.push_back(gone); });
    int round = 0;
    // Three kinds of failure: an error status, an empty body, and bytes that do not decode as a
    // picture.
    for (const std::string path : {"/missing.png", "/empty.png", "/not-a-picture.png"}) {
        SCOPED_TRACE(path);
        // A new path in each round, so an arrival cannot belong to an earlier one.
        const std::string next = address("/next-" + std::to_string(++round) + ".png");
        m_arrivals.clear();
        m_manager->loadImage(address(path));
        m_manager->loadImage(next);
        // Covers the first two failures, each followed by its wait. The third attempt is under way
        // when the loop ends and is not waited for by itself.
        for (int attempt = 1; attempt < 3; ++attempt) {
            ASSERT_TRUE(waitForAnswer());
            EXPECT_EQ(m_server.hits(path), attempt);
            advance(6.3f);
        }
        // No time passes after the third failure: the next address goes at once.
        ASSERT_TRUE(runFramesUntil([&] { return m_arrivals.size() == 1; }));
        EXPECT_EQ(m_server.hits(path), 3);
        // The one arrival is the next address: the picture listener hears nothing of the dropped
        // one.
        EXPECT_EQ(m_arrivals[0].address, next);
        EXPECT_EQ(dropped, std::vector<std::string>{address(path)});
        dropped.clear();
        EXPECT_FALSE(std::filesystem::exists(getImageCachePath(address(path), false)));
    }
    InternetImageManager::setFailureListener(this, nullptr);
}

// Cleared, the manager forgets what waits; the answer of the transfer that
// was under way is nobody's and does not stand for the next address.
TEST_F(InternetImageManagerTest, AClearedQueueIgnoresTheAnswerOfItsTransfer)
{
    const std::string first = address("/first.png");
    const std::string second = address("/second.png");
    m_manager->loadImage(first);
    // Called while the first transfer is still under way, as no frame has run since loadImage().
    m_manager->clear();
    EXPECT_TRUE(m_manager->getQueue().empty());
    m_manager->loadImage(second);
    // The queue is part of the condition because TearDown() requires it to be empty.
    ASSERT_TRUE(runFramesUntil([&] { return m_arrivals.size() == 1 && m_manager->getQueue().empty(); }));
    EXPECT_EQ(m_arrivals[0].address, second);
    EXPECT_FALSE(std::filesystem::exists(getImageCachePath(first, false)));
}

TEST_F(InternetImageManagerTest, AFileThatCannotBeWrittenCountsAsAFailure)
{
    // A folder where the cache file should go: the write fails every time.
    const std::string picture = address("/blocked.png");
    // Makes the parent folders too, so the file's own place is all that stands in the way.
    std::filesystem::create_directories(getImageCachePath(picture, false));
    m_manager->loadImage(picture);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForAnswer());
        // After the third failure this also gives a fourth attempt time to start; the hit count
        // below shows that none does.
        advance(6.3f);
    }
    // The server sent a good picture each time, so the failures counted here come from the write
    // alone.
    EXPECT_EQ(m_server.hits("/blocked.png"), 3);
    EXPECT_TRUE(m_arrivals.empty());
    EXPECT_TRUE(m_manager->getQueue().empty());
}

TEST_F(InternetImageManagerTest, CacheNamesStayInsideTheCacheFolder)
{
    const std::string folder = m_folder.path() + "hCache/InternetImageCache/";
    // One address with the extensions expected from two functions: getImageCachePath(), which
    // codes them, and getCachePath(), which keeps them as written.
    struct Case {
        std::string address;
        bool lite;
        std::string coded;     // the coded name's extension, "" for none, "-" for no path
        std::string asItIs;    // the same of getCachePath
    };
    const Case cases[] = {
        {"http://h/a.png", false, ".0", ".png"},
        {"  https://h/x/b.PNG ", false, ".0", ".PNG"},
        {"http://h/c.jpg", true, ".1", ".jpg"},
        {"http://h/d.webp", false, ".2", ".webp"},
        {"http://h/e.gif", false, ".gif", ".gif"},
        {"http://h/f", false, "", ""},
        {"http://h/g.png?size=2", false, "", ""},
        {"http://h/../../../../etc/passwd", false, "", ""},
        {"http://h/a/..\\..\\x.png", false, ".0", ".png"},
        {"ftp://h/a.png", false, "-", "-"},
        {"/home/user/a.png", false, "-", "-"},
        {"a.png", false, "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string coded = getImageCachePath(c.address, c.lite);
        const std::string plain = InternetImageManager::getCachePath(c.address, c.lite);
        if (c.coded == "-") {
            EXPECT_EQ(coded, "");
            EXPECT_EQ(plain, "");
            continue;
        }
        const std::string expectedFolder = folder + (c.lite ? "Lite/" : "");
        for (const auto& [path, extension] : {std::pair{coded, c.coded}, std::pair{plain, c.asItIs}}) {
            // Stops the test on a mismatch, because the name is cut from the path at this length.
            ASSERT_EQ(path.compare(0, expectedFolder.size(), expectedFolder), 0) << path;
            const std::string name = path.substr(expectedFolder.size());
            EXPECT_EQ(name.find('/'), std::string::npos) << path;
            EXPECT_EQ(name.find(".."), std::string::npos) << path;
            // The name has 32 characters before the extension, however long the address is: for
            // a.png the coded name has 34 and the plain one 36. With no slash and no ".." in it, a
            // name cannot lead out of the folder.
            EXPECT_EQ(name.size(), 32 + extension.size()) << path;
            EXPECT_EQ(name.substr(32), extension) << path;
        }
    }
    // Two pictures of one name at different places never share a file.
    EXPECT_NE(getImageCachePath("http://h/one/pic.png", false), getImageCachePath("http://h/two/pic.png", false));
    EXPECT_EQ(getImageCachePath(" http://h/one/pic.png", false), getImageCachePath("http://h/one/pic.png ", false));
}

}  // namespace
