/*
 * Checks that a default camera maps world points to window points and back, for the main view and
 * for further windows with their own size and projection. The projection tests create a camera for
 * a view, send a point through projectGL and unprojectGL and compare it with coordinates worked
 * out from the window size. Others cover the viewport kept for each view, the list of cameras a
 * scene holds while it runs, and the hit test of a screen point against a node's rectangle.
 */
#include "engine/director/EngineFixture.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class CameraTest : public EngineTest {
protected:
    static void expectMatrixNear(const Mat4& actual, const Mat4& expected)
    {
        // Compared within a tolerance because the matrices come out of float arithmetic. The
        // streamed index tells which of the 16 elements is off.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5) << "element " << i;
    }
};

TEST_F(CameraTest, ViewWithoutSceneHasNoVisitingCamera)
{
    // No scene was made for this view, so both lookups answer null instead of falling back to a
    // camera of the main view.
    EXPECT_EQ(Camera::getVisitingCamera(fakeView(5)), nullptr);
    EXPECT_EQ(Camera::getDefaultCamera(fakeView(5)), nullptr);
}

TEST_F(CameraTest, DefaultViewportIsKeptPerView)
{
    // A view without a viewport answers with zeros. The reference is read only before the first
    // set below, so the checks do not depend on whether it would show later values.
    const Viewport& unknown = Camera::getDefaultViewport(fakeView(6));
    EXPECT_EQ(unknown.left, 0);
    EXPECT_EQ(unknown.width, 0);
    EXPECT_EQ(unknown.height, 0);
    Camera::setDefaultViewport(fakeView(6), Viewport{10, 20, 300, 200});
    // Set after view 6 and with other numbers: view 6 must still answer 300 wide, which shows that
    // the entries do not overwrite each other.
    Camera::setDefaultViewport(fakeView(7), Viewport{0, 0, 50, 50});
    EXPECT_EQ(Camera::getDefaultViewport(fakeView(6)).width, 300);
    EXPECT_EQ(Camera::getDefaultViewport(fakeView(6)).bottom, 20);
    EXPECT_EQ(Camera::getDefaultViewport(fakeView(7)).width, 50);
    // The viewports are kept for the whole process: a later round starts
    // from unknown views again.
    Camera::setDefaultViewport(fakeView(6), Viewport{0, 0, 0, 0});
    Camera::setDefaultViewport(fakeView(7), Viewport{0, 0, 0, 0});
}

TEST_F(CameraTest, TwoDimensionalDefaultCameraCoversTheWindow)
{
    Camera* camera = Camera::createDefaultCamera(mainView);
    Mat4 expected;
    Mat4::createOrthographicOffCenter(0, 800, 0, 600, -1024, 1024, &expected);
    expectMatrixNear(camera->getProjectionMatrix(), expected);
    // This equals the projection alone only if the view matrix is the identity, so it also checks
    // that a new 2D camera stands unmoved at the origin.
    expectMatrixNear(camera->getViewProjectionMatrix(), expected);

    const Vec2 corner = camera->projectGL(Vec3(800, 600, 0));
    EXPECT_NEAR(corner.x, 800, 1e-3);
    EXPECT_NEAR(corner.y, 600, 1e-3);
    // Under an orthographic projection the depth handed in has no effect on x and y, so 0 serves
    // here.
    const Vec3 back = camera->unprojectGL(Vec3(200, 150, 0));
    EXPECT_NEAR(back.x, 200, 1e-3);
    EXPECT_NEAR(back.y, 150, 1e-3);
}

TEST_F(CameraTest, FurtherWindowsCamerasProjectIntoTheirOwnWindow)
{
    FakeSubWindow sub(fakeView(1));
    sub.winSize = Size(200, 100);
    // The director is handed the address of a local, so the window is taken out again at the end
    // of the test, before sub is destroyed.
    director->addSubWindow(&sub);
    Camera* camera = Camera::createDefaultCamera(sub.view);
    // The corner has ndc (1, 1). Scaled by the 800 x 600 main window it would come out at (800,
    // 600), not at (200, 100).
    const Vec2 corner = camera->projectGL(Vec3(200, 100, 0));
    EXPECT_NEAR(corner.x, 200, 1e-3);
    EXPECT_NEAR(corner.y, 100, 1e-3);
    const Vec3 back = camera->unprojectGL(Vec3(50, 25, 0));
    EXPECT_NEAR(back.x, 50, 1e-3);
    EXPECT_NEAR(back.y, 25, 1e-3);
    director->removeSubWindow(&sub);
}

