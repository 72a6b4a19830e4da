/*
 * Works out the view and projection for drawing a scene and brackets a pass with renderer steps.
 * The init calls set the projection, the view is derived on demand from the node's world
 * transform, and their product is cached behind m_viewProjectionDirty. beginPass and endPass
 * belong in pairs, since the last step puts back the viewport that the first one read. The camera
 * also joins its scene's camera list on entering and leaves it on exit.
 */
#include "engine/scene/Camera.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Vec4.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/CameraBackgroundBrush.h"
#include "engine/scene/Scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

std::unordered_map<GLView*, Viewport>& defaultViewports()
{
    static std::unordered_map<GLView*, Viewport> viewports;
    return viewports;
}

}  // namespace

Camera* Camera::createDefaultCamera(GLView* view)
{
    auto* camera = new Camera();
    camera->initWithGLView(view);
    camera->initDefault(view);
    camera->autorelease();
    // Replaces the initial -1, so the default camera draws after cameras left at that depth. No
    // scene holds the camera yet, so no order has to be marked dirty.
    camera->m_depth = 0;
    return camera;
}

Camera* Camera::getVisitingCamera(GLView* view)
{
    // Only cameras are registered as visiting.
    return static_cast<Camera*>(ViewCamera::getVisiting(view));
}

void Camera::setVisitingCamera(GLView* view, Camera* camera)
{
    ViewCamera::setVisiting(view, camera);
}

Camera* Camera::getDefaultCamera(GLView* view)
{
    Scene* scene = getDirectorServices()->getRunningSceneForView(view);
    return scene ? scene->getDefaultCamera() : nullptr;
}

const Viewport& Camera::getDefaultViewport(GLView* view)
{
    auto& viewports = defaultViewports();
    auto found = viewports.find(view);
    if (found == viewports.end())
        found = viewports.emplace(view, Viewport{0, 0, 0, 0}).first;
    // The reference stays good when other views are added later, because unordered_map does not
    // move its elements as it grows.
    return found->second;
}

void Camera::setDefaultViewport(GLView* view, const Viewport& viewport)
{
    defaultViewports()[view] = viewport;
}

Camera::Camera()
{
    // The steps read the camera's fields when they run, not when they are made here, so one set
    // serves every pass. They capture this, so the camera must outlive any run of them.
    m_viewportStep.func = [this](GLView*) {
        // Must come before glViewport, which overwrites the values that m_restoreStep needs.
        glGetIntegerv(GL_VIEWPORT, m_oldViewport);
        glViewport(GLint(m_passViewport.left), GLint(m_passViewport.bottom), GLsizei(m_passViewport.width),
                   GLsizei(m_passViewport.height));
    };
    m_viewportStep.describer = [this](FrameRecord& record) {
        record.add(m_passViewport);
        const int viewport[4] = {int(m_passViewport.left), int(m_passViewport.bottom), int(m_passViewport.width),
                                 int(m_passViewport.height)};
        record.pushViewport(viewport);
    };
    m_backgroundStep.func = [this](GLView*) { clearBackground(); };
    m_backgroundStep.describer = [this](FrameRecord& record) {
        if (m_clearBrush)
            m_clearBrush->describe(record);
    };
    // It puts back what the frame's viewport step found: nothing of its own.
    m_restoreStep.func = [this](GLView*) {
        glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
    };
    m_restoreStep.describer = [](FrameRecord& record) { record.popViewport(); };
}

Camera::~Camera()
{
    if (m_clearBrush)
        m_clearBrush->release();
}

bool Camera::initWithGLView(GLView* view)
{
    m_glView = view;
    // Depth 1 is the far end of GL's default depth range, so whatever is drawn nearer passes the
    // usual less-than test.
    m_clearBrush = CameraBackgroundBrush::createDepthBrush(view, 1);
    if (m_clearBrush)
        m_clearBrush->retain();
    return true;
}

