/*
 * Files listeners by view and listener id, and hands events to them in priority order until one
 * stops or swallows the event. dispatchEvent turns moved nodes into dirty flags, sorts the group
 * it needs if it is marked, delivers the event and lets updateListeners settle what the callbacks
 * added or removed. While m_inDispatch is above zero, new listeners wait in m_toAddedListeners and
 * removed ones stay in their lists marked as unregistered, so the lists neither grow nor shrink
 * under a running walk. The dispatcher holds a reference to a listener from its adding until it
 * has left the lists or the queue.
 */
#include "engine/core/EventDispatcher.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerAcceleration.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventSceneGraph.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"

#include <algorithm>

namespace engine {

namespace {

constexpr size_t kListenerListReserve = 100;
constexpr size_t kPendingListReserve = 50;

// Counts the nesting of dispatches for as long as one runs.
class DispatchGuard {
public:
    explicit DispatchGuard(int& count) : m_count(count) { ++m_count; }
    // Runs on every way out of dispatchEvent, the early return for touches included. A count left
    // above zero would hold back all later additions and removals.
    ~DispatchGuard() { --m_count; }
    // A copy would count down twice for one count up.
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;

private:
    int& m_count;
};

// The registered test matters during a dispatch: a listener removed by a callback is still in its
// list and must be passed over until updateListeners takes it out.
bool isCallable(const EventListener* listener)
{
    return listener->isEnabled() && !listener->isPaused() && listener->isRegistered();
}

template <class T>
void eraseFirst(std::vector<T>& values, const T& value)
{
    auto found = std::find(values.begin(), values.end(), value);
    if (found != values.end())
        values.erase(found);
}

}  // namespace

void EventDispatcher::EventListenerVector::push_back(EventListener* listener)
{
    // The priority alone picks the list: 0 goes to the scene-graph listeners, -5 or 1 to the fixed
    // ones. It therefore has to be set before the listener is filed.
    auto& list = listener->getFixedPriority() == 0 ? sceneGraphListeners : fixedListeners;
    // Space is reserved with the first listener, so a group that has listeners of one sort only
    // spends nothing on the other list.
    if (list.capacity() == 0)
        list.reserve(kListenerListReserve);
    list.push_back(listener);
}

EventDispatcher::EventDispatcher()
{
    m_toAddedListeners.reserve(kPendingListReserve);
    m_toRemovedListeners.reserve(kPendingListReserve);
    // Groups under these ids survive removeAllEventListeners.
    m_internalCustomListenerIDs = {"event_come_to_foreground", "event_come_to_background",
                                   "event_renderer_recreated"};
}

EventDispatcher::~EventDispatcher()
{
    // With the internal ids forgotten, the next call removes their listeners too instead of
    // keeping them.
    m_internalCustomListenerIDs.clear();
    removeAllEventListeners();
    dropQueuedListeners([](EventListener*) { return true; });
}

// The id under which the listeners for this event are filed. Touches have two kinds of listeners
// with an id each, so dispatchTouchEvent and updateListeners name those ids themselves.
EventListener::ListenerID EventDispatcher::getListenerID(Event* event)
{
    switch (event->getType()) {
    case Event::Type::KEYBOARD:
        return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::ACCELERATION:
        return EventListenerAcceleration::LISTENER_ID;
    case Event::Type::MOUSE:
        return EventListenerMouse::LISTENER_ID;
    case Event::Type::FOCUS:
        return "__cc_focus_event";
    case Event::Type::CUSTOM:
        return static_cast<EventCustom*>(event)->getEventName();
    default:
        return "";
    }
}

// ---------------------------------------------------------------- adding

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node || !listener->getGLView() || !listener->checkAvailable())
        return;
    listener->setAssociatedNode(node);
    // Priority 0 is what sends the listener to the scene-graph list; its real place comes from the
    // node when the group is sorted.
    listener->setFixedPriority(0);
    // Set before the listener is filed, so one that still waits in the queue already counts as
    // registered.
    listener->setRegistered(true);
    addEventListener(listener->getGLView(), listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(GLView* view, EventListener* listener, int fixedPriority)
{
    // Priority 0 marks the scene-graph listeners, which need a node. A
    // listener without a view could never be found again to be removed.
    if (!listener || !view || fixedPriority == 0 || !listener->checkAvailable())
        return;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setRegistered(true);
    // No node will resume this listener, so it has to start out unpaused.
    listener->setPaused(false);
    addEventListener(view, listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(GLView* view, const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(view, eventName, callback);
    // Priority 1 places it after the scene-graph listeners of the same event.
    if (listener)
        addEventListenerWithFixedPriority(view, listener, 1);
    return listener;
}

// Takes the dispatcher's reference in both cases. The queue stores only the listener, and
// updateListeners later files it under its own getGLView(), so the view given here has to be that
// same view.
void EventDispatcher::addEventListener(GLView* view, EventListener* listener)
{
    if (m_inDispatch == 0)
        forceAddEventListener(view, listener);
    else
        m_toAddedListeners.push_back(listener);
    listener->retain();
}

void EventDispatcher::forceAddEventListener(GLView* view, EventListener* listener)
{
    const EventListener::ListenerID& listenerID = listener->getListenerID();
    m_listenerMap[view][listenerID].push_back(listener);

    // A fixed listener has no node, so nothing remains to be done but to have the group sorted
    // before its next use.
    if (listener->getFixedPriority() != 0) {
        setDirty(view, listenerID, FIXED_PRIORITY);
        return;
    }
    setDirty(view, listenerID, SCENE_GRAPH_PRIORITY);
    Node* node = listener->getAssociatedNode();
    associateNodeAndEventListener(node, listener);
    // If the node is running already, its listeners are resumed at once. Otherwise the listener
    // keeps its paused state until the node is resumed.
    if (m_sceneGraph->isRunning(node))
        resumeEventListenersForTarget(node);
}

// The map holds plain pointers without a reference. That a node has an entry means it has at least
// one filed listener; setDirtyForNode and visitTarget rely on this to pass over other nodes.
void EventDispatcher::associateNodeAndEventListener(Node* node, EventListener* listener)
{
    m_nodeListenersMap[node].push_back(listener);
}

void EventDispatcher::dissociateNodeAndEventListener(Node* node, EventListener* listener)
{
    auto found = m_nodeListenersMap.find(node);
    if (found == m_nodeListenersMap.end())
        return;
    eraseFirst(found->second, listener);
    // An empty entry would make the node look as if it still had listeners.
    if (found->second.empty())
        m_nodeListenersMap.erase(found);
}

// ---------------------------------------------------------------- removing

bool EventDispatcher::removeListenerInList(std::vector<EventListener*>& listeners, EventListener* listener)
{
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found == listeners.end())
        return false;
    // This extra reference lasts until removeEventListener releases it. Counting the dispatcher's
    // references only, a removal outside a dispatch goes 1, 2, 1, 0; during a dispatch it goes 1,
    // 2, 1, and the last one falls when updateListeners clears up.
    listener->retain();
    listener->setRegistered(false);
    if (Node* node = listener->getAssociatedNode()) {
        dissociateNodeAndEventListener(node, listener);
        listener->setAssociatedNode(nullptr);
    }
    // Erasing during a dispatch would shift the entries behind this one, and the walk by index
    // would skip a listener.
    if (m_inDispatch == 0) {
        listeners.erase(found);
        listener->release();
    } else {
        m_toRemovedListeners.push_back(listener);
    }
    return true;
}

// Drops the group's dirty flags together with the group. The view's own entry in m_listenerMap
// stays even when its last group goes, so an iterator to that entry remains valid for
// updateListeners.
void EventDispatcher::eraseGroupIfEmpty(GLView* view, const EventListener::ListenerID& listenerID)
{
    auto viewListeners = m_listenerMap.find(view);
    if (viewListeners == m_listenerMap.end())
        return;
    auto group = viewListeners->second.find(listenerID);
    if (group == viewListeners->second.end() || !group->second.empty())
        return;
    auto dirtyMap = m_priorityDirtyFlagMap.find(view);
    if (dirtyMap != m_priorityDirtyFlagMap.end()) {
        dirtyMap->second.erase(listenerID);
        if (dirtyMap->second.empty())
            m_priorityDirtyFlagMap.erase(dirtyMap);
    }
    viewListeners->second.erase(group);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener)
        return;
    // The listener has been removed already and waits for the dispatch to end. A second entry in
    // the queue would later release it once too often.
    if (std::find(m_toRemovedListeners.begin(), m_toRemovedListeners.end(), listener) != m_toRemovedListeners.end())
        return;

    // A listener is only ever filed under its own view and id.
    GLView* view = listener->getGLView();
    const EventListener::ListenerID listenerID = listener->getListenerID();
    bool found = false;
    if (EventListenerVector* group = getListeners(view, listenerID)) {
        if (removeListenerInList(group->sceneGraphListeners, listener)) {
            found = true;
            // The flag is set before eraseGroupIfEmpty, which takes it away again if this was the
            // group's last listener.
            setDirty(view, listenerID, SCENE_GRAPH_PRIORITY);
        } else if (removeListenerInList(group->fixedListeners, listener)) {
            found = true;
            setDirty(view, listenerID, FIXED_PRIORITY);
        }
        // Does nothing for a removal during a dispatch, because the unregistered listener is still
        // in its list.
        eraseGroupIfEmpty(view, listenerID);
    }
    if (found) {
        // Gives back the reference taken in removeListenerInList.
        listener->release();
        return;
    }

    // Still waiting to be added, possibly for a view that has no listeners
    // yet.
    auto queued = std::find(m_toAddedListeners.begin(), m_toAddedListeners.end(), listener);
    if (queued != m_toAddedListeners.end()) {
        // It was never filed, so no list, node entry or dirty flag has to be undone, only the
        // queue's reference.
        listener->setRegistered(false);
        m_toAddedListeners.erase(queued);
        listener->release();
    }
}

// Outside a dispatch the lists are emptied and the references released. During one the listeners
// stay where they are, and since they are not put into m_toRemovedListeners, it is the scan for
// unregistered listeners in updateListeners that later takes them out.
void EventDispatcher::unregisterListenersInList(std::vector<EventListener*>& listeners)
{
    // The index moves on only when the entry stays; after an erase the next listener has moved
    // into the same place.
    for (size_t i = 0; i < listeners.size();) {
        EventListener* listener = listeners[i];
        listener->setRegistered(false);
        if (Node* node = listener->getAssociatedNode()) {
            dissociateNodeAndEventListener(node, listener);
            listener->setAssociatedNode(nullptr);
        }
        if (m_inDispatch == 0) {
            listeners.erase(listeners.begin() + ptrdiff_t(i));
            listener->release();
        } else {
            ++i;
        }
    }
}

// Removes the listeners that match from the waiting queue and releases the reference
// addEventListener took. They have not been filed yet, so there is no entry in m_nodeListenersMap
// to undo.
void EventDispatcher::dropQueuedListeners(const std::function<bool(EventListener*)>& matches)
{
    for (size_t i = 0; i < m_toAddedListeners.size();) {
        EventListener* listener = m_toAddedListeners[i];
        if (!matches(listener)) {
            ++i;
            continue;
        }
        listener->setAssociatedNode(nullptr);
        listener->setRegistered(false);
        m_toAddedListeners.erase(m_toAddedListeners.begin() + ptrdiff_t(i));
        listener->release();
    }
}

void EventDispatcher::removeEventListenersForListenerID(GLView* view, const EventListener::ListenerID& listenerID)
{
    auto viewListeners = m_listenerMap.find(view);
    if (viewListeners != m_listenerMap.end()) {
        auto group = viewListeners->second.find(listenerID);
        if (group != viewListeners->second.end()) {
            unregisterListenersInList(group->second.sceneGraphListeners);
            unregisterListenersInList(group->second.fixedListeners);
            // No listener is left that needs an order; a listener added later marks the group
            // dirty again.
            auto dirtyMap = m_priorityDirtyFlagMap.find(view);
            if (dirtyMap != m_priorityDirtyFlagMap.end()) {
                dirtyMap->second.erase(listenerID);
                if (dirtyMap->second.empty())
                    m_priorityDirtyFlagMap.erase(dirtyMap);
            }
            // During a dispatch the group has to stay, because the running walk may hold a pointer
            // to it. An updateListeners call for this id erases it once its lists are empty.
            if (m_inDispatch == 0)
                viewListeners->second.erase(group);
        }
    }
    dropQueuedListeners([&](EventListener* listener) { return listener->getListenerID() == listenerID; });
}

void EventDispatcher::removeCustomEventListenersForView(GLView* view, const std::string& customEventName)
{
    // Custom listeners are filed under the event's name, so the name serves as the id.
    removeEventListenersForListenerID(view, customEventName);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    // Both containers are keyed by the node's address, so the node is taken out of them even when
    // it has no listeners.
    m_nodePriorityMap.erase(target);
    m_dirtyNodes.erase(target);

    auto found = m_nodeListenersMap.find(target);
    if (found != m_nodeListenersMap.end()) {
        // A copy, because each removal takes the listener out of the node's own vector, and the
        // last one erases the map entry that holds the vector.
        const std::vector<EventListener*> listeners = found->second;
        for (EventListener* listener : listeners)
            removeEventListener(listener);
    }
    // Listeners added during the current dispatch are not in m_nodeListenersMap yet and have to be
    // looked for in the queue.
    dropQueuedListeners([target](EventListener* listener) { return listener->getAssociatedNode() == target; });

    if (recursive) {
        for (size_t i = 0, count = m_sceneGraph->getChildrenCount(target); i < count; ++i)
            removeEventListenersForTarget(m_sceneGraph->getChildAt(target, i), true);
    }
}

// Removes every group except those under the internal ids. Their presence in any view also keeps
// the map from being cleared at the end.
void EventDispatcher::removeAllEventListeners()
{
    bool cleanMap = true;
    std::vector<std::pair<GLView*, EventListener::ListenerID>> groups;
    for (const auto& viewListeners : m_listenerMap) {
        for (const auto& group : viewListeners.second) {
            if (m_internalCustomListenerIDs.count(group.first))
                cleanMap = false;
            else
                groups.emplace_back(viewListeners.first, group.first);
        }
    }
    // The groups were collected first because this call erases from the maps the loop above walks.
    for (const auto& group : groups)
        removeEventListenersForListenerID(group.first, group.second);

    // Only view entries without groups are left by now, and clearing the map drops them.
    if (m_inDispatch == 0 && cleanMap)
        m_listenerMap.clear();
}

// ---------------------------------------------------------------- node state

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, false, recursive);
}

