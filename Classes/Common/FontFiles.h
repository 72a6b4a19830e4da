#pragma once

// The faces of the resource pack, which labels name as font files.
namespace Quorvan {

// The main face: Latin letters and every Chinese character of the language
// table.
inline constexpr const char* MainFontFile = "res/fonts/pheav.ttf";
// The face of the digits in quote lists.
inline constexpr const char* NumberFontFile = "res/fonts/betnum.ttf";

}  // namespace Quorvan
