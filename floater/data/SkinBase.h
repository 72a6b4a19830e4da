#pragma once

// The base of every skinned window and control of the floater. Each object
// is known, for its whole life, to a process-wide registry, so that a skin
// change reaches all of them.
class SkinBase {
public:
    SkinBase();
    SkinBase(const SkinBase& other);
    SkinBase& operator=(const SkinBase&) = default;
    virtual ~SkinBase();

    // Applies the current skin again; the base does nothing.
    virtual void applySkin() {}
};

// Stores the skin index and has every live skinned object apply it. An object
// made or destroyed by another's applySkin is handled: a new one is not
// called, a destroyed one is not called any more.
void applySkinToAll(int skin);