bool Camera::initDefault(GLView* view)
{
    DirectorServices* director = getDirectorServices();
    const Size size = director->getWinSizeForView(view);
    switch (director->getProjectionForView(view)) {
    case DirectorServices::Projection::_2D:
        initOrthographic(size.width, size.height, -1024, 1024);
        setPosition3D(Vec3(0, 0, 0));
        setRotation3D(Vec3(0, 0, 0));
        break;
    case DirectorServices::Projection::_3D: {
        const float zeye = director->getZEye();
        // The far plane reaches half the window height behind the plane z = 0: with an eye
        // distance of 520 and a height of 600 it is 820, 300 past that plane.
        initPerspective(60, size.width / size.height, 10, zeye + size.height / 2.0f);
        setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, zeye));
        // Needs the position set just before, because lookAt starts from getPosition3D.
        lookAt(Vec3(size.width / 2.0f, size.height / 2.0f, 0), Vec3(0, 1, 0));
        break;
    }
    default:
        break;
    }
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane)
{
    m_zoomX = zoomX;
    m_zoomY = zoomY;
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
    // Left and bottom are 0, so with the camera at the origin and a size of 800 by 600, the point
    // (800, 600) falls in the top right corner.
    Mat4::createOrthographicOffCenter(0, m_zoomX, 0, m_zoomY, m_nearPlane, m_farPlane, &m_projection);
    m_viewProjectionDirty = true;
    return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane)
{
    m_fieldOfView = fieldOfView;
    m_aspectRatio = aspectRatio;
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
    Mat4::createPerspective(m_fieldOfView, m_aspectRatio, m_nearPlane, m_farPlane, &m_projection);
    m_viewProjectionDirty = true;
    return true;
}

void Camera::lookAt(const Vec3& target, const Vec3& up)
{
    // The view matrix holds the camera's axes as rows; turned into columns
    // they are the camera's own rotation.
    Mat4 rotation;
    Mat4::createLookAt(getPosition3D(), target, up, &rotation);
    // Without the translation the matrix is a pure rotation, whose transpose is its inverse. Left
    // in, the translation would end up in the bottom row.
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
    rotation.transpose();
    Quaternion quaternion;
    rotation.getRotation(&quaternion);
    quaternion.normalize();
    setRotationQuat(quaternion);
}

const Mat4& Camera::getViewMatrix() const
{
    const Mat4 viewInverse = getNodeToWorldTransform();
    // Compares bytes with the transform seen last, so a resting camera skips the inversion. A
    // difference in bits alone, such as 0 against -0, merely costs one recomputation.
    if (std::memcmp(viewInverse.m, m_viewInverse.m, sizeof(viewInverse.m)) != 0) {
        m_viewProjectionDirty = true;
        m_viewInverse = viewInverse;
        m_view = viewInverse.getInversed();
    }
    return m_view;
}

const Mat4& Camera::getViewProjectionMatrix() const
{
    // Called for its side effect: it refreshes m_view and marks the product dirty if the camera
    // moved, so it has to precede the test.
    getViewMatrix();
    if (m_viewProjectionDirty) {
        m_viewProjection = m_projection * m_view;
        m_viewProjectionDirty = false;
    }
    return m_viewProjection;
}

void Camera::setAdditionalProjection(const Mat4& matrix)
{
    // Calls add up, each multiplying the projection left by the one before; initOrthographic or
    // initPerspective starts afresh.
    m_projection = matrix * m_projection;
    m_viewProjectionDirty = true;
    getViewProjectionMatrix();
}

float Camera::getDepthInView(const Mat4& transform) const
{
    const Mat4 view = getNodeToWorldTransform().getInversed();
    // Only the z of the origin in view space is needed. The camera looks down negative z, so the
    // sign is turned: a view z of -50 gives a depth of 50.
    return -(view.m[2] * transform.m[12] + view.m[6] * transform.m[13] + view.m[10] * transform.m[14] + view.m[14]);
}

