#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <string>
#include <vector>

class DropList;

// The popup list of a drop-down list: one row per item, top to bottom, each
// a colour rectangle of the item size with a centred caption (a language
// key or a literal text), optionally a separator line at its bottom and a
// small close button at its right end. Only the rows are drawn. A row's
// click goes to the owning list's selection handler, a close button's to
// its removal handler; the rows take input only while the popup shows.
// Main thread only.
class DropListPanel : public PopuPanelBase {
public:
    // Told when the popup shows (kShown) and hides (kHidden).
    using ShownCallback = std::function<void(int state)>;

    static constexpr int kShown = 0;
    static constexpr int kHidden = 1;
    // Children of a row that owners and the skin find again.
    static constexpr int kCaptionTag = 98987;
    static constexpr int kSeparatorTag = 2002;
    static constexpr const char* kCloseName = "close";

    // Autoreleased; null when it cannot be made. Sizes in points.
    static DropListPanel* create(const engine::Color3B& colour, int itemWidth, int itemHeight, bool skinned);

    // An unframed popup of one item's size, without the dark mask, with the
    // shadow frame; re-coloured by the skin when skinned.
    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, int itemWidth, int itemHeight, bool skinned);
    virtual bool isShowSeparators() const { return m_showSeparators; }
    // Takes effect for the rows added afterwards.
    virtual void setShowSeparators(bool shown) { m_showSeparators = shown; }

    // Appends a row with the text of the language key; the row.
    PanelButton* addKeyItem(const std::string& key);
    // Appends a row with the text as it stands; the row.
    PanelButton* addTextItem(const std::string& text);
    // addTextItem with a close button at the row's right end, tagged with
    // the row's position.
    PanelButton* addClosableItem(const std::string& text);
    // Removes every row (with cleanup).
    void removeAllItems();

    // Rows in order; a row's tag is its position.
    const std::vector<PanelButton*>& getItems() const { return m_rows; }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    bool isSkinned() const { return m_skinned; }
    DropList* getOwner() const { return m_owner; }
    void setOwner(DropList* owner) { m_owner = owner; }

    // The base's show, the owner told, then the rows' input on.
    void showPanel() override;
    // The base's hide, the owner told, then the rows' input off.
    void hidePanel() override;
    // Stays where the list put it.
    void centerInWindow(int width, int height) override;
    // Only when skinned: the base's colours, then every row's.
    void applySkin() override;

    ShownCallback onShown;

protected:
    DropListPanel() = default;

private:
    // A row of the caption (made by the caller) at the end of the list.
    PanelButton* addRow(engine::Node* caption);
    // Content height rows x item height, the first row at the top.
    void layoutItems();
    // Input of every row and of its close button.
    void setRowsEnabled(bool enabled);

    bool m_showSeparators = false;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    DropList* m_owner = nullptr;
    bool m_skinned = true;
    std::vector<PanelButton*> m_rows;
};
