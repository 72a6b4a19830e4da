#pragma once

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/scene/Node.h"

// Hands the node's key presses and releases to its onKeyPressed and
// onKeyReleased, in the node's place in the scene graph. The listener is
// retained, for stopKeyListening.
template <class KeyNode> engine::EventListenerKeyboard* startKeyListening(KeyNode* node)
{
    using engine::Event;
    using engine::EventKeyboard;
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create(node->getGLView());
    listener->retain();
    listener->onKeyPressed = [node](EventKeyboard::KeyCode key, Event* event) { node->onKeyPressed(key, event); };
    listener->onKeyReleased = [node](EventKeyboard::KeyCode key, Event* event) { node->onKeyReleased(key, event); };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

// Removes the node's listener and lets it go; null after. Nothing without
// one.
inline void stopKeyListening(engine::Node* node, engine::EventListenerKeyboard*& listener)
{
    if (listener == nullptr)
        return;
    node->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}
