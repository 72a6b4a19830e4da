#pragma once

#include "engine/core/EventListener.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventSceneGraph;
class EventTouch;
class GLView;
class Node;

// The single registry of event listeners and the road by which input and
// named custom events reach nodes, panels and stores. Listeners, their
// groups, dirty marks and sorting are kept per GL view; every dispatch names
// the view it serves. Main thread only. Callbacks may add, remove, pause and
// resume listeners and dispatch further events: changes to the lists wait
// until the outermost dispatch ends.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // How scene-graph listeners find their nodes' drawing order and the
    // cameras of a scene; the Director sets it. Without one there are no
    // running scenes to dispatch through.
    void setSceneGraph(EventSceneGraph* sceneGraph) { m_sceneGraph = sceneGraph; }

    // Registration; a listener whose checkAvailable answers false is not
    // registered. Scene-graph listeners are called in drawing order, the node
    // drawn last first, and only while their node runs.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Lower priorities are called first; negative ones before the scene-graph
    // listeners, positive ones after them. A priority of 0 is refused.
    void addEventListenerWithFixedPriority(GLView* view, EventListener* listener, int fixedPriority);
    // A custom listener at fixed priority 1; the dispatcher retains it.
    EventListenerCustom* addCustomEventListener(GLView* view, const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    // Every listener of the id in that view, and queued ones of that id in
    // any view.
    void removeEventListenersForListenerID(GLView* view, const EventListener::ListenerID& listenerID);
    void removeCustomEventListenersForView(GLView* view, const std::string& customEventName);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    // Everything but the listeners of the engine's own foreground, background
    // and renderer events.
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // The node's and its descendants' listeners are sorted again before the
    // next dispatch of their group (a z order changed).
    void setDirtyForNode(Node* node);

    // While disabled every dispatch does nothing.
    void setEnabled(bool isEnabled) { m_isEnabled = isEnabled; }
    bool isEnabled() const { return m_isEnabled; }

    // Delivers the event to the listeners of the view; null means the main
    // view.
    void dispatchEvent(Event* event, GLView* view);
    // One custom event for the call, to the view or, with no view, to every
    // view of the Director in turn, main window first.
    void dispatchCustomEvent(GLView* view, const std::string& eventName, void* optionalUserData = nullptr);

private:
    enum DirtyFlag : unsigned int {
        NONE = 0,
        FIXED_PRIORITY = 1,
        SCENE_GRAPH_PRIORITY = 2,
    };

    // The listeners of one id in one view.
    struct EventListenerVector {
        std::vector<EventListener*> fixedListeners;
        std::vector<EventListener*> sceneGraphListeners;
        // Index of the first fixed listener with a priority of 0 or more.
        size_t gt0Index = 0;

        bool empty() const { return fixedListeners.empty() && sceneGraphListeners.empty(); }
        void push_back(EventListener* listener);
    };

    using ListenerMap = std::unordered_map<EventListener::ListenerID, EventListenerVector>;
    using DirtyMap = std::unordered_map<EventListener::ListenerID, unsigned int>;
    // Called for one listener; answers whether the event is now stopped.
    using Delivery = std::function<bool(EventListener*)>;

    void addEventListener(GLView* view, EventListener* listener);
    void forceAddEventListener(GLView* view, EventListener* listener);
    void associateNodeAndEventListener(Node* node, EventListener* listener);
    void dissociateNodeAndEventListener(Node* node, EventListener* listener);
    // Takes the listener out of one of its lists after marking it removed;
    // during a dispatch it only waits in the to-remove list.
    bool removeListenerInList(std::vector<EventListener*>& listeners, EventListener* listener);
    void unregisterListenersInList(std::vector<EventListener*>& listeners);
    // Drops the (view, id) group when it holds no listener.
    void eraseGroupIfEmpty(GLView* view, const EventListener::ListenerID& listenerID);
    void dropQueuedListeners(const std::function<bool(EventListener*)>& matches);
    void setPausedForTarget(Node* target, bool paused, bool recursive);

    void setDirty(GLView* view, const EventListener::ListenerID& listenerID, unsigned int flag);
    void updateDirtyFlagForSceneGraph();
    void sortEventListeners(GLView* view, const EventListener::ListenerID& listenerID);
    void sortEventListenersOfFixedPriority(GLView* view, const EventListener::ListenerID& listenerID);
    void sortEventListenersOfSceneGraphPriority(GLView* view, const EventListener::ListenerID& listenerID,
                                                Node* rootNode);
    void visitTarget(Node* node, bool isRootNode);

    EventListenerVector* getListeners(GLView* view, const EventListener::ListenerID& listenerID);
    void dispatchEventToListeners(EventListenerVector* listeners, const Delivery& onEvent);
    void dispatchTouchEventToListeners(EventListenerVector* listeners, const Delivery& onEvent, GLView* view);
    void dispatchTouchEvent(EventTouch* event, GLView* view);
    void updateListeners(GLView* view, Event* event);
    void cleanToRemovedListeners();

    static EventListener::ListenerID getListenerID(Event* event);

    std::unordered_map<GLView*, ListenerMap> m_listenerMap;
    std::unordered_map<GLView*, DirtyMap> m_priorityDirtyFlagMap;
    std::unordered_map<Node*, std::vector<EventListener*>> m_nodeListenersMap;
    std::unordered_map<Node*, int> m_nodePriorityMap;
    // Scratch space of one scene-graph sort: nodes by global z order.
    std::map<float, std::vector<Node*>> m_globalZOrderNodeMap;
    std::vector<EventListener*> m_toAddedListeners;
    std::vector<EventListener*> m_toRemovedListeners;
    std::unordered_set<Node*> m_dirtyNodes;
    int m_inDispatch = 0;
    bool m_isEnabled = false;
    int m_nodePriorityIndex = 0;
    std::set<std::string> m_internalCustomListenerIDs;
    EventSceneGraph* m_sceneGraph = nullptr;
};

}  // namespace engine
