#pragma once

namespace engine {

// Where lines sit across a text box and where the text sits down it.
enum class TextHAlignment {
    LEFT = 0,
    CENTER = 1,
    RIGHT = 2,
};

enum class TextVAlignment {
    TOP = 0,
    CENTER = 1,
    BOTTOM = 2,
};

}  // namespace engine
