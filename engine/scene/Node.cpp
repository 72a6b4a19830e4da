/*
 * Implements the scene tree's element: its place among parent and children, its transform, colour,
 * life cycle and visit. Setters store a value and raise dirty flags; the matrices are rebuilt when
 * asked for, and visit turns parent flags and own flags into a new model-view matrix before it
 * sorts and visits the children. Entering, leaving, cleanup and colour changes travel down the
 * tree through the same child list. Actions, scheduled callbacks and event listeners live in
 * shared services under the node's address, so the node has to withdraw them before it goes.
 */
#include "engine/scene/Node.h"

#include "engine/scene/ChildrenVisit.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Touch.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentContainer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <regex>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Equal names give equal hashes, but different names may collide, so getChildByName compares the
// strings as well.
uint32_t nameHash(const std::string& name)
{
    uint32_t hash = 2166136261u;
    // The unsigned type keeps bytes above 127 from being sign-extended and flipping the upper bits
    // of the hash.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

Node* Node::create()
{
    auto* node = new Node();
    return autoreleasedIf(node, node->init());
}

Node::Node()
    : m_director(getDirectorServices()),
      m_scheduler(m_director->getScheduler()),
      m_actionManager(m_director->getActionManager()),
      m_eventDispatcher(m_director->getEventDispatcher())
{
    // One reference per service, given back in the destructor or when a setter replaces the
    // service.
    m_scheduler->retain();
    m_actionManager->retain();
    m_eventDispatcher->retain();
}

Node::~Node()
{
    if (m_userObject)
        m_userObject->release();
    releaseGLProgramState();
    // Children outlive their parent only through other references; they are
    // neither exited nor cleaned up here.
    for (Node* child : m_children)
        child->m_parent = nullptr;
    // This may unschedule the node's update, and the two calls after it use the action manager and
    // the scheduler, so they must all run before those are released.
    removeAllComponents();
    delete m_componentContainer;
    stopAllActions();
    unscheduleAllCallbacks();
    m_actionManager->release();
    m_scheduler->release();
    m_eventDispatcher->removeEventListenersForTarget(this);
    m_eventDispatcher->release();
    delete[] m_additionalTransform;
}

// ---------------------------------------------------------------- hit testing

bool Node::hitTest(int x, int y)
{
    const Vec2 point = convertToNodeSpace(Vec2(float(x), float(y)));
    Rect rect = getLocalRect();
    // The point is already in the node's own space, where its lower left corner is the origin, so
    // just the size of the local rectangle counts here.
    rect.origin = Vec2::ZERO;
    return rect.containsPoint(point);
}

// The rectangle is in the parent's space and leaves out scale and rotation. Position (100, 100),
// anchor (0.5, 0.5) and size 40 by 20 give the origin (80, 90).
Rect Node::getLocalRect()
{
    return Rect(m_position.x - m_anchorPoint.x * m_contentSize.width,
                m_position.y - m_anchorPoint.y * m_contentSize.height, m_contentSize.width, m_contentSize.height);
}

std::string Node::getDescription() const
{
    return StringUtils::format("<Node | Tag = %d", m_tag);
}

// ---------------------------------------------------------------- z order

void Node::setLocalZOrder(int localZOrder)
{
    if (m_localZOrder == localZOrder)
        return;
    ChangeMark::mark();
    updateLocalZOrderKey(localZOrder);
    // The parent just notes that its list is out of order; the sort waits for its next visit, so
    // many changes cost one sort.
    if (m_parent)
        m_parent->reorderChild(this, localZOrder);
    m_eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float globalZOrder)
{
    if (m_globalZOrder == globalZOrder)
        return;
    ChangeMark::mark();
    m_globalZOrder = globalZOrder;
    m_eventDispatcher->setDirtyForNode(this);
}

// ---------------------------------------------------------------- geometry

void Node::setScaleX(float scaleX)
{
    // The assignment is handed over as a function because turn may need the old transform before
    // the value changes.
    if (m_scaleX != scaleX)
        turn([&] { m_scaleX = scaleX; });
}

void Node::setScaleY(float scaleY)
{
    if (m_scaleY != scaleY)
        turn([&] { m_scaleY = scaleY; });
}

void Node::setScaleZ(float scaleZ)
{
    if (m_scaleZ != scaleZ)
        turn([&] { m_scaleZ = scaleZ; });
}

void Node::setScale(float scaleX, float scaleY)
{
    if (m_scaleX == scaleX && m_scaleY == scaleY)
        return;
    turn([&] {
        m_scaleX = scaleX;
        m_scaleY = scaleY;
    });
}

void Node::setScale(float scale)
{
    if (m_scaleX == scale && m_scaleY == scale && m_scaleZ == scale)
        return;
    turn([&] { m_scaleX = m_scaleY = m_scaleZ = scale; });
}

void Node::setPosition(float x, float y)
{
    if (m_position.x == x && m_position.y == y)
        return;
    m_position.set(x, y);
    markTransformDirty();
    // Otherwise processParentFlags could replace this position with one worked out from the
    // parent's size.
    m_usingNormalizedPosition = false;
}

void Node::setPositionNormalized(const Vec2& position)
{
    if (m_normalizedPosition == position)
        return;
    // Just the fraction is stored here. The position itself depends on the parent's size and is
    // worked out in processParentFlags, so getPosition gives the old value until the next visit.
    m_normalizedPosition = position;
    m_usingNormalizedPosition = true;
    m_normalizedPositionDirty = true;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const
{
    *x = m_position.x;
    *y = m_position.y;
}

void Node::setPosition3D(const Vec3& position)
{
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

void Node::setPositionZ(float z)
{
    setTransformValue(m_positionZ, z);
}

void Node::setSkewX(float skewX)
{
    setTransformValue(m_skewX, skewX);
}

void Node::setSkewY(float skewY)
{
    setTransformValue(m_skewY, skewY);
}

void Node::setAnchorPoint(const Vec2& anchorPoint)
{
    if (anchorPoint == m_anchorPoint)
        return;
    // The anchor is kept both as a fraction and in points: a size of 200 by 100 with the anchor
    // (0.5, 1) gives (100, 100). setContentSize has to repeat this, since the points depend on the
    // size.
    m_anchorPointInPoints.set(m_contentSize.width * anchorPoint.x, m_contentSize.height * anchorPoint.y);
    m_anchorPoint = anchorPoint;
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize)
{
    if (contentSize.equals(m_contentSize))
        return;
    m_contentSize = contentSize;
    m_anchorPointInPoints.set(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
    // The next visit passes this on to the children as a flag, which makes those with a normalized
    // position place themselves again.
    m_contentSizeDirty = true;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    ChangeMark::mark();
    // visit returns early for a hidden node, so it missed any transform flags its parent passed
    // down meanwhile; its model-view matrix may be stale and has to be rebuilt.
    if (m_visible)
        markTransformDirty();
}

void Node::setRotation(float rotation)
{
    if (m_rotationZ_X == rotation)
        return;
    turn([&] {
        // Both angles have to be equal for updateRotationQuat to put the z rotation into the
        // quaternion.
        m_rotationZ_X = m_rotationZ_Y = rotation;
        updateRotationQuat();
    });
}

void Node::setRotation3D(const Vec3& rotation)
{
    if (m_rotationX == rotation.x && m_rotationY == rotation.y && m_rotationZ_X == rotation.z)
        return;
    markTransformDirty();
    m_rotationX = rotation.x;
    m_rotationY = rotation.y;
    m_rotationZ_X = m_rotationZ_Y = rotation.z;
    updateRotationQuat();
}

void Node::setRotationQuat(const Quaternion& quat)
{
    // The quaternion is the source here and the angles are derived from it, the reverse of the
    // other rotation setters.
    m_rotationQuat = quat;
    updateRotation3D();
    markTransformDirty();
}

void Node::setRotationSkewX(float rotationX)
{
    if (m_rotationZ_X == rotationX)
        return;
    turn([&] {
        // Once the two z angles differ, the quaternion drops its z part and
        // getNodeToParentTransform applies both angles to the matrix instead.
        m_rotationZ_X = rotationX;
        updateRotationQuat();
    });
}

void Node::setRotationSkewY(float rotationY)
{
    if (m_rotationZ_Y == rotationY)
        return;
    turn([&] {
        m_rotationZ_Y = rotationY;
        updateRotationQuat();
    });
}

// Applies a change of scale or rotation. In the general case it makes the change and marks the
// transform dirty. Where the node can be redrawn alone, it first recovers the parent's transform
// as model-view times the inverse of the node's own matrix, then makes the change and writes the
// new product down the subtree without waiting for a visit.
template <typename Change>
void Node::turn(const Change& change)
{
    // Alone only where the last visit drew it, and where its parent's
    // transform can be taken back out of its own (not flat on an axis).
    if (!m_recolouredAlone || !m_running || !m_visible || flat() || !turnsAlone()) {
        change();
        markTransformDirty();
        return;
    }
    // The parent's transform as the last visit left it; a change of it since
    // counted, and the whole frame it brings visits the node again.
    const Mat4 parent = m_modelViewTransform * getNodeToParentTransform().getInversed();
    // The change must come after the line above, which needs the matrix that belongs to the last
    // visit.
    change();
    // Without these flags getNodeToParentTransform would return the cached matrix from before the
    // change.
    m_transformUpdated = m_transformDirty = m_inverseDirty = true;
    // The new value may itself have flattened the node, for example a scale of 0. Its matrix then
    // has no inverse to recover the parent from next time, so the change is marked for a whole
    // frame.
    if (flat()) {
        ChangeMark::mark();
        return;
    }
    // Lives to the end of the method, so that it spans the write below.
    ChangeMark::Recolouring recolouring(m_recolouredForEver);
    writeTurn(parent * getNodeToParentTransform());
}

// One visible child that cannot be redrawn alone is enough to refuse; a node without children
// passes.
bool Node::childrenTurnAlone() const
{
    for (const Node* child : m_children) {
        if (child->isVisible() && !child->turnsAlone())
            return false;
    }
    return true;
}

// The children's own matrices are unchanged, but their model-view matrices contain this node's, so
// each visible child gets the new product.
void Node::writeChildrenTurn(const Mat4& transform)
{
    // A hidden child draws nothing; the visit that shows it places it.
    for (Node* child : m_children) {
        if (child->isVisible())
            child->writeTurn(transform * child->getNodeToParentTransform());
    }
}

void Node::updateRotationQuat()
{
    // Half angles; a skewed node has no rotation about z in its quaternion.
    const float halfX = m_rotationX * kDegreesToRadians / 2;
    const float halfY = m_rotationY * kDegreesToRadians / 2;
    // The sign is negative because a positive node rotation is clockwise while the quaternion
    // turns counter-clockwise. A rotation of 90 gives a half angle of -45 degrees, hence z =
    // -0.707 and w = 0.707.
    const float halfZ = m_rotationZ_X == m_rotationZ_Y ? -(m_rotationZ_X * kDegreesToRadians / 2) : 0;
    const float cx = std::cos(halfX), sx = std::sin(halfX);
    const float cy = std::cos(halfY), sy = std::sin(halfY);
    const float cz = std::cos(halfZ), sz = std::sin(halfZ);
    m_rotationQuat.x = sx * cy * cz - cx * sy * sz;
    m_rotationQuat.y = cx * sy * cz + sx * cy * sz;
    m_rotationQuat.z = cx * cy * sz - sx * sy * cz;
    m_rotationQuat.w = cx * cy * cz + sx * sy * sz;
}

// The way back from updateRotationQuat, so that the angle getters agree with a quaternion set
// directly.
void Node::updateRotation3D()
{
    const float x = m_rotationQuat.x, y = m_rotationQuat.y, z = m_rotationQuat.z, w = m_rotationQuat.w;
    m_rotationX = std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y)) * kRadiansToDegrees;
    // Rounding can push the value slightly past 1, where asin would return NaN.
    const float sinY = std::clamp(2 * (w * y - z * x), -1.0f, 1.0f);
    m_rotationY = std::asin(sinY) * kRadiansToDegrees;
    const float rotationZ = std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z)) * kRadiansToDegrees;
    // Undoes the negative sign used when the quaternion is built. Both angles get the same value,
    // so a rotation skew set earlier is lost.
    m_rotationZ_X = m_rotationZ_Y = -rotationZ;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    setTransformValue(m_ignoreAnchorPointForPosition, ignore);
}

