#pragma once

// The mix-in of everything drawn in skin colours: every live object sits in
// one list, and a skin change re-colours them all at once, so that no panel
// has to be rebuilt. Main thread only.
class SkinNode {
public:
    SkinNode();
    virtual ~SkinNode();
    SkinNode(const SkinNode&) = delete;
    SkinNode& operator=(const SkinNode&) = delete;

    // Re-colours the object from the current skin record; nothing here.
    virtual void applySkin() {}

    // applySkin on every live object, the last made first. The list is read
    // again after each call: an object made during the walk is not visited
    // in it, and one destroyed during it is never called after.
    static void applySkinToAll();
};
