#pragma once

// The listeners that the event base node and the panel base keep for
// themselves, made for the node's own window.

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"

// A retained one-by-one touch listener of the node's window whose touches go
// to the node's onTouchBegan, onTouchMoved and onTouchEnded; the node
// registers it.
template <typename OwnerNode>
engine::EventListenerTouchOneByOne* createOwnTouchListener(OwnerNode* node, bool swallow)
{
    auto* listener = engine::EventListenerTouchOneByOne::create(node->getGLView());
    listener->retain();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [node](engine::Touch* touch, engine::Event* event) {
        return node->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [node](engine::Touch* touch, engine::Event* event) { node->onTouchMoved(touch, event); };
    listener->onTouchEnded = [node](engine::Touch* touch, engine::Event* event) { node->onTouchEnded(touch, event); };
    return listener;
}

// Unregisters and releases the listener and forgets it; nothing without one.
template <typename Listener>
void removeOwnListener(engine::EventDispatcher* dispatcher, Listener*& listener)
{
    if (!listener)
        return;
    dispatcher->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}
