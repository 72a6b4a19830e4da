#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <vector>

namespace engine {
class Sprite;
}  // namespace engine
class AreaSelectItem;
class LangLabelTTF;
class TouchPanelA;

// The popup of the calendar's filter: a row of states (all, unpublished,
// important; "today" is kept but hidden) and the areas in four groups, each
// with its flag, plus all areas. Every press edits the calendar store's
// filter at once; hiding stores it in the settings. Main thread only.
class AreaSelectPanel : public PopuPanelBase {
public:
    static constexpr int kAllStatesId = 0;
    static constexpr int kTodayId = 1;
    static constexpr int kAllAreasId = 100;
    static constexpr int kFlagTag = 100;
    static constexpr int kTitleTag = 1000;
    static constexpr const char* kDefaultFlag = "rili_g_defualt.png";

    // The framed popup of the colour and size, with its shadow.
    virtual bool initWithSize(const engine::Color3B& colour, const engine::Size& size);
    // Hides the popup.
    virtual void close();
    virtual void setOwner(engine::Node* /*owner*/) {}
    virtual const engine::Color3B& getColorA() const { return m_colourA; }
    virtual void setColorA(const engine::Color3B& colour) { m_colourA = colour; }
    virtual const engine::Color3B& getColorB() const { return m_colourB; }
    virtual void setColorB(const engine::Color3B& colour) { m_colourB = colour; }
    // The end of buildContent.
    virtual void onBuilt() {}
    // The pointer over the popup or just off it: the buttons' hover.
    virtual bool onHoverInside(const engine::Vec2& point);
    virtual void onHoverOutside(const engine::Vec2& point);
    // After every press: runs the change callback, then close.
    virtual void finish();

    // The buttons of the filter as the store holds it.
    void buildContent();
    // A press on a button: the store's filter follows.
    void onItemClicked(AreaSelectItem* item);
    void setChangeCallback(std::function<void()> callback) { m_changeCallback = std::move(callback); }

    // State buttons (ids 0 to 3), all areas, then the areas.
    const std::vector<AreaSelectItem*>& getButtons() const { return m_buttons; }
    // The chosen areas, in the order of choice.
    const std::vector<AreaSelectItem*>& getSelectedAreas() const { return m_selectedAreas; }
    AreaSelectItem* findButton(int id) const;
    TouchPanelA* getTouchPanel() const { return m_touchPanel; }

    void showPanel() override;
    void hidePanel() override;
    bool onMouseMoveAt(float x, float y) override;
    void applySkin() override;

protected:
    AreaSelectPanel();

    // Hides the popup and its sheet and stores the filter.
    void hideAndSave();
    const std::function<void()>& getChangeCallback() const { return m_changeCallback; }

private:
    AreaSelectItem* addButton(int id, const std::string& key, const engine::Size& size, float ratio,
                              const engine::Vec2& anchor, const engine::Vec2& at);
    LangLabelTTF* addSectionLabel(const std::string& key, float fontSize, const engine::Vec2& anchor,
                                  const engine::Vec2& at);
    // Every button of the range shows selected exactly when its id is the
    // pressed one.
    void selectOnly(int id, bool states);

    engine::Color3B m_colourA;
    engine::Color3B m_colourB;
    std::vector<LangLabelTTF*> m_sectionLabels;
    std::vector<AreaSelectItem*> m_buttons;
    std::vector<AreaSelectItem*> m_selectedAreas;
    TouchPanelA* m_touchPanel = nullptr;
    engine::Sprite* m_separator = nullptr;
    bool m_hovered = false;
    std::function<void()> m_changeCallback;
};