// Pauses or resumes the node's filed listeners as well as those still in the queue, so that a
// listener added during a dispatch does not miss a change made before it is filed.
void EventDispatcher::setPausedForTarget(Node* target, bool paused, bool recursive)
{
    auto found = m_nodeListenersMap.find(target);
    if (found != m_nodeListenersMap.end()) {
        for (EventListener* listener : found->second)
            listener->setPaused(paused);
    }
    for (EventListener* listener : m_toAddedListeners) {
        if (listener->getAssociatedNode() == target)
            listener->setPaused(paused);
    }
    // A resumed node may have moved while it was away.
    if (!paused)
        setDirtyForNode(target);
    if (recursive) {
        for (size_t i = 0, count = m_sceneGraph->getChildrenCount(target); i < count; ++i)
            setPausedForTarget(m_sceneGraph->getChildAt(target, i), paused, true);
    }
}

// Marks the node and everything below it, since a change of the node's place moves its whole
// subtree in the delivery order. Nodes are merely noted here, and updateDirtyFlagForSceneGraph
// turns them into flags at the next dispatch, so many moves between two events cost one sort per
// group.
void EventDispatcher::setDirtyForNode(Node* node)
{
    if (m_nodeListenersMap.count(node))
        m_dirtyNodes.insert(node);
    for (size_t i = 0, count = m_sceneGraph->getChildrenCount(node); i < count; ++i)
        setDirtyForNode(m_sceneGraph->getChildAt(node, i));
}