// Looks at the ancestors and not at the node's own flag; a node without a parent counts as having
// visible ancestors.
bool Node::isAncestorsVisible()
{
    if (!m_parent)
        return true;
    if (!m_parent->isVisible())
        return false;
    return m_parent->isAncestorsVisible();
}

// ---------------------------------------------------------------- children

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    // With setTag false the tag argument is not used and the child keeps its own tag; the overload
    // with a tag likewise leaves the name alone.
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    addChildHelper(child, localZOrder, tag, "", true);
}

void Node::addChild(Node* child, int localZOrder)
{
    // The check is needed here because the child's name is read before canAdopt gets to test for
    // null.
    if (child)
        addChild(child, localZOrder, child->m_name);
}

void Node::addChild(Node* child)
{
    if (child)
        addChild(child, child->m_localZOrder, child->m_name);
}

// A child is not moved from one parent to another implicitly: it has to be removed from its old
// parent first, or the call is logged and has no effect.
bool Node::canAdopt(const Node* child)
{
    if (!child)
        return false;
    if (child->m_parent) {
        log("addChild refused: the child (tag %d, name \"%s\") already has a parent", child->m_tag,
            child->m_name.c_str());
        return false;
    }
    return true;
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag)
{
    if (!canAdopt(child))
        return;
    if (m_children.empty())
        m_children.reserve(4);
    insertChild(child, localZOrder);
    if (setTag)
        child->setTag(tag);
    else
        child->setName(name);
    // Parent and view are set before enterChild, so that the child's onEnter callbacks already
    // find both.
    child->setParent(this);
    if (m_glView)
        child->setGLView(m_glView);
    enterChild(child);
}

