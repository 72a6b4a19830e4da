#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Prices travel as signed 64-bit integers holding the price times 1,000,000.
// The display value is what a float computation gives: the integer as a
// double narrowed to a float, multiplied in single precision by the float
// nearest to 1e-6 (not the exactly rounded decimal). Bars, quotes, alerts
// and sort lists all convert this way; the fields that the messages carry
// unsigned (sort lists, bank records) convert as unsigned.
template <typename Raw>
inline float wirePriceToFloat(Raw raw)
{
    static_assert(std::is_integral<Raw>::value && sizeof(Raw) == 8, "a 64-bit wire price");
    return float(double(raw)) * 0.000001f;
}

// A price shown in the symbol's decimals as a wire price: rounded to those
// decimals first, so that a typed 2351.37 travels as 2351370000 and not as
// the nearest float's 2351370117.
inline int64_t decimalPriceToWire(double price, int decimals)
{
    const double unit = std::pow(10.0, decimals);
    return std::llround(std::round(price * unit) / unit * 1000000.0);
}

// Little-endian fields of a record that arrived as raw bytes.
inline int64_t readWireInt64(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return int64_t(value);
}

inline uint32_t readWireUInt32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Reads consecutive 64-bit fields, moving along the record.
class FieldReader {
public:
    explicit FieldReader(const uint8_t* bytes) : m_at(bytes) {}

    template <typename T>
    void next(T& value)
    {
        value = T(readWireInt64(m_at));
        m_at += 8;
    }
    template <typename T, size_t N>
    void next(T (&values)[N])
    {
        for (T& value : values)
            next(value);
    }

private:
    const uint8_t* m_at;
};
