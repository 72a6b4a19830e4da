#pragma once

#include "engine/scene/AtlasNode.h"
#include "engine/scene/LabelProtocol.h"

#include <string>

namespace engine {

// A one-line text drawn from a grid image, one cell per byte: byte c is
// cell c - first character, counted row by row. The statistics labels of
// the windows are made of it.
class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    // An empty label, autoreleased; initWithString makes it usable.
    static LabelAtlas* create();

    // The grid of the texture in items of that size, then the text; false
    // when the grid cannot be drawn.
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                        int startCharMap);

    // Grows the atlas when the text is longer than its room; the content
    // size becomes (length x item width, item height).
    void setString(const std::string& label) override;
    const std::string& getString() const override { return m_string; }

    void updateAtlasValues() override;
    std::string getDescription() const override;

protected:
    LabelAtlas() = default;

    void updateColor() override;

    std::string m_string;
    int m_mapStartChar = 0;
};

}  // namespace engine
