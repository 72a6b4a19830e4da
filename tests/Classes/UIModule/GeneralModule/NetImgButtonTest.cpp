/*
 * Runs NetImgButton against a web server that the fixture starts, from the request through the
 * image cache to the sprite or GIF node the button shows. The server counts requests by path, so
 * the tests can tell a shared download or a cache hit from a new request. A button made from an
 * uncached address gets its picture while waitForDownloads runs frames; one made from a local file
 * waits for showImageFile. The touch tests use local pictures and follow a press through zoom,
 * drag and release.
 */
#include "NetPictureFixture.h"

#include "Classes/Gif/GifBytes.h"
#include "Classes/Gif/InstantGif.h"
#include "Classes/NetModule/InternetImageManager.h"
#include "Classes/NetModule/MainThread.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/GeneralModule/NetImgButton.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/scene/Sprite.h"
#include "peers/web/WebPeer.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include <map>
#include <mutex>
#include <string>

using namespace engine;

namespace {

// A GIF of two 30 x 20 frames.
std::string gifText()
{
    GifSpec spec;
    // The GIF test relies on this size: 30 is narrower than its 60-wide button, so the picture
    // keeps its size and the button becomes 60 x 20.
    spec.width = 30;
    spec.height = 20;
    spec.globalMap = {{255, 0, 0}, {0, 0, 255}};
    spec.frames = {solidFrame(0, 0, 30, 20, 0), solidFrame(0, 0, 30, 20, 1)};
    return gifBytes(spec);
}

class NetImgButtonTest : public NetPictureTest {
protected:
    void SetUp() override
    {
        NetPictureTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test waits for pictures
        // from a server that did not start.
        ASSERT_TRUE(m_peer.isRunning());
    }

    void addRoutes(httplib::Server& server)
    {
        // One pattern takes every GET path, so a test can make up an address without adding a
        // route. The handler runs on the server's threads, not on the test's.
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // The lock covers the count alone; the picture bytes are built after it is let go.
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_hits[request.path];
            }
            // The GIF check comes first, so a GIF path with "/lite" added would still get a GIF,
            // and only the hit count shows that it was asked for. The two PNG sizes differ, 20 x
            // 10 against 200 x 100, so getPictureSize tells which one arrived.
            if (request.path.find(".gif") != std::string::npos || request.path.find(".GIF") != std::string::npos)
                response.set_content(gifText(), "image/gif");
            else if (request.path.find("/lite") != std::string::npos)
                response.set_content(pngText(20, 10, 0x40), "image/png");
            else
                response.set_content(pngText(200, 100, 0x40), "image/png");
        });
    }

    int hits(const std::string& path)
    {
        // The lookup needs the lock too: operator[] inserts a zero for a path that was never asked
        // for, which is how an expected count of 0 comes about.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hits[path];
    }

    NetImgButton* add(NetImgButton* button)
    {
        // Null is passed through, so a create that failed ends in the caller's assertion and not
        // in addChild.
        if (button)
            scene->addChild(button);
        return button;
    }

    std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    // Declared after m_mutex and m_hits so that it is destroyed before them: its handler uses
    // both.
    peers::WebPeer m_peer{[this](httplib::Server& server) { addRoutes(server); }};
};

