#pragma once

#include "Classes/DataBase/StockInfo.h"

// The child tags of the lists' rows: the row builders (RowBuilder) and the
// derived lists give the children these tags, and the lists find, update
// and re-colour them by them.
namespace RowTag {

// A symbol row: its name and code labels (which the symbol record updates),
// the ten quote columns 3 to 12, and the hidden framed label over its
// favourite button. The plain rows of derived lists keep their first label
// at Name too.
inline constexpr int Name = StockInfo::kRowNameTag;
inline constexpr int Code = StockInfo::kRowCodeTag;
inline constexpr int FirstQuoteColumn = 3;
inline constexpr int LastQuoteColumn = 12;
inline constexpr int State = StockInfo::kRowStateTag;
// A closeable row: its close button and its line; the image button of a
// row of a derived list.
inline constexpr int CloseButton = 1;
inline constexpr int ImageButton = 2;
inline constexpr int CloseLine = 3;

// The main label (or a time-zone row's flag sprite, whose own child
// MainLabel is the country label) and the second label.
inline constexpr int MainLabel = 1001;
inline constexpr int SecondLabel = 1002;
// A group row's count frame; its child named "num" is the count.
inline constexpr int CountFrame = 1004;
inline constexpr int BottomLine = 2002;
// A time-zone row's time label.
inline constexpr int TimeLabel = 17545;
// A quote row's and a quote tile's labels.
inline constexpr int TileCode = 22000;
inline constexpr int QuoteName = 22013;
inline constexpr int QuoteCode = 22021;
inline constexpr int QuotePrice = 22015;
inline constexpr int QuoteChange = 22020;
inline constexpr int QuotePercent = 22016;
// A quote tile's flash, hidden while the list is in edit mode.
inline constexpr int Flash = 22012;
// A symbol row's favourite button, or its symbol icon without one.
inline constexpr int RowButton = 28000;
inline constexpr int Icon = 28100;
// The move button that edit mode adds to a row.
inline constexpr int MoveButton = 52093;
// A user-news row: kind and time labels, title and content texts, bulletin
// button.
inline constexpr int NewsKind = 98461;
inline constexpr int NewsTime = 98451;
inline constexpr int NewsTitle = 98471;
inline constexpr int NewsContent = 98431;
inline constexpr int NewsButton = 558745;

}  // namespace RowTag