void EventDispatcher::setDirty(GLView* view, const EventListener::ListenerID& listenerID, unsigned int flag)
{
    if (!view)
        return;
    // The flags add up: a group can wait for a fixed and a scene-graph sort at the same time.
    m_priorityDirtyFlagMap[view][listenerID] |= flag;
}

// Passes the mark from each noted node to the groups its listeners are filed in. A node that has
// lost its listeners since then is skipped.
void EventDispatcher::updateDirtyFlagForSceneGraph()
{
    for (Node* node : m_dirtyNodes) {
        auto found = m_nodeListenersMap.find(node);
        if (found == m_nodeListenersMap.end())
            continue;
        for (EventListener* listener : found->second)
            setDirty(listener->getGLView(), listener->getListenerID(), SCENE_GRAPH_PRIORITY);
    }
    m_dirtyNodes.clear();
}

// ---------------------------------------------------------------- sorting

EventDispatcher::EventListenerVector* EventDispatcher::getListeners(GLView* view,
                                                                    const EventListener::ListenerID& listenerID)
{
    auto viewListeners = m_listenerMap.find(view);
    if (viewListeners == m_listenerMap.end())
        return nullptr;
    auto group = viewListeners->second.find(listenerID);
    return group == viewListeners->second.end() ? nullptr : &group->second;
}

