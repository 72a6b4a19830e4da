/*
 * Checks how a scene draws itself once per visible camera and how scenes of several windows stay
 * apart. Probes log their names when drawn, and the recording renderer adds an entry for each of
 * its own passes, so a whole frame reads as a list. The visiting camera is kept per window outside
 * the scenes, and tests that set it by hand must reset it to null. Further windows live on the
 * stack of a test and have to be removed from the director before it ends.
 */
#include "engine/scene/DrawProbe.h"

#include "engine/scene/CameraBackgroundBrush.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class SceneTest : public EngineTest {
protected:
    Scene* runMainScene()
    {
        Scene* scene = Scene::create(mainView);
        director->pushScene(scene);
        director->setNextScene();
        return scene;
    }

    // A camera of the view with the depth, entered into the scene.
    Camera* addCamera(Scene* scene, int8_t depth, unsigned short flag)
    {
        Camera* camera = Camera::createDefaultCamera(scene->getGLView());
        camera->setDepth(depth);
        camera->setCameraFlag(flag);
        scene->addChild(camera);
        return camera;
    }

    // Draws one frame directly, without the director's loop, into a fresh log.
    Log render(Scene* scene)
    {
        RecordingRenderer renderer;
        scene->render(&renderer, Mat4::IDENTITY);
        return renderer.log;
    }
};

TEST_F(SceneTest, SceneWithoutViewBelongsToTheMainWindow)
{
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getGLView(), mainView);
    EXPECT_EQ(scene->getContentSize(), Size(800, 600));
    EXPECT_EQ(scene->getDefaultCamera()->getGLView(), mainView);
    EXPECT_EQ(scene->getDescription(), "<Scene | tag = -1>");
}

TEST_F(SceneTest, CamerasRenderInDepthOrderThenRegistrationOrder)
{
    Scene* scene = runMainScene();
    Camera* overlay = addCamera(scene, 1, 2);
    Camera* twin = addCamera(scene, 0, 4);
    EXPECT_EQ(scene->getDefaultCamera()->getRenderOrder(), 32512);
    EXPECT_EQ(overlay->getRenderOrder(), 32513);
    // The twin was added after the overlay but comes first, because depth decides before the order
    // of adding. It follows the default camera, which has the same depth and was there earlier.
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{scene->getDefaultCamera(), twin, overlay}));

    overlay->setDepth(-1);
    // Changing the depth sorts the list again; the camera need not be removed and added.
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{overlay, scene->getDefaultCamera(), twin}));

    overlay->removeFromParent();
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{scene->getDefaultCamera(), twin}));
}

TEST_F(SceneTest, RenderVisitsOncePerVisibleCameraAndDrawsAfterEach)
{
    Scene* scene = runMainScene();
    Camera* second = addCamera(scene, 1, 2);
    Camera* hidden = addCamera(scene, 2, 4);
    hidden->setVisible(false);
    DrawProbe* everywhere = DrawProbe::create("both");
    // A node is drawn when its mask shares a bit with the camera's flag. This mask also covers the
    // hidden camera, so a pass for that camera would show up as a third "both".
    everywhere->setCameraMask(1 | 2 | 4);
    scene->addChild(everywhere);
    DrawProbe* secondOnly = DrawProbe::create("second only");
    secondOnly->setCameraMask(2);
    scene->addChild(secondOnly);

    EXPECT_EQ(render(scene), (Log{"both", "render", "both", "second only", "render"}));
    EXPECT_EQ(secondOnly->cameraAtDraw, second);
    // A camera left behind here would go on filtering nodes outside of any rendering.
    EXPECT_EQ(Camera::getVisitingCamera(mainView), nullptr);
}

TEST_F(SceneTest, NodeMaskedFromTheCameraStillHasItsChildrenDrawn)
{
    Scene* scene = runMainScene();
    DrawProbe* parent = DrawProbe::create("parent");
    DrawProbe* child = DrawProbe::create("child");
    parent->addChild(child);
    scene->addChild(parent);
    child->setPosition(1, 0);
    parent->setPosition(10, 0);
    render(scene);
    // Entry 12 is the x translation, 10 of the parent plus 1 of the child.
    EXPECT_EQ(child->drawnWith.m[12], 11);

    // The second argument keeps the mask off the child, which therefore stays visible to the
    // default camera.
    parent->setCameraMask(2, false);
    parent->setPosition(20, 0);
    EXPECT_EQ(render(scene), (Log{"child", "render"}));
    // The masked node keeps last frame's transform, which its child builds on.
    EXPECT_EQ(child->drawnWith.m[12], 11);
}

TEST_F(SceneTest, NodeWithoutWindowIsNeverFilteredByCameraMasks)
{
    Scene* scene = runMainScene();
    Camera::setVisitingCamera(mainView, scene->getDefaultCamera());
    DrawProbe* loose = DrawProbe::create("loose");
    loose->setCameraMask(8);
    // The mask of 8 does not match the camera, but without a window there is no visiting camera to
    // compare it with.
    EXPECT_TRUE(loose->isVisitableByCamera());
    loose->setGLView(mainView);
    EXPECT_FALSE(loose->isVisitableByCamera());
    Camera::setVisitingCamera(mainView, nullptr);
    // Once no camera is visiting, the mask no longer filters. Resetting it also keeps the camera
    // from reaching later tests.
    EXPECT_TRUE(loose->isVisitableByCamera());
}

