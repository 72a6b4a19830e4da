#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLeftArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTextLayout.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

// A text on the view: one click puts a box with its lower-left corner on
// the point, and the text typed in the drawing-text popup goes into it,
// wrapped at 360 points. Clicking the placed or selected text without
// moving it opens the popup. The text size is 14 points times the tool's
// width. A deleted text closes the popup bound to it first, so that no
// confirm reaches it. Also the base of the note and the price label.
class DrawingText : public DrawingLeftArrow, public WidgetTextDrawing {
public:
    DrawingText();
    ~DrawingText() override;

    // Within the box or 20 points of the point: the point is grabbed and
    // the hover look shown.
    bool pickAt(const engine::Vec2& point) override;
    bool hitTest(const engine::Vec2& point) const override;
    std::string getText() const override;
    // Lays the box out around the text.
    void setText(const std::string& text) override;
    // The popup was cancelled: the next click opens it again only from
    // where it was pressed.
    void resetText() override;
    // Refused above 11; the label takes the palette colour.
    bool setColorIndex(int index) override;
    // Exactly one point and a text: the header, the point, the text and
    // its two values.
    void serialize(CCmdPacket& stream) const override;
    // Shown without a press on a text whose point has not moved since the
    // last selection: the popup opens.
    void showSelectedLook(bool on, bool pressed) override;
    // The text size follows the width.
    void setLineWidth(float width) override;
    void applyTextSkin() override;
    void setColor(const engine::Color4F& colour) override;
    void createMarker() override;

    // ---- as the drawing-text popup edits it
    void setStoredValues(int32_t first, int32_t second) override;
    void onTextEditCancelled() override { resetText(); }
    void setToolsChanged() override;

    engine::Label* getLabel() const { return m_label; }
    engine::Scale9Sprite* getBox() const { return m_box; }

protected:
    DrawingText(int type, DrawingTextLayout::Kind kind);
    // The box of "whiteFrame.png" at opacity 160 with the anchor.
    engine::Scale9Sprite* makeBox(const engine::Vec2& anchor);
    // The empty label, left-aligned, breaking lines anywhere, in the box.
    void makeLabel(engine::Scale9Sprite* box);
    // The picture of the frame as the marker with the box standing centred
    // on its top, the gap above it, and the label in the box; then the
    // colour for new drawings and the skin step.
    void createHangingBox(const char* frameName, float gap);
    // The label's lines fixed by the layout rule, the box around it and
    // the label in its middle.
    void layoutBox(const std::string& text);
    // The text as a 16-bit length and its bytes, then the two values.
    void writeTextAndValues(CCmdPacket& stream) const;
    bool isNearPoint(const engine::Vec2& point) const;

    engine::Scale9Sprite* m_box = nullptr;
    engine::Label* m_label = nullptr;
    engine::Vec2 m_pressPosition;

private:
    DrawingTextLayout::Kind m_kind;
};