// Brings a new child to the state its siblings have. Under a running node it has missed onEnter,
// and the transition notice too if that has gone out.
void Node::enterChild(Node* child)
{
    if (m_running) {
        child->onEnter();
        if (m_isTransitionFinished)
            child->onEnterTransitionDidFinish();
    }
    // Starts again from this node, so the new child takes the inherited colour; the same holds for
    // opacity below.
    if (m_cascadeColorEnabled)
        updateCascadeColor();
    if (m_cascadeOpacityEnabled)
        updateCascadeOpacity();
}

void Node::insertChild(Node* child, int z)
{
    ChangeMark::mark();
    // The next visit then passes the transform flag down, which makes the new child compute its
    // model-view matrix under this parent.
    m_transformUpdated = true;
    // The child goes to the end whatever its z order; sortAllChildren puts it in place at the next
    // visit.
    m_reorderChildDirty = true;
    m_children.pushBack(child);
    child->updateLocalZOrderKey(z);
}

// Looks at direct children and returns the first match in list order, which changes when the list
// is sorted.
Node* Node::getChildByTag(int tag) const
{
    for (Node* child : m_children) {
        if (child && child->m_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    const uint32_t hash = nameHash(name);
    for (Node* child : m_children) {
        // The hash test rejects most other names cheaply, and the string comparison settles
        // collisions.
        if (child->m_hashOfName == hash && child->m_name == name)
            return child;
    }
    return nullptr;
}

// Calls back for nodes whose names match a path of regular expressions separated by slashes. A
// leading "//" starts the search at every node of the subtree, and a trailing "/.." puts one more
// step in front of the path. The walk ends when the callback returns true.
void Node::enumerateChildren(const std::string& name, const std::function<bool(Node* node)>& callback) const
{
    const size_t length = name.length();
    size_t start = 0;
    size_t count = length;
    bool searchRecursively = false;
    if (length > 2 && name[0] == '/' && name[1] == '/') {
        searchRecursively = true;
        start = 2;
        count -= 2;
    }
    bool searchFromParent = false;
    if (length > 3 && name.compare(length - 3, 3, "/..") == 0) {
        searchFromParent = true;
        count -= 3;
    }

    // For "//hero/.." the length is 9, start is 2 and count is 4, which leaves "hero"; the next
    // step makes it "[[:alnum:]]+/hero", so "hero" is matched one level further down.
    std::string pattern = name.substr(start, count);
    if (searchFromParent)
        pattern.insert(0, "[[:alnum:]]+/");

    if (searchRecursively)
        doEnumerateRecursive(this, pattern, callback);
    else
        doEnumerate(pattern, callback);
}

// Goes depth first and tries a node's children as starting points after the node itself. True from
// any level stops the whole search.
bool Node::doEnumerateRecursive(const Node* node, const std::string& name,
                                const std::function<bool(Node*)>& callback) const
{
    if (node->doEnumerate(name, callback))
        return true;
    for (Node* child : node->m_children) {
        if (doEnumerateRecursive(child, name, callback))
            return true;
    }
    return false;
}

bool Node::doEnumerate(std::string name, const std::function<bool(Node*)>& callback) const
{
    // Takes the first step off the path: "a/b" gives the head "a" for this node's children, and
    // "b" is left for the children of those that match. The name is passed by value because it is
    // cut here.
    std::string head = name;
    bool hasRest = false;
    const size_t slash = name.find('/');
    if (slash != std::string::npos) {
        head = name.substr(0, slash);
        name.erase(0, slash + 1);
        hasRest = true;
    }

    std::regex pattern;
    try {
        pattern = std::regex(head);
    } catch (const std::regex_error&) {
        // A malformed expression counts as no match, so the caller sees no exception.
        return false;
    }

    for (Node* child : m_children) {
        // The whole name has to match: "item" does not find "item1", but "item.*" does.
        if (!std::regex_match(child->m_name, pattern))
            continue;
        if (hasRest ? child->doEnumerate(name, callback) : callback(child))
            return true;
    }
    return false;
}

void Node::setParent(Node* parent)
{
    m_parent = parent;
    // The model-view matrix was computed under the former parent and is wrong under a new one.
    markTransformDirty();
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    // Makes a call with a node that is not a child harmless; detachChild relies on this test,
    // because it sends exit notices without looking.
    if (m_children.empty() || !m_children.contains(child))
        return;
    detachChild(m_children, child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    detachAll(m_children, cleanup);
}

void Node::detachAll(Vector<Node*>& children, bool cleanup)
{
    if (!children.empty())
        ChangeMark::mark();
    // The children are told one by one while still in the list, and the list is emptied after the
    // last one.
    for (size_t i = 0; i < children.size(); ++i)
        leaveChild(children.at(i), cleanup);
    children.clear();
}

void Node::detachChild(Vector<Node*>& children, Node* child, bool cleanup)
{
    ChangeMark::mark();
    leaveChild(child, cleanup);
    // The exit notifications may have changed the list; the child is found
    // again rather than by an index taken before them.
    children.eraseObject(child);
}

// Exit notices go out just when this node is running, since a child of a stopped node has not
// entered. The parent is cleared last, so the callbacks can still reach it.
void Node::leaveChild(Node* child, bool cleanup)
{
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and scheduled callbacks, paused by onExit, and
    // goes on with them when it is added again.
    if (cleanup)
        child->cleanup();
    child->setParent(nullptr);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child)
        return;
    m_reorderChildDirty = true;
    child->updateLocalZOrderKey(localZOrder);
}

void Node::sortAllChildren()
{
    if (!m_reorderChildDirty)
        return;
    // The sort must be stable so that children of equal order keep their sequence: orders 0, 1, 0
    // for A, B, C give A, C, B.
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const Node* a, const Node* b) { return a->m_localZOrder < b->m_localZOrder; });
    m_reorderChildDirty = false;
}

