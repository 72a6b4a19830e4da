#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/AssignIfChanged.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Color3B.h"
#include "engine/core/Mat4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vector.h"
#include "engine/renderer/RenderCommand.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Action;
class ActionManager;
class Camera;
class Component;
class ComponentContainer;
class DirectorServices;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// The element of every scene graph: a node owns its children (ordered by
// local z order), its transform relative to its parent, visibility, colour
// and opacity with optional cascading to the children, its place in the
// life cycle and its glue to the scheduler, the action manager and the
// event dispatcher. Each
// node records the GL view (window) it is drawn in; a parent hands its view
// down to every child. Main thread only.
class Node : public Ref {
public:
    // Render flags passed down a visit.
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1;
    static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 2;
    // The node is drawn in three dimensions: its render commands get a depth.
    static constexpr uint32_t FLAGS_RENDER_AS_3D = RenderCommand::FLAGS_RENDER_AS_3D;
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    // Hit testing and hover, for the widget kit's mouse handling. The point
    // is in world coordinates; the node's local rectangle, moved to its own
    // origin, counts with its edges.
    virtual bool hitTest(int x, int y);
    virtual void onMouseEnter() {}
    virtual void onMouseLeave() {}
    // The node's box in its parent's coordinates, ignoring scale, rotation
    // and skew.
    virtual Rect getLocalRect();

    virtual std::string getDescription() const;

