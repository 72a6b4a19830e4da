#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class LangLabelButton;

// The about popup: the logo, the program's version, what the maker offers
// and how to reach it in a column whose wrapped texts push the lines below
// them down, a closing text near the bottom and two links, to the privacy
// page and to the service terms. Each request makes a new one; a press
// outside hides it and it leaves its parent 0.01 s later. Main thread only.
class AboutPanel : public PopuPanelBase {
public:
    // The size the top bar makes it in, in points of interface scale 1.
    static constexpr float kWidth = 420;
    static constexpr float kHeight = 640;
    static constexpr int kTag = 1002;
    static constexpr int kPrivacyTag = 1;
    static constexpr const char* kPrivacyKey = "privacy";
    static constexpr const char* kServiceKey = "service";
    static constexpr const char* kPrivacyPath = "/quorvan/privacy/index.html";
    static constexpr const char* kServicePath = "/quorvan/service/index.html";

    // Autoreleased; null when it cannot be made.
    static AboutPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // A link's click: the privacy page for tag 1, the service terms
    // otherwise; the panel stays open.
    virtual void openLink(LangLabelButton* button);
    void applySkin() override;

    const std::vector<engine::Label*>& getTitleLabels() const { return m_titleLabels; }
    const std::vector<engine::Label*>& getBodyLabels() const { return m_bodyLabels; }
    engine::Sprite* getLogo() const { return m_logo; }
    LangLabelButton* getPrivacyButton() const { return m_privacyButton; }
    LangLabelButton* getServiceButton() const { return m_serviceButton; }

private:
    AboutPanel() = default;
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size);
    // The column of language texts from the top edge y down.
    bool addColumn(float y, float width);
    LangLabelButton* addLink(const std::string& key, const engine::Vec2& anchor, const engine::Vec2& position);

    std::vector<engine::Label*> m_titleLabels;
    std::vector<engine::Label*> m_bodyLabels;
    engine::Sprite* m_logo = nullptr;
    LangLabelButton* m_privacyButton = nullptr;
    LangLabelButton* m_serviceButton = nullptr;
};
