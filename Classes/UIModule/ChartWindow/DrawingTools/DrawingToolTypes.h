#pragma once

#include <functional>

class DrawingBase;
class DrawingKLine;
struct DrawingToolRecord;

// The type ids of the drawing tools (the first byte of every stored tool).
enum DrawingToolType {
    DRAW_HORIZONTAL_LINE = 1,
    DRAW_VERTICAL_LINE = 2,
    DRAW_RAY = 3,
    DRAW_ARROW = 4,
    DRAW_POLYGONAL_LINE = 5,
    DRAW_PARALLEL_LINE = 6,
    DRAW_POLYGON = 7,
    DRAW_CIRCLE = 8,
    DRAW_RECT = 9,
    DRAW_NO_SIDE_RECT = 10,
    DRAW_DATA_RANGE = 11,
    DRAW_PRICE_RANGE = 12,
    DRAW_DATA_PRICE_RANGE = 13,
    DRAW_FIB_RETRACEMENT = 14,
    DRAW_GANN_FAN = 15,
    DRAW_LEFT_ARROW = 16,
    DRAW_UP_ARROW = 17,
    DRAW_RIGHT_ARROW = 18,
    DRAW_DOWN_ARROW = 19,
    DRAW_FLAG = 20,
    DRAW_TEXT = 21,
    DRAW_TEXT_AREA = 22,
    DRAW_NOTE = 23,
    DRAW_NOTE_AREA = 24,
    DRAW_PRICE_LABEL = 25,
    DRAW_LONG_POSITION = 26,
    DRAW_SHORT_POSITION = 27,
    DRAW_PRICE_ALERT = 28,
    DRAW_FORECAST = 29,
    DRAW_HIGHLIGHTER = 30,
};

// The constructors of the tool classes by type id. Each tool class adds its
// type when it is installed; a type without one starts nothing. Main
// thread only.
class DrawingToolTypes {
public:
    using Maker = std::function<DrawingBase*()>;
    static constexpr int kFirstType = DRAW_HORIZONTAL_LINE;
    static constexpr int kLastType = DRAW_HIGHLIGHTER;

    // An empty maker removes the type; types outside 1-30 are ignored.
    static void setMaker(int type, Maker maker);
    // A new tool of the type, null when the type has no class.
    static DrawingBase* make(int type);

    // Rebuilds a stored drawing as a tool of its type on the view: null
    // when the type has no rebuild or refuses the record (its points do
    // not fit the tool). Each tool class adds its own with its maker.
    using RecordMaker = std::function<DrawingBase*(DrawingKLine& view, const DrawingToolRecord& record)>;
    static void setRecordMaker(int type, RecordMaker maker);
    static DrawingBase* makeFromRecord(DrawingKLine& view, const DrawingToolRecord& record);
};