void Node::setName(const std::string& name)
{
    m_name = name;
    // Has to change together with the name, or getChildByName would no longer find the node.
    m_hashOfName = nameHash(name);
}

void Node::setUserObject(Ref* userObject)
{
    replaceRetained(m_userObject, userObject);
}

void Node::setGLProgram(GLProgram* program)
{
    if (m_glProgramState && m_glProgramState->getGLProgram() == program)
        return;
    GLProgramState* state = program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr;
    // This is the node's own reference, which releaseGLProgramState gives back. A null program
    // leaves the node without a state.
    if (state)
        state->retain();
    releaseGLProgramState();
    m_glProgramState = state;
    if (m_glProgramState)
        m_glProgramState->setNodeBinding(this);
}

void Node::setGLProgramState(GLProgramState* state)
{
    if (state == m_glProgramState)
        return;
    ChangeMark::mark();
    if (state)
        state->retain();
    releaseGLProgramState();
    m_glProgramState = state;
    // A state has one binding although several nodes may share it, so the last node to set it
    // wins. That is why releaseGLProgramState clears the binding just when it still names this
    // node.
    if (m_glProgramState)
        m_glProgramState->setNodeBinding(this);
}

GLProgram* Node::getGLProgram() const
{
    return m_glProgramState ? m_glProgramState->getGLProgram() : nullptr;
}

void Node::releaseGLProgramState()
{
    if (!m_glProgramState)
        return;
    // The state is shared: it must not point at a node that is gone.
    if (m_glProgramState->getNodeBinding() == this)
        m_glProgramState->setNodeBinding(nullptr);
    m_glProgramState->release();
    m_glProgramState = nullptr;
}

// ---------------------------------------------------------------- components

bool Node::addComponent(Component* component)
{
    if (!m_componentContainer)
        m_componentContainer = new ComponentContainer(this);
    // Components get their time from Node::update, so the node has to be scheduled for them to
    // run.
    scheduleUpdate();
    return m_componentContainer->add(component);
}

bool Node::removeComponent(Component* component)
{
    return m_componentContainer && m_componentContainer->removeComponent(component);
}

bool Node::removeComponent(const std::string& name)
{
    return m_componentContainer && m_componentContainer->remove(name);
}

void Node::removeAllComponents()
{
    // With no components it returns before the unscheduling, which leaves an update the node
    // scheduled for itself in place.
    if (!m_componentContainer || m_componentContainer->isEmpty())
        return;
    m_componentContainer->removeAll();
    unscheduleUpdate();
}

