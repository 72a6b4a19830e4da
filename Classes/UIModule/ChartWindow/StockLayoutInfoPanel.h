#pragma once

#include "Classes/UIModule/ChartWindow/LayoutTemplatePanel.h"
#include "Classes/UIModule/ChartWindow/SingleInstance.h"

#include <string>

namespace engine {
class Sprite;
class Scale9Sprite;
}  // namespace engine
class CCCursorTextField;

// The popup that saves the bound chart pane as a named layout template: a
// name field of at most 10 characters over the list of the templates there
// are (each row removes its template), and OK. An empty name is refused with
// a notice; a taken one asks before it is replaced. At most one exists.
// Main thread only.
class StockLayoutInfoPanel : public LayoutTemplatePanel, public SingleInstance<StockLayoutInfoPanel> {
public:
    static constexpr int kNameRowTag = 10;
    static constexpr int kMaxNameLength = 10;
    static constexpr float kDialogRemoveDelay = 0.01f;
    static constexpr int kDialogZOrder = 9999;

    // At the size (interface scale applied); autoreleased, null when it
    // cannot be made.
    static StockLayoutInfoPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // 1 hides, 2 saves under the field's name.
    void onButton(PanelButton* sender) override;
    // The list again from the templates; the field and the list take input.
    void showPanel() override;
    // The field's input method closed; the field and the list off.
    void hidePanel() override;
    void applySkin() override;

    CCCursorTextField* getNameField() const { return m_field; }

protected:
    StockLayoutInfoPanel() = default;
    using LayoutTemplatePanel::init;
    bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    bool addNameRow();
    // Saves under the name (replacing a template of that name when asked);
    // the field is emptied and, once saved, the popup hides.
    void save(const std::string& name, bool replace);
    // Asks whether the template of the name may be replaced.
    void askReplace(const std::string& name);

    CCCursorTextField* m_field = nullptr;
    engine::Sprite* m_fieldBackground = nullptr;
    engine::Scale9Sprite* m_fieldFrame = nullptr;
};
