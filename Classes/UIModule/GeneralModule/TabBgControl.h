#pragma once

#include "Classes/UIModule/GeneralModule/LanguageNode.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class Scale9Sprite;
}
class LangLabelTTF;

// A row of framed tabs of the language table: each tab is a colour button
// with a stretched background and a caption, as wide as its caption and a
// margin, and the tabs are spread over the strip with equal gaps before,
// between and after them. After a language change the strip lays its tabs
// out again for the new captions. The strip itself draws nothing. Each tab
// runs the owner's click callback; the owner selects the tab. Main thread
// only.
class TabBgControl : public engine::Sprite, public LanguageNode {
public:
    // Autoreleased; null when it cannot be made.
    static TabBgControl* create();

    bool init() override;

    // One tab per key, tagged from the number of tabs + the first tag on;
    // then the skin's colours.
    virtual void addTabs(const std::vector<std::string>& keys, int firstTag, const PanelButton::Callback& callback,
                         float fontSize);
    // Font size 0 means 14 x scale. False when a frame is missing.
    virtual bool addTab(const std::string& key, int tag, const PanelButton::Callback& callback, float fontSize);
    // The strip takes the size; the tabs are spread with equal gaps, or
    // 5 x scale apart from the left edge when they do not fit. Tabs too
    // wide for the strip first narrow the room beside their captions (70 x
    // scale) down to 24 x scale.
    virtual void layout(const engine::Size& size);
    // Gap 0 means 5 x scale.
    virtual void placeTabs(const engine::Size& size, float startX, float gap);
    virtual void setTabsEnabled(bool enabled);
    // Out of range: nothing. The chosen tab keeps its hover look.
    virtual void selectTab(int index);

    void setColors(const engine::Color3B& selectedImage, const engine::Color3B& normalImage,
                   const engine::Color3B& selectedCaption, const engine::Color3B& normalCaption);
    // The colours of skin slots 7, 8, 5 and 10.
    void applySkin();

    void onLanguageChanged() override;

    const std::vector<PanelButton*>& getButtons() const { return m_buttons; }
    const std::vector<LangLabelTTF*>& getCaptions() const { return m_captions; }
    const std::vector<engine::Scale9Sprite*>& getBackgrounds() const { return m_backgrounds; }
    int getSelectedTab() const { return m_selectedTab; }

protected:
    TabBgControl() = default;

private:
    // The tab's size for its caption and the strip's height.
    engine::Size tabSize(size_t index) const;
    // The button, its background and caption take the tab's size.
    void sizeTab(size_t index, const engine::Size& size);

    std::vector<LangLabelTTF*> m_captions;
    std::vector<engine::Scale9Sprite*> m_backgrounds;
    std::vector<PanelButton*> m_buttons;
    // Selected image, normal image and background, selected caption, normal
    // caption.
    std::vector<engine::Color3B> m_colors;
    int m_selectedTab = -1;
    // The room beside each caption.
    float m_margin = 0;
};
