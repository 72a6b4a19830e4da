#pragma once

// The create functions of the popups and notices: a node allocated by the
// caller is initialised by init(node) and handed out autoreleased, or
// released, giving null, when the init fails.
template <class T, class Init>
T* initAutoreleased(T* node, Init&& init)
{
    if (!init(node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}