void EventDispatcher::sortEventListeners(GLView* view, const EventListener::ListenerID& listenerID)
{
    auto dirtyMap = m_priorityDirtyFlagMap.find(view);
    if (dirtyMap == m_priorityDirtyFlagMap.end())
        return;
    auto entry = dirtyMap->second.find(listenerID);
    if (entry == dirtyMap->second.end() || entry->second == NONE)
        return;

    const unsigned int flag = entry->second;
    // Cleared before sorting, because the branch without a running scene below sets its flag
    // again; clearing afterwards would lose that request.
    entry->second = NONE;
    if (flag & FIXED_PRIORITY)
        sortEventListenersOfFixedPriority(view, listenerID);
    if (flag & SCENE_GRAPH_PRIORITY) {
        // Without a running scene there is no order to derive, so the group stays dirty until a
        // dispatch finds one.
        if (Node* scene = m_sceneGraph ? m_sceneGraph->getRunningScene(view) : nullptr)
            sortEventListenersOfSceneGraphPriority(view, listenerID, scene);
        else
            setDirty(view, listenerID, SCENE_GRAPH_PRIORITY);
    }
}

void EventDispatcher::sortEventListenersOfFixedPriority(GLView* view, const EventListener::ListenerID& listenerID)
{
    EventListenerVector* listeners = getListeners(view, listenerID);
    if (!listeners)
        return;
    auto& fixed = listeners->fixedListeners;
    // Any order among equal priorities is allowed; keeping the order of
    // registration makes it predictable.
    std::stable_sort(fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    });
    // gt0Index is where the positive priorities begin. Priorities 5, -1, 2 are sorted to -1, 2, 5,
    // which gives 1: one listener goes before the scene-graph listeners and two after them.
    size_t index = 0;
    while (index < fixed.size() && fixed[index]->getFixedPriority() < 0)
        ++index;
    listeners->gt0Index = index;
}

