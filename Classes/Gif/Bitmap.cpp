/*
 * Owns the pixel buffer of a canvas; a size can exist without a buffer, so setSize and allocPixels
 * are separate steps.
 */
#include "Classes/Gif/Bitmap.h"

#include <algorithm>
#include <new>
#include <utility>

Bitmap::~Bitmap() { freePixels(); }

void Bitmap::setSize(int width, int height)
{
    // An unchanged size keeps the buffer and its pixels, so a caller may set the size before each
    // frame.
    if (width == m_width && height == m_height)
        return;
    freePixels();
    m_width = width;
    m_height = height;
}

bool Bitmap::allocPixels()
{
    freePixels();
    if (m_width <= 0 || m_height <= 0)
        return false;
    m_pixels = new (std::nothrow) uint32_t[size_t(m_width) * size_t(m_height)];
    return m_pixels != nullptr;
}

void Bitmap::freePixels()
{
    delete[] m_pixels;
    m_pixels = nullptr;
}

void Bitmap::eraseColor(uint32_t color)
{
    const uint32_t alpha = color >> 24;
    if (alpha != 255) {
        // Full red at half opacity, alpha 128 and red 255, gives 255 * 128 / 256 = 127.
        const uint32_t red = (color & 0xFF) * alpha / 256;
        const uint32_t green = (color >> 8 & 0xFF) * alpha / 256;
        const uint32_t blue = (color >> 16 & 0xFF) * alpha / 256;
        color = pixel(uint8_t(red), uint8_t(green), uint8_t(blue), uint8_t(alpha));
    }
    if (m_pixels)
        std::fill(m_pixels, m_pixels + size_t(m_width) * size_t(m_height), color);
}

void Bitmap::swap(Bitmap& other)
{
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_pixels, other.m_pixels);
}