Component* Node::getComponent(const std::string& name) const
{
    return m_componentContainer ? m_componentContainer->get(name) : nullptr;
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter()
{
    if (m_onEnterCallback)
        m_onEnterCallback();
    if (m_componentContainer && !m_componentContainer->isEmpty())
        m_componentContainer->onEnter();
    // Cleared at every entry, so children added during a transition wait for the finish notice
    // instead of getting it at once from enterChild.
    m_isTransitionFinished = false;
    // A callback may add children during the loop. An index tested against the current size stays
    // usable there, where an iterator might not.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->onEnter();
    resume();
    // Set after the loop: a child added to this node while its children enter is not entered by
    // enterChild, but the loop still reaches it at the end of the list, so it enters once.
    m_running = true;
}

void Node::onEnterTransitionDidFinish()
{
    if (m_onEnterTransitionDidFinishCallback)
        m_onEnterTransitionDidFinishCallback();
    m_isTransitionFinished = true;
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    if (m_onExitTransitionDidStartCallback)
        m_onExitTransitionDidStartCallback();
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->onExitTransitionDidStart();
}

void Node::onExit()
{
    if (m_onExitCallback)
        m_onExitCallback();
    if (m_componentContainer && !m_componentContainer->isEmpty())
        m_componentContainer->onExit();
    // The node stops before its children do, the reverse of onEnter, where the children enter
    // before the node resumes.
    pause();
    m_running = false;
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->onExit();
}

// Drops the actions and scheduled callbacks of the whole subtree. Event listeners are not touched
// here; the destructor removes those.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->cleanup();
}

// The three services are switched together and must match the list in pause, or something stopped
// on exit would stay stopped after the next entry.
void Node::resume()
{
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
    m_eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause()
{
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
    m_eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::update(float delta)
{
    // This is the per-frame step of the components; a subclass that overrides update has to call
    // it to keep them running.
    if (m_componentContainer && !m_componentContainer->isEmpty())
        m_componentContainer->visit(delta);
}

void Node::updateTransform()
{
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->updateTransform();
}

// ---------------------------------------------------------------- drawing

void Node::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

void Node::draw()
{
    // Uses the matrix left by the last visit or turn, without bringing it up to date first.
    draw(m_director->getRendererForView(nullptr), m_modelViewTransform, FLAGS_TRANSFORM_DIRTY);
}

void Node::visit()
{
    // A copy: the visit pushes onto the stack the matrix is read from.
    const Mat4 parentTransform = m_director->getMatrixForView(m_glView, MatrixStackType::MATRIX_STACK_MODELVIEW);
    visit(m_director->getRendererForView(nullptr), parentTransform, FLAGS_TRANSFORM_DIRTY);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // A hidden node skips its whole subtree and keeps its dirty flags for the visit that shows it
    // again.
    if (!m_visible)
        return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // The push and the pop below must stay paired, so no return may be placed between them;
    // otherwise the nodes visited next would find this node's matrix on the stack.
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);

    sortAllChildren();
    // The children receive this node's flags as their parent flags, so a moved parent makes them
    // recompute their matrices even if they did not change.
    visitChildrenAroundDraw(this, renderer, m_modelViewTransform, flags);

    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
{
    if (m_usingNormalizedPosition && m_parent &&
        ((parentFlags & FLAGS_CONTENT_SIZE_DIRTY) || m_normalizedPositionDirty)) {
        // A parent of 800 by 600 and a normalized position of (0.5, 0.25) give (400, 150). This
        // must happen before the flags are read below, because it marks the transform dirty.
        const Size& parentSize = m_parent->getContentSize();
        m_position.set(m_normalizedPosition.x * parentSize.width, m_normalizedPosition.y * parentSize.height);
        markTransformDirty();
        m_normalizedPositionDirty = false;
    }

    // For a camera that does not show this node its own dirty flags are left set, so a later
    // camera that does show it still sees the change.
    if (!isVisitableByCamera())
        return parentFlags;

    uint32_t flags = parentFlags;
    if (m_transformUpdated)
        flags |= FLAGS_TRANSFORM_DIRTY;
    if (m_contentSizeDirty)
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    // With neither flag, neither the parent's matrix nor this one has changed, and the stored
    // product is still valid.
    if (flags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY))
        m_modelViewTransform = transform(parentTransform);

    // Cleared after the transform call and not before: getNodeToParentTransform reads this flag to
    // decide whether to apply the additional transform.
    m_transformUpdated = false;
    m_contentSizeDirty = false;
    return flags;
}

Mat4 Node::transform(const Mat4& parentTransform)
{
    // The parent stands on the left, so a point goes through the node's own matrix first and the
    // parent's after it.
    return parentTransform * getNodeToParentTransform();
}

bool Node::isVisitableByCamera() const
{
    if (!m_glView)
        return true;
    const Camera* camera = Camera::getVisitingCamera(m_glView);
    // A shared bit is enough: camera flag 2 shows a node with mask 3 and skips one with mask 1.
    // Without a visiting camera the node is visited.
    return !camera || (camera->getCameraFlag() & m_cameraMask) != 0;
}

Scene* Node::getScene() const
{
    // The search starts at the parent, so a scene without a parent gets null when asked for its
    // own scene. Null also comes back when the root is not a scene.
    if (!m_parent)
        return nullptr;
    Node* root = m_parent;
    while (root->m_parent)
        root = root->m_parent;
    return dynamic_cast<Scene*>(root);
}

Rect Node::getBoundingBox() const
{
    const Rect rect(0, 0, m_contentSize.width, m_contentSize.height);
    // The result is in the parent's space and includes scale, rotation and skew.
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

// ---------------------------------------------------------------- services

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher == m_eventDispatcher)
        return;
    // Listeners are removed from the old dispatcher, not carried over, so they have to be
    // registered again. The new dispatcher must not be null.
    m_eventDispatcher->removeEventListenersForTarget(this);
    dispatcher->retain();
    m_eventDispatcher->release();
    m_eventDispatcher = dispatcher;
}