TEST_F(NetImgButtonTest, ButtonsWaitingForOneAddressShareOneDownloadAndLaterOnesUseTheCache)
{
    const std::string address = m_peer.httpAddress("/news/pic.png");
    int shown = 0;
    NetImgButton* first = add(NetImgButton::create(address, Size(100, 100), NetImgButton::kFitWidth, false));
    // The leading space must not make this a different address: both buttons have to be served by
    // the single request counted below.
    NetImgButton* second = add(NetImgButton::create(" " + address, Size(300, 100), NetImgButton::kFitWidth, false));
    NetImgButton* other = add(NetImgButton::create(m_peer.httpAddress("/other.png"), Size(50, 50), 2, false));
    ASSERT_TRUE(first && second && other);
    // Only the first button gets a callback, so the count must end at 1 although two buttons
    // receive the picture.
    first->setShownCallback([&](NetImgButton*) { ++shown; });
    EXPECT_EQ(first->getPendingAddress(), address);
    EXPECT_EQ(first->getPictureSprite(), nullptr);

    // A picture of another address changes neither.
    Image* stray = new Image();
    const std::string strayBytes = pngText(5, 5, 0x40);
    ASSERT_TRUE(stray->initWithImageData(reinterpret_cast<const unsigned char*>(strayBytes.data()),
                                         ptrdiff_t(strayBytes.size())));
    // Called directly, as if a picture had arrived for an address that none of these buttons waits
    // for.
    NetImgButton::onImageLoaded(m_peer.httpAddress("/elsewhere.png"), stray);
    stray->release();
    EXPECT_EQ(first->getPictureSprite(), nullptr);
    EXPECT_EQ(second->getPictureSprite(), nullptr);

    ASSERT_TRUE(waitForDownloads());
    EXPECT_EQ(hits("/news/pic.png"), 1);
    for (NetImgButton* button : {first, second}) {
        ASSERT_NE(button->getPictureSprite(), nullptr);
        EXPECT_TRUE(button->getPendingAddress().empty());
        // The path is worked out from the address without the space, so it also checks that the
        // second button uses the same cache file.
        EXPECT_EQ(button->getPictureFile(), getImageCachePath(address, false));
        EXPECT_EQ(button->getPictureSize(), Size(200, 100));
    }
    EXPECT_EQ(shown, 1);
    // Fitted to the width: the narrow one shrinks the picture, the wide one
    // keeps it, and each takes the shown height.
    EXPECT_EQ(first->getContentSize(), Size(100, 50));
    // 100 / 200 = 0.5 turns 200 x 100 into 100 x 50. In the 300-wide button the picture is not
    // enlarged, so its sprite stays 200 wide.
    EXPECT_EQ(first->getPictureSprite()->getContentSize(), Size(100, 50));
    EXPECT_EQ(second->getContentSize(), Size(300, 100));
    EXPECT_EQ(second->getPictureSprite()->getContentSize(), Size(200, 100));

    // Later buttons show the cached file at once, without a download.
    NetImgButton* later = add(NetImgButton::create(address, Size(100, 100), NetImgButton::kFitWidth, false));
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->getPendingAddress().empty());
    ASSERT_NE(later->getPictureSprite(), nullptr);
    EXPECT_EQ(later->getContentSize(), Size(100, 50));
    // The hit count alone would not prove this: a request queued just now would not have reached
    // the server yet.
    EXPECT_TRUE(InternetImageManager::getInstance()->getQueue().empty());
    EXPECT_EQ(hits("/news/pic.png"), 1);
}

TEST_F(NetImgButtonTest, ASmallPictureIsAskedForWithLiteAndShownFromTheSmallCache)
{
    const std::string address = m_peer.httpAddress("/p/small.png");
    NetImgButton* button = add(NetImgButton::create(address, Size(100, 100), NetImgButton::kStretch, true));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(waitForDownloads());
    // The small form is asked for by adding "/lite" to the address, and the plain address must not
    // be fetched as well.
    EXPECT_EQ(hits("/p/small.png/lite"), 1);
    EXPECT_EQ(hits("/p/small.png"), 0);
    ASSERT_NE(button->getPictureSprite(), nullptr);
    EXPECT_EQ(button->getPictureFile(), getImageCachePath(address, true));
    EXPECT_EQ(button->getPictureSize(), Size(20, 10));
    // Stretching ignores the proportions: 20 x 10 grows to 100 x 100, five times in width and ten
    // times in height.
    EXPECT_EQ(button->getPictureSprite()->getContentSize(), Size(100, 100));
}

TEST_F(NetImgButtonTest, AGifIsNeverAskedForSmallAndIsShownAnimated)
{
    // The ending must be recognised in capitals as well as in small letters.
    for (const std::string path : {"/anim.gif", "/ANIM.GIF"}) {
        SCOPED_TRACE(path);
        const std::string address = m_peer.httpAddress(path);
        int shown = 0;
        NetImgButton* button = add(NetImgButton::create(address, Size(60, 60), NetImgButton::kFitWidth, true));
        ASSERT_NE(button, nullptr);
        button->setShownCallback([&](NetImgButton*) { ++shown; });
        // The button was created with small set to true, but the GIF ending overrides that.
        EXPECT_FALSE(button->isSmall());
        ASSERT_TRUE(waitForDownloads());
        EXPECT_EQ(hits(path), 1);
        EXPECT_EQ(hits(path + "/lite"), 0);
        EXPECT_TRUE(button->isGifShown());
        ASSERT_NE(button->getGifNode(), nullptr);
        EXPECT_EQ(button->getPictureSprite(), nullptr);
        EXPECT_EQ(button->getPictureSize(), Size(30, 20));
        EXPECT_EQ(button->getContentSize(), Size(60, 20));
        EXPECT_EQ(shown, 1);

        // Cached: a second small button shows it without a download.
        NetImgButton* again = add(NetImgButton::create(address, Size(60, 60), NetImgButton::kStretch, true));
        ASSERT_NE(again, nullptr);
        // No frame has run since create, so the cached GIF has to be shown within create itself.
        EXPECT_TRUE(again->isGifShown());
        EXPECT_EQ(again->getContentSize(), Size(100, 100));
        EXPECT_EQ(hits(path), 1);
    }
}

