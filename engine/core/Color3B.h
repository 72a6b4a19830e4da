/*
 * Gives the engine a small byte colour with named constants, exact comparison and conversions from
 * the two colour types that carry alpha. Those types are only forward declared, since Color4B.h
 * and Color4F.h include this header themselves. Both operators go through equals(), so a change
 * there alters them together.
 */
#pragma once

namespace engine {

struct Color4B;
struct Color4F;

// An opaque colour as three bytes.
struct Color3B {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;

    // Declared const here and defined constexpr after the struct: a constexpr member needs the
    // complete type, which Color3B is not until its closing brace.
    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B BLUE;
    static const Color3B GREEN;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;

    constexpr Color3B() = default;
    constexpr Color3B(unsigned char rr, unsigned char gg, unsigned char bb) : r(rr), g(gg), b(bb) {}

    static Color3B fromColor4B(const Color4B& c);
    // Each of red, green and blue x 255, truncated.
    static Color3B fromColor4F(const Color4F& c);

    void setZero() { r = g = b = 0; }

    bool equals(const Color3B& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator==(const Color3B& other) const { return equals(other); }
    bool operator!=(const Color3B& other) const { return !equals(other); }
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

}  // namespace engine
