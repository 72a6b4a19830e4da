#pragma once

#include "installer/skin/SkinValues.h"

#include <cairo.h>

// An off-screen surface over a rectangle of a target, drawn in the target's
// coordinates and copied to the target (replacing what was there) when it
// goes: painting without flicker.
class CMemoryDC {
public:
    // An empty rectangle takes the target's clip extents.
    CMemoryDC(cairo_t* target, const SkinRect& rect);
    ~CMemoryDC();
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    // Null when no surface could be made (nothing is drawn then).
    cairo_t* context() const { return m_context; }
    const SkinRect& rect() const { return m_rect; }

private:
    cairo_t* m_target;
    SkinRect m_rect;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_context = nullptr;
};
