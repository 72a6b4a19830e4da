#pragma once

#include <cstdint>

// The skin colours (slots of the current skin) and the row looks that the
// tick panel and its lists share.
namespace TickPanelColour {

inline constexpr int Up = 1;
inline constexpr int Down = 2;
inline constexpr int Caption = 3;
inline constexpr int Value = 5;
inline constexpr int Column = 7;
inline constexpr int Row = 8;
inline constexpr int Divider = 9;
inline constexpr int Line = 11;
inline constexpr uint8_t RowOpacity = 150;
// Points of scale 1.
inline constexpr float RowFontSize = 11.0f;

}  // namespace TickPanelColour
