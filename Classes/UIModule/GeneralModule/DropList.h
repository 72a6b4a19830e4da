#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class DropListPanel;
class LangLabelTTF;

// The drop-down selector: a button that shows the chosen item (an optional
// icon and a caption, by language key or as literal text) with a small
// triangle, and opens its list of items just below itself. Choosing a row
// closes the list, puts the row's caption on the button and tells the
// owner. The list is the button's child and goes with it. Sizes in points.
// Main thread only.
class DropList : public PanelButton, public SkinNode {
public:
    // Told the chosen row's (or the pressed close button's) position.
    using IndexCallback = std::function<void(int index)>;
    // Told the chosen position and the list's extra value.
    using IndexExCallback = std::function<void(int index, int extra)>;
    // Told DropListPanel::kShown or kHidden.
    using ShownCallback = std::function<void(int state)>;

    // How setShowItem and setShowText lay the icon and caption out.
    enum Alignment { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    // Each autoreleased; null when it cannot be made.
    // The triangle 15 points from the right edge; the list as wide as the
    // button with rows 36 points high, centred under it.
    static DropList* create(const engine::Color3B& panelColour, const engine::Size& size,
                            const IndexCallback& onSelect);
    // create without onSelect; a choice reaches onSelectEx with the extra
    // value.
    static DropList* createWithOwner(const engine::Color3B& panelColour, const engine::Size& size, int extraValue,
                                     const IndexExCallback& onSelectEx);
    // On a white frame with the triangle centred; the list of the item size
    // under the button's right edge, without show animation; with
    // onRemove for rows that have a close button.
    static DropList* createFull(const engine::Color3B& panelColour, const engine::Size& size,
                                const engine::Size& itemSize, bool skinned, const IndexCallback& onSelect,
                                const IndexCallback& onRemove);

    // Input of the button; switched off, an open list closes too.
    void setEventsEnabled(bool enabled) override;
    virtual bool initWithOwner(const engine::Color3B& panelColour, const engine::Size& size, int extraValue,
                               const IndexExCallback& onSelectEx);
    using PanelButton::init;
    virtual bool init(const engine::Color3B& panelColour, const engine::Size& size, const IndexCallback& onSelect);
    virtual bool initFull(const engine::Color3B& panelColour, const engine::Size& size, const engine::Size& itemSize,
                          bool skinned, const IndexCallback& onSelect, const IndexCallback& onRemove);
    // The position of the last chosen row (0 before any choice).
    virtual int getSelectedIndex() const { return m_selectedIndex; }
    virtual DropListPanel* getListPanel() const { return m_listPanel; }
    virtual float getTextMargin() const { return m_textMargin; }
    // Used by the next setShowItem or setShowText.
    virtual void setTextMargin(float margin) { m_textMargin = margin; }

    // A row with the text of the language key.
    void addItem(const std::string& key);
    // A row with the text as it stands.
    void addTextItem(const std::string& text);
    // A literal row with a close button that reaches onRemove; the row
    // stays until the owner rebuilds the items.
    void addClosableItem(const std::string& text);
    void removeAllItems();
    // Shows the key's text (which follows the language) or the literal
    // text on the button, with the icon frame when the sprite-frame cache
    // knows it (else an icon shown before stays), laid out by the alignment
    // (left for values other than centre and right).
    void setShowItem(const std::string& key, int alignment, const std::string& iconName);
    void setShowText(const std::string& text, int alignment, const std::string& iconName);
    // The key caption's colour (nothing without one).
    void setTextColor(const engine::Color3B& colour);

    // A row of the list was clicked / a row's close button was clicked.
    void onItemClicked(PanelButton* row);
    void onRemoveClicked(PanelButton* closeButton);

    LangLabelTTF* getCaptionKeyLabel() const { return m_captionKeyLabel; }
    engine::Label* getCaptionLabel() const { return m_captionLabel; }
    engine::Sprite* getIconSprite() const { return m_iconSprite; }
    int getExtraValue() const { return m_extraValue; }

    // Only when skinned: caption background, captions and triangle, then
    // the list.
    void applySkin() override;

    // Told when the list opens and closes; owners assign it directly.
    ShownCallback onPanelShown;

protected:
    DropList() = default;

private:
    // The button, the stored callbacks and the list of the item size at its
    // anchor and place.
    bool initButton(const engine::Color3B& panelColour, const engine::Size& size, const std::string& backgroundName,
                    const engine::Size& itemSize, bool skinned);
    // The icon takes the frame when the cache knows it.
    void setIcon(const std::string& iconName);
    // The icon and the caption placed by the alignment.
    void layoutShown(engine::Node* caption, int alignment);
    void openList();

    int m_selectedIndex = 0;
    DropListPanel* m_listPanel = nullptr;
    float m_textMargin = 0;
    engine::Sprite* m_iconSprite = nullptr;
    IndexCallback m_onSelect;
    IndexCallback m_onRemove;
    IndexExCallback m_onSelectEx;
    LangLabelTTF* m_captionKeyLabel = nullptr;
    engine::Label* m_captionLabel = nullptr;
    int m_extraValue = 0;
    bool m_skinned = true;
};
