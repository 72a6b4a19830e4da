#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Scale9Sprite;
}
class LangLabelButton;
class SettingPanel;

// The settings dialog's column of four tabs, one per section of its list
// ("Universal", "chartSetting", "temporarySetting", "screenDisplay"): a press
// selects the tab and scrolls the dialog's list to the section. Scrolling
// the list by hand leaves the selection as it is. Main thread only.
class SettingLeftBtnPl : public engine::Node, public SkinNode {
public:
    static constexpr int kTabs = 4;
    static constexpr const char* kTabKeys[kTabs] = {"Universal", "chartSetting", "temporarySetting", "screenDisplay"};

    // Autoreleased; null when it cannot be made. The owner may be null.
    static SettingLeftBtnPl* create(SettingPanel* owner, const engine::Size& size);

    // The column and its background take the size; the tabs hang from the
    // top, 45 points apart.
    void setSize(float width, float height);
    void onTabClicked(engine::Node* button);
    // Selects the tab as a press would; without scroll the list stays.
    void selectTab(int index, bool scroll);
    void setButtonsEnabled(bool on);
    void applySkin() override;

    int getSelectedIndex() const { return m_selectedIndex; }
    const std::vector<LangLabelButton*>& getTabButtons() const { return m_tabButtons; }

protected:
    SettingLeftBtnPl() = default;
    using engine::Node::init;
    bool init(SettingPanel* owner, const engine::Size& size);

private:
    engine::Scale9Sprite* m_background = nullptr;
    std::vector<LangLabelButton*> m_tabButtons;
    SettingPanel* m_owner = nullptr;
    bool m_scrollOnSelect = true;
    int m_selectedIndex = 0;
};
