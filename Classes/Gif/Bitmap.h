#pragma once

#include <cstdint>

// An RGBA canvas: width x height pixel values whose bytes in memory are
// red, green, blue and alpha (the value alpha << 24 | blue << 16 |
// green << 8 | red), the engine's RGBA8888 layout.
class Bitmap {
public:
    Bitmap() = default;
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    static uint32_t pixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
    {
        return uint32_t(alpha) << 24 | uint32_t(blue) << 16 | uint32_t(green) << 8 | red;
    }

    // A new size; the buffer goes when the size changes.
    void setSize(int width, int height);
    // A buffer of width x height pixels (its old content gone); false when
    // the size is not positive or the memory cannot be had.
    bool allocPixels();
    void freePixels();
    // Every pixel the colour, premultiplied by its alpha (each of red, green
    // and blue x alpha / 256 when alpha is not 255).
    void eraseColor(uint32_t color);
    // Exchanges buffers and sizes.
    void swap(Bitmap& other);

    uint32_t* getAddr(int x, int y) const { return m_pixels + y * m_width + x; }
    int getSize() const { return m_width * m_height; }
    bool hasPixels() const { return m_pixels != nullptr; }
    bool isValid() const { return m_width != 0 && m_height != 0 && m_pixels != nullptr; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t* pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    uint32_t* m_pixels = nullptr;
};