    // Z order: children below 0 are drawn before their parent. A change
    // keeps the node's place among siblings of equal order.
    virtual void setLocalZOrder(int localZOrder);
    virtual void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
    // Stores the order without telling the parent or the dispatcher.
    virtual void updateLocalZOrderKey(int localZOrder) { m_localZOrder = localZOrder; }
    virtual int getLocalZOrder() const { return m_localZOrder; }
    virtual int getZOrder() const { return getLocalZOrder(); }
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return m_globalZOrder; }

    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return m_scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return m_scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return m_scaleZ; }
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScale(float scale);
    virtual float getScale() const { return m_scaleX; }

    virtual void setPosition(float x, float y);
    virtual void setPositionVec(const Vec2& position) { setPosition(position.x, position.y); }
    void setPosition(const Vec2& position) { setPositionVec(position); }
    // Fractions of the parent's content size, resolved at the next visit.
    virtual void setPositionNormalized(const Vec2& position);
    virtual void setNormalizedPosition(const Vec2& position) { setPositionNormalized(position); }
    virtual void getPosition(float* x, float* y) const;
    virtual const Vec2& getPosition() const { return m_position; }
    virtual const Vec2& getPositionNormalized() const { return m_normalizedPosition; }
    virtual const Vec2& getNormalizedPosition() const { return getPositionNormalized(); }
    virtual void setPositionX(float x) { setPosition(x, m_position.y); }
    virtual float getPositionX() const { return m_position.x; }
    virtual void setPositionY(float y) { setPosition(m_position.x, y); }
    virtual float getPositionY() const { return m_position.y; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return Vec3(m_position.x, m_position.y, m_positionZ); }
    virtual void setPositionZ(float z);
    virtual void setVertexZ(float z) { setPositionZ(z); }
    virtual float getPositionZ() const { return m_positionZ; }
    virtual float getVertexZ() const { return getPositionZ(); }

    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return m_skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return m_skewY; }

    // Fractions 0 to 1 of the content size.
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return m_anchorPointInPoints; }

    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return m_contentSize; }

    // An invisible node hides its whole subtree.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return m_visible; }

    // Degrees, clockwise.
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return m_rotationZ_X; }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const { return Vec3(m_rotationX, m_rotationY, m_rotationZ_X); }
    virtual void setRotationQuat(const Quaternion& quat);
    virtual Quaternion getRotationQuat() const { return m_rotationQuat; }
    // Different x and y skew the node.
    virtual void setRotationSkewX(float rotationX);
    virtual void setRotationX(float rotationX) { setRotationSkewX(rotationX); }
    virtual float getRotationSkewX() const { return m_rotationZ_X; }
    virtual float getRotationX() const { return getRotationSkewX(); }
    virtual void setRotationSkewY(float rotationY);
    virtual void setRotationY(float rotationY) { setRotationSkewY(rotationY); }
    virtual float getRotationSkewY() const { return m_rotationZ_Y; }
    virtual float getRotationY() const { return getRotationSkewY(); }

    // With the flag the position is that of the lower-left corner.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }
    virtual bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    // Whether every ancestor is visible; the node's own flag is not asked.
    virtual bool isAncestorsVisible();

    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Calls back every child whose name matches the pattern (a regular
    // expression; "//" in front searches the whole subtree, "/.." at the end
    // takes the parent) until the callback answers true.
    virtual void enumerateChildren(const std::string& name, const std::function<bool(Node* node)>& callback) const;
    virtual Vector<Node*>& getChildren() { return m_children; }
    virtual const Vector<Node*>& getChildren() const { return m_children; }
    virtual size_t getChildrenCount() const { return m_children.size(); }
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return m_parent; }
    virtual const Node* getParent() const { return m_parent; }
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    // Cleanup stops the node's actions and scheduled callbacks; without it
    // they are only paused and the node can be added elsewhere.
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Marks the children for re-sorting; the child keeps its place in the
    // list until then.
    virtual void reorderChild(Node* child, int localZOrder);
    // Stable: children of equal z order keep their order.
    virtual void sortAllChildren();

    virtual int getTag() const { return m_tag; }
    virtual void setTag(int tag) { m_tag = tag; }
    virtual const std::string& getName() const { return m_name; }
    virtual void setName(const std::string& name);
    virtual void* getUserData() { return m_userData; }
    virtual const void* getUserData() const { return m_userData; }
    virtual void setUserData(void* userData) { m_userData = userData; }
    virtual Ref* getUserObject() { return m_userObject; }
    virtual const Ref* getUserObject() const { return m_userObject; }
    // Retained.
    virtual void setUserObject(Ref* userObject);

    // The shared state of the program (retained), bound to this node.
    virtual void setGLProgram(GLProgram* program);
    virtual void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return m_glProgramState; }
    // Null without a program state.
    GLProgram* getGLProgram() const;

    // True between the enter and exit notifications.
    virtual bool isRunning() const { return m_running; }
    // Life cycle; each recurses into the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops the node's actions and scheduled callbacks, here and below.
    virtual void cleanup();

    // Drawing classes queue their render commands here.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    void draw();
    // Sorts the children, visits those below z 0, draws the node when the
    // visiting camera sees it, then visits the rest.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void visit();

    // The root when it is a scene; null without a parent.
    virtual Scene* getScene() const;
    // The content rectangle in the parent's coordinates.
    virtual Rect getBoundingBox() const;
    virtual Rect boundingBox() const { return getBoundingBox(); }

    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    // The node's actions stop on the manager it leaves.
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return m_actionManager; }
    virtual const ActionManager* getActionManager() const { return m_actionManager; }
    // Starts the action on this node at once; it is first stepped in the
    // next frame, and not while the node is not running. Returns the action.
    virtual Action* runAction(Action* action);
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return m_scheduler; }
    virtual const Scheduler* getScheduler() const { return m_scheduler; }

    // The node's own scheduled callbacks, actions and event listeners (not
    // its children's).
    virtual void resume();
    virtual void pause();
    // The per-frame update that scheduleUpdate registers; it steps the
    // node's components.
    virtual void update(float delta);
    virtual void updateTransform();

    // From this node up to, not including, the ancestor (null: the root).
    virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual AffineTransform nodeToParentTransform() const { return getNodeToParentAffineTransform(); }
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual AffineTransform parentToNodeTransform() const { return getParentToNodeAffineTransform(); }
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual AffineTransform nodeToWorldTransform() const { return getNodeToWorldAffineTransform(); }
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    virtual AffineTransform worldToNodeTransform() const { return getWorldToNodeAffineTransform(); }

    // Components by name, stepped every frame while the node has any. Adding
    // fails when one of that name is attached already.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    // Also ends the per-frame update that addComponent began.
    virtual void removeAllComponents();
    Component* getComponent(const std::string& name) const;

    // Opacity 0 to 255 and colour; with cascading on, a node's displayed
    // values are its own scaled by its parent's displayed ones.
    virtual uint8_t getOpacity() const { return m_realOpacity; }
    virtual uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setOpacity(uint8_t opacity);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return m_cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
    // A node whose opacity changes often while nothing else does (a blinking
    // marker): its changes of opacity draw again only its own pixels over
    // the window's last frame, with no visit of the scene, as long as it and
    // the children its opacity cascades to draw so (drawsRecolouredAlone).
    // A label so marked draws a new text of the same size alone too, a
    // sprite of no children a new rotation (a turning icon). A
    // node whose changes come back for ever (a blink, not a fade) has its
    // box named by the window (GLView::setRecolouredBoxes).
    void setRecolouredAlone(bool alone, bool forEver = true)
    {
        m_recolouredAlone = alone;
        m_recolouredForEver = forEver;
    }
    bool isRecolouredAlone() const { return m_recolouredAlone; }
    bool isRecolouredForEver() const { return m_recolouredForEver; }
    // Whether a change of its displayed colours changes nothing but the
    // colours of its own render commands, kept by ChangeMark: not for a
    // node in general.
    virtual bool drawsRecolouredAlone() const { return false; }
    virtual const Color3B& getColor() const { return m_realColor; }
    virtual const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return m_cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
    virtual void setOpacityModifyRGB(bool /*value*/) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // The cameras that see the node: it is drawn, and its listeners hear
    // events, only under a camera whose flag shares a bit with the mask.
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    virtual unsigned short getCameraMask() const { return m_cameraMask; }

    virtual bool init() { return true; }

    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    // Called after a change of the displayed colour or opacity.
    virtual void updateColor() {}

    // The window the node is drawn in (null: the main window); set on the
    // whole subtree.
    virtual void setGLView(GLView* view);
    GLView* getGLView() const { return m_glView; }

    // Returns the flags for the children and brings the model-view
    // transform up to date when something above or here changed.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    Mat4 transform(const Mat4& parentTransform);
    // Whether the camera visiting this node's window sees the node; always
    // true outside a visit and for a node without a window.
    bool isVisitableByCamera() const;
    // A matrix applied on top of the node's own transform; null removes it.
    // Giving the same matrix again (none counts as the identity) changes
    // nothing.
    void setAdditionalTransform(const Mat4* additionalTransform);

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The point measured from the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;

    // The node's actions. Stopping removes an action without its stop: only
    // an action that finishes is stopped. By tag, the first action with the
    // tag.
    Action* getActionByTag(int tag);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    int getNumberOfRunningActions() const;

    // The callbacks run with this node as the target, paused while the node
    // is not running.
    void schedule(ScheduleSelector selector);
    void schedule(ScheduleSelector selector, float interval);
    void schedule(ScheduleSelector selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(ScheduleSelector selector, float delay);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    // An update that mostly has nothing to do: it marks the changes it makes
    // itself, and the frame loop sleeps for as long as secondsUntilWork says
    // (Scheduler::scheduleQuietPerFrame).
    void scheduleQuietUpdate(const std::function<float()>& secondsUntilWork);
    void unschedule(ScheduleSelector selector);
    void unscheduleAllCallbacks();
    void unscheduleUpdate();

    // Run at the start of the matching notification.
    void setOnEnterCallback(const std::function<void()>& callback) { m_onEnterCallback = callback; }
    void setOnExitCallback(const std::function<void()>& callback) { m_onExitCallback = callback; }
    // What runs at the start of onExit; a caller that adds to it keeps it.
    std::function<void()>& getOnExitCallback() { return m_onExitCallback; }
    void setOnEnterTransitionDidFinishCallback(const std::function<void()>& callback)
    {
        m_onEnterTransitionDidFinishCallback = callback;
    }
    void setOnExitTransitionDidStartCallback(const std::function<void()>& callback)
    {
        m_onExitTransitionDidStartCallback = callback;
    }

protected:
    Node();
    ~Node() override;

    // False for a null child and, with a log line, for a child that already
    // has a parent: a node stands in one child list only.
    static bool canAdopt(const Node* child);
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void insertChild(Node* child, int z);
    // A child that has just taken this node as its parent enters the scene
    // when this node runs and takes on the colour and opacity it cascades.
    void enterChild(Node* child);
    // Takes the child out of this node (leaving the scene when it runs,
    // cleaned up when asked) and out of the list it stands in.
    void detachChild(Vector<Node*>& children, Node* child, bool cleanup);
    // The same for every node of the list, which ends empty.
    void detachAll(Vector<Node*>& children, bool cleanup);
    void updateRotationQuat();
    void updateRotation3D();
    // Makes a change of rotation or scale; one of a running node marked to
    // draw alone is drawn alone when it can be (turnsAlone), else it counts.
    template <typename Change>
    void turn(const Change& change);
    // Whether a turn of the node, its shown children turning with it, is
    // drawn over the last frame alone: each writes its new transform into
    // its own draw commands (sprites outside a batch and plain labels).
    virtual bool turnsAlone() const { return false; }
    bool childrenTurnAlone() const;
    // Writes the node's transform into its commands, and its children's,
    // each marked recoloured.
    virtual void writeTurn(const Mat4& /*transform*/) {}
    void writeChildrenTurn(const Mat4& transform);
    bool flat() const { return m_scaleX == 0 || m_scaleY == 0 || m_scaleZ == 0; }
    // A change of position, rotation, scale, skew or anchor: one of what
    // the windows show.
    void markTransformDirty()
    {
        m_transformUpdated = m_transformDirty = m_inverseDirty = true;
        ChangeMark::mark();
    }
    // Takes a value that shapes the transform; true, with the transform marked
    // dirty, when it changed.
    template <typename T>
    bool setTransformValue(T& field, const T& value)
    {
        if (!assignIfChanged(field, value))
            return false;
        markTransformDirty();
        return true;
    }
    void releaseGLProgramState();

    float m_rotationX = 0;
    float m_rotationY = 0;
    // Rotation about z; different values skew the node.
    float m_rotationZ_X = 0;
    float m_rotationZ_Y = 0;
    Quaternion m_rotationQuat;

    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_scaleZ = 1;

    Vec2 m_position;
    float m_positionZ = 0;
    Vec2 m_normalizedPosition;
    bool m_usingNormalizedPosition = false;
    bool m_normalizedPositionDirty = false;

    float m_skewX = 0;
    float m_skewY = 0;

    Vec2 m_anchorPointInPoints;
    Vec2 m_anchorPoint;

    Size m_contentSize;
    bool m_contentSizeDirty = true;

    Mat4 m_modelViewTransform;
    mutable Mat4 m_transform;
    mutable bool m_transformDirty = true;
    mutable Mat4 m_inverse;
    mutable bool m_inverseDirty = true;
    // [0] the matrix applied on top, [1] the node's own transform.
    mutable Mat4* m_additionalTransform = nullptr;
    mutable bool m_transformUpdated = true;

    int m_localZOrder = 0;
    float m_globalZOrder = 0;

    Vector<Node*> m_children;
    Node* m_parent = nullptr;
    DirectorServices* m_director;

    int m_tag = INVALID_TAG;
    std::string m_name;
    uint32_t m_hashOfName = 0;

    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;

    GLProgramState* m_glProgramState = nullptr;

    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    EventDispatcher* m_eventDispatcher;

    bool m_running = false;
    bool m_visible = true;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_reorderChildDirty = false;
    bool m_isTransitionFinished = false;

    // Made by the first addComponent.
    ComponentContainer* m_componentContainer = nullptr;

    uint8_t m_displayedOpacity = 255;
    uint8_t m_realOpacity = 255;
    Color3B m_displayedColor = Color3B::WHITE;
    Color3B m_realColor = Color3B::WHITE;
    bool m_cascadeColorEnabled = false;
    bool m_cascadeOpacityEnabled = false;
    bool m_recolouredAlone = false;
    bool m_recolouredForEver = true;

    unsigned short m_cameraMask = 1;

    std::function<void()> m_onEnterCallback;
    std::function<void()> m_onExitCallback;
    std::function<void()> m_onEnterTransitionDidFinishCallback;
    std::function<void()> m_onExitTransitionDidStartCallback;

    GLView* m_glView = nullptr;

private:
    void leaveChild(Node* child, bool cleanup);
    bool doEnumerate(std::string name, const std::function<bool(Node*)>& callback) const;
    bool doEnumerateRecursive(const Node* node, const std::string& name,
                              const std::function<bool(Node*)>& callback) const;
};

// The ray test for hit testing under a camera: whether the screen point,
// cast through the camera into the node's space (worldToNode), lands inside
// the rectangle on the node's plane. The landing point goes to hitPoint.
bool isScreenPointInRect(const Vec2& point, const Camera* camera, const Mat4& worldToNode, const Rect& rect,
                         Vec3* hitPoint);

}  // namespace engine
