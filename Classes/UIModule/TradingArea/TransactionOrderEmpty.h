#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Sprite;
}  // namespace engine
class LangLabelTTF;
class PanelButton;

// What a trading page shows in place of an empty list: a picture, a line
// of text and, unless the page hides it, a button that opens the order
// entry. Main thread only.
class TransactionOrderEmpty : public engine::Layer, public SkinNode {
public:
    using OrderCallback = std::function<void(PanelButton* button)>;

    // Autoreleased; null when it cannot be made.
    static TransactionOrderEmpty* create();

    bool init() override;
    void show();
    // Hidden, with the button deaf.
    void hide();
    // Centres the picture, the text and the button in the width and the
    // height less 20 x scale; without room for the picture it goes and the
    // rest stays centred.
    void setSize(float width, float height);
    void setButtonShown(bool shown);
    bool isButtonShown() const { return m_buttonShown; }
    void setOrderCallback(OrderCallback callback) { m_orderCallback = std::move(callback); }
    void applySkin() override;

    engine::Sprite* getImage() const { return m_image; }
    LangLabelTTF* getTips() const { return m_tips; }
    PanelButton* getOrderButton() const { return m_orderButton; }

protected:
    TransactionOrderEmpty() = default;

private:
    engine::Sprite* m_image = nullptr;
    LangLabelTTF* m_tips = nullptr;
    PanelButton* m_orderButton = nullptr;
    bool m_buttonShown = true;
    OrderCallback m_orderCallback;
};
