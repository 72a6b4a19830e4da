#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {
class Layer;
class Scale9Sprite;
}  // namespace engine
class CCCursorTextField;
class InformationPanel;
class LangLabelTTF;
class MyScrollView;

// What the three forms of the personal-information popup share: a list view
// of the form's size whose container holds a root layer with the rows, the
// row frames and labels that take the skin, the text fields and the buttons,
// which call the popup's click callback. Lengths are in design units, y from
// the top of the content. Main thread only.
class InformationForm : public engine::Node, public SkinNode {
public:
    static constexpr float kFontSize = 14;
    static constexpr float kRowHeight = 36;
    static constexpr float kButtonHeight = 36;
    static constexpr float kButtonBottom = 15;

    virtual std::vector<engine::Node*> getSkinLabels() const { return m_skinLabels; }

    InformationPanel* getPanel() const { return m_panel; }
    void setClickCallback(const PanelButton::Callback& callback) { m_callback = callback; }
    MyScrollView* getList() const { return m_list; }
    // The list view's size and the content's size (design units times scale).
    void setSizes(const engine::Size& viewSize, const engine::Size& contentSize);
    CCCursorTextField* findField(int tag) const;
    const std::vector<CCCursorTextField*>& getFields() const { return m_fields; }
    // The first row at the top of the view.
    void scrollToTop();
    // Every field leaves editing and takes no more input, or takes input.
    void setFieldsEditable(bool on);

protected:
    explicit InformationForm(InformationPanel* panel) : m_panel(panel) {}

    // The list view named `name` at the size, the root layer in it; both
    // hidden and without input.
    bool initList(const engine::Size& size, const std::string& name);
    // Root layer and list shown with their input, or hidden without.
    void setListShown(bool on);
    // y of a design distance from the top of the content.
    float fromTop(float y) const;
    // A "whiteFrame.png" row frame from x, centred at y, of the width and
    // height (all design units).
    engine::Scale9Sprite* addFrame(float x, float y, float width, float height);
    // A language label anchored at its left middle.
    LangLabelTTF* addLabel(const std::string& key, float x, float y);
    // A field in a frame at x, anchored at its left middle, 5 below the
    // frame's middle; it takes no input until the form opens it.
    CCCursorTextField* addField(engine::Scale9Sprite* frame, int tag, int maxLength, float x, float width,
                                float height);
    // A "whiteFrame.png" button of the width, its caption white or in skin
    // colour 5, its left edge at x, 15 above the bottom.
    PanelButton* addButton(const std::string& key, int tag, float x, float width, bool whiteCaption);
    static void setButtonShown(PanelButton* button, bool shown);

    InformationPanel* m_panel;
    PanelButton::Callback m_callback;
    engine::Layer* m_root = nullptr;
    MyScrollView* m_list = nullptr;
    std::vector<engine::Node*> m_skinLabels;
    std::vector<engine::Scale9Sprite*> m_frames;
    std::vector<CCCursorTextField*> m_fields;
    std::vector<LangLabelTTF*> m_captions;
    float m_contentHeight = 0;
    engine::Size m_viewSize;
    engine::Size m_listContentSize;
};
