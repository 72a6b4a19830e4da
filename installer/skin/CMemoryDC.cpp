/*
 * Gives painting code an image surface to draw on, then puts the finished picture on the target in
 * one step. The constructor builds surface and context and the destructor does the copy, so the
 * target must outlive the object.
 */
#include "installer/skin/CMemoryDC.h"

#include <cmath>

CMemoryDC::CMemoryDC(cairo_t* target, const SkinRect& rect) : m_target(target), m_rect(rect)
{
    if (m_target == nullptr)
        return;
    if (m_rect.width() <= 0 || m_rect.height() <= 0) {
        double x1, y1, x2, y2;
        cairo_clip_extents(m_target, &x1, &y1, &x2, &y2);
        m_rect = SkinRect{int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2))};
    }
    if (m_rect.width() <= 0 || m_rect.height() <= 0)
        return;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_rect.width(), m_rect.height());
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return;
    }
    m_context = cairo_create(m_surface);
    // With a rect starting at (10, 20), target point (10, 20) lands on surface pixel (0, 0).
    cairo_translate(m_context, -m_rect.left, -m_rect.top);
}

CMemoryDC::~CMemoryDC()
{
    if (m_context == nullptr)
        return;
    cairo_destroy(m_context);
    cairo_surface_flush(m_surface);
    cairo_save(m_target);
    // The clip is needed because a SOURCE paint would also clear the target outside the surface.
    cairo_rectangle(m_target, m_rect.left, m_rect.top, m_rect.width(), m_rect.height());
    cairo_clip(m_target);
    cairo_set_operator(m_target, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(m_target, m_surface, m_rect.left, m_rect.top);
    cairo_paint(m_target);
    cairo_restore(m_target);
    cairo_surface_destroy(m_surface);
}
