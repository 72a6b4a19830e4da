/*
 * Captures a drawn node into picture files and checks their pixels, names and sizes, and what the
 * callback is told. A request waits for a frame to be drawn, the picture is then saved on the
 * pool's I/O worker, and the answer comes back during a later frame. The tests therefore keep
 * drawing until the callback has run. They also cover requests that overlap at each of these
 * stages, since one capture can get in the way of the next.
 */
#define GL_GLEXT_PROTOTYPES
#include "DirectorGLFixture.h"
#include "support/QuadNode.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include "engine/core/AsyncTaskPool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/director/CaptureNode.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <GL/gl.h>

#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace engine;

// What the capture's callback was given.
struct Answer {
    // Counted rather than flagged, so a test can tell a callback that never ran from one that ran
    // twice.
    int calls = 0;
    bool success = false;
    std::string file;
};

// The main window shows a 32 x 32 quad at (16, 16) of a texture whose top
// row is green and bottom row red.
class CaptureNodeTest : public DirectorGLTest {
protected:
    void SetUp() override
    {
        DirectorGLTest::SetUp();
        // Two RGBA texels, one per row: green first, then red. The quad shows the first row at its
        // top.
        const unsigned char rows[8] = {0, 255, 0, 255, 255, 0, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Without mipmaps the default minifying filter would leave the texture incomplete. Nearest
        // filtering also keeps green and red from mixing at the border, so exact colours can be
        // compared.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows);
        Camera::setDefaultViewport(mainView, Viewport{0, 0, 64, 64});
        Scene* scene = Scene::create();
        node = QuadNode::create(texture, Size(32, 32));
        node->setPosition(16, 16);
        scene->addChild(node);
        director->pushScene(scene);
    }

    void TearDown() override
    {
        // Deleting GL objects needs a current context, so this comes before the base teardown.
        glDeleteTextures(1, &texture);
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        DirectorGLTest::TearDown();
    }

    // The callback keeps the bare pointer, so the Answer must outlive the capture, not just the
    // call that requests it.
    utils::CaptureCallback recordInto(Answer* answer)
    {
        return [answer](bool success, const std::string& file) {
            ++answer->calls;
            answer->success = success;
            answer->file = file;
        };
    }

    // Draws frames until the answer came; false when it never does.
    bool drawUntilAnswered(const Answer& answer)
    {
        // Up to 500 frames with a 2 ms pause each give the worker at least a second to save the
        // file.
        for (int frame = 0; frame < 500 && answer.calls == 0; ++frame) {
            director->drawScene();
            usleep(2000);
        }
        return answer.calls > 0;
    }

    TempFolder folder;
    GLuint texture = 0;
    QuadNode* node = nullptr;
};

TEST_F(CaptureNodeTest, ThePictureHoldsWhatWasDrawnTopRowFirst)
{
    Answer answer;
    const std::string file = folder.path() + "/shot.png";
    utils::captureNode(node, 1.0f, recordInto(&answer), file);
    ASSERT_TRUE(drawUntilAnswered(answer));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.file, file);

