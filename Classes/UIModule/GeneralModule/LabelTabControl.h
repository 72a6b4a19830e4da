#pragma once

#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

struct SkinColorRecord;

// A row of text tabs of the language table with an indicator bar under the
// chosen tab and thin separators between the tabs. The strip itself draws
// nothing. Each tab runs the owner's click callback; the owner selects the
// tab. Main thread only.
class LabelTabControl : public engine::Sprite {
public:
    // Autoreleased; null when it cannot be made.
    static LabelTabControl* create();

    bool init() override;

    // One tab per key, tagged from the first tag on; font size 0 means
    // 14 x scale. The tabs take the skin's colours and are laid out from
    // 20 x scale with gaps of 5 x scale.
    virtual void addTabs(const std::vector<std::string>& keys, int firstTag, const LangLabelButton::Callback& callback,
                         float fontSize);
    // Out of range: nothing.
    virtual void selectTab(int index);
    // Tab 0 at start x; each next one start x + the previous one's end +
    // gap further on (gap 0 means 5 x scale).
    virtual void layoutTabs(int startX, int gap);
    // Equal shares of the width, each tab centred in its share.
    virtual void layoutEvenly(int totalWidth);
    // The same, with indicators as wide as a share, shown.
    virtual void layoutEvenlySized(int totalWidth);
    // Tabs at the left of equal shares from start x, without indicators.
    virtual void layoutFrom(int startX, int totalWidth);
    virtual void setTabsEnabled(bool enabled);
    virtual void setIndicatorWidth(int width);

    // Captions in the text colour (hover: skin slot 0), indicators and
    // separators in skin slot 11 (indicator hover: slot 0).
    void setTabColors(const engine::Color3B& textColour, const SkinColorRecord& skin);
    // Makes the separators on first showing (with two tabs or more).
    void setSeparatorsVisible(bool shown);
    // With a step, separator i at start x + (i + 1) x step; without, at the
    // end of tab i.
    void layoutSeparators(int startX, int step);

    const std::vector<LangLabelButton*>& getTabs() const { return m_tabs; }
    int getSelectedTab() const { return m_selectedTab; }
    const std::vector<engine::Sprite*>& getSeparators() const { return m_separators; }

protected:
    LabelTabControl() = default;

private:
    // Equal shares: each tab's anchor, place and the share's width.
    int placeInShares(int startX, int totalWidth, const engine::Vec2& anchor, bool centred);

    std::vector<LangLabelButton*> m_tabs;
    int m_selectedTab = -1;
    std::vector<engine::Sprite*> m_separators;
};
