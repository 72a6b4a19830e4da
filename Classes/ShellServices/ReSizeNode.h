#pragma once

// The base of every node that follows the main window's size: the popup
// layer, the world scene, the connecting layer and the panels that fill the
// window. Each one is registered while it lives; when the main window is
// resized, the main scene tells every registered node the new size, in the
// order they were made.
class ReSizeNode {
public:
    ReSizeNode();
    virtual ~ReSizeNode();
    ReSizeNode(const ReSizeNode&) = delete;
    ReSizeNode& operator=(const ReSizeNode&) = delete;

    // The main window's new size in points.
    virtual void onWindowResized(float width, float height) = 0;

    // Tells every registered node the main window's size. A node made during
    // the pass is told in the same pass; a node that goes during the pass is
    // not told, and no other node is skipped for it.
    static void notifyAll();
    static void notifyAll(float width, float height);
};