TEST_F(CameraTest, ThreeDimensionalDefaultCameraLooksDownOnTheWindowCentre)
{
    FakeSubWindow sub(fakeView(1));
    sub.winSize = Size(400, 300);
    sub.projection = Director::Projection::_3D;
    director->addSubWindow(&sub);

    Camera* camera = Camera::createDefaultCamera(sub.view);
    const float zeye = director->getZEye();
    // The camera stands above the middle of its own window, 400 / 2 and 300 / 2, at the height the
    // director gives.
    EXPECT_EQ(camera->getPosition3D().x, 200);
    EXPECT_EQ(camera->getPosition3D().y, 150);
    EXPECT_EQ(camera->getPosition3D().z, zeye);
    // Facing straight down the z axis: no rotation.
    const Quaternion rotation = camera->getRotationQuat();
    // The w of a unit quaternion is the cosine of half the angle, so 1 means no turn about any
    // axis.
    EXPECT_NEAR(rotation.w, 1, 1e-6);

    Mat4 atOrigin;
    // Depth is measured along the viewing direction, not as the straight distance. The origin lies
    // 200 and 150 to the side of the camera, yet its depth is exactly the camera's height.
    EXPECT_NEAR(camera->getDepthInView(atOrigin), zeye, 1e-3);
    Mat4 farther;
    Mat4::createTranslation(0, 0, -100, &farther);
    EXPECT_NEAR(camera->getDepthInView(farther), zeye + 100, 1e-3);

    // The view centre projects to the middle of the camera's own window,
    // not of the main window.
    const Vec2 centre = camera->projectGL(Vec3(200, 150, 0));
    EXPECT_NEAR(centre.x, 200, 1e-2);
    EXPECT_NEAR(centre.y, 150, 1e-2);
    // In a perspective view only points on the viewing axis keep their x and y at every depth. The
    // centre can therefore be checked without knowing which z the depth 0.5 stands for.
    const Vec3 back = camera->unprojectGL(Vec3(200, 150, 0.5f));
    EXPECT_NEAR(back.x, 200, 1e-1);
    EXPECT_NEAR(back.y, 150, 1e-1);
    director->removeSubWindow(&sub);
}

TEST_F(CameraTest, LookAtTurnsTheCameraTowardsTheTarget)
{
    Camera* camera = Camera::createDefaultCamera(mainView);
    // From the origin the target lies in direction (10, 0, 0), which is (1, 0, 0) at unit length,
    // the forward vector expected below.
    camera->setPosition3D(Vec3(0, 0, 0));
    camera->lookAt(Vec3(10, 0, 0), Vec3(0, 1, 0));
    // The camera looks along its own -z axis.
    Vec3 forward;
    // The fourth argument, 0, makes this a direction and not a point, so the camera's position
    // does not enter the result.
    camera->getNodeToWorldTransform().transformVector(0, 0, -1, 0, &forward);
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
}

TEST_F(CameraTest, ViewMatrixFollowsTheCameraNode)
{
    Camera* camera = Camera::createDefaultCamera(mainView);
    camera->setPosition(100, 50);
    // The camera's position becomes the lower left corner of what it shows, so the world point at
    // that position lands on (0, 0).
    const Vec2 moved = camera->projectGL(Vec3(100, 50, 0));
    EXPECT_NEAR(moved.x, 0, 1e-3);
    EXPECT_NEAR(moved.y, 0, 1e-3);
    // Moved back after a projection was already computed: a view matrix kept from the first call
    // would still give (0, 0).
    camera->setPosition(0, 0);
    const Vec2 back = camera->projectGL(Vec3(100, 50, 0));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 50, 1e-3);
}

TEST_F(CameraTest, AdditionalProjectionTakesEffect)
{
    Camera* camera = Camera::createDefaultCamera(mainView);
    Mat4 doubleX;
    // The matrix starts as the identity, so only x is scaled.
    doubleX.m[0] = 2;
    camera->setAdditionalProjection(doubleX);
    const Vec2 point = camera->projectGL(Vec3(600, 0, 0));
    // 600 of 800 is ndc 0.5; doubled it is 1, the right edge.
    EXPECT_NEAR(point.x, 800, 1e-3);
}

TEST_F(CameraTest, CameraJoinsTheSceneItEntersAndLeavesWithIt)
{
    Scene* scene = Scene::create(mainView);
    scene->onEnter();
    Camera* extra = Camera::createDefaultCamera(mainView);
    EXPECT_EQ(extra->getDepth(), 0);
    Node* holder = Node::create();
    holder->addChild(extra);
    // The camera is a grandchild of the scene and joins as its holder enters. The two cameras are
    // the scene's default one and this one.
    scene->addChild(holder);
    EXPECT_EQ(scene->getCameras().size(), 2u);
    holder->removeFromParent();
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*>{scene->getDefaultCamera()}));
    // Removing the holder took out only the extra camera; the default one stays listed until the
    // scene itself exits.
    scene->onExit();
    EXPECT_TRUE(scene->getCameras().empty());
}

TEST_F(CameraTest, ScreenPointIsTestedAgainstTheNodesRectangle)
{
    Camera* camera = Camera::createDefaultCamera(mainView);
    Node* node = Node::create();
    node->setPosition(100, 100);
    const Mat4 worldToNode = node->getWorldToNodeTransform();
    const Rect rect(0, 0, 50, 50);
    Vec3 hit;
    // The node stands at (100, 100), so the window point (120, 130) is (20, 30) in its space,
    // inside 50 x 50. The hit is reported in node space.
    EXPECT_TRUE(isScreenPointInRect(Vec2(120, 130), camera, worldToNode, rect, &hit));
    EXPECT_NEAR(hit.x, 20, 1e-3);
    EXPECT_NEAR(hit.y, 30, 1e-3);
    // Here x becomes 60 in node space, past the right edge at 50. The hit pointer may be null when
    // the point is not wanted.
    EXPECT_FALSE(isScreenPointInRect(Vec2(160, 130), camera, worldToNode, rect, nullptr));
    EXPECT_FALSE(isScreenPointInRect(Vec2(120, 130), nullptr, worldToNode, rect, nullptr));
    // A rectangle without width holds no point, even though the same screen point hit the 50 x 50
    // one.
    EXPECT_FALSE(isScreenPointInRect(Vec2(120, 130), camera, worldToNode, Rect(0, 0, 0, 50), nullptr));
}

}  // namespace