Vec2 Camera::projectGL(const Vec3& src) const
{
    // Into the camera's own window, whichever window that is.
    const Size size = getDirectorServices()->getWinSizeForView(getGLView());
    Vec4 clip;
    getViewProjectionMatrix().transformVector(Vec4(src.x, src.y, src.z, 1), &clip);
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    // Maps -1..1 to 0..size: an ndcX of 0.5 in a window 800 wide gives 1.5 * 0.5 * 800 = 600.
    return Vec2((ndcX + 1.0f) * 0.5f * size.width, (ndcY + 1.0f) * 0.5f * size.height);
}

bool Camera::isRunningSceneDefaultCamera() const
{
    Scene* scene = getDirectorServices()->getRunningScene();
    return scene && scene->getDefaultCamera() == this;
}

Vec3 Camera::unprojectGL(const Vec3& src) const
{
    Vec3 dst;
    unproject(getDirectorServices()->getWinSizeForView(getGLView()), &src, &dst);
    return dst;
}

void Camera::unproject(const Size& size, const Vec3* src, Vec3* dst) const
{
    // Undoes the mapping of projectGL: x = 600 of 800 becomes 0.5. The z is stretched likewise, 0
    // becoming -1 and 1 staying 1.
    Vec4 screen(src->x / size.width * 2 - 1, src->y / size.height * 2 - 1, src->z * 2 - 1, 1);
    getViewProjectionMatrix().getInversed().transformVector(screen, &screen);
    // A w of 0 cannot be divided by; the point is then handed on undivided.
    if (screen.w != 0) {
        screen.x /= screen.w;
        screen.y /= screen.w;
        screen.z /= screen.w;
    }
    *dst = Vec3(screen.x, screen.y, screen.z);
}

void Camera::setDepth(int8_t depth)
{
    if (m_depth == depth)
        return;
    m_depth = depth;
    if (m_scene)
        m_scene->m_cameraOrderDirty = true;
}

int Camera::getRenderOrder() const
{
    // The depth shifts the order around 32512, from 32384 at -128 to 32639 at 127, so orders
    // compare as depths do.
    return 127 * 256 + m_depth;
}

void Camera::setScene(Scene* scene)
{
    if (m_scene == scene)
        return;
    // The old list is left before the new one is joined, and a null scene only leaves. Removal
    // keeps the others in order, so only joining marks the order dirty.
    if (m_scene) {
        auto& cameras = m_scene->m_cameras;
        auto found = std::find(cameras.begin(), cameras.end(), this);
        if (found != cameras.end())
            cameras.erase(found);
        m_scene = nullptr;
    }
    if (scene) {
        m_scene = scene;
        auto& cameras = scene->m_cameras;
        if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) {
            cameras.push_back(this);
            scene->m_cameraOrderDirty = true;
        }
    }
}

void Camera::beginPass(Renderer* renderer)
{
    m_viewProjectionUpdated = m_transformUpdated;
    // Filled before the step is handed over, because the step takes its viewport from this field.
    m_passViewport = getDefaultViewport(m_glView);
    renderer->runStep(&m_viewportStep);
    if (m_clearBrush)
        renderer->runStep(&m_backgroundStep);
}

void Camera::endPass(Renderer* renderer)
{
    renderer->runStep(&m_restoreStep);
}

void Camera::clearBackground()
{
    if (m_clearBrush)
        m_clearBrush->drawBackground(this);
}

void Camera::onEnter()
{
    // A scene given earlier through setScene is kept; otherwise the camera joins the one it stands
    // in.
    if (!m_scene) {
        if (Scene* scene = Node::getScene())
            setScene(scene);
    }
    Node::onEnter();
}

void Camera::onExit()
{
    setScene(nullptr);
    Node::onExit();
}

void Camera::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // beginPass takes the same copy, so the flag tells of whichever of the two ran last.
    m_viewProjectionUpdated = m_transformUpdated;
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