    Image picture;
    ASSERT_TRUE(picture.initWithImageFile(file));
    ASSERT_EQ(picture.getWidth(), 32);
    ASSERT_EQ(picture.getHeight(), 32);
    // The loaded file may come back with or without alpha, so the step from pixel to pixel is 4 or
    // 3 bytes.
    const int channels = picture.hasAlpha() ? 4 : 3;
    auto pixel = [&](int x, int y) {
        // Rows follow each other without padding: with 3 channels, pixel (31, 15) starts at byte
        // (15 * 32 + 31) * 3 = 1533.
        const unsigned char* p = picture.getData() + (y * 32 + x) * channels;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The window's rows count from the bottom, the picture's from the top.
    auto drawn = [](int x, int y) {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Checks the window itself first, so the comparisons below cannot pass merely because both
    // sides are blank. Picture pixel (x, y) lies at window pixel (16 + x, 47 - y): (31, 15) is
    // found at (47, 32).
    EXPECT_EQ(drawn(16, 47), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(0, 0), drawn(16, 47));
    EXPECT_EQ(pixel(31, 15), drawn(47, 32));
    EXPECT_EQ(pixel(0, 16), drawn(16, 31));
    EXPECT_EQ(pixel(31, 31), drawn(47, 16));
    EXPECT_EQ(pixel(31, 31), (std::vector<int>{255, 0, 0}));
}

TEST_F(CaptureNodeTest, ARelativeNameIsWrittenIntoTheWritableFolder)
{
    // Points the writable folder into the temporary one, so the relative name does not end up in
    // the user's own data.
    ScopedEnv dataHome("XDG_DATA_HOME", folder.path().c_str());
    Answer answer;
    utils::captureNode(node, 0.5f, recordInto(&answer), "shot.png");
    ASSERT_TRUE(drawUntilAnswered(answer));
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.file, FileUtils::getInstance()->getWritablePath() + "shot.png");
    EXPECT_EQ(answer.file.rfind(folder.path(), 0), 0u);
    Image picture;
    ASSERT_TRUE(picture.initWithImageFile(answer.file));
    // 32 points at scale 0.5 give 16 pixels.
    EXPECT_EQ(picture.getWidth(), 16);
}

TEST_F(CaptureNodeTest, RequestsWhilePendingOrWithoutScaleAreIgnored)
{
    Answer first, second, noScale;
    // A scale of 0 is turned down without an answer and does not count as pending, so the next
    // request still goes through.
    utils::captureNode(node, 0, recordInto(&noScale), folder.path() + "/none.png");
    utils::captureNode(node, 1, recordInto(&first), folder.path() + "/first.png");
    utils::captureNode(node, 1, recordInto(&second), folder.path() + "/second.png");
    ASSERT_TRUE(drawUntilAnswered(first));
    // The extra frames give a request that was wrongly accepted the time to answer or write its
    // file.
    for (int frame = 0; frame < 5; ++frame)
        director->drawScene();
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(noScale.calls, 0);
    struct stat info;
    EXPECT_NE(stat((folder.path() + "/second.png").c_str(), &info), 0);
    EXPECT_NE(stat((folder.path() + "/none.png").c_str(), &info), 0);
}

TEST_F(CaptureNodeTest, ACaptureWhileTheLastIsStillSavingIsAnsweredWithFailure)
{
    // The I/O worker is held, so the first capture's save cannot finish.
    std::promise<void> hold;
    std::shared_future<void> held = hold.get_future().share();
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO, [](void*) {}, nullptr, [held] { held.wait(); });
    Answer first, second;
    utils::captureNode(node, 1, recordInto(&first), folder.path() + "/first.png");
    // This frame takes the first picture and queues its save behind the held task. The request is
    // then no longer pending, so the second one is accepted.
    director->drawScene();
    utils::captureNode(node, 1, recordInto(&second), folder.path() + "/second.png");
    // The second picture finds the first save unfinished and is answered within this frame, with
    // the name it was meant for.
    director->drawScene();
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.success);
    EXPECT_EQ(second.file, folder.path() + "/second.png");
    EXPECT_EQ(first.calls, 0);

    hold.set_value();
    ASSERT_TRUE(drawUntilAnswered(first));
    EXPECT_TRUE(first.success);
}

TEST_F(CaptureNodeTest, ACaptureWhoseListenerWentDoesNotBlockTheNext)
{
    const unsigned int references = node->getReferenceCount();
    Answer lost, next;
    utils::captureNode(node, 1, recordInto(&lost), folder.path() + "/lost.png");
    // As when its window closes or the Director is reset.
    director->getEventDispatcher()->removeCustomEventListenersForView(mainView, "director_after_draw");
    // Had the lost request still counted as pending, this one would be ignored without an answer
    // and the loop below would run out.
    utils::captureNode(node, 1, recordInto(&next), folder.path() + "/next.png");
    ASSERT_TRUE(drawUntilAnswered(next));
    EXPECT_TRUE(next.success);
    // The lost capture gets no answer at all, not even a failure.
    EXPECT_EQ(lost.calls, 0);
    // Neither capture keeps the node.
    EXPECT_EQ(node->getReferenceCount(), references);
}

}  // namespace