void EventDispatcher::sortEventListenersOfSceneGraphPriority(GLView* view, const EventListener::ListenerID& listenerID,
                                                             Node* rootNode)
{
    EventListenerVector* listeners = getListeners(view, listenerID);
    if (!listeners || listeners->sceneGraphListeners.empty())
        return;

    // The numbers are rebuilt from the whole scene for each group that is sorted, so they fit the
    // tree as it stands now.
    m_nodePriorityIndex = 0;
    m_nodePriorityMap.clear();
    visitTarget(rootNode, true);

    // A node that the walk did not reach, for instance one outside the running scene, counts as 0.
    // Reached nodes start at 1, so its listeners come last.
    auto priorityOf = [this](const EventListener* listener) {
        auto found = m_nodePriorityMap.find(listener->getAssociatedNode());
        return found == m_nodePriorityMap.end() ? 0 : found->second;
    };
    auto& sceneGraph = listeners->sceneGraphListeners;
    std::stable_sort(sceneGraph.begin(), sceneGraph.end(), [&](const EventListener* a, const EventListener* b) {
        return priorityOf(a) > priorityOf(b);
    });
}

// Numbers the nodes that have listeners: children with a negative local z first, then the node
// itself, then the other children. With equal global z, a parent with children A at -1 and B at 2
// gives A 1, the parent 2 and B 3. The sort puts high numbers first, so B hears an event before
// the parent, and A last.
void EventDispatcher::visitTarget(Node* node, bool isRootNode)
{
    // The first loop stops at the first child whose local z is not negative, so the children have
    // to be in order before it starts.
    m_sceneGraph->sortAllChildren(node);
    const size_t count = m_sceneGraph->getChildrenCount(node);
    size_t i = 0;
    for (; i < count; ++i) {
        Node* child = m_sceneGraph->getChildAt(node, i);
        if (!child || m_sceneGraph->getLocalZOrder(child) >= 0)
            break;
        visitTarget(child, false);
    }
    // Nodes are gathered by global z first and numbered only at the root, so global z outweighs
    // their place in the tree.
    if (m_nodeListenersMap.count(node))
        m_globalZOrderNodeMap[m_sceneGraph->getGlobalZOrder(node)].push_back(node);
    for (; i < count; ++i) {
        if (Node* child = m_sceneGraph->getChildAt(node, i))
            visitTarget(child, false);
    }

    if (isRootNode) {
        // Runs once, after the whole tree has been visited. The buckets are emptied afterwards,
        // since the next sort would otherwise number these nodes again.
        for (const auto& bucket : m_globalZOrderNodeMap) {
            for (Node* bucketNode : bucket.second)
                m_nodePriorityMap[bucketNode] = ++m_nodePriorityIndex;
        }
        m_globalZOrderNodeMap.clear();
    }
}

