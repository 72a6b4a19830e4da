#pragma once

#include "Classes/UIModule/PopuPanel/RemindPanel.h"

namespace engine {
class Label;
} // namespace engine

// A notification of one text, wrapped and centred in the panel's width.
class RemindTextPanel : public RemindPanel {
public:
    // Autoreleased; null when it cannot be made.
    static RemindTextPanel* create(const std::string& text, float width);

    // The text at 14 points of the interface scale wrapped to the width less
    // 8, on a panel 20 wider and 30 higher than the text.
    virtual bool initWithText(const std::string& text, float width);

    engine::Label* getLabel() const { return m_label; }
    // Panel skin colour 17, text 5.
    void applySkin() override;

protected:
    RemindTextPanel() = default;

private:
    engine::Label* m_label = nullptr;
};