void Node::setActionManager(ActionManager* actionManager)
{
    if (actionManager == m_actionManager)
        return;
    // The actions are registered with the old manager and would be out of reach of the node's stop
    // methods after the switch.
    stopAllActions();
    actionManager->retain();
    m_actionManager->release();
    m_actionManager = actionManager;
}

Action* Node::runAction(Action* action)
{
    // An action given to a node that is not running starts paused; resume sets it going when the
    // node enters.
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

Action* Node::getActionByTag(int tag)
{
    return m_actionManager->getActionByTag(tag, this);
}

void Node::stopAction(Action* action)
{
    m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    m_actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActions()
{
    m_actionManager->removeAllActionsFromTarget(this);
}

int Node::getNumberOfRunningActions() const
{
    return m_actionManager->getNumberOfRunningActionsInTarget(this);
}

void Node::setScheduler(Scheduler* scheduler)
{
    if (scheduler == m_scheduler)
        return;
    // As with the action manager, callbacks stay behind in the old scheduler unless they are
    // dropped first; they are not moved to the new one.
    unscheduleAllCallbacks();
    scheduler->retain();
    m_scheduler->release();
    m_scheduler = scheduler;
}

void Node::schedule(ScheduleSelector selector)
{
    schedule(selector, 0, Scheduler::kRepeatForever, 0);
}

void Node::schedule(ScheduleSelector selector, float interval)
{
    schedule(selector, interval, Scheduler::kRepeatForever, 0);
}

void Node::schedule(ScheduleSelector selector, float interval, unsigned int repeat, float delay)
{
    // The shorter overloads end up here. The last argument has callbacks of a node that is not
    // running wait until it enters.
    m_scheduler->schedule(selector, this, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(ScheduleSelector selector, float delay)
{
    schedule(selector, 0, 0, delay);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    m_scheduler->scheduleUpdate(this, priority, !m_running);
}

void Node::scheduleQuietUpdate(const std::function<float()>& secondsUntilWork)
{
    // The lambda holds the bare node, so this entry must not outlive it. It is registered with the
    // node as target, which is what unscheduleAllCallbacks goes by in the destructor.
    m_scheduler->scheduleQuietPerFrame([this](float dt) { update(dt); }, this, 0, !m_running, secondsUntilWork);
}

void Node::unschedule(ScheduleSelector selector)
{
    if (selector)
        m_scheduler->unscheduleSelector(selector, this);
}

void Node::unscheduleAllCallbacks()
{
    m_scheduler->unscheduleAllForTarget(this);
}

void Node::unscheduleUpdate()
{
    m_scheduler->unscheduleUpdate(this);
}

// ---------------------------------------------------------------- transforms

const Mat4& Node::getNodeToParentTransform() const
{
    // The matrix is cached and rebuilt on demand as translation, rotation, scale, skew and anchor
    // offset, in that order from left to right. The matrix is stored by columns, so m[12] to m[14]
    // hold the translation.
    if (m_transformDirty) {
        float x = m_position.x;
        float y = m_position.y;
        if (m_ignoreAnchorPointForPosition) {
            // Cancels the anchor offset subtracted at the end, so that at scale 1 and without
            // rotation the position means the lower left corner.
            x += m_anchorPointInPoints.x;
            y += m_anchorPointInPoints.y;
        }

        Mat4 rotation;
        Mat4::createRotation(m_rotationQuat, &rotation);
        if (m_rotationZ_X != m_rotationZ_Y) {
            // Rotation skew: x and y axes turn by different angles.
            const float radiansX = -m_rotationZ_X * kDegreesToRadians;
            const float radiansY = -m_rotationZ_Y * kDegreesToRadians;
            const float cx = std::cos(radiansX), sx = std::sin(radiansX);
            const float cy = std::cos(radiansY), sy = std::sin(radiansY);
            float* m = rotation.m;
            const float m0 = m[0], m1 = m[1], m4 = m[4], m5 = m[5], m8 = m[8], m9 = m[9];
            // With no x or y rotation this reduces to an x axis of (cy, sy) and a y axis of (-sx,
            // cx). The old elements are copied first because each result needs values that are
            // overwritten here.
            m[0] = cy * m0 - sx * m1;
            m[4] = cy * m4 - sx * m5;
            m[8] = cy * m8 - sx * m9;
            m[1] = sy * m0 + cx * m1;
            m[5] = sy * m4 + cx * m5;
            m[9] = sy * m8 + cx * m9;
        }

        Mat4 translation;
        Mat4::createTranslation(x, y, m_positionZ, &translation);
        m_transform = translation * rotation;

        float* m = m_transform.m;
        // Scaling the columns in place equals multiplying by a scale matrix on the right, so the
        // scale acts before the rotation.
        if (m_scaleX != 1) {
            m[0] *= m_scaleX;
            m[1] *= m_scaleX;
            m[2] *= m_scaleX;
        }
        if (m_scaleY != 1) {
            m[4] *= m_scaleY;
            m[5] *= m_scaleY;
            m[6] *= m_scaleY;
        }
        if (m_scaleZ != 1) {
            m[8] *= m_scaleZ;
            m[9] *= m_scaleZ;
            m[10] *= m_scaleZ;
        }

        if (m_skewX != 0 || m_skewY != 0) {
            Mat4 skew;
            // A skewX of 45 degrees puts 1 in m[4], so a point at y = 10 shifts by 10 along x.
            skew.m[1] = std::tan(m_skewY * kDegreesToRadians);
            skew.m[4] = std::tan(m_skewX * kDegreesToRadians);
            m_transform = m_transform * skew;
        }

        if (m_anchorPointInPoints != Vec2::ZERO) {
            const float ax = m_anchorPointInPoints.x, ay = m_anchorPointInPoints.y;
            // Moves the anchor onto the position. With position (200, 100), anchor points (50, 25)
            // and scale 2 the origin lands at 200 - 100 = 100 and 100 - 50 = 50. It comes last
            // because it uses the scaled and skewed axes.
            m[12] -= m[0] * ax + m[4] * ay;
            m[13] -= m[1] * ax + m[5] * ay;
            m[14] -= m[2] * ax + m[6] * ay;
        }
    }

    // Element 0 is the extra matrix and element 1 the node's matrix without it. The product is
    // always formed from element 1, so repeated calls before the next visit do not apply the extra
    // matrix twice.
    if (m_additionalTransform) {
        if (m_transformDirty)
            m_additionalTransform[1] = m_transform;
        if (m_transformUpdated)
            m_transform = m_additionalTransform[1] * m_additionalTransform[0];
    }
    // Cleared at the end because the additional transform above still has to know whether the
    // matrix was rebuilt.
    m_transformDirty = false;
    return m_transform;
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const
{
    Mat4 result = getNodeToParentTransform();
    // The ancestor's own matrix is left out, so the result leads into the ancestor's space. Null,
    // or a node that is not above this one, takes the walk through the root.
    for (const Node* parent = m_parent; parent && parent != ancestor; parent = parent->m_parent)
        result = parent->getNodeToParentTransform() * result;
    return result;
}

AffineTransform Node::getNodeToParentAffineTransform() const
{
    return GLToCGAffine(getNodeToParentTransform());
}

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const
{
    AffineTransform result = getNodeToParentAffineTransform();
    // The arguments stand in the order in which they are applied, the node's own first, the
    // opposite of the matrix product above.
    for (const Node* parent = m_parent; parent && parent != ancestor; parent = parent->m_parent)
        result = AffineTransformConcat(result, parent->getNodeToParentAffineTransform());
    return result;
}

void Node::setNodeToParentTransform(const Mat4& transform)
{
    m_transform = transform;
    // Keeps the given matrix from being rebuilt out of position, scale and rotation, which are not
    // updated to match it. The next setter that marks the transform dirty replaces it.
    m_transformDirty = false;
    m_transformUpdated = true;
    ChangeMark::mark();
    // The stored inverse belongs to the old matrix.
    m_inverseDirty = true;
    if (m_additionalTransform)
        m_additionalTransform[1] = transform;
}

const Mat4& Node::getParentToNodeTransform() const
{
    // Inverting is costly, so the result is kept until something marks it out of date.
    if (m_inverseDirty) {
        m_inverse = getNodeToParentTransform().getInversed();
        m_inverseDirty = false;
    }
    return m_inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const
{
    return GLToCGAffine(getParentToNodeTransform());
}

Mat4 Node::getNodeToWorldTransform() const
{
    return getNodeToParentTransform(nullptr);
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
    return getNodeToParentAffineTransform(nullptr);
}

Mat4 Node::getWorldToNodeTransform() const
{
    // Computed anew on every call, since the product depends on all the ancestors and a change in
    // one of them sets no flag here.
    return getNodeToWorldTransform().getInversed();
}

AffineTransform Node::getWorldToNodeAffineTransform() const
{
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

void Node::setAdditionalTransform(const Mat4* additionalTransform)
{
    // The same matrix again (none counting as the identity) changes nothing:
    // a camera given it every frame has not moved.
    const Mat4& current = m_additionalTransform ? m_additionalTransform[0] : Mat4::IDENTITY;
    if (additionalTransform ? *additionalTransform == current : !m_additionalTransform)
        return;
    if (additionalTransform) {
        if (!m_additionalTransform) {
            m_additionalTransform = new Mat4[2];
            // Saves the node's matrix as the base for the product. If it is out of date, the
            // rebuild in getNodeToParentTransform stores the new one in its place.
            m_additionalTransform[1] = m_transform;
        }
        m_additionalTransform[0] = *additionalTransform;
    } else {
        delete[] m_additionalTransform;
        m_additionalTransform = nullptr;
        // The stored transform still holds the removed matrix.
        m_transformDirty = true;
    }
    // Without this flag getNodeToParentTransform would skip the product and go on returning the
    // old matrix.
    m_transformUpdated = true;
    m_inverseDirty = true;
    ChangeMark::mark();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    Vec3 result;
    // A w of 1 makes this a point, so the translation applies to it; z is taken as 0 and the
    // resulting z is dropped.
    getWorldToNodeTransform().transformVector(worldPoint.x, worldPoint.y, 0, 1, &result);
    return Vec2(result.x, result.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    Vec3 result;
    getNodeToWorldTransform().transformVector(nodePoint.x, nodePoint.y, 0, 1, &result);
    return Vec2(result.x, result.y);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    // Takes the point relative to the anchor: with anchor points (50, 25), the input (0, 0) stands
    // for (50, 25) in node space.
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

// ---------------------------------------------------------------- colour

void Node::setOpacity(uint8_t opacity)
{
    // Where the last visit let the node be recoloured alone, the change runs inside a Recolouring
    // scope instead of marking a general change.
    if (m_recolouredAlone && drawsRecolouredAlone()) {
        if (opacity == m_realOpacity)
            return;
        ChangeMark::Recolouring recolouring(m_recolouredForEver);
        m_displayedOpacity = m_realOpacity = opacity;
        updateCascadeOpacity();
        return;
    }
    if (opacity != m_realOpacity)
        ChangeMark::mark();
    // The displayed value set here is provisional; updateCascadeOpacity multiplies the real one by
    // the parent's share right after.
    m_displayedOpacity = m_realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The product is cut to a whole number: a real opacity of 128 under a parent at 128 gives
    // 64.25, stored as 64. It starts from the real value, so repeated updates do not fade the node
    // further.
    m_displayedOpacity = uint8_t(m_realOpacity * parentOpacity / 255.0);
    // Virtual, so a subclass that keeps vertex colours can refresh them; it must come after the
    // displayed value is set.
    updateColor();
    if (m_cascadeOpacityEnabled) {
        for (size_t i = 0; i < m_children.size(); ++i)
            m_children.at(i)->updateDisplayedOpacity(m_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    if (!assignIfChanged(m_cascadeOpacityEnabled, cascadeOpacityEnabled))
        return;
    if (cascadeOpacityEnabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::updateCascadeOpacity()
{
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    uint8_t parentOpacity = 255;
    if (m_parent && m_parent->isCascadeOpacityEnabled())
        parentOpacity = m_parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity()
{
    m_displayedOpacity = m_realOpacity;
    // Passing 255 gives the children back their own opacity, free of this node's share.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color)
{
    if (color != m_realColor)
        ChangeMark::mark();
    m_displayedColor = m_realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel is scaled by the parent's: 200 under 128 gives 100.4, stored as 100. White
    // leaves the colour as it is.
    m_displayedColor.r = uint8_t(m_realColor.r * parentColor.r / 255.0);
    m_displayedColor.g = uint8_t(m_realColor.g * parentColor.g / 255.0);
    m_displayedColor.b = uint8_t(m_realColor.b * parentColor.b / 255.0);
    updateColor();
    if (m_cascadeColorEnabled) {
        for (size_t i = 0; i < m_children.size(); ++i)
            m_children.at(i)->updateDisplayedColor(m_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    if (!assignIfChanged(m_cascadeColorEnabled, cascadeColorEnabled))
        return;
    if (cascadeColorEnabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

void Node::updateCascadeColor()
{
    Color3B parentColor = Color3B::WHITE;
    if (m_parent && m_parent->isCascadeColorEnabled())
        parentColor = m_parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor()
{
    // White is the neutral parent colour, so the children return to their own.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->updateDisplayedColor(Color3B::WHITE);
}

void Node::setCameraMask(unsigned short mask, bool applyChildren)
{
    if (mask != m_cameraMask)
        ChangeMark::mark();
    // Set even when equal, and the recursion still runs, because children may have a different
    // mask from their parent.
    m_cameraMask = mask;
    if (applyChildren) {
        for (size_t i = 0; i < m_children.size(); ++i)
            m_children.at(i)->setCameraMask(mask, applyChildren);
    }
}

void Node::setGLView(GLView* view)
{
    m_glView = view;
    // The whole subtree follows, so children do not keep a view that differs from the one just
    // given to their parent.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->setGLView(view);
}

// ---------------------------------------------------------------- ray test

bool isScreenPointInRect(const Vec2& point, const Camera* camera, const Mat4& worldToNode, const Rect& rect,
                         Vec3* hitPoint)
{
    if (!camera || rect.size.width <= 0 || rect.size.height <= 0)
        return false;

    // The depths -1 and 1 are the two ends of GL's normalized range, so the two points span the
    // ray under the screen point.
    const Vec3 nearWorld = camera->unprojectGL(Vec3(point.x, point.y, -1));
    const Vec3 farWorld = camera->unprojectGL(Vec3(point.x, point.y, 1));
    Vec3 nearPoint, farPoint;
    // In node space the rectangle lies in the plane z = 0, so moving the ray there avoids
    // transforming the rectangle.
    worldToNode.transformVector(nearWorld.x, nearWorld.y, nearWorld.z, 1, &nearPoint);
    worldToNode.transformVector(farWorld.x, farWorld.y, farWorld.z, 1, &farPoint);

    Vec3 direction;
    Vec3::subtract(farPoint, nearPoint, &direction);
    const Vec3 corner(rect.origin.x, rect.origin.y, 0);
    Vec3 normal;
    Vec3::cross(Vec3(rect.size.width, 0, 0), Vec3(0, rect.size.height, 0), &normal);
    const float normalDotDirection = normal.dot(direction);
    // The ray runs parallel to the rectangle's plane and the division below would have a zero
    // divisor.
    if (normalDotDirection == 0)
        return false;
    // Solves for the point where the ray meets the plane. For a 100 by 50 rectangle at the origin
    // the normal is (0, 0, 5000); a ray from (10, 10, 8) to (10, 10, -2) gives t = -40000 / -50000
    // = 0.8 and the hit (10, 10, 0).
    const float t = (normal.dot(corner) - normal.dot(nearPoint)) / normalDotDirection;
    const Vec3 hit(nearPoint.x + t * direction.x, nearPoint.y + t * direction.y, nearPoint.z + t * direction.z);
    // Filled in whenever the plane is met, even outside the rectangle, so the caller has to look
    // at the return value too; the early returns leave it untouched.
    if (hitPoint)
        *hitPoint = hit;
    return rect.containsPoint(Vec2(hit.x, hit.y));
}

}  // namespace engine