// ---------------------------------------------------------------- dispatching

void EventDispatcher::dispatchEventToListeners(EventListenerVector* listeners, const Delivery& onEvent)
{
    auto& fixed = listeners->fixedListeners;
    auto& sceneGraph = listeners->sceneGraphListeners;
    size_t i = 0;
    // Negative priorities come first, then the scene graph, then the positive ones. The index is
    // carried over to the last loop, which goes on where this one ended.
    for (; i < listeners->gt0Index && i < fixed.size(); ++i) {
        if (isCallable(fixed[i]) && onEvent(fixed[i]))
            return;
    }
    for (size_t j = 0; j < sceneGraph.size(); ++j) {
        if (isCallable(sceneGraph[j]) && onEvent(sceneGraph[j]))
            return;
    }
    for (; i < fixed.size(); ++i) {
        if (isCallable(fixed[i]) && onEvent(fixed[i]))
            return;
    }
}

// Keeps the same three stages as dispatchEventToListeners but goes through the scene-graph
// listeners camera by camera, so a listener is called only for a camera whose flag is in its
// node's mask.
void EventDispatcher::dispatchTouchEventToListeners(EventListenerVector* listeners, const Delivery& onEvent,
                                                    GLView* view)
{
    auto& fixed = listeners->fixedListeners;
    auto& sceneGraph = listeners->sceneGraphListeners;
    size_t i = 0;
    for (; i < listeners->gt0Index && i < fixed.size(); ++i) {
        if (isCallable(fixed[i]) && onEvent(fixed[i]))
            return;
    }

    // Without a running scene the scene-graph listeners are passed over, and only the fixed ones
    // get the event.
    Node* scene = m_sceneGraph ? m_sceneGraph->getRunningScene(view) : nullptr;
    if (scene && !sceneGraph.empty()) {
        // A callback may start another dispatch that sorts this list again, so the walk goes over
        // a copy. Listeners that were not callable at the start are left out for all cameras.
        std::vector<EventListener*> snapshot;
        snapshot.reserve(sceneGraph.size());
        for (EventListener* listener : sceneGraph) {
            if (isCallable(listener))
                snapshot.push_back(listener);
        }
        bool stopped = false;
        m_sceneGraph->visitCameras(view, scene, [&](unsigned short cameraFlag) {
            for (EventListener* listener : snapshot) {
                Node* node = listener->getAssociatedNode();
                // An earlier callback may have removed or paused this one.
                if (!node || (m_sceneGraph->getCameraMask(node) & cameraFlag) == 0 || !isCallable(listener))
                    continue;
                if (onEvent(listener)) {
                    stopped = true;
                    break;
                }
            }
            return stopped;
        });
        // The break above ends only the loop for one camera. This return also keeps the event from
        // the listeners with positive priority.
        if (stopped)
            return;
    }

    for (; i < fixed.size(); ++i) {
        if (isCallable(fixed[i]) && onEvent(fixed[i]))
            return;
    }
}

void EventDispatcher::dispatchEvent(Event* event, GLView* view)
{
    // An event that arrives while the dispatcher is disabled is dropped, not kept for later.
    if (!m_isEnabled)
        return;
    if (!view)
        view = getDirectorServices()->getOpenGLView();

    // Has to come before the sorting, which looks only at the flags this sets.
    updateDirtyFlagForSceneGraph();
    DispatchGuard guard(m_inDispatch);

    // Input may change what the windows show; a custom event only when a
    // listener takes it (the frame loop's own events mostly have none).
    if (event->getType() != Event::Type::CUSTOM)
        ChangeMark::mark();
    // Touches go to two groups, and dispatchTouchEvent does its own sorting and its own call of
    // updateListeners.
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event), view);
        return;
    }

    const EventListener::ListenerID listenerID = getListenerID(event);
    sortEventListeners(view, listenerID);
    if (EventListenerVector* listeners = getListeners(view, listenerID)) {
        auto onEvent = [event](EventListener* listener) {
            ChangeMark::mark();
            event->setCurrentTarget(listener->getAssociatedNode());
            listener->m_onEvent(event);
            return event->isStopped();
        };
        // Mouse events go camera by camera as touches do; the other kinds reach scene-graph
        // listeners whatever camera shows the node.
        if (event->getType() == Event::Type::MOUSE)
            dispatchTouchEventToListeners(listeners, onEvent, view);
        else
            dispatchEventToListeners(listeners, onEvent);
    }
    // Called while the guard still counts, so updateListeners sees 1 for an outermost dispatch and
    // more for a nested one.
    updateListeners(view, event);
}