// The three fitting modes of a local picture of 200 x 100 (and a tall one).
TEST_F(NetImgButtonTest, PicturesFitByTheSizeMode)
{
    const std::string wide = m_folder.path("wide.png");
    const std::string tall = m_folder.path("tall.png");
    writeWholeFile(wide, pngText(200, 100, 0x40));
    writeWholeFile(tall, pngText(40, 80, 0x40));
    struct Case {
        const char* name;
        std::string file;
        // 0 crops, 1 fits to the width and 2 stretches, as the case names say.
        int mode;
        Size size;
        Size button;
        Size sprite;  // content size of the picture sprite
        Rect rect;    // its texture rectangle
        float scale;
    };
    // Cropping scales the sprite and leaves its content size alone: the wide picture gets 50 / 200
    // = 0.25, and the tall one is cut from 40 x 80 to 40 x 40, then scaled by 100 / 40 = 2.5. The
    // other two modes set the content size and keep the scale at 1.
    const Case cases[] = {
        {"fit width, shrunk", wide, 1, Size(100, 80), Size(100, 50), Size(100, 50), Rect(0, 0, 200, 100), 1},
        {"fit width, kept", wide, 1, Size(400, 80), Size(400, 100), Size(200, 100), Rect(0, 0, 200, 100), 1},
        {"stretch", wide, 2, Size(80, 60), Size(80, 60), Size(80, 60), Rect(0, 0, 200, 100), 1},
        {"crop, wider than the button", wide, 0, Size(50, 50), Size(50, 50), Size(200, 100), Rect(0, 0, 200, 100),
         0.25f},
        {"crop, taller than wide", tall, 0, Size(100, 100), Size(100, 100), Size(40, 40), Rect(0, 0, 40, 40), 2.5f},
        {"crop, fits", wide, 0, Size(300, 300), Size(300, 300), Size(200, 100), Rect(0, 0, 200, 100), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetImgButton* button = add(NetImgButton::create(c.file, c.size, c.mode, false));
        ASSERT_NE(button, nullptr);
        // A local picture waits to be shown.
        EXPECT_EQ(button->getPictureSprite(), nullptr);
        button->showImageFile();
        Sprite* sprite = button->getPictureSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(button->getContentSize(), c.button);
        EXPECT_EQ(sprite->getContentSize(), c.sprite);
        EXPECT_TRUE(sprite->getTextureRect().equals(c.rect));
        EXPECT_FLOAT_EQ(sprite->getScale(), c.scale);
    }
}

TEST_F(NetImgButtonTest, AMissingLocalFileMakesNoButton)
{
    // Callers must check for null, since a local path without a file yields no button at all.
    EXPECT_EQ(NetImgButton::create(m_folder.path("none.png"), Size(10, 10), 1, false), nullptr);
    EXPECT_EQ(NetImgButton::create("", Size(10, 10), 1, false), nullptr);
}

TEST_F(NetImgButtonTest, APressZoomsAndAReleaseOnTheButtonClicks)
{
    const std::string file = m_folder.path("wide.png");
    writeWholeFile(file, pngText(200, 100, 0x40));
    NetImgButton* button = add(NetImgButton::create(file, Size(200, 100), NetImgButton::kStretch, false));
    ASSERT_NE(button, nullptr);
    button->showImageFile();
    button->setPosition(100, 100);
    int clicks = 0;
    button->setClickCallback([&](NetImgButton*) { ++clicks; });

    // Touch is off until the owner turns it on.
    click(150, 150);
    EXPECT_EQ(clicks, 0);
    button->setTouchEnabled(true);

    press(150, 150);
    EXPECT_TRUE(button->isPressed());
    // The zoom runs over time, so frames have to pass before the scale reaches its end value.
    advance(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), NetImgButton::kPressZoom);
    release(150, 150);
    EXPECT_EQ(clicks, 1);
    advance(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);

    // Dragged off and released outside: no click.
    press(150, 150);
    // Leaving the button already undoes the zoom, before the finger is lifted.
    drag(500, 500);
    advance(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    release(500, 500);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    // Without the press zoom the scale stays.
    button->setPressZoomEnabled(false);
    press(150, 150);
    advance(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    release(150, 150);
    // Turning the zoom off does not affect clicking.
    EXPECT_EQ(clicks, 2);
}

TEST_F(NetImgButtonTest, TouchesOutsideTheHitAreaAreNotTaken)
{
    const std::string file = m_folder.path("wide.png");
    writeWholeFile(file, pngText(200, 100, 0x40));
    Node* area = Node::create();
    area->setContentSize(Size(100, 100));
    scene->addChild(area);
    NetImgButton* button = add(NetImgButton::create(file, Size(200, 100), NetImgButton::kStretch, false));
    ASSERT_NE(button, nullptr);
    // The area, not the button's own 200 x 100, now decides what is hit: 150 is beyond its width
    // of 100, while 50, 50 lies inside.
    button->setHitArea(area);
    button->setTouchEnabled(true);
    int clicks = 0;
    button->setClickCallback([&](NetImgButton*) { ++clicks; });
    click(150, 50);
    EXPECT_EQ(clicks, 0);
    click(50, 50);
    EXPECT_EQ(clicks, 1);
    // The press zoom runs out.
    advance(0.2f);
}

}  // namespace
