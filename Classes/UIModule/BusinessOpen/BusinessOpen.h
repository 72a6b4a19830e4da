#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"

namespace engine {
class ParticleSystemQuad;
class Sprite;
} // namespace engine
class PanelButton;

// The bank account opening's entry card: a picture with the open and log-in
// buttons, the reminder check box ("pcShowBusinessLoginNo") and a particle
// effect that runs while the card shows. Opened by
// the trading area on the bank's sign-in offer while no opening is under
// way; one exists at a time, it goes in the next frame however it is hidden,
// and the bank's sign-out hides it. Main thread only.
class BusinessOpen : public BusinessPanelBase, public BusinessEventControl {
public:
    enum Tag { kOpenTag = 1, kLoginTag = 2, kReminderTag = 3, kCloseTag = 4 };
    static constexpr const char* kReminderKey = "pcShowBusinessLoginNo";
    // The particle description in the resource pack; its texture is looked
    // for in the same folder.
    static constexpr const char* kParticleEntry = "res/particle/open_icbcm.plist";

    // Centred on the popup layer and shown unless one exists.
    static void openPanel();
    // Hides the card when it exists.
    static void closePanel();
    static BusinessOpen* getInstance() { return s_instance; }

    // The common show, then the particle effect from its beginning.
    void show() override;
    // The common hide, the particle effect stopped, the card gone next frame.
    void hide() override;
    void onButton(PanelButton* button);
    void onBusinessLogout(engine::EventCustom* event) override;
    // The card keeps its own colours.
    void applySkin() override {}
    void onWindowResized(float width, float height) override;

    engine::Sprite* getPicture() const { return m_picture; }
    PanelButton* getReminder() const { return m_reminder; }
    // Null when the pack has no usable description.
    engine::ParticleSystemQuad* getParticle() const { return m_particle; }

protected:
    template <class Popup>
    friend void openSinglePopup(Popup*& instance);

    BusinessOpen() = default;
    ~BusinessOpen() override;

    bool init() override;

private:
    static BusinessOpen* s_instance;

    PanelButton* addPictureButton(const char* frame, int tag);
    // The words of the picture and its buttons, as labels that follow the
    // language (the pictures carry none).
    bool addWords(PanelButton* login, PanelButton* open);
    void addParticle();

    engine::Sprite* m_picture = nullptr;
    PanelButton* m_reminder = nullptr;
    engine::ParticleSystemQuad* m_particle = nullptr;
    bool m_removing = false;
};