// The event lives on the stack, so listeners must not keep its pointer after their callback. A
// null view sends it to all views in turn.
void EventDispatcher::dispatchCustomEvent(GLView* view, const std::string& eventName, void* optionalUserData)
{
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    if (view) {
        dispatchEvent(&event, view);
        return;
    }
    // The stopped mark carries over from one view to the next.
    const std::vector<GLView*> views = getDirectorServices()->getAllViews();
    // If a listener stops the event in one view, then in each later view only the first callable
    // listener still gets it, since the walk ends as soon as that callback returns. The list of
    // views is a copy, so callbacks that open or close windows do not disturb the loop.
    for (GLView* eachView : views)
        dispatchEvent(&event, eachView);
}

// Offers every touch singly to the one-by-one listeners, then hands the touches that were not
// swallowed as one set to the all-at-once listeners. With touches 1 and 2, if a listener swallows
// 1, the second group gets only 2, and it is not called at all when both are swallowed.
void EventDispatcher::dispatchTouchEvent(EventTouch* event, GLView* view)
{
    sortEventListeners(view, EventListenerTouchOneByOne::LISTENER_ID);
    sortEventListeners(view, EventListenerTouchAllAtOnce::LISTENER_ID);
    EventListenerVector* oneByOneListeners = getListeners(view, EventListenerTouchOneByOne::LISTENER_ID);
    EventListenerVector* allAtOnceListeners = getListeners(view, EventListenerTouchAllAtOnce::LISTENER_ID);
    if (!oneByOneListeners && !allAtOnceListeners)
        return;

    // Swallowed touches need to be taken out of the set only if there is a second group to receive
    // it.
    const bool isNeedsMutableSet = oneByOneListeners && allAtOnceListeners;
    const std::vector<Touch*> originalTouches = event->getTouches();
    std::vector<Touch*> mutableTouches = originalTouches;

    if (oneByOneListeners) {
        for (Touch* touch : originalTouches) {
            auto onTouchEvent = [&](EventListener* eachListener) {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(eachListener);
                if (!listener->isRegistered())
                    return false;
                event->setCurrentTarget(listener->getAssociatedNode());

                bool isClaimed = false;
                auto& claimed = listener->m_claimedTouches;
                auto claimedTouch = std::find(claimed.begin(), claimed.end(), touch);
                const EventTouch::EventCode code = event->getEventCode();
                // Only a listener whose onTouchBegan returned true gets the touch's later phases.
                // Its claim is kept in m_claimedTouches until the touch ends or is cancelled.
                if (code == EventTouch::EventCode::BEGAN) {
                    if (listener->onTouchBegan) {
                        isClaimed = listener->onTouchBegan(touch, event);
                        // onTouchBegan may have removed its own listener, which then gets no later
                        // phase and needs no claim.
                        if (isClaimed && listener->isRegistered())
                            claimed.push_back(touch);
                    }
                } else if (claimedTouch != claimed.end()) {
                    isClaimed = true;
                    const auto& callback = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                                           : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                                  : listener->onTouchCancelled;
                    if (callback)
                        callback(touch, event);
                    // The touch is looked up again instead of being erased through claimedTouch,
                    // because the callback may have changed the list and made that iterator
                    // invalid.
                    if (code != EventTouch::EventCode::MOVED && listener->isRegistered())
                        eraseFirst(claimed, touch);
                }

                if (event->isStopped()) {
                    // The function returns without reaching the call at its end, so the lists are
                    // settled here. That may release this listener and erase its group, so nothing
                    // may use either of them after this.
                    updateListeners(view, event);
                    return true;
                }
                // Swallowing ends the walk for this touch. A listener that removed itself in the
                // callback no longer swallows, and the touch goes on to the next one.
                if (isClaimed && listener->isRegistered() && listener->isSwallowTouches()) {
                    if (isNeedsMutableSet)
                        eraseFirst(mutableTouches, touch);
                    return true;
                }
                return false;
            };
            dispatchTouchEventToListeners(oneByOneListeners, onTouchEvent, view);
            // The true returned by the callback ended the walk for one touch only; the remaining
            // touches and the second group have to be skipped here.
            if (event->isStopped())
                return;
        }
    }

    if (allAtOnceListeners && !mutableTouches.empty()) {
        auto onTouchesEvent = [&](EventListener* eachListener) {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(eachListener);
            if (!listener->isRegistered())
                return false;
            event->setCurrentTarget(listener->getAssociatedNode());
            const EventTouch::EventCode code = event->getEventCode();
            const auto& callback = code == EventTouch::EventCode::BEGAN   ? listener->onTouchesBegan
                                   : code == EventTouch::EventCode::MOVED ? listener->onTouchesMoved
                                   : code == EventTouch::EventCode::ENDED ? listener->onTouchesEnded
                                                                          : listener->onTouchesCancelled;
            if (callback)
                callback(mutableTouches, event);
            if (event->isStopped()) {
                // Settles the lists before the early return below, as for the one-by-one
                // listeners.
                updateListeners(view, event);
                return true;
            }
            return false;
        };
        dispatchTouchEventToListeners(allAtOnceListeners, onTouchesEvent, view);
        if (event->isStopped())
            return;
    }

    updateListeners(view, event);
}