TEST_F(SceneTest, FurtherWindowUsesItsOwnVisitingCamera)
{
    FakeSubWindow sub(fakeView(1));
    sub.winSize = Size(300, 200);
    director->addSubWindow(&sub);
    Scene* mainScene = runMainScene();
    Scene* subScene = Scene::create(sub.view);
    // This scene is not pushed on the director, so the test enters it by hand and pairs that with
    // onExit() below.
    subScene->onEnter();
    DrawProbe* subNode = DrawProbe::create("sub node");
    subScene->addChild(subNode);
    DrawProbe* mainNode = DrawProbe::create("main node");
    mainScene->addChild(mainNode);

    // While the main window's scene is being visited, the further window's
    // nodes see no visiting camera of their own.
    Camera::setVisitingCamera(mainView, mainScene->getDefaultCamera());
    EXPECT_EQ(Camera::getVisitingCamera(sub.view), nullptr);
    Camera::setVisitingCamera(mainView, nullptr);

    EXPECT_EQ(render(subScene), (Log{"sub node", "render"}));
    EXPECT_EQ(subNode->cameraAtDraw, subScene->getDefaultCamera());
    EXPECT_EQ(subScene->getDefaultCamera()->getGLView(), sub.view);
    EXPECT_EQ(subScene->getContentSize(), Size(300, 200));
    EXPECT_EQ(render(mainScene), (Log{"main node", "render"}));
    EXPECT_EQ(mainNode->cameraAtDraw, mainScene->getDefaultCamera());

    subScene->onExit();
    director->removeSubWindow(&sub);
}

TEST_F(SceneTest, MainWindowRenderLoadsTheCameraProjectionAndRestoresTheStack)
{
    Scene* scene = runMainScene();
    // Held by value: it must be a snapshot from before the rendering, not a view of the stack.
    const Mat4 before = director->getMatrixForView(mainView, MatrixStackType::MATRIX_STACK_PROJECTION);
    Mat4 during;
    // Reads the projection on top of the window's stack at the moment of drawing, as it is gone
    // again once render() returns.
    struct Spy : DrawProbe {
        Mat4* seen;
        void draw(Renderer*, const Mat4&, uint32_t) override
        {
            *seen = Director::getInstance()->getMatrixForView(getGLView(), MatrixStackType::MATRIX_STACK_PROJECTION);
        }
    };
    auto* spy = new Spy();
    spy->seen = &during;
    spy->autorelease();
    scene->addChild(spy);
    // Moving the camera makes its view-projection differ from a plain projection, so the
    // comparison shows that the view part is loaded too.
    scene->getDefaultCamera()->setPosition(100, 0);

    render(scene);
    const Mat4& expected = scene->getDefaultCamera()->getViewProjectionMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(during.m[i], expected.m[i]) << i;
    const Mat4& after = director->getMatrixForView(mainView, MatrixStackType::MATRIX_STACK_PROJECTION);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(after.m[i], before.m[i]) << i;
}

TEST_F(SceneTest, RemovingAllChildrenKeepsTheDefaultCamera)
{
    Scene* scene = runMainScene();
    scene->addChild(Node::create());
    scene->addChild(Node::create());
    scene->removeAllChildren();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // The default camera is an ordinary entry in the list of children, so clearing that list has
    // to spare it.
    EXPECT_EQ(scene->getChildren().at(0), scene->getDefaultCamera());
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{scene->getDefaultCamera()}));
}

TEST_F(SceneTest, ProjectionChangeReinitialisesOnlyThatViewsDefaultCamera)
{
    FakeSubWindow sub(fakeView(1));
    sub.winSize = Size(300, 200);
    director->addSubWindow(&sub);
    Scene* mainScene = Scene::create(mainView);
    Scene* subScene = Scene::create(sub.view);
    // A copy, since the camera's own matrix may change below.
    const Mat4 subBefore = subScene->getDefaultCamera()->getProjectionMatrix();
    // The further window changes its size without a notice. Were its camera set up again together
    // with the main one, it would pick up 600 x 400 and the comparison below would fail.
    sub.winSize = Size(600, 400);

    director->setWinSizeForView(mainView, 1000, 500);
    Mat4 expected;
    // The main window's camera is expected to map 1000 x 500 points with the origin in the lower
    // left corner.
    Mat4::createOrthographicOffCenter(0, 1000, 0, 500, -1024, 1024, &expected);
    const Mat4& mainAfter = mainScene->getDefaultCamera()->getProjectionMatrix();
    const Mat4& subAfter = subScene->getDefaultCamera()->getProjectionMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(mainAfter.m[i], expected.m[i]) << i;
        EXPECT_EQ(subAfter.m[i], subBefore.m[i]) << i;
    }
    director->removeSubWindow(&sub);
}

TEST_F(SceneTest, DefaultCameraOfAFurtherWindowClearsThatWindow)
{
    FakeSubWindow sub(fakeView(1));
    sub.winSize = Size(300, 200);
    director->addSubWindow(&sub);
    Scene* subScene = Scene::create(sub.view);
    // The lookup of a default camera by view goes through the window's running scene, so the scene
    // must be set here first.
    sub.runningScene = subScene;
    Camera* camera = subScene->getDefaultCamera();
    EXPECT_EQ(Camera::getDefaultCamera(sub.view), camera);
    EXPECT_EQ(camera->getDepth(), 0);
    ASSERT_NE(camera->getBackgroundBrush(), nullptr);
    EXPECT_EQ(camera->getBackgroundBrush()->getBrushType(), CameraBackgroundBrush::BrushType::DEPTH);
    // The brush has to carry the window as well, or it would clear another one.
    EXPECT_EQ(camera->getBackgroundBrush()->getGLView(), sub.view);
    director->removeSubWindow(&sub);
}

}  // namespace
