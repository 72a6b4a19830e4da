#pragma once

#include "engine/scene/Sprite.h"

namespace engine {

// The sprite of one letter of a label, handed out by Label::getLetter. Its
// quad lives in the batch-node atlas of its font page at its atlas index;
// moving, colouring or hiding it rewrites that quad. The scene graph never
// draws it on its own: it is invisible as a node, and its own visible flag
// only decides whether its quad shows.
class LabelLetter : public Sprite {
public:
    // A letter for a glyph without pixels.
    static LabelLetter* create();
    static LabelLetter* createWithTexture(Texture2D* texture, const Rect& rect);

    void setVisible(bool visible) override;
    bool isVisible() const override { return m_letterVisible; }
    // Writes the displayed colour into the quad (alpha 0 while hidden) and
    // the quad into the atlas.
    void updateColor() override;
    // Puts the quad where the letter's transform and rectangle say.
    void updateTransform() override;

protected:
    LabelLetter() = default;

private:
    bool m_letterVisible = true;
};

}  // namespace engine