// Brings the lists up to date after a delivery: takes out the unregistered listeners of this
// event's ids, erases empty groups, files the queued listeners and finally clears the removals
// that belong to other views or ids.
void EventDispatcher::updateListeners(GLView* view, Event* event)
{
    auto viewListeners = m_listenerMap.find(view);
    // Only the outermost dispatch may change the lists. At a count of 2 the enclosing dispatch is
    // still in the middle of its walk and will do this work itself.
    if (viewListeners == m_listenerMap.end() || m_inDispatch > 1)
        return;

    auto dropUnregistered = [this](std::vector<EventListener*>& listeners) {
        for (size_t i = 0; i < listeners.size();) {
            EventListener* listener = listeners[i];
            if (listener->isRegistered()) {
                ++i;
                continue;
            }
            // Taken out of the removal queue as well, or cleanToRemovedListeners would release it
            // a second time.
            eraseFirst(m_toRemovedListeners, listener);
            listeners.erase(listeners.begin() + ptrdiff_t(i));
            listener->release();
        }
    };
    auto onUpdateListeners = [&](const EventListener::ListenerID& listenerID) {
        if (EventListenerVector* listeners = getListeners(view, listenerID)) {
            dropUnregistered(listeners->sceneGraphListeners);
            dropUnregistered(listeners->fixedListeners);
        }
    };
    if (event->getType() == Event::Type::TOUCH) {
        onUpdateListeners(EventListenerTouchOneByOne::LISTENER_ID);
        onUpdateListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    } else {
        onUpdateListeners(getListenerID(event));
    }

    // The ids are collected first, since erasing a group inside the loop would invalidate its
    // iterator.
    std::vector<EventListener::ListenerID> emptyGroups;
    for (const auto& group : viewListeners->second) {
        if (group.second.empty())
            emptyGroups.push_back(group.first);
    }
    for (const auto& listenerID : emptyGroups)
        eraseGroupIfEmpty(view, listenerID);

    if (!m_toAddedListeners.empty()) {
        std::vector<EventListener*> toAdd;
        // The queue is emptied before filing starts, because forceAddEventListener may resume a
        // node, and that walks the queue.
        toAdd.swap(m_toAddedListeners);
        m_toAddedListeners.reserve(kPendingListReserve);
        // Filed directly, since addEventListener would see the running dispatch and queue them
        // again. Their reference was already taken when they were queued.
        for (EventListener* listener : toAdd)
            forceAddEventListener(listener->getGLView(), listener);
    }
    if (!m_toRemovedListeners.empty())
        cleanToRemovedListeners();
}

// Handles listeners that a callback removed from another view or id than the one just dispatched,
// which the scan in updateListeners does not look at.
void EventDispatcher::cleanToRemovedListeners()
{
    for (EventListener* listener : m_toRemovedListeners) {
        EventListenerVector* listeners = getListeners(listener->getGLView(), listener->getListenerID());
        int releases = 0;
        if (listeners) {
            for (auto* list : {&listeners->sceneGraphListeners, &listeners->fixedListeners}) {
                auto found = std::find(list->begin(), list->end(), listener);
                if (found != list->end()) {
                    list->erase(found);
                    ++releases;
                }
            }
        }
        for (int i = 0; i < std::max(releases, 1); ++i)
            listener->release();
    }
    m_toRemovedListeners.clear();
}

}  // namespace engine
